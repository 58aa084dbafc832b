#include "economy/year/year_end.h"

// Reviews nothing until the chairman's yearly review is built.
void CompanyYearEnd(Company* company) { (void)company; }

// Keeps no history until the year close of the accounts is built.
void CompanyYearClose(Company* company) { (void)company; }

// The report record keeps what it holds until the report's figures are built.
void BuildYearEndData(YearEndReportData* report) { (void)report; }
