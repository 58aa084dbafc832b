// Nothing is opened and the report record keeps what it holds until the
// report window exists.
#include "screens/year_end_report.h"

void ShowYearEndReport() {}
void BuildYearEndData(YearEndReportData*) {}
