// Firing the scenario events and applying their effects.
#pragma once
#include <cstdint>
#include <string>

struct EventRecord;
struct ConditionErrorText;

// The moments that fire events.
enum TriggerType : int32_t {
  kTriggerYearEnd = 0,
  kTriggerAfterPlayersYear = 1,
  kTriggerMonthStart = 2,
  kTriggerMonthEnd = 3,
  kTriggerNetworks = 4,
  kTriggerCompanyFounded = 5,
  kTriggerRequest = 6,
  kTriggerText = 7,
};

enum EventMessageMode : uint32_t { kMessageGame = 0, kMessageNewspaper = 1, kMessageQuestion = 2 };

// Working state, main thread only.
// The buffer of EventsFireTextTrigger while it runs, else null.
extern char* EventTextBuffer;
extern size_t g_EventTextBufferSize;
// Set around a requested firing of type 6: events fire and show messages but
// apply no effects.
extern int32_t g_EventTestMode;
// Set while a scenario starts: game messages are shown at once.
extern int32_t g_ScenarioStarting;
// What the win/lose window shows.
extern std::string g_ScenarioEndText;
// The captions EventAnswerButtonsHook puts on the two-answer box.
extern const char* g_EventAnswerCaptions[2];

// Fires every event of the trigger type, in pool order, among the events that
// existed when it began; stops once the scenario result changes.
void EventsFire(int32_t triggerType);
// Empties buffer (of size bytes), lets the events of type 7 append their texts
// to it, and clears the buffer again.
void EventsFireTextTrigger(char* buffer, size_t size);
// Tests and fires one event, of the pool or outside it; value receives the
// last condition value; apply 0 makes a dry run (nothing shown or changed).
// 0 when an evaluation failed. A pooled event is reached again by its id
// after every effect, since effects and nested firings may grow the pool.
int TriggerEventFire(EventRecord* event, int32_t* value, ConditionErrorText* error, int apply);
// Shows the text by the event's message mode; answer receives 0 or 1 (the
// effect set to apply). True when the player was asked and answered.
bool EventShowMessage(const EventRecord* event, const char* text, const char* answer1, const char* answer2,
                      int32_t* answer);
// Replaces the condition when one is given, compiles it, sets the uses- and
// scope words and makes a dry firing. The record may be in the pool or not.
// A condition longer or of more tokens than an event may hold is refused
// with its message, and the event is left as it was.
int EventPrepareCondition(EventRecord* event, const char* newCondition, ConditionErrorText* error);
