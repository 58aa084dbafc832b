// The lock-step: the host packs the commands of all players into numbered
// batches; each batch names the minute its commands run at and a new
// horizon, the minute up to which every machine may advance its clock.
//
// A batch (all words little-endian): u32 sequence number (from 1 per host),
// u32 execution minute, u32 new horizon, then entries back to back: u8 type,
// u16 entry length L (the command's size - 9), L - 3 payload bytes in wire
// order.
#pragma once
#include <cstdint>

#include "sim/commands/command_record.h"

constexpr uint32_t kBatchHeaderSize = 12;
constexpr uint32_t kBatchEntryHeaderSize = 3;
// Batches waiting for their predecessor; one more ends network play.
constexpr uint32_t kMaxHeldBatches = 1000;
// The host sends an empty batch when nothing was sent for this long (ms).
constexpr uint32_t kEmptyBatchInterval = 1000;

// Sequence numbers of the batches received (10 rows of 10), 0 empty.
extern uint32_t BatchIdHistory[100];

// Set by a client that sent a command to the host, cleared by the next
// batch that carries a horizon.
extern uint32_t g_CommandOwnPending;

// Host: queues a command received in wire order (header words too) for the
// next batch, sends the batch and pumps the queue. The buffer holds the
// command's size bytes.
void CommandQueueForBatch(const GameCommand* command);
// Host: packs the outgoing queue into a batch and sends it to every other
// player and to this machine (nothing when it is not due; see the source).
void CommandSendBatch();
// A batch from the host (message 8): unpacked when in order, else held until
// its predecessor has come.
void CommandReceiveBatch(uint32_t length, const uint8_t* batch);
void CommandUnpackBatch(uint32_t length, const uint8_t* batch);
void CommandReleaseHeldBatches();
bool CommandBatchIsInOrder(const uint8_t* batch);
void CommandRecordBatchId(uint32_t n);
void CommandForgetBatchId(uint32_t n);
void CommandClearBatchHistory();

// The horizon of the last batch, or the clock when none came.
uint32_t CommandGetTickHorizon();
void CommandSetTickHorizon(uint32_t minute);
// Host: the execution minute of the next batch (the last horizon sent).
uint32_t CommandBatchMinute();

// Opening a network game: no batch sent or received yet.
void CommandResetLockStep();
// This machine took over as host: its next batch runs at the horizon last
// received and pushes the horizon further.
void CommandRequestHorizonExtension();
// Another machine hosts now: its numbers start again from 1, and batches
// held for the old host's lost ones will never come in order.
void CommandHostChanged();
