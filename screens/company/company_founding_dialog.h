// Founding a company for the local player and renaming one: the dialog
// checks the founding limits the executor checks again on every peer, and
// sends game command 38 or 39.
#pragma once
#include <cstdint>

struct Company;

// Founds a company for the local player (null) or renames one; 1 when a
// command was sent.
int StartCompanyDialog(Company* company);
