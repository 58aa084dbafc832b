// The year-end report.
#pragma once

struct YearEndReportData;

// Opens the report window when a report is due.
void ShowYearEndReport();
// Fills the report record for the current company.
void BuildYearEndData(YearEndReportData* report);
