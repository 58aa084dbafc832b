/*
 * Keeps a short queue of news records and puts each accepted one on the info panel at once.
 * TickerPost and TickerPostDelivery build or pass a record to TickerEnqueue, which stores a heap
 * copy at index 0 and calls TickerShowEntry. That copies the record into the shown globals before
 * it opens the panel page, so the painters never depend on a queued copy that may since have been
 * freed. A priority and an end time decide whether the next item may replace the current one.
 */
#include "screens/panels/ticker.h"

#include <cstdlib>
#include <cstring>

#include "economy/ai/finance_step.h"
#include "economy/company.h"
#include "platform/backend/backend.h"
#include "scenario/settings.h"
#include "screens/panels/cash_chimes.h"
#include "screens/panels/info_panel.h"
#include "sim/clock/sim_trace.h"
#include "sim/trains/train.h"
#include "world/state/game_messages.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"

int32_t TickerCurrent = -1;
int32_t TickerHeldPriority = 0;
uint32_t TickerHoldEnd = 0;
DeliveryReport TickerShownDelivery{};
TickerMessage TickerShownMessage{};

namespace {
// The queue owns copy, and kind tells which record type it holds. After a failed allocation copy
// is null and length 0.
struct Entry {
  uint32_t kind;
  uint32_t length;
  void* copy;
};
Entry g_Entries[kTickerEntries];
int32_t g_Count = 0;
bool g_HasDeliveryCopy = false;

constexpr int kDeliveryChimeSetting = 137;
constexpr uint32_t kTrainMessageMs = 9000;
constexpr uint32_t kTrainNamingMessage = 3;

// The signed difference survives the tick counter's wrap: now 5 against end 0xFFFFFFFB gives 10,
// so it is past. Equal times are not yet past.
bool Past(uint32_t now, uint32_t end) { return static_cast<int32_t>(now - end) > 0; }
}  // namespace

int32_t TickerCount() { return g_Count; }
int32_t TickerEntryKind(int32_t index) {
  return index >= 0 && index < g_Count ? static_cast<int32_t>(g_Entries[index].kind) : -1;
}
const DeliveryReport* TickerDeliveryCopy() { return g_HasDeliveryCopy ? &TickerShownDelivery : nullptr; }

void TickerEnqueue(uint32_t kind, uint32_t length, const void* record, int32_t priority, uint32_t ms) {
  // A record of another size than its kind's would be read past its end.
  if (!(kind == kTickerDelivery && length == sizeof(DeliveryReport)) &&
      !(kind == kTickerMessageKind && length == sizeof(TickerMessage)))
    return;
  const uint32_t now = BackendGetTicks();
  // A lighter item is dropped here, not queued for later. After a train message (priority 1, held
  // 9000 ms), a delivery 4000 ms later never enters the queue, though another train message would.
  if (priority < TickerHeldPriority && !Past(now, TickerHoldEnd)) return;
  // The oldest entry falls off when the queue is full; its copy must be freed before the shift
  // overwrites the pointer.
  if (g_Count == kTickerEntries) std::free(g_Entries[kTickerEntries - 1].copy);
  const int32_t kept = g_Count < kTickerEntries - 1 ? g_Count : kTickerEntries - 1;
  for (int32_t i = kept; i > 0; --i) g_Entries[i] = g_Entries[i - 1];
  void* copy = std::malloc(length);
  if (copy) std::memcpy(copy, record, length);
  g_Entries[0] = Entry{kind, copy ? length : 0, copy};
  g_Count = kept + 1;
  TickerShowEntry(0);
  // After the showing, which releases the hold of the item before.
  TickerHeldPriority = priority;
  TickerHoldEnd = BackendGetTicks() + ms;
}

void TickerShowEntry(int32_t index) {
  if (index < 0 || index >= g_Count) return;
  TickerCurrent = index;
  const Entry& e = g_Entries[index];
  // An entry without a copy becomes the current one but leaves the panel as it was.
  if (!e.copy) return;
  if (e.kind == kTickerDelivery) {
    std::memcpy(&TickerShownDelivery, e.copy, sizeof TickerShownDelivery);
    g_HasDeliveryCopy = true;
    InfoPanelShow(6, 0, 1, 1);
  } else if (e.kind == kTickerMessageKind) {
    std::memcpy(&TickerShownMessage, e.copy, sizeof TickerShownMessage);
    if (TickerShownMessage.train >= 1)
      InfoPanelShow(2, static_cast<int32_t>(TickerShownMessage.train), 1, 1);
    else
      InfoPanelShow(7, 0, 1, 1);
  }
}

void TickerPost(const char* text, int32_t category, int32_t company, int32_t player, int32_t train) {
  if (g_AiFinanceTrialCounter > 0) return;
  TickerMessage m{};
  // Copying at most 400 characters into the zeroed record keeps the text terminated.
  if (text) std::strncpy(m.text, text, sizeof m.text - 1);
  m.category = static_cast<uint32_t>(category);
  m.company = static_cast<uint32_t>(company);
  m.player = static_cast<uint32_t>(player);
  m.train = static_cast<uint32_t>(train);
  const bool aboutTrain = train != 0;
  TickerEnqueue(kTickerMessageKind, sizeof m, &m, aboutTrain ? 1 : 0, aboutTrain ? kTrainMessageMs : 0);
}

void TickerClear() {
  for (int32_t i = 0; i < g_Count; ++i) std::free(g_Entries[i].copy);
  std::memset(g_Entries, 0, sizeof g_Entries);
  g_Count = 0;
  TickerCurrent = -1;
  // The last report's bytes stay in TickerShownDelivery, but TickerDeliveryCopy returns null from
  // here on.
  g_HasDeliveryCopy = false;
  // A new world is not held back by the old one's news.
  TickerHeldPriority = 0;
  TickerHoldEnd = 0;
}

void TickerPostDelivery(const DeliveryReport* report) {
  SimTrace("TickerPostDelivery", static_cast<int32_t>(report->train), report->total);
  // Even if a held train message makes the queue drop this report, the chimes and the naming offer
  // below still go ahead.
  TickerEnqueue(kTickerDelivery, sizeof *report, report, 0, 0);
  PlayCashChimes(CashChimeCount(report->total, report->own_share, report->station_fees,
                                GameSettingsWord(kDeliveryChimeSetting)));
  if (NetPlayerCount() > 1) return;
  // A record trip of a train still without a name offers to name it.
  const Company* company = CurrentCompany();
  const Train* train = LiveTrain(report->train);
  // With a record of 60, a trip at 64 offers nothing and one at 65 does.
  if (!company || !train || report->speed < company->record_delivery + 5) return;
  if (strnlen(train->name, sizeof train->name) > 1) return;
  const int cars = report->count < kDeliveryReportCars ? report->count : kDeliveryReportCars;
  bool paidFirstKind = false;
  for (int i = 0; i < cars; ++i) paidFirstKind |= report->kinds[i] == 0 && report->revenues[i] > 0;
  if (!paidFirstKind) return;
  QueueGameMessage("", kTrainNamingMessage, report->speed, static_cast<int32_t>(report->train),
                   static_cast<int32_t>(report->current_station), -1);
}
