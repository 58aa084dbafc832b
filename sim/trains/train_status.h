// The words and lines the train screens show for a train, and the checks the
// screens make before a train is deleted or gets a new engine.
#pragma once
#include <cstddef>
#include <cstdint>

struct Train;

// Appends " (state)" for the first state that applies (crashed, robbed,
// broken down, no power, stopped, halted, no route, water, maintenance, sand);
// nothing when none does.
void TrainAppendStatusText(const Train* train, char* text, size_t size);
// The multi-line status of the train detail screen: title, next stop,
// expected revenue, car weight, engine age and reliability.
void TrainFormatStatus(Train* train, char* out, size_t size);
// What the train screens may do to a train of their company, named by the
// first of the three texts that refuse it.
enum TrainAction : int32_t { kTrainDelete = 2237, kTrainNewEngine = 2240 };
// A train that is no record.
constexpr int32_t kTrainActionNotOffered = -1;
// 0 when the screens offer the action on the train, else what refuses it:
// text 23 with the game's rule for train actions off, kTrainActionNotOffered
// for no train, then the action's text for a crashed train, the next for one
// broken down, the one after for one out of service. The executor asks the
// same when the command runs.
int32_t TrainActionRefusal(const Train* train, TrainAction action);
// Whether a train row's run-mode icon sets the train's next run mode: not
// for a train crashed, broken down or out of service, which keeps its mode
// until it runs again. The executor asks the same when the command runs.
bool TrainRunModeOffered(const Train& train);
// 1 when the player may delete the train and confirmed it; a refusal is
// shown in a message box.
int TrainConfirmAction(uint32_t trainId);
// 1 when the train may get a new engine; a refusal is shown.
int TrainCheckAvailable(uint32_t trainId);
