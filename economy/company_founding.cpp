// No company is founded or renamed until the founding dialog exists.
#include "economy/company_founding.h"

void ExecFoundCompany(const CmdFoundCompany*) {}
void ExecRenameCompany(const CmdRenameCompany*) {}
