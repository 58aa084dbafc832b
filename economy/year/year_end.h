// A company's year end: the yearly review, then the close of its accounts.
#pragma once

struct Company;
struct YearEndReportData;

// The yearly review: chairman rating and pay, bonus, goodwill, margin
// factor, new candidate managers, the board's dismissal of a failing
// chairman and the failure of a hopeless company.
void CompanyYearEnd(Company* company);
// Moves this year's accounts into the history, sets next year's overhead,
// repays bonds due next year and splits a dear stock.
void CompanyYearClose(Company* company);
// Fills the year-end report record for the current company.
void BuildYearEndData(YearEndReportData* report);
