// The train screens: the detail screen (mode 3, "traindtl.win") with its cab,
// throttle and gauges, the strip of the train's units with its revenue
// report, the route map and the route stop editor; the list screen (mode 7,
// "trainlst.win") built from the same rows; and the purchase window. Every
// change goes out as a game command for the local company's own trains.
#pragma once
#include <cstdint>

#include "ui/ui_message.h"
#include "world/state/selections.h"

struct ListBox;

enum TrainScreenControl : uint32_t {
  kTrainRouteMap = 703,
  kTrainStationPanel = 717,
  kTrainStopEditorCaption = 718,
  kTrainOtherCargoHeading = 719,
  kTrainPanelSwitch = 720,
  kTrainBackToRoute = 721,
  kTrainOpenEditor = 722,
  kTrainEditorText1 = 723,
  kTrainStopName = 724,
  kTrainScopeAll = 725,
  kTrainScopeThis = 726,
  kTrainScopeAllText = 727,
  kTrainScopeThisText = 728,
  kTrainCarStripMark = 729,
  kTrainStopList = 730,
  kTrainEditorText2 = 735,
  kTrainLaterYear = 736,
  kTrainEarlierYear = 737,
  kTrainSandGauge = 742,
  kTrainOilGauge = 743,
  kTrainWaterGauge = 744,
  kTrainThrottleLever = 745,
  kTrainThrottleArea = 746,
  kTrainThrottleDial = 747,
  kTrainStationButton = 772,
  kTrainCompanyButton = 774,
  kTrainPlayerButton = 775,
  kTrainPrevious = 776,
  kTrainNext = 777,
  kTrainMapButton = 778,
  kTrainListButton = 779,
  kTrainStrip = 780,
  kTrainRouteGroup = 791,
  kTrainEditorGroup = 792,
  kTrainOpenEditorClick = 712,
  kTrainEmptyCars = 714,
  kTrainEditorDone = 715,
  kTrainEditorCancel = 716,
  // Rows of the strip and the list: + row.
  kTrainRowDelete = 9000,
  kTrainRowReplace = 11000,
  kTrainRowMark = 13000,
  kTrainRowUnit = 15000,  // + row + 2000 * unit
  // Stop rows: + stop.
  kStopRowRemove = 31000,
  kStopRowCurrent = 31100,
  kStopRowCurrentText = 31300,
  kStopRowCar = 31400,      // + stop + 100 * car
  kStopRowEditCar = 32000,  // + stop + 100 * car
  kStopRowOptionA = 32600,
  kStopRowHot = 32700,
  kStopRowOptionBHot = 32800,
  kStopRowOptionB = 32900,
  kStopIndicator = 33001,  // + 2 p and + 2 p + 1
  kEditorCargoPicture = 801,
  kEditorCargoText = 901,
  kEditorCargoHot = 35701,
  kEditorCarPicture = 881,
  kEditorCarHot = 891,
  // The train list.
  kTrainList = 1301,
  kTrainListStations = 1372,
  kTrainListOwnTab = 1373,
  kTrainListCompanies = 1374,
  kTrainListPlayers = 1375,
  kTrainListMap = 1378,
  kTrainListDetail = 1382,
  kTrainListLegend = 1383,
};
// Stop rows carry row controls only below this many stops: the row ids of
// later stops would run into other rows' ids.
constexpr int kStopRowsWithControls = 100;

// The screen state shared by the detail screen and the stop editor.
struct TrainScreenState {
  int32_t yearOffset;    // 0 this and last year, 1 last year and the year before
  int32_t selectedStop;  // -1 none
  int32_t panelMode;     // 0 route view, 1 stop editor
  int32_t consistScope;  // 0 the edited stop, 1 every stop
  int32_t stationShown;  // -1 none
  int32_t engineClass;   // of the sound playing; -1 none
  uint32_t stripTime;    // ms of the strip's last rebuild; 0 none yet
  int32_t rebuilding;    // non-zero while SetTrainPanelMode runs
};
extern TrainScreenState g_TrainScreen;

// The purchase window for a new train (train 0, copying the route of
// routeSource or the selected train) or a train's new engine; non-zero
// when a command was sent.
int32_t TrainBuyDialog(uint32_t train, int32_t routeSource);
// Engine class (0 steam, 1 diesel, 2 electric) of the engine the purchase
// window bought last.
extern int32_t g_TrainBuyEngineClass;

// The detail screen.
void TrainScreenBuild();
int TrainScreenProc(UiMessage* msg);
void TrainScreenLeave();
void TrainRouteEditCommit();
// Makes the train the screen's train: nothing when it is shown already and
// force is 0.
void SelectTrainInPanel(int32_t train, int32_t force);
// After the shown train's route changed: stops, year buttons and gauges.
void RefreshTrainPanel(int32_t redraw);
void TrainRevenueYearStep(int32_t delta, int32_t force);
void UpdateTrainCabGauges();
void TrainStripRefresh();
// The value a press at (px, py) sets on the throttle area of a class.
int32_t TrainThrottleValue(int engineClass, int x, int y, int w, int h, int px, int py);

// The rows of the strip and the list.
void TrainListRowCreate(ListBox* list, int row, int item, int x, int y, int w, int h);
void TrainListRowDelete(ListBox* list, int row, int item);
void TrainRowDraw(int id, int row, const char* text, int item, int x, int y, int w, int h, int selected);
// The row's controls created on a picture control (the strip).
void TrainRowCreateOn(uint32_t owner, int row, int item, int x, int y, int w, int h);
void TrainRowDeleteOn(uint32_t owner, int row);
void TrainStripDraw(int id, int a, int b, int c, int x, int y, int w, int h, int d);

// The stop editor.
void RefreshTrainStopList(int32_t redraw, int32_t keep);
void SetTrainPanelMode(int32_t mode, int32_t force);
void SetStopConsistScope(int32_t scope, int32_t sound, int32_t repaint);
void CommitStopConsist();
void StopDragCancel();
void TrainScreenShowStation(int32_t station);
void TrainScreenShowTrainStrip();
void TrainScreenStopButtons();
// The editing presses (202) and clicks (203) of the detail screen; 0 when
// handled, 1 when not an editing control, 2 when handled and passed on.
int TrainStopEditMessage(UiMessage* msg);
// Installs the route map's and the stop list's callbacks and fills the list.
void TrainStopEditorInstall();
// The edited car list.
struct StopEditBuffer {
  uint8_t count;
  uint8_t kinds[6];
  uint8_t backupCount;
  uint8_t backupKinds[6];
};
extern StopEditBuffer g_StopEdit;
// Adds cargo kind k as the editor's buttons do (the status or box texts of
// its refusals).
void StopEditorAddCar(int kind);

// The list screen.
void TrainListScreenBuild();
int TrainListScreenProc(UiMessage* msg);
void TrainListScreenRefresh(int32_t redraw, int32_t rebuild);
void TrainListSelect(int index, int item);
void TrainListHeaderClick(int n, int item);
