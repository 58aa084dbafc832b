// The least form of the engine panel: the model's name and price only.
#include "screens/popups/engine_panel.h"

#include <cstdio>

#include "engine/draw/bitmap.h"
#include "engine/text/text_layout.h"
#include "platform/core/language.h"
#include "platform/core/resource_cache.h"
#include "platform/core/textformat.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/vehicle_type.h"
#include "ui/controls/control_base.h"
#include "ui/ui_messages.h"

int32_t g_EnginePanelLoad = 10;
int32_t g_EnginePanelType = -1;

namespace {
constexpr uint32_t kPanelControl = 1707;
constexpr int kListFont = 2;
}  // namespace

void EngineInfoPanelDraw(int, int, int, int, int x, int y, int w, int h, int) {
  if (g_EnginePanelType < 0 || g_EnginePanelType >= kVehicleTypeCount) return;
  const int model = g_VehicleTypes[g_EnginePanelType].engineModel;
  if (model < 0 || model >= kEngineModelCount) return;
  Font* font = ControlLoadFont(kListFont);
  if (!font) return;
  char price[32], load[16], text[160];
  FormatMoney(price, sizeof price, 1, 20, g_EngineModels[model].price);
  FormatNumber(load, sizeof load, 1, 8, 0, g_EnginePanelLoad);
  std::snprintf(text, sizeof text, "%s\n%s\n%s", GetText(EngineModelNameTexts[model]), price, load);
  DrawText(font, &ScreenBitmap, text, x + 8, y + 8, w - 16, h - 16, 0, 2, 1, 0, 0, 0, 0, 0, 0);
  ResRelease(font);
}

void EnginePanelSetType(int32_t vehicleType) { g_EnginePanelType = vehicleType; }

void EnginePanelSetLoad(int32_t load) {
  g_EnginePanelLoad = load < 5 ? 5 : load > 100 ? 100 : load;
  UiPostMessage(150, kPanelControl, 0, 0);
}

void EnginePanelRelease() { g_EnginePanelType = -1; }

int32_t EnginePanelLoadByYear(int32_t year) {
  if (year <= 1829) return 10;
  if (year <= 1849) return 20;
  if (year <= 1879) return 30;
  if (year <= 1909) return 40;
  return 50;
}
