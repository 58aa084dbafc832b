// The map editor's settings dialog of one place (town, area or map label):
// its kind, name and the kind's choices on page 0, and for places with
// buildings the weight of each building kind on page 1. The dialog edits the
// record in place (editor edits change the world directly) and puts back all
// of it when cancelled.
#pragma once
#include <cstdint>

struct City;
struct ListBox;
struct ScrollBar;
struct UiMessage;
struct Window;

// Control ids of the window and of the pages built by code.
enum CityDialogControl : int32_t {
  kCityPageList = 3401,
  kCityOk = 3405,
  kCityCancel = 3406,
  kCityPageArea = 3407,
  kCityTitle = 33101,
  kCityName = 33103,
  kCityGrowthList = 33105,
  kCityKindList = 33111,
  kCitySizeList = 33117,
  kCityStyleList = 33123,
  kCityKindIcon = 33130,
  kCityPalette = 33132,
  kCityPicture = 33136,
  kCityAllNone = 33138,
  kCityAllFull = 33139,
  kCityCopy = 33140,
  kCitySummary = 33141,
  // The selected kind's first year; inside the range a page switch deletes,
  // so that it goes with its page.
  kCityYearLabel = 33142,
  kCityRowLabel = 33200,  // + 4 x row, the slider + 1
};

// Runs the dialog on the place; false when it was cancelled (the place is
// then as it was before) or could not be shown.
bool CityDialogOpen(City* city);
int CityDialogProc(Window* window, UiMessage* msg);
void CityEditListDraw(int listId, int index, const char* text, int item, int x, int y, int w, int h, int selected);
void CityEditListSelect(int index, int item);
void CityDialogGeneralPage(int x, int y, int w, int h);
void CityDialogBuildingsPage(int x, int y, int w, int h);
void CityDialogBuildingSummary();
void CityEditPaletteRowCreate(ListBox* list, int row, int kind, int x, int y, int w, int h);
void CityEditPaletteRowDelete(ListBox* list, int row, int kind);
void CityEditPaletteSelect(int row, int kind);
void CityEditSliderChanged(ScrollBar* slider, int position);
void CityDialogCopyWeights();
// The building kinds the palette offers, heaviest weight first (then by
// kind): kinds 1-52 the map does not exclude, kind 18 only under the
// alternate economy.
int CityPaletteKinds(const City* city, int32_t* kinds, int max);
// The building kind the palette shows (0 none).
int32_t CityDialogSelectedKind();
