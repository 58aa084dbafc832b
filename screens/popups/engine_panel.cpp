#include "screens/popups/engine_panel.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/draw/bitmap.h"
#include "engine/draw/primitives.h"
#include "engine/text/text_layout.h"
#include "platform/core/language.h"
#include "platform/core/resource_cache.h"
#include "platform/core/textformat.h"
#include "screens/dialogs/message_box.h"
#include "screens/popups/building_popup.h"
#include "screens/popups/popup_draw.h"
#include "sim/stations/cargo_type.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/train.h"
#include "sim/trains/train_purchase.h"
#include "sim/trains/train_speed.h"
#include "sim/trains/train_unit.h"
#include "sim/trains/vehicle_type.h"
#include "ui/controls/control_base.h"
#include "ui/controls/picture.h"
#include "ui/ui_manager.h"
#include "ui/windows/window.h"
#include "world/buildings/production_table.h"
#include "world/state/game_data_access.h"
#include "world/state/object_pools.h"
#include "world/state/rate_modifier.h"
#include "world/state/selections.h"

int32_t g_EnginePanelPopupMode = 0;

namespace {

constexpr uint16_t kPanel = 111;
// The pop-up's side margin of the sheet's lines, and the narrowest the lines
// may become with it; the room the turned grade label takes left of the grid.
constexpr int kSheetLineMargin = 30, kSheetLinesMinW = 280, kGradeLabelW = 18;
EnginePanelState g_Panel{-1, -1, 0};
uint32_t g_PriceTrain = 0;
ImageList* g_Pictures[2] = {nullptr, nullptr};

int32_t SheetCompany() { return g_CurrentCompanyId; }
double Modifier(int kind) { return GetRateModifier(kind, SheetCompany() > 0 ? SheetCompany() : 0, 0, 0); }
// The map's cost level of an engine class, 0..2, read as the monthly costs read it.
int CostLevel(int engineClass) {
  const int level = FileHeaderBlock()[kHeaderCostLevel + (engineClass > 2 ? 2 : engineClass)];
  return level > 2 ? 2 : level;
}

int CarTitleText(int cargo) { return cargo < 32 ? 812 + cargo : cargo < 44 ? 3250 + cargo - 32 : 844 + cargo - 44; }
int KindNameText(int kind) { return kind < 38 ? 920 + kind : 3010 + kind - 38; }

std::string Line(const char* label, const std::string& value) {
  char out[512];
  std::snprintf(out, sizeof out, "{[HJL]%s:}{[HJR]%s}\n", label, value.c_str());
  return out;
}
std::string Money(double v) {
  char out[64];
  return FormatMoney(out, sizeof out, 2, 11, v);
}
std::string Filled(int text, const std::string& a) {
  char out[256];
  return FormatText(out, sizeof out, GetText(text), a.c_str());
}
std::string Number(double v) {
  char out[64];
  return FormatNumber(out, sizeof out, 1, 20, 1, v);
}
// A label from the language, or the built-in English when the text is blank.
const char* Label(int text, const char* fallback) {
  const char* t = GetText(text);
  return t && *t ? t : fallback;
}

void LoadPicture(int slot, int type) {
  if (type < 0 || type >= kVehicleTypeCount) return;
  char name[32];
  std::snprintf(name, sizeof name, "cr1%.*s.imb", 5, g_VehicleTypes[type].prefix);
  g_Pictures[slot] = ControlLoadImageSet(name);
}

void ReleasePictures() {
  for (ImageList*& p : g_Pictures) {
    if (p) ResRelease(p);
    p = nullptr;
  }
}

// The first engine body of a model, -1 for none.
int EngineRowOf(int model) {
  for (int v = 0; v < kVehicleTypeCount; ++v)
    if (g_VehicleTypes[v].kind == kVehicleBody && g_VehicleTypes[v].engineModel == model) return v;
  return -1;
}

}  // namespace

const EnginePanelState& EnginePanelNow() { return g_Panel; }

uint32_t EnginePanelLoadForYear(int year) {
  return year < 1830 ? 10 : year < 1850 ? 20 : year < 1880 ? 30 : year < 1910 ? 40 : 50;
}

void EnginePanelSetPriceTrain(uint32_t train) { g_PriceTrain = train; }

double EngineSheetPrice(int model, int32_t company) {
  // What buying it takes from the cash, under the price rules of the
  // territory the purchase counts with.
  return TrainPurchasePrice(model, company > 0 ? company : 0, LiveTrain(g_PriceTrain));
}

double EngineSheetRunningCost(int model, int32_t) {
  static const double kLevel[3] = {1.05, 1.0, 0.95};
  const EngineModel& m = g_EngineModels[model];
  const int level = CostLevel(m.engineClass);
  return m.maintenance * kLevel[level] * Modifier(21) * Modifier(27 + m.engineClass);
}

double EngineSheetMaintenance(int model, int32_t company) {
  static const double kLevel[3] = {1.15, 1.0, 0.85};
  const EngineModel& m = g_EngineModels[model];
  const int level = CostLevel(m.engineClass);
  const int32_t r = TrainEstimateSpeedOnGrade(85.0, static_cast<uint32_t>(model), static_cast<uint32_t>(company));
  return m.fuelRate * kLevel[level] * (r * 0.7 + 40) * 0.5 * Modifier(18 + m.engineClass) * Modifier(17);
}

int EngineReliabilityWord(int figure) {
  int r = (figure + 1) / 5;
  if (figure + 1 < 0) r = 0;
  return 1251 + (r > 11 ? 11 : r < 0 ? 0 : r);
}

std::string EngineSheetText(int type) {
  if (type < 0 || type >= kVehicleTypeCount) return "";
  const VehicleType& v = g_VehicleTypes[type];
  std::string s;
  char title[128];
  if (v.kind == kVehicleCar) {
    const int c = v.cargo;
    PopupCapitalised(GetText(CarTitleText(c)), title, sizeof title);
    s = Filled(138, title) + "\n";
    const std::string tons = Number(v.loadedWeight) + " " + GetText(2748);
    if (c == 44 || c == 45) {
      s += Line("Weight", tons) + "\n" + GetText(c == 44 ? 65 : 2170);
      return s;
    }
    double value = g_CargoTypes[c].baseValue / 1.4;
    value *= c < 32 ? Modifier(61) * Modifier(62 + c) : Modifier(241 + c);
    s += Line(GetText(210), Money(value));
    s += Line(GetText(211), Number(g_CargoTypes[c].lifetimeDays));
    s += Line(Label(2896, "Loaded Weight"), tons);
    s += Line(Label(2897, "Empty Weight"), Number(v.emptyWeight) + " " + GetText(2748));
    // Who makes it and who takes it this year.
    std::string makers, takers;
    for (int kind = 1; kind < kProductionKinds; ++kind) {
      const ProductionRow& row = ProductionRowOf(kind);
      bool makes = false, takes = false;
      for (const ProductionSlot& slot : row.slots) {
        if (!CargoAvailableInYear(&slot)) continue;
        makes |= slot.output == c;
        takes |= slot.inputs[0].cargo == c || slot.inputs[1].cargo == c;
      }
      char name[64];
      PopupCapitalised(GetText(KindNameText(kind)), name, sizeof name);
      if (makes) makers += std::string(name) + "\n";
      if (takes) takers += std::string(name) + "\n";
    }
    // The towns take it too while the cargo's year limits last: the large
    // towns until the second, the smaller ones until the first.
    const int year = GameDataYear();
    std::string towns;
    if (year <= g_CargoTypes[c].townDemandUntilLarge) towns += std::string(GetText(103)) + "\n";
    if (year <= g_CargoTypes[c].townDemandUntilSmall) towns += std::string(GetText(104)) + "\n";
    s += "\n" + std::string(GetText(101)) + "\n" + makers + "\n" + GetText(102) + "\n" + towns + takers;
    return s;
  }
  const int model = v.engineModel;
  if (model < 0 || model >= kEngineModelCount) return "";
  const EngineModel& m = g_EngineModels[model];
  s = std::string(GetText(EngineModelNameTexts[model])) + "\n";
  s += Line(GetText(154), Money(EngineSheetPrice(model, SheetCompany())));
  s += Line(GetText(155), Filled(209, Money(EngineSheetRunningCost(model, SheetCompany()))));
  char label[128];
  std::snprintf(label, sizeof label, "%s (%s)", g_EnginePanelPopupMode && LanguageIndex == 1 ? "Tst." : GetText(157),
                GetText(2502 + (m.engineClass < 3 ? m.engineClass : 0)));
  s += Line(label, Filled(209, Money(EngineSheetMaintenance(model, SheetCompany()))));
  s += Line(GetText(156), GetText(EngineReliabilityWord(m.reliabilityClass)));
  return s;
}

void EnginePanelSetType(uint32_t type) {
  ReleasePictures();
  g_Panel.type = type < kVehicleTypeCount ? static_cast<int32_t>(type) : -1;
  g_Panel.tender = -1;
  if (g_Panel.type < 0) return;
  LoadPicture(0, g_Panel.type);
  const VehicleType& v = g_VehicleTypes[g_Panel.type];
  if (v.kind == kVehicleBody && v.engineModel >= 0 && v.engineModel < kEngineModelCount &&
      g_EngineModels[v.engineModel].hasTender) {
    g_Panel.tender = g_EngineModels[v.engineModel].tenderVehicleType;
    LoadPicture(1, g_Panel.tender);
  }
}

void EnginePanelRelease() {
  ReleasePictures();
  g_Panel.type = g_Panel.tender = -1;
}

void EnginePanelSetLoad(uint32_t load) {
  g_Panel.load = load;
  // The purchase window's panel and the pop-up's, wherever they are open.
  for (int32_t id : {1707, static_cast<int32_t>(kPanel)})
    if (Control* c = UiFindControl(id)) c->Invalidate();
}

void EnginePanelLoadByYear() { EnginePanelSetLoad(EnginePanelLoadForYear(GameDataYear())); }

void EngineInfoPanelDraw(int, int, int, int, int x, int y, int w, int h, int) {
  if (g_Panel.type < 0) return;
  const VehicleType& v = g_VehicleTypes[g_Panel.type];
  const bool popup = g_EnginePanelPopupMode != 0;
  const int bw = popup ? 208 : 293, bh = popup ? 125 : 153;
  const int bx = x + (w - bw) / 2, by = y + (popup ? 20 : 44);
  const int tenderW = g_Panel.tender >= 0 ? g_VehicleTypes[g_Panel.tender].length : 0;
  const double span = popup ? 277.24 : 265.64;
  const double m = (span - (v.length + tenderW)) / 2 > 0 ? (span - (v.length + tenderW)) / 2 : 0;
  const int right = bx + bw, bottom = by + bh;
  // In perspective: the tender behind the engine.
  if (g_Panel.tender >= 0) {
    const double d = v.length + tenderW / 2.0 + m;
    PopupDrawFrame(g_Pictures[1], 3, right - static_cast<int>(d / 1.16), bottom - static_cast<int>(d / 2.32), bx, by, bw, bh);
  }
  const double d = v.length / 2.0 + m;
  PopupDrawFrame(g_Pictures[0], 3, right - static_cast<int>(d / 1.16), bottom - static_cast<int>(d / 2.32), bx, by, bw, bh);
  // The first year on sale (a car's: its cargo's) under the picture; no
  // debug level exists to add the last.
  const uint32_t first = v.kind == kVehicleCar && v.cargo < kCargoTypeCount ? g_CargoTypes[v.cargo].firstYear : v.firstYear;
  PopupDrawText(1, std::to_string(first).c_str(), x, y + (popup ? 122 : 175), w, 20, 4, 0);
  const int tx = popup ? x + 1 : x + kEngineSheetTextX, ty = popup ? y + 180 : y + 220, tw = popup ? w - 2 : kEngineSheetTextW;
  const std::string text = EngineSheetText(g_Panel.type);
  // The pop-up's lines keep a margin where the sheet is wide; the narrow
  // help box gives them its whole width, so long figures clear their labels.
  const int inset = popup && tw - 2 * kSheetLineMargin >= kSheetLinesMinW ? kSheetLineMargin : 0;
  if (v.kind != kVehicleBody || v.engineModel < 0) {
    // A car's lists of makers and takers run down to the panel's bottom.
    PopupDrawText(2, text.c_str(), tx + inset, ty, tw - 2 * inset, y + h - ty, 0, 0);
    return;
  }
  PopupDrawText(2, text.c_str(), tx + inset, ty, tw - 2 * inset, 76 + 14 * 4, 0, 0);
  // The speed table: grades down, train sizes across.
  const int model = v.engineModel;
  const int sy = ty + 93;
  char heading[128];
  PopupDrawText(2, GetText(441), tx, sy, tw, 16, 1, 0);
  std::snprintf(heading, sizeof heading, "%s", Filled(2747, Number(g_Panel.load)).c_str());
  PopupDrawText(1, heading, tx, sy + 14, tw, 35, 1, 0);
  // Seven columns centred, with room on their left for the turned grade
  // label; a sheet too narrow for that narrows the columns.
  const int gap = 5;
  int colW = popup ? 32 : 34;
  int gridW = 7 * colW + 6 * gap;
  int gx = tx + (tw - gridW) / 2;
  if (gx - tx < kGradeLabelW) {
    colW = (tw - kGradeLabelW - 6 * gap) / 7;
    gridW = 7 * colW + 6 * gap;
    gx = tx + kGradeLabelW + (tw - kGradeLabelW - gridW) / 2;
  }
  const int gy = sy + 30;
  // The grid's headings in the dark brown of the list (the pale colour 4 of
  // the design does not show on parchment); the grade label turned beside it.
  if (Font* font = ControlLoadFont(1)) {
    DrawTextRotated(font, &ScreenBitmap, GetText(443), gx - kGradeLabelW, gy + 10, 14, 50, 13, 0, 0, 1, x, y, x + w - 1,
                    y + h - 1, 0, 0);
    ResRelease(font);
  }
  std::string column;
  for (int c = 0; c < 7; ++c) {
    column = c == 0 ? "{[C13] }\n" : "{[C13]" + std::to_string(c) + "}\n";
    for (int g = 0; g < 4; ++g) {
      if (c == 0) {
        column += "{[C13]" + std::to_string(g * 2) + "%}\n";
      } else {
        const int32_t load = c * static_cast<int32_t>(g_Panel.load) + static_cast<int32_t>(g_EngineModels[model].engineWeight);
        const int32_t speed = TrainComputeSpeed(model, load, 0, 0, SheetCompany(), 0, g * 0.02) >> 16;
        column += std::to_string(speed) + "\n";
      }
    }
    PopupDrawText(1, column.c_str(), gx + c * (colW + gap), gy, colW, bottom + h, 0, 0);
  }
}

void EngineInfoPopupBuild(Window* w, int x, int y, int width, int h) {
  const int bgX = x + (width - 208) / 2, bgY = y + 20;
  AddPicture(w, 0, bgX, bgY, 0, 0, "carbkg.imb", 0, 2);
  AddPicture(w, 0, bgX - 8, bgY - 7, 0, 0, "eagled.imb", 14, 2);
  AddPaintedPicture(w, kPanel, x, y, width, h, &EngineInfoPanelDraw);
  if (g_Panel.type >= 0 && g_VehicleTypes[g_Panel.type].kind == kVehicleBody)
    g_Panel.load = EnginePanelLoadForYear(GameDataYear());
}

void OpenEngineInfoPopup(int x, int y, int type, int help, const char* text) {
  if (type < 0 || type >= kVehicleTypeCount) return;
  if (g_VehicleTypes[type].kind == kVehicleTender) {
    type = EngineRowOf(g_VehicleTypes[type].engineModel);
    if (type < 0) return;
  }
  const EnginePanelState saved = g_Panel;
  const int32_t savedMode = g_EnginePanelPopupMode;
  g_EnginePanelPopupMode = 1;
  EnginePanelSetType(static_cast<uint32_t>(type));
  const bool car = g_VehicleTypes[type].kind == kVehicleCar;
  ShowMessageBox(text ? text : "", help ? 4 : 1, x, y, nullptr, 0, car ? 400 : 380, EngineInfoPopupBuild, nullptr,
                 x != -1, help ? 0 : 4000);
  EnginePanelRelease();
  g_EnginePanelPopupMode = savedMode;
  // A pop-up over the purchase window gives its panel back.
  if (saved.type >= 0) {
    EnginePanelSetType(static_cast<uint32_t>(saved.type));
    g_Panel.load = saved.load;
  }
}

void OpenEngineInfoPopupForItem(int x, int y, uint32_t unit, int help, const char* text) {
  const TrainUnit* u = LiveTrainUnit(unit);
  if (u) OpenEngineInfoPopup(x, y, u->vehicle_type, help, text);
}
