// How the event editor names effects and their values, its check that every
// effect has the scope it needs, and the captions of the two-answer box.
#pragma once
#include <cstddef>
#include <cstdint>

struct EventRecord;
struct Window;

// The effect's display name (a static buffer the next call overwrites): its
// descriptor's name text, or "Effect n" where the editor composes the name
// (cargo, locomotive and manager families) until the editor's lists exist.
const char* EventEffectName(int code);
// The display text of an effect's value: the number, until the editor's
// value formats exist.
char* EventEffectValueText(char* buffer, size_t size, int code, int32_t value);
// A message box (texts 2204, 2205, 2206) for each missing scope of each
// effect in use: set 0, and set 1 in the two-answer mode. Returns the number
// of boxes shown.
int EventCheckEffectScopes(const EventRecord* event);
// Puts the event's two answer captions on buttons 102 and 103 of a box.
void EventAnswerButtonsHook(Window* window, int x, int y, int w, int h);
