// The lock-step: the host packs the commands of all players into numbered
// batches; each batch names the minute its commands run at and a new
// horizon, the minute up to which every machine may advance its clock.
//
// A batch (all words little-endian): u32 sequence number (from 1 per host),
// u32 execution minute, u32 new horizon, then entries back to back: u8 type,
// u16 entry length L (the command's size - 9), L - 3 payload bytes in wire
// order.
//
// An entry of type 0 and length 8 marks the origin of the entries after it:
// u32 the sending player, u8 1 when they are the host's own (the sender then
// reads 0). Entries before the first mark are the host's own.
#pragma once
#include <cstdint>

#include "sim/commands/command_record.h"
#include "sim/commands/command_queue.h"

constexpr uint32_t kBatchHeaderSize = 12;
constexpr uint32_t kBatchEntryHeaderSize = 3;
constexpr uint8_t kBatchOriginEntryType = 0;
constexpr uint32_t kBatchOriginEntrySize = 8;
// Batches waiting for their predecessor; one more ends network play, as does
// holding more than 16 MB.
constexpr uint32_t kMaxHeldBatches = 1000;
// A host's batch carries at most the commands its outgoing queue can hold,
// each after its own origin mark at most; a batch with more commands, or
// longer than CommandBatchMaxBytes, comes from no host and is refused.
constexpr uint32_t kMaxBatchCommands = 65535;
// The host takes at most this many commands of one other player for one
// execution minute, and none while this many wait in its queues: the rest of
// the queues' 65,535 places stay free for its own.
constexpr uint32_t kMaxPeerCommandsPerMinute = 1024;
constexpr uint32_t kMaxPeerCommandsWaiting = 60000;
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
void CommandQueueForBatch(const GameCommand* command, const CommandOrigin& origin = CommandOrigin());
// Host: whether another player's command may be queued now (see
// kMaxPeerCommandsPerMinute); a refusal is written to standard output and the
// log, naming the player, once per minute.
bool CommandPeerMayQueue(int32_t sender);
// Host: packs the outgoing queue into a batch and sends it to every other
// player and to this machine (nothing when it is not due; see the source).
void CommandSendBatch();
// A batch from the host (message 8): unpacked when in order, else held until
// its predecessor has come.
void CommandReceiveBatch(uint32_t length, const uint8_t* batch);
// Unpacks a batch in order. Refused with one line on standard output each:
// a horizon behind the last one or the clock, or further than any host's
// lead (kept as it was); an execution minute other than 0 ("at once") outside
// [clock, horizon] and a batch larger than any host sends (its commands are
// dropped; its number still counts, so the batches after it come in order).
void CommandUnpackBatch(uint32_t length, const uint8_t* batch);
// The longest batch a host can send: kMaxBatchCommands commands of the
// largest type, each after an origin mark.
uint32_t CommandBatchMaxBytes();
void CommandReleaseHeldBatches();
bool CommandBatchIsInOrder(const uint8_t* batch);
void CommandRecordBatchId(uint32_t n);
// Host: the sequence number of the last batch sent (0 before the first); a
// joining machine records it from the join reply.
uint32_t CommandLastBatchSequence();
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
