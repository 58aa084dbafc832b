// Until the text edit class exists the edit ends at once: the message only
// reports the control as activated.
#include "ui/controls/text_edit.h"

#include "ui/controls/control_base.h"

void EditBegin(Control* edit, UiMessage* msg) {
  msg->code = 202;
  msg->a = edit->id;
  msg->source = edit;
}
