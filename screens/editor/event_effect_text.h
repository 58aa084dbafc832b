// How the event editor names effects and their values, its check that every
// effect has the scope it needs, and the captions of the two-answer box.
#pragma once
#include <cstddef>
#include <cstdint>

struct EventRecord;
struct Window;

// The effect's display name (a static buffer the next call overwrites): its
// descriptor's name text, or for the cargo, engine model and manager families
// their format text over the family member's name, first letter upper-cased;
// "" for an effect without a name.
const char* EventEffectName(int code);
// Writes the display text of an effect's value into the buffer (cut to its
// size): money, percentages, on and off, names, by the effect's family. A few
// families leave the buffer as it was for some values (an engine model's
// value other than -1 and 1, a yes-or-nothing effect's 0).
char* EventEffectValueText(char* buffer, size_t size, int code, int32_t value);
// A message box (texts 2204, 2205, 2206) for each missing scope of each
// effect in use: set 0, and set 1 in the two-answer mode. Returns the number
// of boxes shown.
int EventCheckEffectScopes(const EventRecord* event);
// Puts the event's two answer captions on buttons 102 and 103 of a box.
void EventAnswerButtonsHook(Window* window, int x, int y, int w, int h);
