// The text edit class's modal edit, as the window manager starts it.
#pragma once
#include "ui/ui_message.h"

struct Control;

// Runs the edit of a text edit control until it ends and turns the message
// into 202 with the control's id.
void EditBegin(Control* edit, UiMessage* msg);
