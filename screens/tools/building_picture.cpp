/*
 * Draws the cargoes a building kind makes and takes as two columns of car pictures, with captions
 * at the bottom. The kind comes from an editor dialog when either flag is set, otherwise from the
 * building tool's chosen type. Its production table row fills the left column from the output
 * slots and the right one from the stock cargoes.
 */
#include "screens/tools/building_picture.h"

#include "world/state/shared_images.h"
#include "platform/core/language.h"
#include "screens/popups/popup_draw.h"
#include "screens/tools/build_tools.h"
#include "sim/trains/vehicle_type.h"
#include "world/buildings/building_type.h"
#include "world/buildings/cargo_query.h"
#include "world/buildings/production_table.h"

int32_t CityDialogPictureFlag = 0;
int32_t MapSettingsPictureFlag = 0;
int32_t BuildingPictureKind = 0;

namespace {

constexpr int kTextMakes = 151, kTextTakes = 152;
constexpr int kSideSmall = 5;  // the shared small side views ("side06_5.imb")
constexpr uint8_t kNoCargo = 127;
constexpr int kCell = 50;

}  // namespace

void BuildingPictureDraw(int, int, int, int, int x, int y, int w, int h, int) {
  const bool editor = CityDialogPictureFlag || MapSettingsPictureFlag;
  int kind = -1;
  if (editor) {
    kind = BuildingPictureKind;
  } else if (BuildToolMode == kBuildingToolMode && BuildToolParams[0] >= 0 && BuildToolParams[0] < kBuildingTypeCount) {
    kind = g_BuildingTypes[BuildToolParams[0]].kind;
  }
  // Covers both no choice (-1) and a kind outside the production table, which is indexed with it
  // below.
  if (kind < 0 || kind >= kProductionKinds) return;
  PopupDrawText(2, GetText(kTextMakes), x, y + h - 7, w / 2, 12, 0);
  PopupDrawText(2, GetText(kTextTakes), x + w / 2, y + h - 7, w / 2, 12, 0);
  const ProductionRow& row = g_ProductionTable[ProductionVariant()][kind];
  ImageList* cars = g_SharedImages[kSideSmall].images;
  const int rows = editor ? 4 : 3;
  // Each distinct cargo made once, in slot order.
  uint8_t made[kProductionSlots];
  int madeCount = 0;
  for (const ProductionSlot& slot : row.slots) {
    if (slot.output == kNoCargo) continue;
    // Outputs 5, 5 and 9 leave just 5 and 9 in made, so a repeated cargo takes one row.
    bool seen = false;
    for (int k = 0; k < madeCount; ++k) seen = seen || made[k] == slot.output;
    if (!seen) made[madeCount++] = slot.output;
  }
  for (int i = 0; i < rows; ++i) {
    // Row 0 is the lowest: with three rows the offsets from y are 32, 20 and 8.
    const int rowY = editor ? y + h - 20 - i * 16 : y + 8 + (rows - 1 - i) * 12;
    // Past the end of either list kNoCargo leaves the cell blank, and made is not read beyond its
    // filled part.
    const uint8_t cargo[2] = {i < madeCount ? made[i] : kNoCargo, i < kStockEntries ? row.stockCargo[i] : kNoCargo};
    for (int side = 0; side < 2; ++side) {
      if (cargo[side] == kNoCargo) continue;
      const int car = VehicleListPicture(CarTypeForCargo(cargo[side]));
      if (car < 0) continue;
      const int cellX = side == 0 ? x + (editor ? 5 : 28) : x + w / 2 + (editor ? 6 : 23);
      const int cw = PopupFrameWidth(cars, car);
      PopupDrawFrame(cars, car, cellX + (kCell - cw) / 2, rowY - 30, x, y, w, h);
    }
  }
}
