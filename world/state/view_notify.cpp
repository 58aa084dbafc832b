/*
 * Supplies the table of function pointers through which the game model reaches the presentation,
 * filled with defaults so that the model can run without one. Calls go through g_ViewNotify, whose
 * members a presentation replaces with its own handlers. The defaults ignore what they are told
 * and answer with neutral values, which callers have to be ready for. Waiting is the exception: it
 * does real work, because the model still needs time to pass and the idle pump to run.
 */
#include "world/state/view_notify.h"

#include "platform/backend/backend.h"
#include "world/state/idle_pump.h"

// A count rather than a flag, so that nested holds work: an inner operation that lowers it leaves
// the outer hold in force.
int32_t RepaintHoldCount = 0;

namespace {

// Each default repeats the signature of its ViewNotify member, and its parameters stay unnamed
// because they are ignored.
void NoUiAddDirtyRect(int32_t, int32_t, int32_t, int32_t, int32_t) {}
bool NoUiIsRectDirty(int32_t, int32_t, int32_t, int32_t) { return false; }
void NoUiUpdateScreen(int, int) {}
void NoUiInvalidateScreen() {}
void NoUiRedrawControlsOfType(uint32_t, int32_t, int32_t, int32_t, int32_t) {}
void NoUiRedrawAllWindows() {}
void NoUiRedrawViews() {}
void NoApplyMainViewLayout() {}
int NoMixerGetCdVolume() { return 0; }
void NoInvalidateMapRect(int32_t, int32_t, int32_t, int32_t) {}
void NoInvalidateRotationRect(int32_t, int32_t, int32_t, int32_t, int) {}
void NoInvalidateTerrainRect(int32_t, int32_t, int32_t, int32_t) {}
void NoInvalidateAllViews() {}
void NoFlushDirtyTerrain() {}
// No buffers exist without a renderer, and NoRenderBuffersFree accordingly has nothing to free.
bool NoRenderBuffersExist(int) { return false; }
void NoRenderBuffersFree(int) {}
void NoSetMapViewExtents(int32_t, int32_t) {}
void NoRotateViewBy(int32_t*, int32_t) {}
void NoZoomViewTo(int32_t*, int32_t) {}
void NoScrollMainViewTo(int32_t*, int32_t, int32_t) {}
void NoCentreMainViewOnCell(int32_t*, int32_t, int32_t) {}
// Null is the normal answer here, so callers must be ready to have no view data for the rotate,
// zoom and scroll members.
int32_t* NoFindGameViewData() { return nullptr; }
int NoScreenPointDirection(MapView*, int, int, int, int) { return 0; }
int32_t NoPaintRotation() { return 0; }
void NoCameraUpdateFollow() {}
void NoGroundFeatureSlotsInit() {}
void NoMeasureAnimationBegin() {}
void NoMeasureAnimationEnd() {}
void NoSetAnimationPass(uint32_t) {}
void NoAddMeasuredDirtyRect() {}
void NoViewIdleUpdate(uint32_t) {}
void NoUpdateMapHighlight(int) {}
void NoShadeTablesAlloc() {}
void NoShadeTablesRebuild() {}
void NoBuildUiColours() {}
void NoBuildGreenRedRamp() {}
void NoTerrainImagesClearColourZero() {}
// No voice was started, so the handle is -1. The volume, frequency and stop defaults below accept
// that handle and ignore it.
int32_t NoSfxPlay(int32_t, int, int, int, uint32_t) { return -1; }
void NoSfxSetVolumeByHandle(int32_t, int) {}
void NoSfxSetFrequencyByHandle(int32_t, int) {}
void NoSfxStopByHandle(int32_t) {}
// Negative means beyond hearing, whereas 0 would still be a volume.
int32_t NoGetSoundVolumeAt(int32_t, int32_t) { return -1; }
void NoUpdateAmbientSounds(int, int) {}
void NoUpdateTrainSounds(int, int) {}
void NoAmbientSoundTick() {}
void NoAmbientSoundsClear() {}
void NoSetScreen(int, int) {}
bool NoScreenWindowsDestroy() { return false; }
// Not 1, which would tell the model that the map screen is showing.
int NoCurrentScreenMode() { return 0; }
int32_t NoMoviePlaying() { return 0; }
// Zero lets the frame tick do its full work; any other value would reduce it to pumping.
int32_t NoTickSuppressCount() { return 0; }
void NoSidePanelFillStations() {}
void NoSidePanelFillTrains() {}
void NoSidePanelFillCompanies() {}
void NoSidePanelFillPlayers() {}
void NoSetSidePanelTab(int32_t, int32_t) {}
// 0 is also the number of the stations tab, so this answer cannot be told from a real panel
// showing stations.
int32_t NoSidePanelTab() { return 0; }
void NoSidePanelAddStationRow(int32_t, int32_t) {}
void NoSelectSidePanelItem(int32_t) {}
void NoSelectStation(int32_t) {}
void NoInfoPanelShow(int32_t, int32_t, int32_t, int32_t) {}
void NoInfoPanelPlayMovie(int32_t) {}
void NoPlayMovie(int32_t, int) {}
int32_t NoInfoPanelPage() { return 0; }
int32_t NoInfoPanelObjectId() { return 0; }
void NoDrawStatusMoney() {}
void NoDrawStatusDate() {}
void NoUpdateSpeedGauge() {}
int32_t NoTrainBuyDialog(uint32_t, int32_t) { return 0; }
// 0 is also the steam class, so the value says nothing about whether a purchase took place.
int32_t NoTrainBuyEngineClass() { return 0; }
void NoSelectTrainInPanel(int32_t, int32_t) {}
void NoRefreshTrainPanel(int32_t) {}
void NoRefreshTrainStopList(int32_t, int32_t) {}
void NoTrainListScreenRefresh(int32_t, int32_t) {}
void NoAddStationBuilding(uint32_t) {}
void NoAddNewsStory(const char*, const char*, int32_t) {}
uint32_t NoFindOldestStory(int32_t) { return 0; }
void NoOpenNewspaper(uint32_t) {}
void NoTickerPost(const char*, int32_t, int32_t, int32_t, int32_t) {}
void NoTickerClear() {}
void NoTickerPostDelivery(const DeliveryReport*) {}
void NoOpenBuildingPopup(int32_t, int32_t, int32_t, int32_t, const char*, int32_t) {}
void NoOpenEngineInfoPopup(int, int, int, int, const char*) {}
void NoShowYearEndReport() {}
// The same answer as a time-out: neither yes (102) nor no (103). Code that asks a question must
// have a course for it.
int NoShowMessageBox(const char*, int, int, int) { return 0; }
// Leaves the caller's buffer as it was.
bool NoShowInputBox(const char*, int, char*, int, int) { return false; }
void NoPickStationSymbol(const char*, int32_t, int32_t) {}
int NoShowContentBox(const char*, int, int, int) { return 0; }
void NoWinLoseShow(const char*, int32_t) {}
// Does not raise RepaintHoldCount even when holdRepaint asks for it, so a caller that gets false
// has no hold to lower.
bool NoHiscoreShow(const HiscoreFile*, int, int, int, int) { return false; }
void NoCommandRefused(uint32_t, int32_t, int32_t, int32_t, const RefusalValues*) {}
void NoOwnCommandTaken(const GameCommand*) {}
void NoSetBuildTool(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void NoShowBuilderPanel(int32_t) {}
int32_t NoBuildToolParam(int) { return 0; }
bool NoMapEditorActive() { return false; }
int32_t NoOverviewHighlightCompany() { return 0; }
int32_t NoTrackDragActive() { return 0; }
void NoBuildToolSuspendView(int32_t) {}
void NoBuildToolResumeView(int32_t, bool) {}
// Messages are dropped, not queued, so BroadcastWorldChanged has no effect under the defaults.
int NoUiPostMessage(int32_t, int32_t, int32_t, int32_t) { return 0; }
int NoUiPostTextMessage(int32_t, int32_t, const char*) { return 0; }
void NoUiSetStatusText(const char*, int32_t, int, int, int32_t) {}
void NoUiShowBottomMessage(const char*, int) {}
void NoUiShowCentreMessage(const char*, int, int32_t) {}
// No control is ever found. The control and list box defaults below do not look at the pointer
// they receive, so passing this null on to them does no harm.
Control* NoUiFindControl(int32_t) { return nullptr; }
void NoControlInvalidate(Control*) {}
void NoMovieRefresh(Control*, int) {}
// -1 because 0 is a valid item or row; NoListBoxIndexOf answers the same way.
int32_t NoListBoxItemAt(Control*, int32_t) { return -1; }
int32_t NoListBoxTopRow(Control*) { return 0; }
int32_t NoListBoxRowsPerPage(Control*) { return 0; }
void NoListBoxRebuildRows(Control*) {}
int32_t NoListBoxIndexOf(Control*, int32_t) { return -1; }
// The one yes-or-no default that answers true: with no list to measure against, a text counts as
// fitting and gives no cause to shorten it.
bool NoListBoxRowTextFits(Control*, const char*) { return true; }
int32_t NoModalDepth() { return 0; }
int32_t NoCursorDragFlag() { return 0; }
void NoCursorPushBusy() {}
void NoCursorPopBusy() {}
void NoSoundQuietRaise() {}
void NoSoundQuietLower() {}
void NoMusicPauseRaise() {}
void NoMusicPauseLower() {}
void NoDrawSoftwareCursor(uint32_t) {}
bool NoGameViewIsDirty() { return false; }
void NoCompanyFinanceChanged(uint32_t, int) {}
void NoStockTradeDone() {}
void NoStockCompanyLeft(int32_t) {}
// Serves both the open and the close member, which is why it stands twice in a row in the table
// below.
void NoNetChatWindow() {}
void NoNetLobbyPlayersChanged(int) {}
// Must be false, as true would report that the player asked to give up the wait for the other
// machines.
bool NoNetWaitCancelled() { return false; }
void NoNetLobbyChanged() {}
// Returns the tick count actually reached, which can be later than the one asked for. A tick
// already past returns at once without pumping.
int ModelWaitUntil(uint32_t tick) {
  for (;;) {
    const uint32_t now = BackendGetTicks();
    // The signed difference keeps working when the 32-bit counter wraps: with tick 5 and now
    // 0xFFFFFFFE it is -7, so the wait goes on, where a plain now >= tick would end it at once.
    // The target must lie less than 2^31 ticks ahead.
    if (static_cast<int32_t>(now - tick) >= 0) return static_cast<int>(now);
    // Pumped on every turn, so that network play goes on during a long wait; the short delay after
    // it keeps the loop from taking the whole processor.
    IdlePump();
    BackendDelay(1);
  }
}

// Filled by position, so the order must follow the members of ViewNotify exactly. Swapping two
// entries of the same signature still compiles and sends calls to the wrong handler, and a member
// added at the end of the struct without an entry here would be a null pointer. The order of the
// functions above does not matter: NoMixerGetCdVolume is defined early but stands after the
// ambient sounds.
constexpr ViewNotify kDefaults = {
    NoUiAddDirtyRect,
    NoUiIsRectDirty,
    NoUiUpdateScreen,
    NoUiInvalidateScreen,
    NoUiRedrawControlsOfType,
    NoUiRedrawAllWindows,
    NoUiRedrawViews,
    NoApplyMainViewLayout,
    NoInvalidateMapRect,
    NoInvalidateRotationRect,
    NoInvalidateTerrainRect,
    NoInvalidateAllViews,
    NoFlushDirtyTerrain,
    NoRenderBuffersExist,
    NoRenderBuffersFree,
    NoSetMapViewExtents,
    NoRotateViewBy,
    NoZoomViewTo,
    NoScrollMainViewTo,
    NoCentreMainViewOnCell,
    NoFindGameViewData,
    NoScreenPointDirection,
    NoPaintRotation,
    NoCameraUpdateFollow,
    NoGroundFeatureSlotsInit,
    NoMeasureAnimationBegin,
    NoMeasureAnimationEnd,
    NoSetAnimationPass,
    NoAddMeasuredDirtyRect,
    NoViewIdleUpdate,
    NoUpdateMapHighlight,
    NoShadeTablesAlloc,
    NoShadeTablesRebuild,
    NoBuildUiColours,
    NoBuildGreenRedRamp,
    NoTerrainImagesClearColourZero,
    NoSfxPlay,
    NoSfxSetVolumeByHandle,
    NoSfxSetFrequencyByHandle,
    NoSfxStopByHandle,
    NoGetSoundVolumeAt,
    NoUpdateAmbientSounds,
    NoUpdateTrainSounds,
    NoAmbientSoundTick,
    NoAmbientSoundsClear,
    NoMixerGetCdVolume,
    NoSetScreen,
    NoScreenWindowsDestroy,
    NoCurrentScreenMode,
    NoMoviePlaying,
    NoTickSuppressCount,
    NoSidePanelFillStations,
    NoSidePanelFillTrains,
    NoSidePanelFillCompanies,
    NoSidePanelFillPlayers,
    NoSetSidePanelTab,
    NoSidePanelTab,
    NoSidePanelAddStationRow,
    NoSelectSidePanelItem,
    NoSelectStation,
    NoInfoPanelShow,
    NoInfoPanelPlayMovie,
    NoPlayMovie,
    NoInfoPanelPage,
    NoInfoPanelObjectId,
    NoDrawStatusMoney,
    NoDrawStatusDate,
    NoUpdateSpeedGauge,
    NoTrainBuyDialog,
    NoTrainBuyEngineClass,
    NoSelectTrainInPanel,
    NoRefreshTrainPanel,
    NoRefreshTrainStopList,
    NoTrainListScreenRefresh,
    NoAddStationBuilding,
    NoAddNewsStory,
    NoFindOldestStory,
    NoOpenNewspaper,
    NoTickerPost,
    NoTickerClear,
    NoTickerPostDelivery,
    NoOpenBuildingPopup,
    NoOpenEngineInfoPopup,
    NoShowYearEndReport,
    NoShowMessageBox,
    NoShowInputBox,
    NoPickStationSymbol,
    NoShowContentBox,
    NoWinLoseShow,
    NoHiscoreShow,
    NoCommandRefused,
    NoOwnCommandTaken,
    NoSetBuildTool,
    NoShowBuilderPanel,
    NoBuildToolParam,
    NoMapEditorActive,
    NoOverviewHighlightCompany,
    NoTrackDragActive,
    NoBuildToolSuspendView,
    NoBuildToolResumeView,
    NoUiPostMessage,
    NoUiPostTextMessage,
    NoUiSetStatusText,
    NoUiShowBottomMessage,
    NoUiShowCentreMessage,
    NoUiFindControl,
    NoControlInvalidate,
    NoMovieRefresh,
    NoListBoxItemAt,
    NoListBoxTopRow,
    NoListBoxRowsPerPage,
    NoListBoxRebuildRows,
    NoListBoxIndexOf,
    NoListBoxRowTextFits,
    NoModalDepth,
    NoCursorDragFlag,
    NoCursorPushBusy,
    NoCursorPopBusy,
    NoSoundQuietRaise,
    NoSoundQuietLower,
    NoMusicPauseRaise,
    NoMusicPauseLower,
    NoDrawSoftwareCursor,
    NoGameViewIsDirty,
    NoCompanyFinanceChanged,
    NoStockTradeDone,
    NoStockCompanyLeft,
    NoNetChatWindow,
    NoNetChatWindow,
    NoNetLobbyPlayersChanged,
    ModelWaitUntil,
    NoNetWaitCancelled,
    NoNetLobbyChanged,
};

}  // namespace

// Both are filled in before any code runs (constant initialisation), so a
// handler installed from another file's static initialiser is never undone.
const ViewNotify kNoViewNotify = kDefaults;
// A full copy of the table, not a pointer to it, so handlers can be replaced one by one while the
// other members keep their defaults. Assigning kNoViewNotify puts them all back. The model calls
// members without testing for null, so none may be set to null.
ViewNotify g_ViewNotify = kDefaults;
