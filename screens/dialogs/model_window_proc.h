// The model's window procedures read a message as eight 32-bit words
// {code, a, b, c, d, x, y, source id}; this runs one for a message of the
// modal loop and takes back the end of the loop it makes.
#pragma once
#include <cstdint>

#include "ui/ui_message.h"

int RunModelWindowProc(int (*proc)(int32_t* message), Window* window, UiMessage* msg);
