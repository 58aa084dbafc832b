// What a building kind makes and takes, drawn as car pictures under the two
// captions "makes" and "takes": the placement panel's picture of the tool's
// building type, and the place and map-settings editors' picture of the kind
// chosen there.
#pragma once
#include <cstdint>

// Set by the editors while their picture shows BuildingPictureKind; the
// placement panel clears both.
extern int32_t CityDialogPictureFlag;
extern int32_t MapSettingsPictureFlag;
extern int32_t BuildingPictureKind;

// The draw callback of the pictures (placement panel 2605, city dialog
// 33136): only in the building tool or with an editor's flag set.
void BuildingPictureDraw(int id, int a, int b, int c, int x, int y, int w, int h, int d);
