/*
 * Unpacks a message into eight words for a procedure of the older form, then copies back a closing
 * message (201) it wrote there.
 */
#include "screens/dialogs/model_window_proc.h"

#include "ui/controls/control_base.h"
#include "ui/windows/window.h"

int RunModelWindowProc(int (*proc)(int32_t* message), Window* window, UiMessage* msg) {
  int32_t words[8] = {static_cast<int32_t>(msg->code), static_cast<int32_t>(msg->a), static_cast<int32_t>(msg->b),
                      static_cast<int32_t>(msg->c),    static_cast<int32_t>(msg->d), msg->x,
                      msg->y,                          msg->source ? static_cast<int32_t>(msg->source->id) : 0};
  const int answer = proc(words);
  // Other changes to the words are dropped; a source id of 0 leaves msg->source as it was.
  if (words[0] == 201 && msg->code != 201) {
    msg->code = 201;
    msg->a = static_cast<uint32_t>(words[1]);
    if (window && words[7] > 0) msg->source = WindowFindControl(window, static_cast<uint32_t>(words[7]));
  }
  return answer;
}
