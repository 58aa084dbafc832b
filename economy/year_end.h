// A company's year end: the yearly review, then the close of its accounts.
#pragma once

struct Company;

void CompanyYearEnd(Company* company);
// Moves this year's accounts into the history and starts the new year.
void CompanyYearClose(Company* company);
