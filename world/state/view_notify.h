// What the game model tells the presentation, and the little it asks of it.
// The model calls these members at the moments the game gives them; the
// presentation installs its handlers at start-up. Until then (headless tests,
// tools, the cross build) every member is a default that does nothing and
// answers as a closed screen would. Nothing the simulation decides may hang on
// an answer: peers in lock-step may run different presentations, or none.
#pragma once
#include <cstdint>

struct Control;
struct DeliveryReport;
struct GameCommand;
struct HiscoreFile;
struct RefusalValues;
struct MapView;

// While above 0, repaints are deferred; long operations raise it on entry and
// lower it on exit.
extern int32_t RepaintHoldCount;

// Raises the repaint hold for its lifetime.
struct RepaintHold {
  RepaintHold() { ++RepaintHoldCount; }
  ~RepaintHold() { --RepaintHoldCount; }
  RepaintHold(const RepaintHold&) = delete;
  RepaintHold& operator=(const RepaintHold&) = delete;
};

// The control-type bit of the game views.
constexpr uint32_t kGameViewControls = 0x10;

// Rows of the sound table (125 rows) the game plays by name.
constexpr int kSoundDescCount = 125;
enum SoundRow : int {
  kSoundAddBuilding = 14,  // "addbu61m.raw"
  kSoundBulldoze = 16,     // "bulld61m.raw"
  kSoundNextStop = 38,     // "nexts61m.raw"
  kSoundTrainIn = 76,     // "tr_in61m.raw"
  kSoundAddStop = 83,     // "adds161m.raw"
  kSoundBellA = 81,       // "bella61m.raw"
  kSoundBellB = 82,       // "bellb61m.raw"
  kSoundHawk = 87,        // "hawk_61m.raw"
  kSoundRoost = 98,       // "roost61m.raw"
  kSoundGeese = 102,      // "GEESE61m.raw"
  kSoundAfrica = 103,     // "AFRIC61m.raw"
  kSoundGameSpeed = 104,  // "GAMES61m.raw"
  kSoundPigeons = 105,    // "pigeo61m.raw"
  kSoundFlyBy = 124,      // "flyby61m.raw"
};

// Bodies of boxes the model asks for, built by the screens; none (-1) or
// any unknown kind gives a plain box.
enum MessageBoxContent : int {
  kBoxContentNone = -1,
  kBoxContentMergerOffer = 1,      // the merger offer: company list, price bar, summary
  kBoxContentTerritoryProperties = 2,  // the map editor's territory properties
};

struct ViewNotify {
  // Repainting the screen.
  void (*UiAddDirtyRect)(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t list);
  bool (*UiIsRectDirty)(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
  void (*UiUpdateScreen)(int hookFlag, int invalidateAll);
  void (*UiInvalidateScreen)();
  void (*UiRedrawControlsOfType)(uint32_t typeMask, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
  void (*UiRedrawAllWindows)();
  void (*UiRedrawViews)();
  // Lays the main screen out again for the main view size of the settings.
  void (*ApplyMainViewLayout)();
  // Render caches and views.
  void (*InvalidateMapRect)(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
  void (*InvalidateRotationRect)(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int rotation);
  void (*InvalidateTerrainRect)(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
  void (*InvalidateAllViews)();
  void (*FlushDirtyTerrain)();
  bool (*RenderBuffersExist)(int rotation);
  void (*RenderBuffersFree)(int rotation);
  // The renderer's pixel extents of the whole map, for a map of that size.
  void (*SetMapViewExtents)(int32_t width, int32_t height);
  void (*RotateViewBy)(int32_t* viewData, int32_t quarterTurns);
  void (*ZoomViewTo)(int32_t* viewData, int32_t zoom);
  void (*ScrollMainViewTo)(int32_t* viewData, int32_t x, int32_t y);
  // Scrolls the main view so that the middle of cell (x, y) is at its centre.
  void (*CentreMainViewOnCell)(int32_t* viewData, int32_t x, int32_t y);
  // The main map view's data block, or null.
  int32_t* (*FindGameViewData)();
  int (*ScreenPointDirection)(MapView* view, int x, int y, int px, int py);
  // The rotation of the cell being painted.
  int32_t (*PaintRotation)();
  void (*CameraUpdateFollow)();
  void (*GroundFeatureSlotsInit)();
  // The world step's measure passes: begin (empty dirty area, measure on,
  // clip off), end (measure off), then the measured area joins the dirty list.
  void (*MeasureAnimationBegin)();
  void (*MeasureAnimationEnd)();
  // Set while only animated frames that changed are drawn.
  void (*SetAnimationPass)(uint32_t on);
  void (*AddMeasuredDirtyRect)();
  // Ambient loops that asked for an update, and the full redraw of a view
  // that stopped moving.
  void (*ViewIdleUpdate)(uint32_t now);
  // Recomputes the map highlight (clear: empties it).
  void (*UpdateMapHighlight)(int clear);
  // Display colours.
  void (*ShadeTablesAlloc)();
  void (*ShadeTablesRebuild)();
  void (*BuildUiColours)();
  void (*BuildGreenRedRamp)();
  void (*TerrainImagesClearColourZero)();
  // Sound.
  // Plays a row of the sound table; the voice handle, -1 when nothing plays.
  int32_t (*SfxPlay)(int32_t row, int loop, int volume, int rate, uint32_t startTick);
  void (*SfxSetVolumeByHandle)(int32_t handle, int volume);
  void (*SfxSetFrequencyByHandle)(int32_t handle, int rate);
  void (*SfxStopByHandle)(int32_t handle);
  // Volume of a sound at the cell; negative beyond hearing.
  int32_t (*GetSoundVolumeAt)(int32_t x, int32_t y);
  void (*UpdateAmbientSounds)(int force, int stop);
  void (*UpdateTrainSounds)(int force, int stop);
  // Now and then one short ambient sound for the screen shown.
  void (*AmbientSoundTick)();
  // Clears the ambient-sound recomputation state.
  void (*AmbientSoundsClear)();
  // The mixer device's CD volume (0..100); 0 when it cannot be read.
  int (*MixerGetCdVolume)();
  // Screens.
  void (*SetScreen)(int mode, int flag);
  bool (*ScreenWindowsDestroy)();
  // The full-screen mode shown (1 the map).
  int (*CurrentScreenMode)();
  int32_t (*MoviePlaying)();
  // Non-zero while the frame tick only pumps.
  int32_t (*TickSuppressCount)();
  void (*SidePanelFillStations)();
  void (*SidePanelFillTrains)();
  void (*SidePanelFillCompanies)();
  void (*SidePanelFillPlayers)();
  void (*SetSidePanelTab)(int32_t tab, int32_t flag);
  // The side panel's tab: 0 stations, 1 trains, 2 players, 3 companies.
  int32_t (*SidePanelTab)();
  void (*SidePanelAddStationRow)(int32_t station, int32_t row);
  void (*SelectSidePanelItem)(int32_t id);
  void (*SelectStation)(int32_t id);
  void (*InfoPanelShow)(int32_t page, int32_t id, int32_t redraw, int32_t force);
  void (*InfoPanelPlayMovie)(int32_t movie);
  // Plays movie n of the movie table to its end.
  void (*PlayMovie)(int32_t movie, int flag);
  // The info panel's page and the object it shows.
  int32_t (*InfoPanelPage)();
  int32_t (*InfoPanelObjectId)();
  void (*DrawStatusMoney)();
  void (*DrawStatusDate)();
  void (*UpdateSpeedGauge)();
  int32_t (*TrainBuyDialog)(uint32_t train, int32_t value);
  // Engine class (0 steam, 1 diesel, 2 electric) the purchase window bought
  // last.
  int32_t (*TrainBuyEngineClass)();
  void (*SelectTrainInPanel)(int32_t train, int32_t flag);
  void (*RefreshTrainPanel)(int32_t redraw);
  void (*RefreshTrainStopList)(int32_t redraw, int32_t keep);
  void (*TrainListScreenRefresh)(int32_t invalidate, int32_t redraw);
  void (*AddStationBuilding)(uint32_t bits);
  void (*AddNewsStory)(const char* headline, const char* body, int32_t type);
  uint32_t (*FindOldestStory)(int32_t unreadOnly);
  void (*OpenNewspaper)(uint32_t story);
  void (*TickerPost)(const char* text, int32_t category, int32_t company, int32_t player, int32_t reference);
  void (*TickerClear)();
  void (*TickerPostDelivery)(const DeliveryReport* report);
  void (*OpenBuildingPopup)(int32_t x, int32_t y, int32_t building, int32_t flag, const char* text, int32_t flag2);
  void (*OpenEngineInfoPopup)(int x, int y, int vehicleType, int flag, const char* text);
  void (*ShowYearEndReport)();
  // Modal boxes: 102 yes/OK, 103 no/cancel, 104 OK of a one-button box, 0
  // time-out or no box.
  int (*ShowMessageBox)(const char* text, int style, int contentHeight, int autoCloseMs);
  bool (*ShowInputBox)(const char* prompt, int style, char* buf, int maxLen, int autoCloseMs);
  void (*PickStationSymbol)(const char* text, int32_t a, int32_t b);
  // A box whose body the screens build for its kind (MessageBoxContent),
  // running the model's handlers of that body; 0 when no box showed.
  int (*ShowContentBox)(const char* text, int style, int contentHeight, int contentKind);
  // The scenario's end: the win/lose window with the end text and the
  // result (1-3 won with that grade, 4 lost), until its button closes it.
  void (*WinLoseShow)(const char* text, int32_t result);
  // The high-score tables in a window until a key or a press, the entry of
  // a table framed when highlight is set; with holdRepaint the repaint hold
  // is left raised for the caller. False when no window showed them.
  bool (*HiscoreShow)(const HiscoreFile* tables, int holdRepaint, int highlight, int table, int entry);
  // A game command was refused when it ran. Every machine refuses it alike
  // and hears of it alike: the player who sent it (0 when no player of the
  // world did), the company it acted for (0 none) and the language text of
  // the reason, with the values that fill its text (null when it takes
  // none). The sender's own screen tells the player; the others ignore it.
  // The model waits for nothing here.
  void (*CommandRefused)(uint32_t commandType, int32_t player, int32_t company, int32_t reasonText,
                         const RefusalValues* values);
  // A game command this machine sent ran and was taken (alone, every command
  // run from the queue): the command, in memory order, for the moment of its
  // run. Only the sender hears it; its screen plays what the player's action
  // sounds like, once the action is done. The model waits for nothing here.
  void (*OwnCommandTaken)(const GameCommand* command);
  // Construction tools.
  void (*SetBuildTool)(int32_t mode, int32_t force, int32_t p1, int32_t p2, int32_t p3, int32_t p4);
  void (*ShowBuilderPanel)(int32_t panel);
  // The construction tool's parameter n (0..3).
  int32_t (*BuildToolParam)(int n);
  // Set while the map editor's screen runs.
  bool (*MapEditorActive)();
  // The company the overview tool shows alone (0 none).
  int32_t (*OverviewHighlightCompany)();
  // Set while the track tool drags a line.
  int32_t (*TrackDragActive)();
  // The tool previews, put away while construction tools are suspended and
  // brought back at the pointer on resume.
  void (*BuildToolSuspendView)(int32_t level);
  void (*BuildToolResumeView)(int32_t level, bool previewBuilding);
  // Windows and input.
  int (*UiPostMessage)(int32_t code, int32_t a, int32_t b, int32_t c);
  int (*UiPostTextMessage)(int32_t code, int32_t controlId, const char* text);
  void (*UiSetStatusText)(const char* text, int32_t priority, int noRepaint, int sticky, int32_t owner);
  void (*UiShowBottomMessage)(const char* text, int repaint);
  void (*UiShowCentreMessage)(const char* text, int repaintNow, int32_t milliseconds);
  Control* (*UiFindControl)(int32_t id);
  void (*ControlInvalidate)(Control* control);
  void (*MovieRefresh)(Control* movie, int advance);
  int32_t (*ListBoxItemAt)(Control* list, int32_t row);
  int32_t (*ListBoxTopRow)(Control* list);
  int32_t (*ListBoxRowsPerPage)(Control* list);
  void (*ListBoxRebuildRows)(Control* list);
  int32_t (*ListBoxIndexOf)(Control* list, int32_t item);
  // Whether the text, drawn as a row of the list, shows whole on its one line.
  bool (*ListBoxRowTextFits)(Control* list, const char* text);
  // Modal loops running.
  int32_t (*ModalDepth)();
  // Set while the cursor carries a dragged image.
  int32_t (*CursorDragFlag)();
  // Busy levels of the mouse cursor.
  void (*CursorPushBusy)();
  void (*CursorPopBusy)();
  // While a world is read or a scenario starts: one-shot sounds are refused
  // and ambient sounds held (the sound quiet level), and music requests are
  // held (the music pause). Each raise has its lower.
  void (*SoundQuietRaise)();
  void (*SoundQuietLower)();
  void (*MusicPauseRaise)();
  void (*MusicPauseLower)();
  // Draws the software cursor when due (and the memory line when asked).
  void (*DrawSoftwareCursor)(uint32_t now);
  // Whether the main map view's rectangle already lies in the pending dirty
  // list.
  bool (*GameViewIsDirty)();
  // Company finance: a company's shares, bonds or dividend changed (its
  // finance page redraws, clearing its dynamic controls first when asked);
  // a share trade was done (the stock market redraws its prices).
  void (*CompanyFinanceChanged)(uint32_t companyId, int clearControls);
  void (*StockTradeDone)();
  // A company left play from that roster position: the stock market clears
  // its controls and leaves a company page that showed it.
  void (*StockCompanyLeft)(int32_t rosterIndex);
  // Network play: the session's chat window comes with an open session and
  // goes when it closes; the lobby's slots and player list follow the player
  // table (joined: a player was added, else one was removed).
  void (*NetChatWindowOpen)();
  void (*NetChatWindowClose)();
  void (*NetLobbyPlayersChanged)(int joined);
  // Waits until the tick count reaches tick, input and the idle pump (with
  // network play) running meanwhile; the tick reached. Without a
  // presentation the model pumps and steps the backend's clock itself.
  int (*WaitUntil)(uint32_t tick);
  // Network play: whether the player asked (Escape) to stop the long wait
  // for other machines while a game starts; the request is taken.
  bool (*NetWaitCancelled)();
  // Lobby messages ran and changed the set-up: the set-up screen shows it at
  // once, also while its player types in one of its fields.
  void (*NetLobbyChanged)();
};

// The handlers in use; the presentation fills them in at start-up.
extern ViewNotify g_ViewNotify;
// The defaults that do nothing.
extern const ViewNotify kNoViewNotify;
