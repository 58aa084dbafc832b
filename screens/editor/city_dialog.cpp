#include "screens/editor/city_dialog.h"

bool CityDialogOpen(City*) { return true; }
