// The ticker of the main screen: the ten most recent news items, newest
// first, shown one at a time in the info panel.
#pragma once
#include <cstdint>

#include "sim/trains/train_unload.h"

#pragma pack(push, 1)
// A queued message: the text, the poster's category and what it names.
struct TickerMessage {
  char text[401];
  uint32_t category;
  uint32_t company;  // 1 or more: the panel shows the company's logo
  uint32_t player;   // above 0, no company: the player's portrait
  uint32_t train;    // 1 or more: the panel shows the train's page instead
};
#pragma pack(pop)
static_assert(sizeof(TickerMessage) == 417, "text and four words");

constexpr int kTickerEntries = 10;
constexpr uint32_t kTickerDelivery = 0, kTickerMessageKind = 1;

// Category 7 train incidents, 8 economy changes. Ignored while a computer
// company tries its finance on copies (g_AiFinanceTrialCounter).
void TickerPost(const char* text, int32_t category, int32_t company, int32_t player, int32_t train);
// Frees every queued copy; the shown copies stay.
void TickerClear();
// A delivery of a train of the current company, with its cash chimes and
// the offer to name a record-breaking train.
void TickerPostDelivery(const DeliveryReport* report);
// Queues a record and shows it unless a weightier item is still held.
// Only the pairs (0, delivery report size) and (1, message size) are taken.
void TickerEnqueue(uint32_t kind, uint32_t length, const void* record, int32_t priority, uint32_t ms);
// Shows queued entry index (0 the newest) in the info panel.
void TickerShowEntry(int32_t index);

// The queue's state the main screen and the info panel read.
int32_t TickerCount();
extern int32_t TickerCurrent;       // the entry shown, -1 none
extern int32_t TickerHeldPriority;  // the display hold of the item shown last
extern uint32_t TickerHoldEnd;
// The kind of a queued entry, -1 past the count.
int32_t TickerEntryKind(int32_t index);
// The last delivery report and message shown (the painters read these).
extern DeliveryReport TickerShownDelivery;
extern TickerMessage TickerShownMessage;
// The copy of the last delivery shown; null when none was since the world began.
const DeliveryReport* TickerDeliveryCopy();
