// The map editor's event settings dialog: the condition and its scopes, the
// message and its texts, the trigger, the effects of one or two sets and the
// note that names the event, edited in place with a deep undo copy.
#pragma once
#include <cstdint>

struct EventRecord;
struct ListBox;
struct ScrollBar;
struct UiMessage;
struct Window;

constexpr uint32_t kEventPageList = 33801, kEventOk = 33805, kEventCancel = 33806, kEventEffectList = 33836;
// The effect rows' controls, by effect number: the name (its own range, so
// that deleting a row's name never takes another row's slider), the value
// and the slider.
constexpr uint32_t kEffectNameBase = 34300, kEffectValueBase = 33920, kEffectSliderBase = 33420;

// Runs the dialog on the event; true unless closed with Cancel (the event is
// then as it was).
bool EventEditorOpen(EventRecord* event);
int EventEditorProc(Window* window, UiMessage* msg);
void EventEditorFillPageList();
void EventEditorShowPage(int row, int page);
void EventEditorScopePage();
void EventEditorMessagePage();
void EventEditorTriggerPage();
void EventEditorEffectsPage(bool refill);
void EventEditorNotePage();
void EventEditorCountEffects();
void EventEffectRowCreate(ListBox* list, int row, int effect, int x, int y, int w, int h);
void EventEffectRowDelete(ListBox* list, int row, int effect);
void EventEffectSliderChanged(ScrollBar* slider, int position);
// The window while the dialog is open, else null.
Window* EventEditorWindow();
