// Nothing is opened until the report window exists.
#include "screens/company/year_end_report.h"

void ShowYearEndReport() {}
