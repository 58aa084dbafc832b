/*
 * Loads the end-of-scenario window, fills in its picture, movie and text, and blocks in a modal
 * loop until it is closed. Messages go through RunModelWindowProc to WinLoseWindowProc, which
 * decides when to close.
 */
#include "screens/dialogs/win_lose_window.h"

#include "platform/core/log.h"
#include "platform/core/pack.h"
#include "scenario/end/win_lose.h"
#include "screens/dialogs/model_window_proc.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/state/view_notify.h"

namespace {

constexpr const char* kLayout = "winlose.win";
constexpr int kMovieWon = 10, kMovieLost = 11;

int WinLoseProc(Window* window, UiMessage* msg) { return RunModelWindowProc(WinLoseWindowProc, window, msg); }

}  // namespace

void WinLoseWindowShow(const char* text, int32_t result) {
  if (!UiStarted || !PackHasItemNamed(kLayout)) {
    static bool logged = false;
    if (UiStarted && !logged) {
      logged = true;
      LogPrint(kLayout);
    }
    return;
  }
  Window* w = nullptr;
  {
    // The hold covers the set-up only: its block ends before the modal loop, which has to paint.
    RepaintHold hold;
    w = new Window;
    WindowInit(w);
    WindowLoad(w, 198, 11, kLayout);
    WindowSendMessage(w, 110, kWinLosePicture, static_cast<uintptr_t>(result), 0);
    // Any result outside 1 to 3 plays the movie for a loss.
    const int movie = result >= 1 && result <= 3 ? kMovieWon : kMovieLost;
    WindowSendMessage(w, 151, kWinLoseMovie, static_cast<uintptr_t>(movie), 0);
    WindowSendMessage(w, 113, kWinLoseText, reinterpret_cast<uintptr_t>(text ? text : ""), 0);
  }
  UiDoModal(w, WinLoseProc, 1, 0, 0, 0);
  // Taken off the UI first, then freed.
  UiRemoveWindow(w);
  WindowDestroy(w, 1);
}
