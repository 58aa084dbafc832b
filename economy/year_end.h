// A company's year end: the yearly review, then the close of its accounts.
#pragma once

struct Company;
struct YearEndReportData;

void CompanyYearEnd(Company* company);
// Moves this year's accounts into the history and starts the new year.
void CompanyYearClose(Company* company);
// Fills the year-end report record for the current company.
void BuildYearEndData(YearEndReportData* report);
