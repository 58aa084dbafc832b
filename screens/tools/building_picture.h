// The building picture of the builder panel's placement page, which the map
// editor's dialogs also show for the building kind they have chosen.
#pragma once
#include <cstdint>

struct Bitmap;

// Set by the map settings dialog's and the city dialog's building pages so
// that the picture shows their chosen kind; the placement page clears them.
extern int32_t MapSettingsPictureFlag;
extern int32_t CityDialogPictureFlag;

// Draws the chosen building kind's production into the box. For now it
// draws nothing: the builder panels' placement page, when it is built, gives
// it the captions and the cargo pictures of the kind's production slots.
void BuildingPictureDraw(Bitmap* bitmap, int x, int y, int w, int h);
