/*
 * Plays one movie at a time in its own window, with the state kept in file-level variables.
 * PlayMovie builds the window, hooks up the end callback and then sends the movie number to the
 * control. A modal movie runs its loop inside PlayMovie and is fully torn down there, whereas a
 * background movie returns at once and relies on repeated calls to CloseFinishedMovieWindow to
 * advance and close it. Both kinds learn of the end through g_Finished, which MovieEndedCallback
 * sets. InstallMovieWindows supplies the controls with the table.
 */
#include "screens/movies/movie_windows.h"

#include "engine/core/engine.h"
#include "engine/draw/bitmap.h"
#include "engine/draw/primitives.h"
#include "engine/draw_bounds.h"
#include "engine/music/cd_music.h"
#include "engine/video.h"
#include "platform/backend/backend.h"
#include "platform/core/engine_settings.h"
#include "platform/core/log.h"
#include "platform/core/pack.h"
#include "screens/movies/movie_table.h"
#include "sim/clock/game_tick.h"
#include "ui/cursor.h"
#include "ui/movie/movie.h"
#include "ui/movie/movie_control.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"

namespace {

Window* g_MovieWindow = nullptr;
int32_t g_Movie = -1;
int32_t g_Finished = 0;
int32_t g_Playing = 0;
uint32_t g_FinishedAt = 0;
bool g_Modal = false;

int32_t DisplayModeNow() {
  // Only the low two bits count, and without settings the answer is 0, which PlayMovie takes as
  // needing no display switch.
  return g_EngineSettings ? static_cast<int32_t>(g_EngineSettings->word[kEngineSettingDisplayMode] & 3) : 0;
}

Control* MovieControlOf(Window* w) { return w ? WindowFindControl(w, kMovieWindowControl) : nullptr; }

void DropWindow() {
  if (!g_MovieWindow) return;
  UiRemoveWindow(g_MovieWindow);
  WindowDestroy(g_MovieWindow, 1);
  // Cleared so that MovieControlOf and CloseFinishedMovieWindow see that there is no window.
  g_MovieWindow = nullptr;
}

}  // namespace

int32_t MovieWindowPlaying() { return g_Playing; }
int32_t CurrentMovie() { return g_Movie; }
int32_t MovieFinished() { return g_Finished; }
uint32_t MovieFinishedAt() { return g_FinishedAt; }

void MovieEndedCallback() {
  g_Finished = 1;
  g_FinishedAt = BackendGetTicks();
}

void MarkMovieFinished() {
  // Stopping the control does not close the window here: a modal loop leaves on its next message
  // 0, a background window on the next CloseFinishedMovieWindow.
  if (Control* c = MovieControlOf(g_MovieWindow)) MovieStop(c);
  if (g_Movie >= 0) MovieEndedCallback();
}

int MovieModalProc(Window*, UiMessage* msg) {
  GameTick();
  const bool ends = msg->code == 7 || msg->code == 202 || msg->code == 203 || (msg->code == 0 && g_Finished);
  if (ends) {
    // The message is rewritten to 201 with a zero result and returned as 1, the same way the
    // newspaper closes its modal loop.
    msg->code = 201;
    msg->a = 0;
    return 1;
  }
  if (msg->code == 0) {
    // The control's frames come with the repaints of the idle passes.
    if (Control* c = MovieControlOf(g_MovieWindow)) MovieAdvance(c);
  }
  return 0;
}

void MovieBorderDraw(int, int, int, int, int, int, int, int, int) {
  // Only a modal movie on a 1024-wide screen gets the bars; they run to the edges of 1024 x 768,
  // as 623 + 145 = 768 and 831 + 193 = 1024.
  if (!g_Modal || ScreenBitmap.width != 1024 || AnimationPass || MeasureMode) return;
  const uint32_t black = 0;
  FillBox(&ScreenBitmap, 0, 0, 1024, 144, black, 0, 0, 0, 0, 0);
  FillBox(&ScreenBitmap, 0, 623, 1024, 145, black, 0, 0, 0, 0, 0);
  FillBox(&ScreenBitmap, 0, 144, 192, 480, black, 0, 0, 0, 0, 0);
  FillBox(&ScreenBitmap, 831, 144, 193, 480, black, 0, 0, 0, 0, 0);
}

int PlayMovie(int32_t movie, MovieWindowEnd end) {
  const MovieEntry* row = GameMovie(movie);
  if (g_Playing || !row || !row->name) return 0;
  g_Playing = 1;
  g_Movie = movie;
  g_Modal = row->fullScreen != 0;
  if (g_Modal) {
    // This hold is released just before UiDoModal, and the cursor hidden here with 1 is shown
    // again with 1 at the end; a new early return between them would have to undo both.
    ++RepaintHoldCount;
    if (g_UiCursor) CursorHide(g_UiCursor, 1);
  }
  // The depth, mode and preference are read before SetDisplayMode, since they are what the end of
  // a full-display movie restores.
  const int oldDepth = ColourDepthIndex, oldMode = DisplayModeNow();
  const uint32_t oldPreference = g_EngineSettings ? g_EngineSettings->word[kEngineSettingColourDepth] : 0;
  const bool fullDisplay = g_Modal && oldMode != 0;
  g_Finished = 0;
  const char* layout = !g_Modal ? kMovieBackgroundLayout : fullDisplay ? kMovieFullScreenLayout : kMovieWindowedLayout;
  if (fullDisplay) {
    // 640 x 480 in 16 bits where the display has it: the control shows
    // nothing on an 8-bit screen.
    if (g_UiCursor) CursorHide(g_UiCursor, 0);
    SetDisplayMode(0, 3, 1);
    UiFreeDirtyRects();
    UiInvalidateScreen();
  }
  Window* w = new Window;
  WindowInit(w);
  if (PackHasItemNamed(layout)) {
    WindowLoad(w, 0, 0, layout);
  } else {
    LogPrint(layout);
  }
  g_MovieWindow = w;
  if (g_Modal && !fullDisplay) UiInvalidateScreen();
  Control* control = MovieControlOf(w);
  if (MovieControl* m = AsMovieControl(control)) {
    if (MovieDropsLastFrame(movie)) m->holdLastFrame = 0;
  }
  // The end callback and border painter go in before message 151 passes the movie number, so even
  // a movie that ends at once is noticed.
  WindowSendMessage(w, 136, static_cast<uint32_t>(kMovieWindowControl), reinterpret_cast<uintptr_t>(&MovieEndedCallback),
                    0);
  WindowSendMessage(w, 128, static_cast<uint32_t>(kMovieWindowFrame), reinterpret_cast<uintptr_t>(&MovieBorderDraw), 0);
  if (!g_Modal) {
    UiAddWindow(w, 0, 1, 0);
    BackgroundMovieCountSet(1);
    if (control) {
      WindowSendMessage(w, 151, static_cast<uint32_t>(kMovieWindowControl), static_cast<uintptr_t>(movie), 0);
    } else {
      // Without a movie control nothing would ever report an end, so the movie counts as finished
      // now and the next CloseFinishedMovieWindow frees the window.
      MovieEndedCallback();
    }
    return 1;
  }
  if (control) {
    WindowSendMessage(w, 151, static_cast<uint32_t>(kMovieWindowControl), static_cast<uintptr_t>(movie), 0);
  } else {
    MovieEndedCallback();
  }
  --RepaintHoldCount;
  CdMusicPause();
  UiDoModal(w, MovieModalProc, 1, 0, 0, 0);
  DropWindow();
  if (fullDisplay) {
    SetDisplayMode(oldDepth, oldMode, 1);
    // Written after the mode is restored, so the player's depth preference ends as it was whatever
    // the two switches did to it.
    if (g_EngineSettings) g_EngineSettings->word[kEngineSettingColourDepth] = oldPreference;
    if (g_UiCursor) {
      CursorShow(g_UiCursor, 0);
      CursorPopBusy(g_UiCursor);
      CursorSet(g_UiCursor, 0);
    }
    UiFreeDirtyRects();
    UiInvalidateScreen();
  }
  if (g_UiCursor) CursorShow(g_UiCursor, 1);
  g_Movie = -1;
  g_Finished = 1;
  // Cleared before the end callback runs, because PlayMovie refuses to start while it is set and
  // the callback may want another movie.
  g_Playing = 0;
  CdMusicResume();
  // What follows the movie (a scenario's start, whose briefing may open at
  // once) comes on the display as it was, with no movie window over it: that
  // window blacks out all beyond its picture whenever it is painted.
  if (end) end();
  return 1;
}

void CloseFinishedMovieWindow() {
  // A modal window is left alone because PlayMovie still uses it and drops it itself.
  if (!g_MovieWindow || g_Modal) return;
  if (!g_Finished) {
    // Sound-only movies draw nothing, so nothing else moves them on.
    if (Control* c = MovieControlOf(g_MovieWindow)) MovieAdvance(c);
    return;
  }
  DropWindow();
  // g_Finished and the finish time keep their values after the close, so callers can still ask
  // when the last movie ended.
  g_Movie = -1;
  g_Playing = 0;
  BackgroundMovieCountSet(0);
}

void InstallMovieWindows() { MovieTableSet(GameMovieTable(), kMovieCount); }
