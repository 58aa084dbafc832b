#include "sim/commands/command_batch.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/net_message.h"
#include "net/net_players.h"
#include "net/net_session.h"
#include "platform/backend/backend.h"
#include "platform/core/language.h"
#include "platform/core/text_ids.h"
#include "platform/startup/engine.h"
#include "scenario/scenario_start.h"
#include "sim/commands/command_queue.h"
#include "sim/clock/game_tick.h"
#include "world/state/game_state.h"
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
// The newest number recorded since the history was cleared: numbers count up
// per host, so nothing at or below it can come in order any more.
uint32_t g_NewestBatchId = 0;

bool AlreadyRecorded(uint32_t n) {
  if (n == 0) return false;
  if (n <= g_NewestBatchId) return true;
  for (uint32_t v : BatchIdHistory)
    if (v == n) return true;
  return false;
}

void HoldBatch(uint32_t length, const uint8_t* batch) {
  if (PoolUsedCount(g_HeldBatchPool) >= kMaxHeldBatches) {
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

void CommandQueueForBatch(const GameCommand* command) {
  const uint32_t size = cdv::ReadLE32(&command->size);
  if (size < kCommandHeaderSize || size > kCommandMaxSize) return;
  std::vector<uint8_t> bytes(size);
  std::memcpy(bytes.data(), command, size);
  GameCommand* c = reinterpret_cast<GameCommand*>(bytes.data());
  c->type = cdv::ReadLE32(&c->type);
  c->size = size;
  c->execute_at = cdv::ReadLE32(&c->execute_at);
  CommandBatchQueueAppend(c);
  CommandSendBatch();
  CommandPumpQueue();
}

void CommandSendBatch() {
  if (!NetIsHost() || g_ScenarioStartLoading || (InGameFlag && !BatchSendEnabled) || NetPlayerCount() < 2) return;
  const uint32_t now = BackendGetTicks();
  if (!CommandBatchQueueFirst() && now - g_LastBatchTime < kEmptyBatchInterval) return;

  std::vector<uint8_t> batch(kBatchHeaderSize, 0);
  batch.reserve(5000);
  while (const GameCommand* c = CommandBatchQueueFirst()) {
    // Only the commands an entry can describe travel; nothing could run the rest.
    if (c->type >= 1 && c->type <= kGameCommandTypeCount && c->size >= kCommandHeaderSize &&
        c->size <= kCommandMaxSize) {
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

void CommandUnpackBatch(uint32_t length, const uint8_t* batch) {
  if (length < kBatchHeaderSize) return;
  const uint32_t sequence = cdv::ReadLE32(batch);
  const uint32_t executeAt = cdv::ReadLE32(batch + 4);
  const uint32_t horizon = cdv::ReadLE32(batch + 8);
  CommandRecordBatchId(sequence);
  if (sequence != 0) CommandForgetBatchId(sequence - 1);
  if (horizon != 0) {
    CommandSetTickHorizon(horizon);
    if (g_CommandOwnPending) {
      g_CommandOwnPending = 0;
      if (horizon > g_OwnCommandMinute) g_OwnCommandMinute = horizon;
    }
  }

  std::vector<uint8_t> bytes;
  uint32_t at = kBatchHeaderSize;
  while (length - at >= kBatchEntryHeaderSize) {
    const uint32_t entryLength = cdv::ReadLE16(batch + at + 1);
    if (entryLength < kBatchEntryHeaderSize || entryLength > length - at) break;
    const uint32_t size = entryLength + 9;
    bytes.assign(size, 0);
    GameCommand* c = reinterpret_cast<GameCommand*>(bytes.data());
    c->type = batch[at];
    c->size = size;
    c->execute_at = executeAt;
    std::memcpy(CommandPayload(c), batch + at + kBatchEntryHeaderSize, entryLength - kBatchEntryHeaderSize);
    CommandQueueLocal(c);
    at += entryLength;
  }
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
}

uint32_t CommandGetTickHorizon() { return g_Horizon ? g_Horizon : g_GameState.clock; }
void CommandSetTickHorizon(uint32_t minute) { g_Horizon = minute; }
uint32_t CommandBatchMinute() { return g_BatchMinute; }

void CommandResetLockStep() {
  g_BatchMinute = 0;
  g_Horizon = 0;
  g_LastBatchTime = 0;
  g_Sequence = 0;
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
  CommandClearBatchHistory();
  DropHeldBatches();
}
