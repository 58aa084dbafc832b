// Founding and renaming companies, run from their game commands on every peer.
#pragma once

struct CmdFoundCompany;
struct CmdRenameCompany;

void ExecFoundCompany(const CmdFoundCompany* command);
void ExecRenameCompany(const CmdRenameCompany* command);
