/*
 * Keeps a record of the last end window asked for, hands the same text and result to the view, and
 * turns a click on the window's button into the end of its modal loop.
 */
#include "scenario/end/win_lose.h"

#include <cstring>

#include "sim/clock/game_tick.h"
#include "world/state/view_notify.h"

namespace {
constexpr int32_t kMessageClick = 203;
constexpr int32_t kMessageEndModal = 201;
constexpr int32_t kWinLoseButton = 4801;
}  // namespace

WinLoseShown g_WinLoseShown = {};

void WinLoseShow(const char* text, int32_t result) {
  ++g_WinLoseShown.count;
  g_WinLoseShown.result = result;
  std::strncpy(g_WinLoseShown.text, text ? text : "", sizeof g_WinLoseShown.text - 1);
  // strncpy writes no NUL when the text fills its limit.
  g_WinLoseShown.text[sizeof g_WinLoseShown.text - 1] = 0;
  g_ViewNotify.WinLoseShow(text ? text : "", result);
}

int WinLoseWindowProc(int32_t* message) {
  GameTick();
  if (message && message[0] == kMessageClick && (message[1] == kWinLoseButton || message[7] == kWinLoseButton))
    message[0] = kMessageEndModal;
  return 1;
}
