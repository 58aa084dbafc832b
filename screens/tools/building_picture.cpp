#include "screens/tools/building_picture.h"

int32_t MapSettingsPictureFlag = 0;
int32_t CityDialogPictureFlag = 0;

void BuildingPictureDraw(Bitmap*, int, int, int, int) {}
