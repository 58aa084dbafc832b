// The engine information panel: the data sheet of one vehicle type, drawn
// in the vehicle type pop-up and in the train purchase window (which
// installs the painter on its control 1707 and drives the panel with the
// set-type, set-load and release calls), and the pop-up itself.
#pragma once
#include <cstdint>
#include <string>

struct Window;

// The pop-up of a vehicle type (a tender shows its engine); nothing for a
// row outside the table, or a tender whose model has no engine row.
void OpenEngineInfoPopup(int x, int y, int vehicleType, int help, const char* text);
// The same for the vehicle type of a train unit.
void OpenEngineInfoPopupForItem(int x, int y, uint32_t unit, int help, const char* text);
// The panel's subject and picture sets (with the tender's for an engine
// that has one), its load for the speed table, and their release.
void EnginePanelSetType(uint32_t vehicleType);
void EnginePanelSetLoad(uint32_t load);
void EnginePanelLoadByYear();
void EnginePanelRelease();
void EngineInfoPopupBuild(Window* window, int x, int y, int w, int h);
void EngineInfoPanelDraw(int id, int a, int b, int c, int x, int y, int w, int h, int d);

// The sheet's text in the train purchase window: this far in from the
// panel's left edge, this wide; the window's panel holds both with the same
// margin on the right.
inline constexpr int kEngineSheetTextX = 26, kEngineSheetTextW = 341;

// 1 while drawn in the pop-up, 0 in the train purchase window.
extern int32_t g_EnginePanelPopupMode;
struct EnginePanelState {
  int32_t type, tender;
  uint32_t load;
};
const EnginePanelState& EnginePanelNow();

// The train whose new engine the sheet prices (0: a new train), set by the
// purchase window while it replaces an engine.
void EnginePanelSetPriceTrain(uint32_t train);
// The sheet's figures for the current company, for the painter and tests.
uint32_t EnginePanelLoadForYear(int year);
double EngineSheetPrice(int model, int32_t company);
double EngineSheetRunningCost(int model, int32_t company);
double EngineSheetMaintenance(int model, int32_t company);
// The reliability word 1251 + min(11, max(0, (figure + 1) div 5)).
int EngineReliabilityWord(int figure);
// The sheet's text block of the type (what the painter writes under the
// picture, before the speed table).
std::string EngineSheetText(int vehicleType);
