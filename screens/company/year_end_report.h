// The year-end report.
#pragma once

// Opens the report window when a report is due.
void ShowYearEndReport();
