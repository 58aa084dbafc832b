// No screen has a handler yet: the idle message runs the game tick and the
// quit message its handler, and nothing else is answered.
#include "screens/game_input.h"

#include "platform/startup/startup.h"
#include "sim/clock/game_tick.h"

int GameKeyHandler(UiMessage*) { return 1; }

int DispatchGameEvent(UiMessage* msg) {
  if (msg->code == 0) GameTick();
  if (msg->code == 1) return HandleQuitMessage(static_cast<int>(msg->a));
  return 1;
}
