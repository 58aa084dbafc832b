// Small dialogs built inside the message box: the locator box (a small map
// marking a place), the tip of the day and the tutorial hints.
#pragma once
#include <cstdint>

struct Window;
struct UiMessage;

// A one-button box with the text and a small map marking the cell (x, y);
// it closes by itself after 4000 ms where boxes do.
void PickStationSymbol(const char* text, int32_t x, int32_t y);

// Set once the tip of the day or a tutorial hint has been shown in this run.
extern int32_t TipOrHintShown;
// Tick at which the last hint box closed.
extern uint32_t LastHintShownAt;

// The tip of the day, once per run, as long as the user asks for the next.
void ShowTipOfTheDay();
// Tutorial hint n (0..18), once, on the tutorial map or on the set-up screen.
void ShowTutorialHint(int32_t n);
// Whether hint n was shown (or marked seen) for this user.
bool TutorialHintSeen(int32_t n);
// Marks hint n seen (when hints are on); shows nothing.
void MarkHintSeen(int32_t n);
// Every hint not seen yet, so that each shows again; the caller saves.
void ClearHintsSeen();

// A box of the given style listing the texts (sorted case-insensitively when
// sort is set) with the preselected entry (-1: the first row); *result holds
// the index of the entry last selected. Returns the closing button.
int ShowListPicker(const char* title, int style, int count, const char* const* texts, int preselected, int* result,
                   int sort);

// Build procedures and filters of the boxes above.
void ListPickerBuild(Window* window, int x, int y, int w, int h);
void StationSymbolPickerBuild(Window* window, int x, int y, int w, int h);
void TipOfDayBuild(Window* window, int x, int y, int w, int h);
void TutorialHintBuild(Window* window, int x, int y, int w, int h);
int TipOfDayFilter(Window* window, UiMessage* msg);
int TutorialHintFilter(Window* window, UiMessage* msg);
