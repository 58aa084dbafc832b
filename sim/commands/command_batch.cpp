#include "sim/commands/command_batch.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/core/fatal_stop.h"
#include "platform/core/language.h"
#include "platform/core/log.h"
#include "platform/core/text_ids.h"
#include "scenario/scenario_start.h"
#include "sim/clock/game_tick.h"
#include "sim/commands/command_queue.h"
#include "world/state/game_state.h"
#include "world/state/net_queries.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"

uint32_t BatchIdHistory[100];
uint32_t g_CommandOwnPending = 0;

namespace {

uint32_t g_Horizon = 0;
uint32_t g_BatchMinute = 0;
uint32_t g_LastBatchTime = 0;
uint32_t g_Sequence = 0;
uint32_t g_ExtensionRequest = 0;
// Batch 0 stands outside the count and is unpacked once per host.
bool g_BatchZeroSeen = false;

// A horizon further than this beyond the last one (or the clock) comes from
// no host: the longest lead a host gives, eight seconds more than two at the
// fastest speed, is about 576,000 minutes.
constexpr uint32_t kMaxHorizonStep = 1000000;
// Bytes of all held batches together; more ends network play as too many do.
constexpr uint64_t kMaxHeldBatchBytes = 16u << 20;

// The budget of a player's commands per execution minute on the host.
struct SenderBudget {
  int32_t sender;
  uint32_t minute;
  uint32_t count;
  bool told;  // the refusal was written
};
std::vector<SenderBudget> g_SenderBudgets;
// The newest number recorded since the history was cleared: numbers count up
// per host, so nothing at or below it can come in order any more.
uint32_t g_NewestBatchId = 0;

bool AlreadyRecorded(uint32_t n) {
  if (n == 0) return g_BatchZeroSeen;
  if (n <= g_NewestBatchId) return true;
  for (uint32_t v : BatchIdHistory)
    if (v == n) return true;
  return false;
}

uint64_t HeldBatchBytes() {
  uint64_t bytes = 0;
  for (uint32_t id = PoolFirst(g_HeldBatchPool); id; id = PoolNext(g_HeldBatchPool, id))
    bytes += GetHeldBatch(id)->length;
  return bytes;
}

void HoldBatch(uint32_t length, const uint8_t* batch) {
  if (PoolUsedCount(g_HeldBatchPool) >= kMaxHeldBatches || HeldBatchBytes() + length > kMaxHeldBatchBytes) {
    std::printf("CommandReceiveBatch: too many held batches\n");
    ShutDown(GetText(kTextNetworkFatal));
    return;
  }
  void* copy = std::malloc(length);
  if (!copy) return;
  std::memcpy(copy, batch, length);
  HeldCommandBatch record{};
  record.length = length;
  uint32_t id = PoolAlloc(g_HeldBatchPool, &record);
  if (!id) {
    std::free(copy);
    return;
  }
  HeldBatchCopy(id) = copy;
}

void DropHeldBatches() {
  while (uint32_t id = PoolFirst(g_HeldBatchPool)) DeleteHeldBatch(id);
}

}  // namespace

void CommandQueueForBatch(const GameCommand* command, const CommandOrigin& origin) {
  const uint32_t size = cdv::ReadLE32(&command->size);
  if (size < kCommandHeaderSize || size > kCommandMaxSize) return;
  std::vector<uint8_t> bytes(size);
  std::memcpy(bytes.data(), command, size);
  GameCommand* c = reinterpret_cast<GameCommand*>(bytes.data());
  c->type = cdv::ReadLE32(&c->type);
  c->size = size;
  c->execute_at = cdv::ReadLE32(&c->execute_at);
  CommandBatchQueueAppend(c, origin);
  CommandSendBatch();
  CommandPumpQueue();
}

void CommandSendBatch() {
  if (!NetIsHost() || g_ScenarioStartLoading || (InGameFlag && !BatchSendEnabled) || NetPlayerCount() < 2) return;
  const uint32_t now = BackendGetTicks();
  if (!CommandBatchQueueFirst() && now - g_LastBatchTime < kEmptyBatchInterval) return;

  std::vector<uint8_t> batch(kBatchHeaderSize, 0);
  batch.reserve(5000);
  // Entries before the first origin mark are the host's own.
  CommandOrigin origin;
  while (const GameCommand* c = CommandBatchQueueFirst()) {
    // Only the commands an entry can describe travel; nothing could run the rest.
    if (c->type >= 1 && c->type <= kGameCommandTypeCount && c->size >= kCommandHeaderSize &&
        c->size <= kCommandMaxSize) {
      const CommandOrigin from = CommandBatchQueueFirstOrigin();
      if (from.host != origin.host || (!from.host && from.sender != origin.sender)) {
        origin = from;
        size_t at = batch.size();
        batch.resize(at + kBatchOriginEntrySize);
        batch[at] = kBatchOriginEntryType;
        cdv::WriteLE16(&batch[at + 1], static_cast<uint16_t>(kBatchOriginEntrySize));
        cdv::WriteLE32(&batch[at + 3], from.host ? 0 : from.sender);
        batch[at + 7] = from.host ? 1 : 0;
      }
      const uint32_t length = c->size - 9;
      size_t at = batch.size();
      batch.resize(at + length);
      batch[at] = static_cast<uint8_t>(c->type);
      cdv::WriteLE16(&batch[at + 1], static_cast<uint16_t>(length));
      std::memcpy(&batch[at + kBatchEntryHeaderSize], CommandPayload(c), c->size - kCommandHeaderSize);
    }
    CommandBatchQueuePopFirst();
  }

  g_LastBatchTime = now;
  ++g_Sequence;
  cdv::WriteLE32(&batch[0], g_Sequence);
  if (BatchSendEnabled) {
    cdv::WriteLE32(&batch[4], g_BatchMinute);
    uint32_t next = g_GameState.clock + static_cast<uint32_t>(GameMinutesFromMs(2000)) + 1;
    if (g_ExtensionRequest) {
      g_ExtensionRequest = 0;
      uint32_t longer = next + static_cast<uint32_t>(GameMinutesFromMs(8000));
      uint32_t beyond = CommandGetTickHorizon() + 1;
      next = longer > beyond ? longer : beyond;
    }
    if (next > g_BatchMinute) g_BatchMinute = next;
    cdv::WriteLE32(&batch[8], g_BatchMinute);
  } else {
    g_BatchMinute = 0;
    g_OwnCommandMinute = 0;
  }
  const uint32_t length = static_cast<uint32_t>(batch.size());
  NetSendMessage(kNetMessageBatch, NetBroadcast, batch.data(), length);
  ReceiveMessage(kNetMessageBatch, static_cast<int32_t>(NetGetOwnPlayerId()), batch.data(), length);
}

void CommandReceiveBatch(uint32_t length, const uint8_t* batch) {
  if (length < kBatchHeaderSize || AlreadyRecorded(cdv::ReadLE32(batch))) return;
  if (!CommandBatchIsInOrder(batch)) {
    // Nothing was unpacked, so no held batch has come in order.
    HoldBatch(length, batch);
    return;
  }
  CommandUnpackBatch(length, batch);
  CommandReleaseHeldBatches();
}

void CommandReleaseHeldBatches() {
  for (;;) {
    uint32_t id = PoolFirst(g_HeldBatchPool);
    while (id) {
      const uint8_t* b = static_cast<const uint8_t*>(HeldBatchCopy(id));
      if (AlreadyRecorded(cdv::ReadLE32(b)) || CommandBatchIsInOrder(b)) break;
      id = PoolNext(g_HeldBatchPool, id);
    }
    if (!id) return;
    const uint8_t* b = static_cast<const uint8_t*>(HeldBatchCopy(id));
    if (!AlreadyRecorded(cdv::ReadLE32(b))) CommandUnpackBatch(GetHeldBatch(id)->length, b);
    if (HeldBatchIsLive(id) && HeldBatchCopy(id) == b) DeleteHeldBatch(id);
  }
}

bool CommandBatchIsInOrder(const uint8_t* batch) {
  uint32_t n = cdv::ReadLE32(batch);
  if (n == 0) return true;
  for (uint32_t v : BatchIdHistory)
    if (v == n - 1) return true;
  return false;
}

uint32_t CommandBatchMaxBytes() {
  uint32_t largest = kCommandHeaderSize;
  for (uint32_t type = 1; type <= kGameCommandTypeCount; ++type)
    if (CommandTypeSize(type) > largest) largest = CommandTypeSize(type);
  const uint64_t entry = uint64_t{kBatchOriginEntrySize} + (largest - 9);
  return static_cast<uint32_t>(kBatchHeaderSize + entry * kMaxBatchCommands);
}

void CommandUnpackBatch(uint32_t length, const uint8_t* batch) {
  if (length < kBatchHeaderSize) return;
  const uint32_t sequence = cdv::ReadLE32(batch);
  const uint32_t executeAt = cdv::ReadLE32(batch + 4);
  uint32_t horizon = cdv::ReadLE32(batch + 8);
  CommandRecordBatchId(sequence);
  if (sequence != 0) CommandForgetBatchId(sequence - 1);
  if (sequence == 0) g_BatchZeroSeen = true;
  // The horizon never goes back, behind the last one or the clock, and never
  // further than a host can give: past it a machine would run on alone.
  const uint32_t clock = g_GameState.clock;
  const uint64_t from = g_Horizon ? g_Horizon : clock;
  if (horizon != 0 &&
      (horizon < g_Horizon || horizon < clock || horizon > from + kMaxHorizonStep || horizon == 0xFFFFFFFFu)) {
    std::printf("CommandUnpackBatch: batch %u moves the horizon from %u to %u at minute %u; kept\n", sequence,
                g_Horizon, horizon, clock);
    horizon = 0;
  }
  if (horizon != 0) {
    CommandSetTickHorizon(horizon);
    if (g_CommandOwnPending) {
      g_CommandOwnPending = 0;
      if (horizon > g_OwnCommandMinute) g_OwnCommandMinute = horizon;
    }
  }

  // A minute behind the clock has passed here already, one past the horizon
  // would hold every later command back for good; 0 runs at once (the first
  // batch of a game, and every batch before the lock-step runs). A waiting
  // machine stands at the horizon, so the next batch may be due at its clock.
  const uint32_t limit = CommandGetTickHorizon();
  if (executeAt != 0 && (executeAt < clock || executeAt > limit)) {
    std::printf("CommandUnpackBatch: batch %u runs at minute %u, outside %u to %u; refused\n", sequence, executeAt,
                clock, limit);
    ++g_ForceStepCount;
    return;
  }
  // A batch no host can send costs no more than its length and, below the
  // longest, one walk over its entries without a copy before any is queued.
  bool tooLarge = length > CommandBatchMaxBytes();
  uint32_t commands = 0;
  for (uint32_t at = kBatchHeaderSize; !tooLarge && length - at >= kBatchEntryHeaderSize;) {
    const uint32_t entryLength = cdv::ReadLE16(batch + at + 1);
    if (entryLength < kBatchEntryHeaderSize || entryLength > length - at) break;
    if (batch[at] != kBatchOriginEntryType || entryLength != kBatchOriginEntrySize)
      tooLarge = ++commands > kMaxBatchCommands;
    at += entryLength;
  }
  if (tooLarge) {
    std::printf("CommandUnpackBatch: batch %u of %u bytes holds more than a host sends; refused\n", sequence, length);
    ++g_ForceStepCount;
    return;
  }

  std::vector<uint8_t> bytes;
  CommandOrigin origin;
  uint32_t bad = 0;
  uint32_t at = kBatchHeaderSize;
  while (length - at >= kBatchEntryHeaderSize) {
    const uint32_t type = batch[at];
    const uint32_t entryLength = cdv::ReadLE16(batch + at + 1);
    if (entryLength < kBatchEntryHeaderSize || entryLength > length - at) {
      ++bad;
      break;
    }
    const uint32_t size = entryLength + 9;
    if (type == kBatchOriginEntryType && entryLength == kBatchOriginEntrySize) {
      origin.host = batch[at + 7] != 0;
      origin.sender = origin.host ? 0 : cdv::ReadLE32(batch + at + 3);
    } else {
      // An entry no command of its type fits is queued like any (it will do
      // nothing) but counted, to be said once for the batch.
      const bool fits = type >= 1 && type <= kGameCommandTypeCount && size == CommandTypeSize(type);
      if (!fits) ++bad;
      bytes.assign(size, 0);
      GameCommand* c = reinterpret_cast<GameCommand*>(bytes.data());
      c->type = type;
      c->size = size;
      c->execute_at = executeAt;
      std::memcpy(CommandPayload(c), batch + at + kBatchEntryHeaderSize, entryLength - kBatchEntryHeaderSize);
      CommandQueueLocalFrom(c, origin, false);
    }
    at += entryLength;
  }
  if (bad) std::printf("CommandUnpackBatch: batch %u has %u bad entries\n", sequence, bad);
  ++g_ForceStepCount;
}

void CommandRecordBatchId(uint32_t n) {
  if (n == 0) return;
  if (n > g_NewestBatchId) g_NewestBatchId = n;
  uint32_t* slot = nullptr;
  for (uint32_t& v : BatchIdHistory) {
    if (v == 0) {
      slot = &v;
      break;
    }
    if (!slot || v < *slot) slot = &v;
  }
  *slot = n;
}

void CommandForgetBatchId(uint32_t n) {
  if (n == 0) return;
  for (uint32_t& v : BatchIdHistory)
    if (v == n) v = 0;
}

void CommandClearBatchHistory() {
  std::memset(BatchIdHistory, 0, sizeof BatchIdHistory);
  g_NewestBatchId = 0;
  g_BatchZeroSeen = false;
}

bool CommandPeerMayQueue(int32_t sender) {
  // Nothing of anyone waits: every budget starts again (the lobby runs each
  // command as it comes).
  const uint32_t waiting = PoolUsedCount(g_QueuedCommandPool) + PoolUsedCount(g_OutgoingCommandPool);
  if (waiting == 0) g_SenderBudgets.clear();
  SenderBudget* budget = nullptr;
  for (SenderBudget& b : g_SenderBudgets)
    if (b.sender == sender) budget = &b;
  if (!budget) {
    g_SenderBudgets.push_back({sender, g_BatchMinute, 0, false});
    budget = &g_SenderBudgets.back();
  }
  if (budget->minute != g_BatchMinute) *budget = {sender, g_BatchMinute, 0, false};
  if (budget->count < kMaxPeerCommandsPerMinute && waiting < kMaxPeerCommandsWaiting) {
    ++budget->count;
    return true;
  }
  // Said once per minute and player, not once per command.
  if (!budget->told) {
    budget->told = true;
    char text[120];
    std::snprintf(text, sizeof text, "Too many commands from player %d; refused", static_cast<int>(sender));
    std::printf("CommandPeerMayQueue: %s\n", text);
    LogPrint(text);
  }
  return false;
}

uint32_t CommandGetTickHorizon() { return g_Horizon ? g_Horizon : g_GameState.clock; }
void CommandSetTickHorizon(uint32_t minute) { g_Horizon = minute; }
uint32_t CommandBatchMinute() { return g_BatchMinute; }
uint32_t CommandLastBatchSequence() { return g_Sequence; }

void CommandResetLockStep() {
  g_BatchMinute = 0;
  g_Horizon = 0;
  g_LastBatchTime = 0;
  g_Sequence = 0;
  g_ExtensionRequest = 0;
  g_SenderBudgets.clear();
  // The numbers start again with the new session: those of an earlier one
  // would mark its first batches as already run here (the host's own among
  // them, when it hosts again from the same set-up screen).
  CommandClearBatchHistory();
  if (g_HeldBatchPool) DropHeldBatches();
}

void CommandRequestHorizonExtension() {
  g_ExtensionRequest = 1;
  // The first batch of the new host runs its commands at the last horizon
  // every machine was given, which none has passed; its own batch minute may
  // be 0 (it never sent) or long stale.
  if (g_Horizon > g_BatchMinute) g_BatchMinute = g_Horizon;
}

void CommandHostChanged() {
  g_Sequence = 0;
  g_SenderBudgets.clear();
  CommandClearBatchHistory();
  DropHeldBatches();
}
