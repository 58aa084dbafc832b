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
// 1 when the player may delete the train and confirmed it; a refusal is
// shown in a message box.
int TrainConfirmAction(uint32_t trainId);
// 1 when the train may get a new engine; a refusal is shown.
int TrainCheckAvailable(uint32_t trainId);
