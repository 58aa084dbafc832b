/*
 * Connects the rest of the program to the screens by filling tables of function pointers, mainly
 * g_ViewNotify and g_UiGameHooks, along with a few map paint hooks and idle polls. Many entries
 * are the screen functions themselves, while small lambdas adapt arguments, read a variable at the
 * time of the call, or mark the mini maps as well. The local functions behind some entries keep
 * state between calls: the track line saved per suspension level and the time of the next cursor
 * drawing. A change of display mode is handled here too, by remaking what depends on the screen's
 * colours.
 */
#include "screens/main/view_handlers.h"

#include <cstring>

#include "engine/core/engine.h"
#include "engine/music/cd_music.h"
#include "engine/display_colours.h"
#include "engine/draw_bounds.h"
#include "engine/sound/sfx.h"
#include "engine/sound/sound_desc.h"
#include "platform/core/memtrack.h"
#include "platform/core/textformat.h"
#include "render/sound/ambient_sounds.h"
#include "render/map_view.h"
#include "render/paint/map_paint.h"
#include "render/raster.h"
#include "render/ground_features.h"
#include "render/overview/overview_map.h"
#include "render/sound/positional_sound.h"
#include "render/render_cache.h"
#include "render/tile_screen.h"
#include "scenario/events/event_firing.h"
#include "scenario/preview/map_preview.h"
#include "scenario/settings.h"
#include "screens/chat/chat_window.h"
#include "screens/main/ambient_sound.h"
#include "screens/tools/build_tools.h"
#include "screens/tools/builder_panels.h"
#include "screens/company/company_screen.h"
#include "screens/editor/event_effect_text.h"
#include "screens/popups/building_popup.h"
#include "screens/main/camera.h"
#include "screens/manager/game_input.h"
#include "screens/panels/info_panel.h"
#include "screens/popups/info_popup.h"
#include "screens/main/main_screen.h"
#include "screens/main/map_highlight.h"
#include "screens/movies/movie_windows.h"
#include "screens/dialogs/dialog_notices.h"
#include "screens/dialogs/message_box.h"
#include "screens/news/newspaper.h"
#include "screens/manager/screen_manager.h"
#include "screens/setup/setup_screen.h"
#include "screens/panels/side_panel.h"
#include "screens/dialogs/small_dialogs.h"
#include "screens/stations/station_screen.h"
#include "screens/main/status_bar.h"
#include "screens/market/stock_screen.h"
#include "screens/panels/ticker.h"
#include "screens/tools/track_laying.h"
#include "screens/trains/train_screen.h"
#include "screens/company/year_end_report.h"
#include "sim/clock/game_tick.h"
#include "sim/commands/command_record.h"
#include "ui/control.h"
#include "ui/cursor.h"
#include "ui/input/input_queue.h"
#include "ui/movie/movie.h"
#include "ui/status_line.h"
#include "ui/ui_manager.h"
#include "ui/ui_messages.h"
#include "ui/ui_repaint.h"
#include "world/state/idle_pump.h"
#include "world/state/view_notify.h"

namespace {

constexpr uint32_t kEscapeKey = 27;  // the key symbol of Escape

// The track tool's line as it stood when the tools were suspended, one entry
// per nesting level.
constexpr int32_t kMaxSuspensionLevels = 16;
// The flag and the line belong together: restoring one without the other would leave a line that
// does not match its active state.
struct DragSave {
  int32_t active;
  TrackDragState drag;
};
// Indexed directly by the caller's level. Suspending again at the same level overwrites the entry,
// so nested suspensions need levels of their own.
DragSave g_DragSaves[kMaxSuspensionLevels];
constexpr uint32_t kMainMapView = 253;
// Game settings word: the map is drawn simplified while the view moves.
constexpr int kSettingSimplifyWhileMoving = 12;

// Saves a copy and leaves the live line as it is. A level outside 0-15 saves nothing, and resuming
// with that level then restores nothing, so the two calls must be given the same level.
void BuildToolSuspendView(int32_t level) {
  if (level < 0 || level >= kMaxSuspensionLevels) return;
  g_DragSaves[level].active = TrackDragActive;
  g_DragSaves[level].drag = TrackDrag;
}

// Brings the preview back at the pointer: the preview building, else the
// track line as it was.
void BuildToolResumeView(int32_t level, bool previewBuilding) {
  // With a preview building the saved line is not put back; only the building's rebuild is
  // requested.
  if (previewBuilding) {
    g_PreviewBuildingRebuild = -1;
  } else {
    if (level >= 0 && level < kMaxSuspensionLevels) {
      TrackDragActive = g_DragSaves[level].active;
      TrackDrag = g_DragSaves[level].drag;
    }
    g_TrackPreviewRebuild = -1;
  }
  // A message with the pointer's present position is made up and routed like a real one, since the
  // pointer may have moved while the tools were suspended. Routing fills in msg.a, the control
  // under the pointer, which the test at the end relies on.
  UiMessage msg{};
  msg.code = 6;
  GetMousePosition(g_UiCursor, &msg.x, &msg.y);
  UiRouteMessage(&msg);
  g_ToolHoverTimer = -100;
  // Over a panel or another window there is no map cell to preview, so the tool's hover runs only
  // for the main map view.
  if (msg.a == kMainMapView) BuildToolHover(&msg);
}

void ViewIdleUpdate(uint32_t now) {
  // A LastViewMoveTime of 0 means that no view move is waiting to settle. After a move the ambient
  // sounds are updated on each call until more than 2000 ticks have passed: for a move at 10000,
  // the call at 12000 still waits and the one at 12001 ends it.
  if (AmbientSoundState.update_pending || LastViewMoveTime != 0) {
    UpdateAmbientSounds(0, 0);
    if (LastViewMoveTime != 0 && TicksSince(now, LastViewMoveTime) > 2000) {
      // The map drawn simplified while the view moved is now drawn in full.
      if (GameSettingsWord(kSettingSimplifyWhileMoving))
        if (Control* view = UiFindControl(253)) ControlInvalidate(view);
      // Cleared whether or not the simplified drawing is on or the view was found. Otherwise the
      // sounds would be updated on each call for good and the view invalidated again and again.
      LastViewMoveTime = 0;
    }
  }
}

// Tick comparisons survive the 32-bit wrap of the tick count.
bool After(uint32_t now, uint32_t mark) { return static_cast<int32_t>(now - mark) > 0; }
// The tick after which the software cursor may be drawn again. The signed difference keeps this
// working across the wrap: with the mark at 4294967290 and now at 10 the difference is 16, which
// is still later.
uint32_t g_NextCursor = 0;

void DrawSoftwareCursor(uint32_t now) {
  // Nothing is drawn while either drawing state is set, while the cursor is missing, hidden or not
  // drawn by software, or before its next time has come.
  if (g_UiDrawingState[0] != 0 || g_UiDrawingState[1] != 0 || !g_UiCursor || g_UiCursor->hideLevel != 0 ||
      !CursorIsSoftware(g_UiCursor) || !After(now, g_NextCursor))
    return;
  // The memory line shares the cursor's timing, so it is refreshed only when a software cursor is
  // about to be drawn.
  if (g_EngineSettings && g_EngineSettings->word[kEngineSettingShowMemoryStats]) {
    char bytes[32], items[32], line[128];
    FormatNumber(bytes, sizeof bytes, 1, 31, 0, MemTrackLiveBytes());
    FormatNumber(items, sizeof items, 1, 31, 0, MemTrackLiveCount());
    FormatText(line, sizeof line, "[n1]Total memory allocated : % 10s bytes   mem items %8s", bytes, items);
    UiShowBottomMessage(line, 1);
  }
  // The comparison is strict, so a cursor drawn at tick 1000 is drawn again at 1016 at the
  // earliest.
  g_NextCursor = now + 15;
  // Deferred drawing is switched off for the cursor alone. The earlier value is put back rather
  // than a fixed one, so a caller that had deferral on keeps it.
  const int32_t deferred = g_UiDeferredDrawing;
  g_UiDeferredDrawing = 0;
  CursorDraw(g_UiCursor, 0);
  g_UiDeferredDrawing = deferred;
}

bool GameViewIsDirty() {
  const int32_t* r = FindGameViewScreenRect();
  // The rectangle is held as x, y, width and height, while the dirty test takes inclusive corners:
  // 10, 20, 100, 50 becomes 10, 20, 109, 69. Without a game view the answer is false.
  return r && UiIsRectDirty(r[0], r[1], r[0] + r[2] - 1, r[1] + r[3] - 1);
}

// The sounds of the player's actions that wait for their command to be
// taken: a trade or a track refused when it runs makes no sound.
void OwnCommandTaken(const GameCommand* command) {
  // The type has to be tested before the cast, because it tells which command structure the record
  // really is. Other types make no sound here.
  switch (command->type) {
    case kCmdTradeShares: StockTradeSound(reinterpret_cast<const CmdTradeShares*>(command)->direction > 0); break;
    case kCmdBuildTrack: TrackLaidSound(); break;
    default: break;
  }
}

}  // namespace

// Colours prepared for the old mode may not suit the new one, so the shade tables, the ramp and
// the interface colours are all made again. The pixels saved under the cursor come last; they too
// stem from the old screen.
void OnDisplayModeChanged() {
  UiMessage msg{};
  msg.code = 154;
  UiRouteMessage(&msg);
  TerrainImagesClearColourZero();
  ShadeTablesRebuild();
  ShadeTablesAlloc();
  BuildGreenRedRamp();
  BuildUiColours();
  CursorRefreshSaveUnder(g_UiCursor);
}

void OnRepaint() { UiUpdateScreen(1, 1); }

// Fills only the entries that paint, create, destroy, scroll and convert positions for map views.
// The display key and game event entries of the same table are set in InstallViewHandlers, so both
// functions are needed for the full set.
void InstallMapViewHooks() {
  g_UiGameHooks.viewPaint = MapViewPaint;
  g_UiGameHooks.viewCreate = MapViewCreate;
  g_UiGameHooks.viewDestroy = MapViewDestroy;
  g_UiGameHooks.viewScrollBy = ScrollViewBy;
  g_UiGameHooks.viewScrollTo = ScrollViewTo;
  g_UiGameHooks.screenToTile = ScreenToTile;
  g_UiGameHooks.tileToScreen = TileToScreen;
}

void InstallViewHandlers() {
  // Runs first, so an assignment below wins should both set the same entry.
  InstallMainScreen();
  g_UiGameHooks.displayKeys = MainScreenInputFirst;
  g_UiGameHooks.gameEvent = DispatchGameEvent;
  g_ColourPreviewPainter = PaintOverviewPreview;
  // A direct assignment needs a matching signature. When a screen function's parameters change,
  // either the table's entry changes with it or a lambda has to adapt the call, as several below
  // do.
  g_ViewNotify.UiAddDirtyRect = UiAddDirtyRect;
  g_ViewNotify.UiIsRectDirty = UiIsRectDirty;
  g_ViewNotify.UiUpdateScreen = UiUpdateScreen;
  g_ViewNotify.UiInvalidateScreen = UiInvalidateScreen;
  // A world change the game views are told of over a cell rectangle shows on
  // the mini maps too (rivers, ground flags, towns, owners): only there.
  g_ViewNotify.UiRedrawControlsOfType = [](uint32_t mask, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    UiRedrawControlsOfType(mask, x0, y0, x1, y1);
    // An x0 and x1 of -1 mean that no cell rectangle was given, so there is nothing to mark on the
    // mini maps.
    if ((mask & kGameViewControls) && !(x0 == -1 && x1 == -1)) MiniMapsInvalidateTiles(x0, y0, x1, y1);
  };
  g_ViewNotify.UiRedrawAllWindows = UiRedrawAllWindows;
  g_ViewNotify.UiRedrawViews = UiRedrawViews;
  g_ViewNotify.ApplyMainViewLayout = ApplyMainViewLayout;
  g_ViewNotify.MixerGetCdVolume = MixerGetCdVolume;
  // Terrain, buildings and track changed there: the mini maps paint the same
  // cells, so they are marked over the same rectangle.
  g_ViewNotify.InvalidateMapRect = [](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    InvalidateMapRect(x0, y0, x1, y1);
    MiniMapsInvalidateTiles(x0, y0, x1, y1);
  };
  g_ViewNotify.InvalidateRotationRect = InvalidateRotationRect;
  g_ViewNotify.InvalidateTerrainRect = InvalidateTerrainRect;
  g_ViewNotify.InvalidateAllViews = InvalidateAllViews;
  g_ViewNotify.FlushDirtyTerrain = FlushDirtyTerrain;
  g_ViewNotify.RenderBuffersExist = RenderBuffersExist;
  g_ViewNotify.RenderBuffersFree = RenderBuffersFree;
  g_ViewNotify.SetMapViewExtents = SetMapViewExtents;
  g_ViewNotify.RotateViewBy = RotateViewBy;
  g_ViewNotify.ZoomViewTo = ZoomViewTo;
  g_ViewNotify.ScrollMainViewTo = ScrollMainViewTo;
  g_ViewNotify.CentreMainViewOnCell = [](int32_t* viewData, int32_t x, int32_t y) {
    // A null view is ignored, so callers may pass on the result of a failed lookup.
    if (viewData) CameraCenterOn(MapViewOfData(viewData), 0, 0, x, y);
  };
  g_RasterHighlight = &MapHighlight;
  g_ViewNotify.FindGameViewData = FindGameViewData;
  g_ViewNotify.ScreenPointDirection = ScreenPointDirection;
  // Entries like this one read the variable when they are called. Storing its value here would
  // freeze it at what it was during installation.
  g_ViewNotify.PaintRotation = []() -> int32_t { return g_PaintCell.rotation; };
  g_ViewNotify.CameraUpdateFollow = CameraUpdateFollow;
  g_ViewNotify.GroundFeatureSlotsInit = GroundFeatureSlotsInit;
  // Measuring is a sequence: begin empties the rectangle and turns measuring on with clipping off,
  // the caller draws, end turns measuring off, and AddMeasuredDirtyRect passes the bounds on as a
  // dirty rectangle.
  g_ViewNotify.MeasureAnimationBegin = [] {
    ResetDirtyRect();
    MeasureMode = 1;
    ClipMode = 0;
  };
  g_ViewNotify.MeasureAnimationEnd = [] { MeasureMode = 0; };
  g_ViewNotify.SetAnimationPass = [](uint32_t on) { AnimationPass = on; };
  g_ViewNotify.AddMeasuredDirtyRect = [] {
    // A negative right edge means that nothing was measured, or that it lies wholly left of the
    // screen, so no rectangle is added.
    if (DrawBounds.x1 >= 0) UiAddDirtyRect(DrawBounds.x0, DrawBounds.y0, DrawBounds.x1, DrawBounds.y1, 0);
  };
  g_ViewNotify.ViewIdleUpdate = ViewIdleUpdate;
  g_ViewNotify.UpdateMapHighlight = UpdateMapHighlight;
  g_ViewNotify.ShadeTablesAlloc = ShadeTablesAlloc;
  g_ViewNotify.ShadeTablesRebuild = ShadeTablesRebuild;
  g_ViewNotify.BuildUiColours = BuildUiColours;
  g_ViewNotify.BuildGreenRedRamp = BuildGreenRedRamp;
  g_ViewNotify.TerrainImagesClearColourZero = TerrainImagesClearColourZero;
  g_ViewNotify.SfxPlay = [](int32_t row, int loop, int volume, int rate, uint32_t startTick) {
    // The row comes from the caller and is checked before it indexes the table; the last valid one
    // is kSoundDescCount - 1. A refused row returns -1 in place of a sound handle.
    if (row < 0 || row >= kSoundDescCount) return -1;
    return SfxPlay(&g_SoundDescs[row], loop, volume, rate, startTick);
  };
  g_ViewNotify.SfxSetVolumeByHandle = SfxSetVolumeByHandle;
  g_ViewNotify.SfxSetFrequencyByHandle = SfxSetFrequencyByHandle;
  g_ViewNotify.SfxStopByHandle = SfxStopByHandle;
  g_ViewNotify.GetSoundVolumeAt = GetSoundVolumeAt;
  g_ViewNotify.UpdateAmbientSounds = UpdateAmbientSounds;
  g_ViewNotify.UpdateTrainSounds = UpdateTrainSounds;
  g_ViewNotify.AmbientSoundTick = AmbientSoundTick;
  // The size is that of the whole array, so all its words are zeroed at once.
  g_ViewNotify.AmbientSoundsClear = [] { std::memset(g_AmbientSoundWords, 0, sizeof g_AmbientSoundWords); };
  g_ViewNotify.SetScreen = SetScreen;
  g_ViewNotify.ScreenWindowsDestroy = ScreenWindowsDestroy;
  g_ViewNotify.CurrentScreenMode = [] { return g_CurrentScreenMode; };
  g_ViewNotify.MoviePlaying = MoviePlaying;
  g_ViewNotify.TickSuppressCount = [] { return g_TickSuppressCount; };
  g_ViewNotify.SidePanelFillStations = SidePanelFillStations;
  g_ViewNotify.SidePanelFillTrains = SidePanelFillTrains;
  g_ViewNotify.SidePanelFillCompanies = SidePanelFillCompanies;
  g_ViewNotify.SidePanelFillPlayers = SidePanelFillPlayers;
  g_ViewNotify.SetSidePanelTab = SetSidePanelTab;
  g_ViewNotify.SidePanelTab = [] { return SidePanelTab; };
  g_ViewNotify.SidePanelAddStationRow = SidePanelAddStationRow;
  g_ViewNotify.SelectSidePanelItem = SelectSidePanelItem;
  g_ViewNotify.SelectStation = SelectStation;
  g_ViewNotify.InfoPanelShow = InfoPanelShow;
  g_ViewNotify.InfoPanelPlayMovie = InfoPanelPlayMovie;
  // The table's entry has a second argument that PlayMovie has no use for here; it is dropped and
  // a null pointer goes in its place.
  g_ViewNotify.PlayMovie = [](int32_t movie, int) { PlayMovie(movie, nullptr); };
  InstallMovieWindows();
  g_ViewNotify.InfoPanelPage = [] { return InfoPanelPage; };
  g_ViewNotify.InfoPanelObjectId = [] { return g_InfoPanelObjectId; };
  g_ViewNotify.DrawStatusMoney = DrawStatusMoney;
  g_ViewNotify.DrawStatusDate = DrawStatusDate;
  g_ViewNotify.UpdateSpeedGauge = UpdateSpeedGauge;
  g_ViewNotify.TrainBuyDialog = TrainBuyDialog;
  g_ViewNotify.TrainBuyEngineClass = [] { return g_TrainBuyEngineClass; };
  g_ViewNotify.SelectTrainInPanel = SelectTrainInPanel;
  g_ViewNotify.RefreshTrainPanel = RefreshTrainPanel;
  g_ViewNotify.RefreshTrainStopList = RefreshTrainStopList;
  g_ViewNotify.TrainListScreenRefresh = TrainListScreenRefresh;
  g_ViewNotify.AddStationBuilding = AddStationBuilding;
  g_ViewNotify.AddNewsStory = AddNewsStory;
  g_ViewNotify.FindOldestStory = FindOldestStory;
  g_ViewNotify.OpenNewspaper = OpenNewspaper;
  g_ViewNotify.TickerPost = TickerPost;
  g_ViewNotify.TickerClear = TickerClear;
  g_ViewNotify.TickerPostDelivery = TickerPostDelivery;
  g_ViewNotify.OpenBuildingPopup = OpenBuildingPopup;
  g_ViewNotify.OpenEngineInfoPopup = OpenEngineInfoPopup;
  g_ViewNotify.ShowYearEndReport = ShowYearEndReport;
  // Two arguments are translated on the way. Style 3 gets the event's button builder only when a
  // caption is set, otherwise the box builds its usual buttons. A content height of 40 passes
  // unchanged, while 0 or less becomes -1.
  g_ViewNotify.ShowMessageBox = [](const char* text, int style, int contentHeight, int autoCloseMs) {
    // An event's question carries its own captions for the two buttons.
    MessageBoxBuildProc build = style == 3 && g_EventAnswerCaptions[0] ? EventAnswerButtonsHook : nullptr;
    // The model's 0 means no content: the text stays centred.
    return ShowMessageBox(text, style, -1, -1, nullptr, 0, contentHeight > 0 ? contentHeight : -1, build, nullptr, 0,
                          autoCloseMs);
  };
  g_ViewNotify.ShowInputBox = ShowInputBox;
  g_ViewNotify.PickStationSymbol = PickStationSymbol;
  InstallDialogNotices();
  g_ViewNotify.SetBuildTool = SetBuildTool;
  g_ViewNotify.ShowBuilderPanel = ShowBuilderPanel;
  // There are four parameters, 0-3. Another index gives 0, which a caller cannot tell from a
  // parameter that really is 0.
  g_ViewNotify.BuildToolParam = [](int n) { return n >= 0 && n < 4 ? BuildToolParams[n] : 0; };
  g_ViewNotify.MapEditorActive = [] { return g_MapEditorFlag != 0; };
  g_ViewNotify.OverviewHighlightCompany = [] { return g_OverviewHighlightCompany; };
  g_ViewNotify.TrackDragActive = [] { return TrackDragActive; };
  // The map paint shows the overview tool's sub-mode (tool 17, its first parameter).
  MapPaintOverviewSubMode = [] { return BuildToolMode == kOverviewToolMode ? BuildToolParams[0] : -1; };
  // City labels mark the city a station under the pointer, or the station
  // tool's preview, serves.
  MapPaintHoveredBuilding = [] { return HoveredStationBuilding; };
  // The function itself is stored, not its result, so the city is worked out anew whenever the
  // paint asks for it.
  MapPaintStationToolCity = StationToolPreviewCity;
  g_ViewNotify.BuildToolSuspendView = BuildToolSuspendView;
  g_ViewNotify.BuildToolResumeView = BuildToolResumeView;
  g_ViewNotify.UiPostMessage = UiPostMessage;
  g_ViewNotify.UiPostTextMessage = UiPostTextMessage;
  g_ViewNotify.NetChatWindowOpen = ChatWindowOpen;
  g_ViewNotify.NetChatWindowClose = ChatWindowClose;
  g_ViewNotify.NetLobbyPlayersChanged = LobbyPlayersChanged;
  g_ViewNotify.NetLobbyChanged = LobbyShowChanges;
  g_ViewNotify.UiSetStatusText = [](const char* text, int32_t priority, int noRepaint, int sticky, int32_t owner) {
    UiSetStatusText(text, priority, noRepaint, sticky, owner);
  };
  g_ViewNotify.UiShowBottomMessage = UiShowBottomMessage;
  g_ViewNotify.UiShowCentreMessage = UiShowCentreMessage;
  g_ViewNotify.UiFindControl = UiFindControl;
  g_ViewNotify.ControlInvalidate = ControlInvalidate;
  g_ViewNotify.MovieRefresh = MovieRefresh;
  g_ViewNotify.ListBoxItemAt = ListBoxItemAt;
  g_ViewNotify.ListBoxTopRow = ListBoxTopRow;
  g_ViewNotify.ListBoxRowsPerPage = ListBoxRowsPerPage;
  g_ViewNotify.ListBoxRebuildRows = ListBoxRebuildRows;
  g_ViewNotify.ListBoxIndexOf = ListBoxIndexOf;
  g_ViewNotify.ListBoxRowTextFits = ListBoxRowTextFits;
  g_ViewNotify.ModalDepth = [] { return ModalDepth; };
  g_ViewNotify.CursorDragFlag = [] { return g_CursorDragFlag; };
  // The cursor is looked up at the time of the call, so a cursor created or replaced after
  // installation is still the one used. Each push needs its own pop.
  g_ViewNotify.CursorPushBusy = [] { CursorPushBusy(g_UiCursor); };
  g_ViewNotify.CursorPopBusy = [] { CursorPopBusy(g_UiCursor); };
  // A count rather than a flag, so that quiet periods can nest: after two raises the first lower
  // still leaves the count at 1.
  g_ViewNotify.SoundQuietRaise = [] { ++SfxQuietCount; };
  g_ViewNotify.SoundQuietLower = [] {
    // A lower without a raise is ignored. If the count went to -1, the next raise would only bring
    // it back to 0 and its quiet would be lost.
    if (SfxQuietCount > 0) --SfxQuietCount;
  };
  g_ViewNotify.MusicPauseRaise = [] { CdMusicPause(); };
  g_ViewNotify.MusicPauseLower = [] { CdMusicResume(); };
  g_ViewNotify.DrawSoftwareCursor = DrawSoftwareCursor;
  g_ViewNotify.GameViewIsDirty = GameViewIsDirty;
  g_ViewNotify.CompanyFinanceChanged = CompanyScreenFinanceChanged;
  g_ViewNotify.StockTradeDone = StockScreenTradeDone;
  g_ViewNotify.OwnCommandTaken = OwnCommandTaken;
  g_ViewNotify.StockCompanyLeft = StockScreenCompanyLeft;
  g_ViewNotify.WaitUntil = WaitUntil;
  // The queue is asked for Escape on each call, so a wait that can be cancelled has to keep
  // calling this.
  g_ViewNotify.NetWaitCancelled = [] { return InputQueueTakeKey(kEscapeKey); };
  // Only slots 1 and 2 of the idle polls are filled here; slot 0 is left as it is.
  g_IdlePumpPolls[1] = SfxHousekeep;
  g_IdlePumpPolls[2] = CdMusicUpdate;
}
