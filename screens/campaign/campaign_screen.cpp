/*
 * Runs a campaign's scenario chooser on a side-scrolling panorama, from picking a map and a goal
 * to handing both to the game. g_Screen holds what each column shows, and BuildView turns that
 * state and g_CampaignScrollOffset into controls, so state is set first and the controls follow.
 * CampaignScreenProc takes keys, presses and idle calls; a start goes through
 * CampaignPlayScenario, which stores the pending scenario, and then CampaignStartScenario,
 * directly or when the introduction ends. The draw callbacks read g_Screen again at each paint.
 * Idle times the host's movies from the ticks kept by CampaignScreenBuild and
 * CampaignNoteActivity.
 */
#include "screens/campaign/campaign_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/display/pixel_format.h"
#include "engine/display_colours.h"
#include "engine/draw/bitmap.h"
#include "engine/draw/primitives.h"
#include "engine/draw_bounds.h"
#include "engine/images/image_blit.h"
#include "engine/music/cd_music.h"
#include "engine/text/text_layout.h"
#include "net/lobby.h"
#include "net/net_setup.h"
#include "net/session_record.h"
#include "platform/backend/backend.h"
#include "platform/core/language.h"
#include "platform/core/pixel_convert.h"
#include "platform/core/random.h"
#include "platform/core/resource_cache.h"
#include "platform/core/textformat.h"
#include "platform/core/file_slot.h"
#include "scenario/files/game_file_find.h"
#include "scenario/files/saving.h"
#include "scenario/game_file_header.h"
#include "screens/campaign/campaign.h"
#include "screens/dialogs/message_box.h"
#include "screens/main/screen_sounds.h"
#include "screens/manager/screen_manager.h"
#include "screens/movies/movie_windows.h"
#include "screens/setup/setup_screen.h"
#include "sim/clock/game_tick.h"
#include "sim/clock/sim_trace.h"
#include "ui/controls/button.h"
#include "ui/controls/control_base.h"
#include "ui/controls/hot_spot.h"
#include "ui/controls/picture.h"
#include "ui/controls/text_edit.h"
#include "ui/controls/toggle_button.h"
#include "platform/core/image_list.h"
#include "ui/movie/movie_control.h"
#include "ui/status_line.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/state/shared_images.h"

namespace {

constexpr int kMode = 12;
constexpr int kRows = 6;
constexpr int kColumnW = 438, kColumnH = 378;
constexpr int kScreenW = 1024;
constexpr int kScrollStep = 128;
// Twenty-four frames of 128 make a strip of 3072 pixels. At the largest offset, 2047, a 1024 wide
// view ends at pixel 3070, still inside the strip.
constexpr int kFrameW = 128, kFramesPerStrip = 24;

// Controls of the window and the ones made for the view.
constexpr uint32_t kStripTop = 4701, kStripBottom = 4702, kScrollLeft = 4703, kScrollRight = 4704;
// BuildView and CampaignScreenLeave delete this whole range, so a control made for the view needs
// an id inside it, and one that should survive scrolling needs an id outside.
constexpr uint32_t kFirstDynamic = 36000, kLastDynamic = 36299;
// Each value is the first of a run: the column, row or piece number is added to it and subtracted
// again by the callbacks and CampaignScreenProc. The runs must not overlap; the nine goals, for
// instance, take 36003 to 36011, right before kStartText.
constexpr uint32_t kPreview = 36000, kGoal = 36003, kStartText = 36012, kStartSpot = 36015, kGlass = 36021,
                   kYearText = 36027, kLeaveText = 36030, kLeaveSpot = 36033, kRowSpot = 36100, kRowPicture = 36120,
                   kTitle = 36150, kBoardSpot = 36160, kBoardPiece = 36180;
constexpr int kBoardPieces = 15;

// Texts.
constexpr int32_t kRowHelp = 2253, kGoalHelp = 2254, kStartCaption = 2255, kStartHelp = 2256, kLeaveCaption = 2257,
                  kLeaveHelp = 2258, kTitleText = 2689, kStartingStatus = 2694, kUnreadable = 2939;
// The status line's priority of the starting text: no hover text replaces it.
constexpr int32_t kStartingPriority = 100;

// Shared image sets held with the screen's window.
constexpr int kPanoramaSet[2] = {45, 49};
constexpr int kMarks = 46, kPortraits = 14;

// Keys.
constexpr int32_t kKeyEscape = 27, kKeyUp = 273, kKeyDown = 274, kKeyRight = 275, kKeyLeft = 276;

// Column places on the panorama, per campaign; the leave link sits above
// each column's right-hand corner.
constexpr int kOrigin[2][kCampaignColumns][2] = {{{309, 193}, {1290, 193}, {2329, 193}},
                                                 {{85, 228}, {1136, 228}, {2278, 228}}};
constexpr int kLeaveDx = 318, kLeaveDy = -36, kLeaveW = 120, kLeaveH = 28;
// The board's controls are made from offset 1051 on, when its left edge is at 2098 - 1051 = 1047,
// just beyond the right side of the 1024 wide screen, so it scrolls in already complete.
constexpr int kBoardX = 2098, kBoardY = 178, kBoardFrom = 1051, kPieceW = 49, kPieceH = 71;
constexpr int kTitleX = 2640, kTitleY = 27, kTitleW = 317, kTitleH = 61;

// Idle timing (milliseconds) and the host's animations.
constexpr uint32_t kSecondPress = 400, kBoardDelay = 700, kGreetFirst = 1200, kGreetAgain = 500, kLookAfter = 3000,
                   kHintAfter = 11500, kIdleAfter = 20500, kDozeAfter = 45000;
// Pixels of scrolling away from the opening offset, in either direction, before the host looks
// that way.
constexpr int32_t kLookAway = 500;
// The board movies run from 50 to 55, one for each value of boardCounter, and end right before the
// hint at 56.
constexpr int32_t kMovieBoard = 50, kMovieHint = 56, kMovieLookRight = 57, kMovieLookLeft = 58, kMovieLossA = 59,
                  kMovieLossB = 60, kMovieWake = 61, kMovieDoze = 62, kMovieIdleFirst = 101, kMovieIdleLast = 104;
// Added to g_GameOptions.scenario_index, which can be -1 before the first scenario: the first
// campaign then plays 32 and the second 83.
constexpr int32_t kNextScenarioMovie[2] = {33, 84};
// Added to the index of the scenario being started, so scenario 0 has movie 13 in the first
// campaign and 64 in the second.
constexpr int32_t kIntroMovie[2] = {13, 64};
constexpr int32_t kLastResultLost = 4;

constexpr const char* kScrollSound = "scrol61m.raw";
constexpr const char* kBoardSound = "campg61m.raw";

// One static state that outlasts a visit to the screen. CampaignScreenBuild resets it, while
// CampaignScreenLeave frees the headers and keeps the selections, goals and pending scenario,
// which CampaignStartScenario reads.
struct ScreenState {
  // The offset the screen opened with; Idle compares the current one with it to tell how far the
  // view has moved.
  int32_t builtScroll = 0;
  // Campaign-wide scenario indexes, not rows within the column: the middle column holds 6 to 11,
  // or -1 for none.
  int32_t selected[kCampaignColumns] = {-1, -1, -1};
  // Allocated by CampaignScreenBuild and freed by CampaignScreenLeave. The contents count only
  // while headerRead is true for the same column.
  std::unique_ptr<GameFileHeader> header[kCampaignColumns];
  bool headerRead[kCampaignColumns] = {false, false, false};
  // The marked goal, 0 to 2. It belongs to the column, so choosing another scenario there leaves
  // it as it is.
  int32_t goal[kCampaignColumns] = {0, 0, 0};
  int32_t pending = -1;
  // Id of the link hot spot under the pointer, 0 for none.
  int32_t hovered = 0;
  // The row and tick of the last first press, from which PressRow recognises a second one.
  int32_t pressedRow = -1;
  uint32_t pressedAt = 0;
  // Each flag but dozing marks something done once per visit and stays set until the next build.
  // dozing is true from the doze movie until the next activity, which plays the waking movie.
  bool greeted = false, looked = false, hinted = false, waited = false, dozing = false, dozed = false;
  uint32_t activityAt = 0, builtAt = 0;
  // Is -1 until a piece is uncovered, then 0 once, and after that goes round 1 to 5.
  int32_t boardCounter = -1;
  bool boardDue = false;
  uint32_t boardAt = 0;
};
ScreenState g_Screen;

// The result indexes the two-entry tables here, so it has to be 0 or 1.
int Campaign() { return CampaignOfKind(CampaignVariant()); }

// Kinds 2 and 3 offer only their first three or six scenarios.
int32_t Offered() {
  // Three scenarios fill half of the first column and six fill all of it; the other two columns
  // then have no rows and no selection.
  switch (CampaignVariant()) {
    case 2: return 3;
    case 3: return 6;
    default: return kCampaignScenarios;
  }
}

// The index is not checked here, so callers pass one from 0 to below Offered(), having ruled out
// -1 first.
const CampaignScenario& Row(int32_t index) { return g_CampaignScenarios[Campaign()][index]; }

// The file of a scenario's map, by the campaign's extension.
std::string MapFile(int32_t index) { return CampaignMapFileName(Campaign(), Row(index).map); }

Window* ScreenWin() { return ScreenWindow(kMode); }

// Does nothing while the screen has no window, so state can be changed without testing for one.
// The numeric codes are the window's messages.
void Send(uint32_t code, uint32_t id, uintptr_t b, uint32_t c = 0) {
  if (Window* w = ScreenWin()) WindowSendMessage(w, code, id, b, c);
}
void SetCaption(uint32_t id, const char* text) { Send(113, id, reinterpret_cast<uintptr_t>(text)); }

bool ShowsBoard(int32_t scroll) { return Campaign() == 0 && scroll >= kBoardFrom; }

void PlayHostMovie(int32_t movie, MovieWindowEnd end = nullptr) {
  SimTrace("CampaignMovie", movie);
  PlayMovie(movie, end);
}

// The order matters: the second call closes the window of a movie that counts as finished, which
// the first call brings about.
void StopRunningMovie() {
  MarkMovieFinished();
  CloseFinishedMovieWindow();
}

// Turns a place on the panorama into one on the screen. At offset 1024 the first campaign's
// columns lie at -715, 266 and 1305, so ColumnInView accepts only the middle one.
int ColumnX(int c) { return kOrigin[Campaign()][c][0] - g_CampaignScrollOffset; }
int ColumnY(int c) { return kOrigin[Campaign()][c][1]; }
// A column that shows even one pixel counts as in view and gets all its controls.
bool ColumnInView(int c) { return ColumnX(c) < kScreenW && ColumnX(c) + kColumnW > 0; }

// --- Making the view's controls ---------------------------------------

void AddViewPicture(Window* w, uint32_t id, int layer, int x, int y, int pw, int ph, const char* set, int frame,
                    PictureDrawCallback draw) {
  // The picture ignores clicks so that presses reach the hot spot laid over it. The draw callback
  // is attached by message, which needs the control to exist, hence the early return.
  if (!AddPicture(w, static_cast<uint16_t>(id), x, y, pw, ph, set, frame, layer, kStyleIgnoreClicks | kStyleNoDragHandle))
    return;
  if (draw) WindowSendMessage(w, 128, id, reinterpret_cast<uintptr_t>(draw), 0);
}

void AddSpot(Window* w, uint32_t id, int x, int y, int sw, int sh, int32_t help, ControlHoverCallback hover = nullptr) {
  HotSpotDesc d{};
  d.id = static_cast<uint16_t>(id);
  // Layer 9 is the highest used here, above the pictures at 5, the texts at 6 and the glass at 8,
  // so the spot receives the pointer.
  d.type = kControlHotSpot;
  d.layer = 9;
  d.x = static_cast<int16_t>(x);
  d.y = static_cast<int16_t>(y);
  d.w = static_cast<int16_t>(sw);
  d.h = static_cast<int16_t>(sh);
  d.imageColour = kImageColourNone;
  d.statusText = const_cast<char*>(GetText(help));
  d.helpText = d.statusText;
  HotSpot* h = HotSpotCreate(nullptr, &d);
  if (!h) return;
  WindowAddControl(w, h);
  // The hover callback is set by message after the spot has joined the window, since the message
  // finds the control by its id.
  if (hover) WindowSendMessage(w, 129, id, reinterpret_cast<uintptr_t>(hover), 0);
}

void AddText(Window* w, uint32_t id, int x, int y, int tw, int th, const char* text, int font, int colour) {
  ButtonDesc b{};
  ControlDescPlace(&b, id, kControlButton, 6, x, y, tw, th);
  b.fontNumber = static_cast<uint8_t>(font);
  b.textColour = static_cast<uint8_t>(colour);
  b.style = kStyleIgnoreClicks;
  b.caption = text;
  if (Button* button = ButtonCreate(nullptr, &b)) WindowAddControl(w, button);
}

// A link's text: drawn in its own colour, which the pointer over the link's
// hot spot changes (a button's caption keeps one colour whatever it is
// told). Presses go to the hot spot.
void AddLinkText(Window* w, uint32_t id, int x, int y, int tw, int th, const char* text, int colour) {
  TextEditDesc d{};
  ControlDescPlace(&d, id, kControlTextEdit, 6, x, y, tw, th);
  d.fontNumber = 3;
  d.textColour = static_cast<uint8_t>(colour);
  d.style = kStyleIgnoreClicks;
  d.editable = 0;
  d.maxLength = 1023;
  d.text = text;
  if (TextEdit* e = EditCreate(nullptr, &d)) WindowAddControl(w, e);
}

// Link colours, plain and hovered, per campaign.
int StartColour(bool hovered) { return Campaign() == 0 ? (hovered ? 8 : 12) : (hovered ? 12 : 3); }
int LeaveColour(bool hovered) { return Campaign() == 0 ? (hovered ? 8 : 7) : (hovered ? 12 : 3); }

void AddGoal(Window* w, int c, int k, int ox, int oy) {
  static char marks[] = "campmisc.imb";
  ToggleDesc d{};
  // The column is the remainder and the goal the quotient by 3: column 1 with goal 2 gives 36003 +
  // 7 = 36010, and CampaignScreenProc gets back 7 % 3 = 1 and 7 / 3 = 2. Change both places
  // together.
  const uint32_t id = kGoal + static_cast<uint32_t>(c + 3 * k);
  d.id = static_cast<uint16_t>(id);
  d.type = kControlToggleButton;
  d.layer = 6;
  d.x = static_cast<int16_t>(ox + 20);
  d.y = static_cast<int16_t>(oy + 233 + 29 * k);
  d.w = 400;
  d.h = 26;
  d.imageColour = kImageColourNone;
  d.fontNumber = 2;
  d.textColour = 3;
  d.justify = 2;
  d.style = kStylePlainText;
  d.imageName = marks;
  d.statusText = const_cast<char*>(GetText(kGoalHelp));
  d.helpText = d.statusText;
  d.imageY = 4;
  d.uncheckedFrame = 0;
  d.checkedFrame = 1;
  const int32_t s = g_Screen.selected[c];
  d.caption = s >= 0 && g_Screen.headerRead[c] ? GetText(static_cast<int32_t>(Row(s).goals[k])) : "";
  d.textLeft = 26;
  d.textTop = 0;
  d.textW = 370;
  d.textH = 26;
  // One radio group per column, numbered from 1, so marking a goal in one column leaves the marks
  // of the others alone.
  d.radioGroup = static_cast<uint32_t>(c + 1);
  // Taken from the stored goal, because scrolling destroys the buttons and makes them anew; the
  // mark would otherwise be lost.
  d.checked = g_Screen.goal[c] == k ? 1 : 0;
  if (ToggleButton* t = ToggleCreate(nullptr, &d)) WindowAddControl(w, t);
}

std::string StartYear(int c) {
  // Without a chosen scenario or a header that was read there is no year, and the text is empty.
  if (g_Screen.selected[c] < 0 || !g_Screen.headerRead[c]) return "";
  char b[32];
  FormatNumber(b, sizeof b, 7, sizeof b - 1, 1, static_cast<double>(g_Screen.header[c]->start_year));
  return b;
}

// The start year under the preview, plain and dark as the goals below it: a
// button's caption is outlined, which runs the small digits into one blot.
void AddYearText(Window* w, int c, int ox, int oy) {
  // The descriptor points into this string, so it must stay alive until EditCreate has returned.
  const std::string year = StartYear(c);
  TextEditDesc d{};
  ControlDescPlace(&d, kYearText + static_cast<uint32_t>(c), kControlTextEdit, 6, ox + 14, oy + 207, 170, 22);
  d.fontNumber = 2;
  d.textColour = 3;
  d.style = kStyleIgnoreClicks | kStylePlainText;
  d.editable = 0;
  d.maxLength = 1023;
  d.text = year.c_str();
  if (TextEdit* e = EditCreate(nullptr, &d)) WindowAddControl(w, e);
}

// Makes all controls of one column at its current screen place, from the state in g_Screen. It
// expects the old ones to be deleted already, as BuildView does.
void BuildColumn(Window* w, int c) {
  static char glass[] = "campglas.imb";
  const int ox = ColumnX(c), oy = ColumnY(c);
  AddViewPicture(w, kPreview + static_cast<uint32_t>(c), 5, ox + 14, oy + 34, 170, 170, nullptr, 0, CampaignPreviewDraw);
  for (int r = 0; r < kRows; ++r) {
    // Stops at the end of what the campaign offers. With six scenarios, column 1 starts at 6 and
    // gets no rows at all.
    if (kRows * c + r >= Offered()) break;
    // The campaign-wide index goes into both ids, so CampaignRowDraw and the press handler recover
    // the scenario by subtraction, without asking for the column.
    const uint32_t n = static_cast<uint32_t>(kRows * c + r);
    const int y = oy + 15 + 34 * r;
    AddViewPicture(w, kRowPicture + n, 5, ox + 193, y, 230, 36, nullptr, 0, CampaignRowDraw);
    AddSpot(w, kRowSpot + n, ox + 193, y, 230, 36, kRowHelp);
  }
  AddYearText(w, c, ox, oy);
  for (int k = 0; k < 3; ++k) AddGoal(w, c, k, ox, oy);
  AddLinkText(w, kStartText + static_cast<uint32_t>(c), ox, oy + 327, 439, 40, GetText(kStartCaption),
              StartColour(false));
  AddSpot(w, kStartSpot + static_cast<uint32_t>(c), ox, oy + 327, 439, 40, kStartHelp, CampaignLinkHover);
  AddLinkText(w, kLeaveText + static_cast<uint32_t>(c), ox + kLeaveDx, oy + kLeaveDy, kLeaveW, kLeaveH,
              GetText(kLeaveCaption), LeaveColour(false));
  AddSpot(w, kLeaveSpot + static_cast<uint32_t>(c), ox + kLeaveDx, oy + kLeaveDy, kLeaveW, kLeaveH, kLeaveHelp,
          CampaignLinkHover);
  // The glass covers the whole column but lies below the hot spots and ignores clicks, so the
  // controls under it still work.
  if (Campaign() == 0) AddViewPicture(w, kGlass + static_cast<uint32_t>(c), 8, ox, oy, kColumnW, kColumnH, glass, c, nullptr);
}

void BuildBoard(Window* w) {
  static char pieces[] = "campbrok.imb";
  for (int i = 0; i < kBoardPieces; ++i) {
    // Pieces lie three to a row in five rows. Piece 7 is in column 1 of row 2: 49 pixels right and
    // 142 down from the board's corner.
    const int x = kBoardX - g_CampaignScrollOffset + kPieceW * (i % 3), y = kBoardY + kPieceH * (i / 3);
    const uint32_t piece = kBoardPiece + static_cast<uint32_t>(i);
    AddViewPicture(w, piece, 5, x, y, kPieceW, kPieceH, pieces, i, nullptr);
    // A covered piece has its picture made but hidden, so RevealPiece needs only to switch it
    // visible. Its hot spot is made either way.
    if (!g_GameOptions.slots[i]) WindowSendMessage(w, 145, piece, kStateVisible, 0);
    HotSpotDesc d{};
    ControlDescPlace(&d, kBoardSpot + static_cast<uint32_t>(i), kControlHotSpot, 9, x, y, kPieceW, kPieceH);
    if (HotSpot* h = HotSpotCreate(nullptr, &d)) WindowAddControl(w, h);
  }
}

// Deletes and remakes the controls instead of moving them. The selections, goals and
// g_CampaignScrollOffset must be up to date before the call, as the new controls are filled from
// them.
void BuildView() {
  Window* w = ScreenWin();
  if (!w) return;
  WindowDeleteControls(w, kFirstDynamic, kLastDynamic, nullptr);
  // The new links start in their plain colour, so a remembered hover would make CampaignLinkHover
  // ignore the pointer entering that same link again.
  g_Screen.hovered = 0;
  for (int c = 0; c < kCampaignColumns; ++c)
    if (ColumnInView(c)) BuildColumn(w, c);
  if (Campaign() == 0) {
    const int x = kTitleX - g_CampaignScrollOffset;
    // The title comes into view above offset 1616, where 2640 less the offset drops below 1024.
    if (x < kScreenW && x + kTitleW > 0) AddText(w, kTitle, x, kTitleY, kTitleW, kTitleH, GetText(kTitleText), 3, 1);
  }
  if (ShowsBoard(g_CampaignScrollOffset)) BuildBoard(w);
}

// --- Columns --------------------------------------------------------------

int ColumnOf(int32_t index) {
  // The column showing the scenario decides whose goal is used. If none shows it, the index tells
  // the column by sixes, held to the last one.
  for (int c = 0; c < kCampaignColumns; ++c)
    if (g_Screen.selected[c] == index) return c;
  return std::min(static_cast<int>(index / kRows), kCampaignColumns - 1);
}

void InvalidateColumn(int c) {
  const int x = ColumnX(c), y = ColumnY(c);
  // The right and bottom ends are inclusive, hence the - 1: a column at x 266 covers 266 to 703.
  UiAddDirtyRect(std::max(x, 0), y, std::min(x + kColumnW, kScreenW) - 1, y + kColumnH - 1, 0);
}

// The column under the middle of the view.
int ViewColumn() {
  // The middle of the view is the offset plus 512, so these limits split the panorama into thirds
  // of 1024 pixels.
  if (g_CampaignScrollOffset < 512) return 0;
  return g_CampaignScrollOffset > 1535 ? 2 : 1;
}

// The first press selects the row; a second on the same row within 400 milliseconds starts it.
void PressRow(int32_t index) {
  const uint32_t now = BackendGetTicks();
  const int c = index / kRows;
  // The selection is tested too, because the arrow keys can move it between the two presses. The
  // unsigned difference stays right when the tick counter wraps.
  if (g_Screen.pressedRow == index && g_Screen.selected[c] == index && now - g_Screen.pressedAt < kSecondPress) {
    // Forgotten before the start, so a further press counts as a first one again.
    g_Screen.pressedRow = -1;
    CampaignPlayScenario(index);
    return;
  }
  PlayScreenSound(kScrollSound);
  CampaignSelectScenario(c, index);
  g_Screen.pressedRow = index;
  g_Screen.pressedAt = now;
}

void MoveSelection(int delta) {
  const int c = ViewColumn();
  const int32_t first = kRows * c;
  const int32_t last = std::min<int32_t>(first + kRows, Offered()) - 1;
  // A column with no scenarios on offer has its last row before its first: with three offered,
  // column 1 gives 2 against 6.
  if (last < first) return;
  const int32_t now = g_Screen.selected[c];
  // With nothing selected either key picks the first row. Otherwise the selection stops at the
  // column's ends: down from 11 is clamped from 12 back to 11 and nothing happens.
  const int32_t next = now < 0 ? first : std::clamp(now + delta, first, last);
  if (next == now) return;
  PlayScreenSound(kScrollSound);
  CampaignSelectScenario(c, next);
}

void RevealPiece(int i) {
  if (Campaign() != 0 || g_GameOptions.slots[i]) return;
  // Kept in g_GameOptions and not in g_Screen, so the piece stays uncovered when the screen is
  // built again. An uncovered piece ignores later presses.
  g_GameOptions.slots[i] = 1;
  Send(101, kBoardPiece + static_cast<uint32_t>(i), kStateVisible);
  Send(150, kBoardPiece + static_cast<uint32_t>(i), 0);
  PlayScreenSound(kBoardSound);
  // Successive pieces give 0, 1, 2, 3, 4, 5, 1, 2 and so on, so movie 50 belongs to the first
  // piece of a visit and 51 to 55 repeat.
  g_Screen.boardCounter = g_Screen.boardCounter + 1 > 5 ? 1 : g_Screen.boardCounter + 1;
  g_Screen.boardDue = true;
  // Another piece uncovered within the delay moves the time on and advances the counter, so one
  // movie plays, for the last piece.
  g_Screen.boardAt = BackendGetTicks() + kBoardDelay;
}

void Leave() {
  StopRunningMovie();
  OpenSetupScreen();
}

// --- Idle animations -------------------------------------------------------

void Greet() {
  // Set even when no movie follows, because Idle does nothing beyond this point until the greeting
  // is done.
  g_Screen.greeted = true;
  if (g_GameOptions.unrestricted) return;
  if (g_GameOptions.last_result == kLastResultLost) {
    // The two loss movies alternate over repeated losses. The last one played is remembered in
    // campaign_words[0], and any value other than 59 leads to 59.
    const uint32_t loss = g_GameOptions.campaign_words[0] == static_cast<uint32_t>(kMovieLossA) ? kMovieLossB : kMovieLossA;
    g_GameOptions.campaign_words[0] = loss;
    PlayHostMovie(static_cast<int32_t>(loss));
    return;
  }
  PlayHostMovie(g_GameOptions.scenario_index + kNextScenarioMovie[Campaign()]);
}

// The tutorial's saved game, when the set-up screen asked for it and it is
// found: true when it was loaded (the screen is left).
bool PlayTutorial() {
  if (!g_TutorialRequested) return false;
  // Cleared before the files are looked for, so a missing game is not searched for again at each
  // idle call.
  g_TutorialRequested = 0;
  const std::string games = std::string("games/") + kTutorialGameName;
  if (!GameFileExists((games + ".gm2").c_str()) && !GameFileExists((games + ".gam").c_str())) return false;
  StopRunningMovie();
  ScreenLoopStop();
  return SetupPlaySavedGame(kTutorialGameName);
}

// Runs on each idle message and starts at most one of the timed idle movies per call. A requested
// tutorial comes first, since it leaves the screen.
void Idle() {
  if (PlayTutorial()) return;
  const uint32_t now = BackendGetTicks();
  // The signed difference tells whether the time has come even if the tick counter wrapped in
  // between.
  if (g_Screen.boardDue && static_cast<int32_t>(now - g_Screen.boardAt) >= 0) {
    g_Screen.boardDue = false;
    // The board's movie does not wait for its turn: it replaces whatever is playing.
    StopRunningMovie();
    PlayHostMovie(kMovieBoard + g_Screen.boardCounter);
  }
  if (!g_Screen.greeted) {
    // A player who has not started a scenario yet is given a longer wait before the greeting.
    const uint32_t wait = g_GameOptions.scenario_index < 0 ? kGreetFirst : kGreetAgain;
    if (now - g_Screen.builtAt >= wait) Greet();
    return;
  }
  if (MovieWindowPlaying()) return;
  const uint32_t quiet = now - g_Screen.activityAt;
  const int32_t moved = g_CampaignScrollOffset - g_Screen.builtScroll;
  // The view must be more than 500 pixels from where it opened and left alone for 3 seconds. This
  // comes before the doze, idle and hint tests, whose limits are longer; those run from the
  // longest down, since 45 seconds of quiet would satisfy the shorter ones too.
  if ((moved > kLookAway || moved < -kLookAway) && quiet >= kLookAfter && !g_Screen.looked) {
    g_Screen.looked = true;
    PlayHostMovie(moved > 0 ? kMovieLookRight : kMovieLookLeft);
  } else if (quiet >= kDozeAfter && !g_Screen.dozed) {
    g_Screen.dozed = g_Screen.dozing = true;
    PlayHostMovie(kMovieDoze);
  } else if (quiet >= kIdleAfter && !g_Screen.waited) {
    g_Screen.waited = true;
    PlayHostMovie(RandomRangeLibc(kMovieIdleFirst, kMovieIdleLast));
  } else if (quiet >= kHintAfter && !g_Screen.hinted && g_GameOptions.scenario_index < 1) {
    g_Screen.hinted = true;
    PlayHostMovie(kMovieHint);
  }
}

// The goal texts of a column: the scenario's, or none.
void ShowGoals(int c) {
  const int32_t s = g_Screen.selected[c];
  for (int k = 0; k < 3; ++k)
    SetCaption(kGoal + static_cast<uint32_t>(c + 3 * k),
               s >= 0 && g_Screen.headerRead[c] ? GetText(static_cast<int32_t>(Row(s).goals[k])) : "");
  const std::string year = StartYear(c);
  SetCaption(kYearText + static_cast<uint32_t>(c), year.c_str());
}

// Answers a scenario whose map cannot be read: the file and why.
void RefuseMissingMap(int32_t index, const std::string& why) {
  char text[512];
  FormatText(text, sizeof text, GetText(kUnreadable), MapFile(index).c_str(), why.c_str());
  ShowMessageBox(text, 1);
}

// May be null when the set is not loaded; the users here test for that.
ImageList* Set(int n) { return g_SharedImages[n].images; }

// Draws nothing for a missing set, a negative frame or a missing image, so callers need no tests
// of their own. The last four numbers are the clipping rectangle with inclusive ends.
void DrawFrameAt(ImageList* set, int frame, int x, int y, int cx0, int cy0, int cx1, int cy1) {
  Image* image = set && frame >= 0 ? ImageListGet(set, static_cast<uint32_t>(frame)) : nullptr;
  if (image) DrawImageFrame(image, &ScreenBitmap, x, y, 1, cx0, cy0, cx1, cy1, 16, 0, 3, kNoTint);
}

}  // namespace

int32_t CampaignColumnScenario(int column) {
  return column >= 0 && column < kCampaignColumns ? g_Screen.selected[column] : -1;
}
// A column out of range answers 0, which is also the first goal, so the result alone does not show
// a bad column.
int32_t CampaignColumnGoal(int column) { return column >= 0 && column < kCampaignColumns ? g_Screen.goal[column] : 0; }
int32_t CampaignPendingScenario() { return g_Screen.pending; }

void CampaignScreenBuild() {
  for (int c = 0; c < kCampaignColumns; ++c) {
    // The headers must exist before the selections are made, as CampaignSelectScenario reads a map
    // only into a header that is there.
    if (!g_Screen.header[c]) g_Screen.header[c] = std::make_unique<GameFileHeader>();
    // With -1 here, the selections below differ from the stored ones and are really carried out,
    // not skipped as unchanged.
    g_Screen.selected[c] = -1;
    g_Screen.headerRead[c] = false;
    g_Screen.goal[c] = 0;
  }
  g_CampaignScrollOffset = 0;
  const uint32_t now = BackendGetTicks();
  g_Screen.builtAt = g_Screen.activityAt = now;
  g_Screen.boardCounter = -1;
  g_Screen.boardDue = false;
  g_Screen.greeted = g_Screen.looked = g_Screen.hinted = g_Screen.waited = g_Screen.dozing = g_Screen.dozed = false;
  g_Screen.pending = -1;
  g_Screen.pressedRow = -1;
  // The strips and scroll buttons belong to the window and lie outside the dynamic ids, so their
  // callbacks are set once here and survive each BuildView.
  Send(128, kStripTop, reinterpret_cast<uintptr_t>(&CampaignStripDraw));
  Send(128, kStripBottom, reinterpret_cast<uintptr_t>(&CampaignStripDraw));
  Send(132, kScrollLeft, reinterpret_cast<uintptr_t>(&CampaignScrollButton));
  Send(132, kScrollRight, reinterpret_cast<uintptr_t>(&CampaignScrollButton));
  // The scenario to play next decides the view and the selections.
  const int32_t n = std::min<int32_t>(std::max<int32_t>(g_GameOptions.scenario_index + 1, 0), Offered() - 1);
  // The column of n shows n, those before it their last scenario and those after it their first.
  // For n = 8 the picks are 5, 8 and 12 at offset 1024.
  int32_t pick[kCampaignColumns] = {n, 6, 12};
  int32_t scroll = 0;
  if (n >= 12) {
    scroll = kCampaignScrollMax;
    pick[0] = 5;
    pick[1] = 11;
    pick[2] = n;
  } else if (n >= 6) {
    scroll = 1024;
    pick[0] = 5;
    pick[1] = n;
  }
  g_CampaignScrollOffset = scroll;
  g_Screen.builtScroll = scroll;
  // A pick beyond the offer becomes -1: with six scenarios the columns get 5, -1 and -1. The
  // selections come before BuildView so that the controls are made with their texts.
  for (int c = 0; c < kCampaignColumns; ++c) CampaignSelectScenario(c, pick[c] < Offered() ? pick[c] : -1);
  BuildView();
}

void CampaignScreenLeave() {
  if (Window* w = ScreenWin()) WindowDeleteControls(w, kFirstDynamic, kLastDynamic, nullptr);
  for (auto& h : g_Screen.header) h.reset();
  g_Screen.boardDue = false;
}

void CampaignSelectScenario(int column, int32_t index) {
  if (column < 0 || column >= kCampaignColumns) return;
  // An index out of range empties the column; it is not refused.
  if (index >= Offered() || index < -1) index = -1;
  if (g_Screen.selected[column] == index) return;
  InvalidateColumn(column);
  g_Screen.selected[column] = index;
  // Cleared before the read, so that neither an empty column nor a failed one goes on showing the
  // previous map.
  g_Screen.headerRead[column] = false;
  // A missing or unreadable map leaves the column empty; its start answers
  // with why.
  if (index >= 0 && g_Screen.header[column])
    g_Screen.headerRead[column] = ReadFileHeader(MapFile(index).c_str(), g_Screen.header[column].get());
  // Updates controls that already exist. Those of a column out of view are made later by BuildView
  // from the same state.
  ShowGoals(column);
  Send(150, kPreview + static_cast<uint32_t>(column), 0);
}

void CampaignSetScroll(int32_t offset) {
  // Sixteen steps of 128 from 0 would reach 2048 and are held at 2047; the next step back then
  // gives 1919.
  offset = std::clamp<int32_t>(offset, 0, kCampaignScrollMax);
  if (offset == g_CampaignScrollOffset) return;
  CampaignNoteActivity();
  // Stored before BuildView, which places each control by it.
  g_CampaignScrollOffset = offset;
  UiInvalidateScreen();
  BuildView();
  GameTick();
}

void CampaignScrollBy(int32_t delta) { CampaignSetScroll(g_CampaignScrollOffset + delta); }

// Direction 2 scrolls right, any other value left.
void CampaignScrollButton(int, int direction, int) { CampaignScrollBy(direction == 2 ? kScrollStep : -kScrollStep); }

void CampaignNoteActivity() {
  g_Screen.activityAt = BackendGetTicks();
  // The one-time flags are left alone: activity restarts the quiet time but does not let an idle
  // movie play twice in a visit.
  if (!g_Screen.dozing) return;
  g_Screen.dozing = false;
  StopRunningMovie();
  PlayHostMovie(kMovieWake);
}

void CampaignPlayScenario(int32_t index) {
  if (index < 0 || index >= Offered()) return;
  {
    // A trial read into a temporary header, so an unreadable map is answered while the screen is
    // still running. The block frees the header before the movie starts.
    const auto header = std::make_unique<GameFileHeader>();
    std::string why;
    if (!ReadFileHeader(MapFile(index).c_str(), header.get(), nullptr, &why)) {
      RefuseMissingMap(index, why);
      return;
    }
  }
  StopRunningMovie();
  // Must be set before PlayMovie, since CampaignStartScenario, its end callback, takes the
  // scenario from here.
  g_Screen.pending = index;
  ScreenLoopStop();
  const int campaign = Campaign();
  if (g_GameOptions.unrestricted) {
    CampaignStartScenario();
  } else {
    SimTrace("CampaignMovie", index + kIntroMovie[campaign]);
    // Without its introduction the scenario starts at once.
    if (!PlayMovie(index + kIntroMovie[campaign], CampaignStartScenario)) CampaignStartScenario();
  }
  CdMusicPlayCategory(1);
}

void CampaignStartScenario() {
  const int32_t index = g_Screen.pending;
  if (index < 0 || index >= Offered()) return;
  // Cleared at once, so a second call for the same start finds -1 and returns.
  g_Screen.pending = -1;
  if (Control* movie = UiFindControl(kMovieWindowControl)) MovieStop(movie);
  // The goal is that of the column showing the scenario.
  const int c = ColumnOf(index);
  const int32_t goal = g_Screen.goal[c];
  const std::string base = Row(index).map;
  if (UiStarted) ChangePalette(1);
  // On the status line: the scenario's briefing opens while it is laid out,
  // and a centre message would stand over the briefing.
  UiSetStatusText(GetText(kStartingStatus), kStartingPriority, 0, 1, -1);
  // Cleared before the title is read and the options are set, either of which it would wipe out.
  std::memset(&g_SessionRecord, 0, sizeof g_SessionRecord);
  // The header is only read here: the world in play keeps its own until
  // the map replaces it.
  std::string why;
  const auto header = std::make_unique<GameFileHeader>();
  // The map's information is read only if its header could be, and goes into the record from its
  // title on.
  if (!ReadFileHeader(MapFile(index).c_str(), header.get(), nullptr, &why) ||
      !ReadMapFileInfo(reinterpret_cast<uint8_t*>(&g_SessionRecord) + offsetof(SessionRecord, title), base.c_str(), 0)) {
    // The starting text is taken down at its own priority on this exit as on the normal one, or it
    // would stay on the status line.
    UiSetStatusText("", kStartingPriority, 0, 0, -1);
    RefuseMissingMap(index, why);
    return;
  }
  if (g_GameOptions.unrestricted) g_SessionRecord.options |= kSessionUnrestrictedPlay;
  g_SessionRecord.seed = BackendGetTicks() + static_cast<uint32_t>(RandomRangeLibc(1, 32000));
  g_GameOptions.campaign_words[2] = static_cast<uint32_t>(goal);
  RebuildLobbySlots(1);
  // Drawn separately from the session's seed above, so the two values are not tied to each other.
  SetRandomSeed(BackendGetTicks() + static_cast<uint32_t>(RandomRangeLibc(1, 32000)));
  // Progress is recorded only when the scenario really started; a failure keeps the old index,
  // from which the next CampaignScreenBuild chooses its view.
  if (StartScenario(base.c_str())) {
    g_GameFileHeader.campaign_game = 1;
    g_GameOptions.autosave = 1;
    g_GameOptions.scenario_index = index;
  }
  UiSetStatusText("", kStartingPriority, 0, 0, -1);
}

// Returns 0 for a key or press dealt with here and 1 for the rest. Keys arrive in m->b and the
// pressed control's id in m->a.
int CampaignScreenProc(UiMessage* m) {
  switch (m->code) {
    case 7: {
      // Noted before the key is looked at, so even a key with no use here wakes the host.
      CampaignNoteActivity();
      switch (static_cast<int32_t>(m->b)) {
        case kKeyUp: MoveSelection(-1); return 0;
        case kKeyDown: MoveSelection(1); return 0;
        case kKeyRight: CampaignScrollBy(kScrollStep); return 0;
        case kKeyLeft: CampaignScrollBy(-kScrollStep); return 0;
        case kKeyEscape: Leave(); return 0;
        default: return 1;
      }
    }
    case 202: {
      CampaignNoteActivity();
      const uint32_t id = static_cast<uint32_t>(m->a);
      if (id >= kRowSpot && id < kRowSpot + kCampaignScenarios) {
        PressRow(static_cast<int32_t>(id - kRowSpot));
      } else if (id >= kGoal && id < kGoal + 9) {
        g_Screen.goal[(id - kGoal) % 3] = static_cast<int32_t>((id - kGoal) / 3);
      } else if (id >= kStartSpot && id < kStartSpot + kCampaignColumns) {
        const int32_t s = g_Screen.selected[id - kStartSpot];
        // A column without a scenario ignores its start link.
        if (s >= 0) CampaignPlayScenario(s);
      } else if (id >= kLeaveSpot && id < kLeaveSpot + kCampaignColumns) {
        Leave();
      } else if (id >= kBoardSpot && id < kBoardSpot + kBoardPieces) {
        RevealPiece(static_cast<int>(id - kBoardSpot));
      } else {
        return 1;
      }
      return 0;
    }
    case 203: CampaignNoteActivity(); return 1;
    case 0: Idle(); return 1;
    default: return 1;
  }
}

// --- Drawing ------------------------------------------------------------------

void DrawScaledMapPreview(const GameFileHeader* header, int x, int y, int w, int h, int hidden) {
  if (AnimationPass || MeasureMode || w <= 0 || h <= 0) return;
  const int x1 = x + w - 1, y1 = y + h - 1;
  if (!header) {
    ClearRect(&ScreenBitmap, x, y, x1, y1);
    return;
  }
  const int side = 117;
  if (!hidden) {
    // Steps in 16.16 fixed point through the 117 by 117 thumbnail. For a width of 170 the step is
    // 45104, and the last pixel, 169, gives 7622576 >> 16 = 116, the last source column.
    const uint32_t stepY = static_cast<uint32_t>(side * 65536 / h), stepX = static_cast<uint32_t>(side * 65536 / w);
    for (int j = 0; j < h; ++j) {
      const uint32_t row = (static_cast<uint32_t>(j) * stepY) >> 16;
      for (int i = 0; i < w; ++i) {
        const uint16_t v = header->picture[row * side + ((static_cast<uint32_t>(i) * stepX) >> 16)];
        // The value 0xFFFF is not drawn and leaves what is already on the screen.
        if (v != 0xFFFF) FillBox(&ScreenBitmap, x + i, y + j, 1, 1, Rgb555ToPixel(v), 1, x, y, w, h);
      }
    }
    return;
  }
  // The schematic: bytes from the picture's start, 170 to a row, as far as
  // the header holds them.
  constexpr uint8_t kColours[3][3] = {{5, 4, 2}, {18, 20, 23}, {21, 20, 17}};
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(header->picture);
  // The size is the distance between the two fields, so moving or resizing either changes how many
  // rows are drawn.
  const size_t size = offsetof(GameFileHeader, start_year) - offsetof(GameFileHeader, picture);
  const int wide = 170, rows = static_cast<int>(size / wide);
  for (int j = 0; j < std::min(h, rows); ++j)
    for (int i = 0; i < std::min(w, wide); ++i) {
      const uint8_t v = bytes[static_cast<size_t>(j) * wide + i];
      // Values 1 to 3 choose a colour and others leave the screen as it is. Nothing is scaled: a
      // smaller rectangle cuts the schematic off and a larger one keeps its remainder.
      if (v < 1 || v > 3) continue;
      FillBox(&ScreenBitmap, x + i, y + j, 1, 1, Rgb5ToPixel(kColours[v - 1][0], kColours[v - 1][1], kColours[v - 1][2]),
              1, x, y, w, h);
    }
}

void CampaignPreviewDraw(int id, int, int, int, int x, int y, int w, int h, int) {
  const int c = id - static_cast<int>(kPreview);
  if (c < 0 || c >= kCampaignColumns) return;
  // The header pointer is tested as well as the flag, because CampaignScreenLeave frees the
  // headers without clearing headerRead.
  const bool has = g_Screen.selected[c] >= 0 && g_Screen.headerRead[c] && g_Screen.header[c];
  const GameFileHeader* header = has ? g_Screen.header[c].get() : nullptr;
  DrawScaledMapPreview(header, x, y, w, h, header ? header->picture_kind : 0);
}

void CampaignRowDraw(int id, int, int, int, int x, int y, int w, int h, int) {
  if (AnimationPass || MeasureMode) return;
  const int32_t index = id - static_cast<int>(kRowPicture);
  if (index < 0 || index >= Offered()) return;
  const int c = index / kRows;
  const int x1 = x + w - 1, y1 = y + h - 1;
  // The shade goes on before the portrait, title and mark, which would otherwise be darkened or
  // tinted with the row.
  if (g_Screen.selected[c] == index && GlobalShadeTables[1]) RemapRect(&ScreenBitmap, GlobalShadeTables[1], x, y, x1, y1);
  const CampaignScenario& row = Row(index);
  if (Campaign() == 0) DrawFrameAt(Set(kPortraits), static_cast<int>(row.character), x + 2, y + 2, x, y, x1, y1);
  // The first campaign's title starts further right to clear the portrait. Its width ends 40
  // pixels before the row's right side, leaving room for the mark drawn at 35.
  const int tx = x + (Campaign() == 0 ? 37 : 9);
  if (Font* font = ResLoadFont(2)) {
    DrawText(font, &ScreenBitmap, GetText(static_cast<int32_t>(row.title)), tx, y, x + w - 40 - tx, h, 3, 2, 0, 1, x, y,
             x1, y1, 0);
    ResRelease(font);
  }
  const uint8_t status = g_GameOptions.best_results[index];
  // Results 1 to 4 take frames 2 to 5 of the marks; any other value shows no mark.
  if (status >= 1 && status <= 4) {
    ImageList* marks = Set(kMarks);
    Image* image = marks ? ImageListGet(marks, static_cast<uint32_t>(status + 1)) : nullptr;
    int32_t b[4] = {0, 0, 0, 0};
    if (image) ImageFrameBounds(b, image, 0);
    // Centres the mark by its frame bounds. In a row 36 high, with b[3] = 20 and b[1] = 4, it is
    // drawn at 8 - 4 = 4 from the top.
    DrawFrameAt(marks, status + 1, x + w - 35, y + (h - b[3]) / 2 - b[1], x, y, x1, y1);
  }
}

void CampaignStripDraw(int id, int, int, int, int x, int y, int w, int h, int) {
  if (AnimationPass || MeasureMode) return;
  // Both strips share one set: frames 0 to 23 are the top and 24 to 47 the bottom.
  const int strip = id == static_cast<int>(kStripBottom) ? 1 : 0;
  ImageList* set = Set(kPanoramaSet[Campaign()]);
  const int x1 = x + w - 1, y1 = y + h - 1;
  for (int k = 0; k < kFramesPerStrip; ++k) {
    const int fx = x + k * kFrameW - g_CampaignScrollOffset;
    // Frames wholly outside the strip are passed over. At offset 1024 in a 1024 wide strip from x
    // 0, frames 8 to 15 are drawn.
    if (fx > x1 || fx + kFrameW <= x) continue;
    DrawFrameAt(set, strip * kFramesPerStrip + k, fx, y, x, y, x1, y1);
  }
}

void CampaignLinkHover(int id, int, int entering, int, int, int, int) {
  // Leaving a link counts as hovering 0, which lies in neither range below and so recolours
  // nothing.
  const int32_t now = entering ? id : 0;
  if (now == g_Screen.hovered) return;
  auto recolour = [](int32_t spot, bool hovered) {
    const uint32_t s = static_cast<uint32_t>(spot);
    if (s >= kStartSpot && s < kStartSpot + kCampaignColumns)
      Send(103, kStartText + (s - kStartSpot), static_cast<uintptr_t>(StartColour(hovered)));
    else if (s >= kLeaveSpot && s < kLeaveSpot + kCampaignColumns)
      Send(103, kLeaveText + (s - kLeaveSpot), static_cast<uintptr_t>(LeaveColour(hovered)));
  };
  // The old link is reset first, so moving straight from one link to another leaves just the new
  // one highlighted.
  recolour(g_Screen.hovered, false);
  recolour(now, true);
  g_Screen.hovered = now;
}
