// The lock-step over a fake network of two machines: the test is one of them
// and plays the other by taking the messages this machine sends and handing
// over the ones the other would send.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "net/net_message.h"
#include "net/net_session.h"
#include "sim/commands/command_batch.h"
#include "sim/commands/command_queue.h"
#include "tests/sim/commands/command_world.h"

using cdv_test::BatchBytes;
using cdv_test::CommandWorld;
using cdv_test::MakeCommand;

namespace {

class Lockstep : public CommandWorld {
 protected:
  // Speed 3: 2000 ms are 6400 game minutes, 8000 ms 25600.
  static constexpr uint32_t kAhead = 6400 + 1;

  static void SubmitRouteEdited(uint16_t train) {
    auto c = MakeCommand<CmdTrainRouteEdited>(kCmdTrainRouteEdited);
    c.train = train;
    CommandSubmit(&c.header);
  }
  // The only batch sent since the last call.
  static std::vector<uint8_t> SentBatch() {
    std::vector<NetLoopbackMessage> sent = TakeSent();
    EXPECT_EQ(sent.size(), 1u);
    if (sent.size() != 1) return {};
    EXPECT_EQ(sent[0].type, kNetMessageBatch);
    EXPECT_EQ(sent[0].destination, NetBroadcast);
    return sent[0].body;
  }
  static void Receive(const BatchBytes& batch, int32_t sender = kHostId) {
    ReceiveMessage(kNetMessageBatch, sender, batch.b.data(), batch.size());
  }
  // The train ids of the queued route-edited commands, in queue order.
  static std::vector<uint16_t> QueuedTrains() {
    std::vector<uint16_t> trains;
    for (uint32_t id = PoolFirst(g_QueuedCommandPool); id; id = PoolNext(g_QueuedCommandPool, id))
      trains.push_back(static_cast<const CmdTrainRouteEdited*>(QueuedCommandBuffer(id))->train);
    return trains;
  }
  // Batch n from the host with one route-edited command for train n, due
  // long after the clock.
  static BatchBytes Numbered(uint32_t n) {
    return std::move(BatchBytes(n, kClock + 100000, kClock + 200000).entry(kCmdTrainRouteEdited, {uint8_t(n), 0}));
  }
};

}  // namespace

// The host packs a submitted command into batch 1 (little-endian words, the
// entry's length 5 for a 14-byte command), sends it to every other player and
// runs it itself at once: the first batch of a game executes at once.
TEST_F(Lockstep, TheHostsBatchesCarryTheCommandsAndTheHorizon) {
  OpenSession(kHostId);
  SubmitRouteEdited(0x0305);
  const std::vector<uint8_t> first = BatchBytes(1, 0, kClock + kAhead).entry(kCmdTrainRouteEdited, {0x05, 0x03}).b;
  EXPECT_EQ(SentBatch(), first);
  EXPECT_EQ(QueuedCount(), 0u);  // ran on the host
  EXPECT_EQ(g_OwnCommandMinute, kClock + kAhead);
  EXPECT_EQ(CommandGetTickHorizon(), kClock + kAhead);
  EXPECT_EQ(g_ForceStepCount, 1);

  // The next batch runs at the horizon the previous one announced; the
  // horizon never moves back.
  SubmitRouteEdited(7);
  EXPECT_EQ(SentBatch(), BatchBytes(2, kClock + kAhead, kClock + kAhead).entry(kCmdTrainRouteEdited, {7, 0}).b);
  EXPECT_EQ(QueuedTrains(), std::vector<uint16_t>{7});  // waits for its minute
  g_GameState.clock = kClock + 5000;
  SubmitRouteEdited(8);
  EXPECT_EQ(SentBatch(),
            BatchBytes(3, kClock + kAhead, kClock + 5000 + kAhead).entry(kCmdTrainRouteEdited, {8, 0}).b);
}

// With nothing to send, the host sends an empty batch at most once a second,
// never while a scenario start loads, and not during a game without the
// lock-step. Before the game the batches carry no minutes.
TEST_F(Lockstep, TheHostSendsAnEmptyBatchAtMostOnceASecond) {
  OpenSession(kHostId);
  struct Step {
    uint32_t ticks;
    int32_t loading, inGame, lockstep;
    bool sent;
  };
  const Step steps[] = {
      {100000, 0, 1, 1, true},  {100999, 0, 1, 1, false}, {101000, 1, 1, 1, false},
      {101000, 0, 1, 0, false}, {101000, 0, 1, 1, true},  {102000, 0, 0, 0, true},
  };
  for (const Step& s : steps) {
    NullBackendSetTicks(s.ticks);
    g_ScenarioStartLoading = s.loading;
    InGameFlag = s.inGame;
    BatchSendEnabled = s.lockstep;
    CommandSendBatch();
    EXPECT_EQ(TakeSent().size(), s.sent ? 1u : 0u) << s.ticks << " " << s.loading << s.inGame << s.lockstep;
  }
  EXPECT_EQ(CommandBatchMinute(), 0u);  // before the game: no minutes
}

TEST_F(Lockstep, ATakeOverPushesTheHorizonOnceByEightSeconds) {
  OpenSession(kHostId);
  CommandRequestHorizonExtension();
  CommandSendBatch();
  EXPECT_EQ(SentBatch(), BatchBytes(1, 0, kClock + kAhead + 25600).b);
  NullBackendSetTicks(200000);
  g_GameState.clock = kClock + 100;
  CommandSendBatch();
  EXPECT_EQ(SentBatch(), BatchBytes(2, kClock + kAhead + 25600, kClock + kAhead + 25600).b);
}

// A client sends its command whole, header words little-endian too, and
// waits for the batch that carries a horizon.
TEST_F(Lockstep, AClientSendsItsCommandToTheHost) {
  OpenSession(kClientId);
  SubmitRouteEdited(0x0305);
  std::vector<NetLoopbackMessage> sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, kNetMessageCommand);
  EXPECT_EQ(sent[0].destination, kHostId);
  EXPECT_EQ(sent[0].body, (std::vector<uint8_t>{44, 0, 0, 0, 14, 0, 0, 0, 0, 0, 0, 0, 0x05, 0x03}));
  EXPECT_EQ(g_CommandOwnPending, 1u);
  EXPECT_EQ(QueuedCount(), 0u);

  Receive(BatchBytes(1, 0, 0));  // the lobby's kind: no horizon
  EXPECT_EQ(g_CommandOwnPending, 1u);
  Receive(BatchBytes(2, kClock, kClock + 777).entry(kCmdTrainRouteEdited, {0x05, 0x03}));
  EXPECT_EQ(g_CommandOwnPending, 0u);
  EXPECT_EQ(g_OwnCommandMinute, kClock + 777);
  EXPECT_EQ(CommandGetTickHorizon(), kClock + 777);
  EXPECT_EQ(QueuedTrains(), std::vector<uint16_t>{0x0305});
  EXPECT_EQ(g_ForceStepCount, 2);
}

TEST_F(Lockstep, BatchesAreUnpackedInTheirOrder) {
  OpenSession(kClientId);
  Receive(Numbered(1));
  Receive(Numbered(3));
  EXPECT_EQ(QueuedTrains(), std::vector<uint16_t>{1});
  EXPECT_EQ(PoolUsedCount(g_HeldBatchPool), 1u);
  Receive(Numbered(2));
  EXPECT_EQ(QueuedTrains(), (std::vector<uint16_t>{1, 2, 3}));
  EXPECT_EQ(PoolUsedCount(g_HeldBatchPool), 0u);

  // A lost batch holds back every later one.
  for (uint32_t n : {5u, 6u, 7u}) Receive(Numbered(n));
  EXPECT_EQ(QueuedTrains().size(), 3u);
  EXPECT_EQ(PoolUsedCount(g_HeldBatchPool), 3u);
  Receive(Numbered(4));
  EXPECT_EQ(QueuedTrains(), (std::vector<uint16_t>{1, 2, 3, 4, 5, 6, 7}));

  // A batch already unpacked comes again: dropped.
  Receive(Numbered(7));
  Receive(Numbered(2));
  EXPECT_EQ(QueuedTrains().size(), 7u);
  EXPECT_EQ(PoolUsedCount(g_HeldBatchPool), 0u);
}

TEST_F(Lockstep, OnlyTheHostsBatchesAreTaken) {
  OpenSession(kClientId);
  Receive(Numbered(1), kClientId);
  Receive(Numbered(1), -1);
  EXPECT_EQ(QueuedCount(), 0u);
  Receive(Numbered(1), kHostId);
  EXPECT_EQ(QueuedCount(), 1u);
}

// Entries: a length of 3 is a command without payload (size 12); a batch
// shorter than its header is refused; unpacking ends at an entry that is too
// short, runs past the end, or lacks room for its own header.
TEST_F(Lockstep, MalformedBatchesAndEntries) {
  OpenSession(kClientId);
  struct Case {
    BatchBytes batch;
    std::vector<uint32_t> sizes;  // of the commands queued
  };
  std::vector<Case> cases;
  cases.push_back({std::move(BatchBytes(1, 0, 0).entry(kCmdDeclareBankruptcy, {})), {12}});
  cases.push_back({std::move(BatchBytes(2, 0, 0).entry(44, {1, 0}).u8(44).u8(9)), {14}});
  cases.push_back({std::move(BatchBytes(3, 0, 0).entry(44, {1, 0}).u8(44).u16(2).u8(0)), {14}});
  cases.push_back({std::move(BatchBytes(4, 0, 0).entry(44, {1, 0}).u8(44).u16(9).u16(0)), {14}});
  cases.push_back({std::move(BatchBytes(5, 0, 0).entry(40, std::vector<uint8_t>(33, 'a'))), {45}});
  for (Case& c : cases) {
    FreeCommandQueues();
    Receive(c.batch);
    std::vector<uint32_t> sizes;
    for (uint32_t id = PoolFirst(g_QueuedCommandPool); id; id = PoolNext(g_QueuedCommandPool, id))
      sizes.push_back(static_cast<const GameCommand*>(QueuedCommandBuffer(id))->size);
    EXPECT_EQ(sizes, c.sizes) << "batch " << cdv::ReadLE32(c.batch.b.data());
  }
  // Shorter than the header: not even its number is recorded.
  const uint8_t shortBatch[11] = {6, 0, 0, 0};
  ReceiveMessage(kNetMessageBatch, kHostId, shortBatch, sizeof shortBatch);
  Receive(Numbered(6));
  EXPECT_EQ(QueuedTrains().size(), 2u);  // batch 5's command and batch 6's
}

TEST_F(Lockstep, BatchIdHistory) {
  CommandClearBatchHistory();
  for (uint32_t n = 1; n <= 100; ++n) CommandRecordBatchId(n + 10);
  CommandForgetBatchId(50);
  CommandRecordBatchId(500);  // the first empty entry
  EXPECT_EQ(BatchIdHistory[39], 500u);
  CommandRecordBatchId(600);  // none empty: the smallest value
  EXPECT_EQ(BatchIdHistory[0], 600u);
  BatchIdHistory[5] = BatchIdHistory[7] = 1;
  CommandRecordBatchId(700);  // the first of equal smallest
  EXPECT_EQ(BatchIdHistory[5], 700u);
  EXPECT_EQ(BatchIdHistory[7], 1u);
  BatchIdHistory[9] = 600;
  CommandForgetBatchId(600);  // every entry that holds it
  EXPECT_EQ(BatchIdHistory[0], 0u);
  EXPECT_EQ(BatchIdHistory[9], 0u);
  CommandRecordBatchId(0);  // 0 is never recorded
  EXPECT_EQ(BatchIdHistory[0], 0u);
  const uint8_t zero[12] = {};
  EXPECT_TRUE(CommandBatchIsInOrder(zero));
}

// A new host numbers its batches from 1 again: the history starts afresh and
// what was held for the old host's lost batches is dropped.
TEST_F(Lockstep, AChangeOfHostStartsTheNumbersAgain) {
  OpenSession(kClientId);
  for (uint32_t n : {1u, 2u, 4u}) Receive(Numbered(n));
  EXPECT_EQ(PoolUsedCount(g_HeldBatchPool), 1u);
  NetApplyNewHost(kClientId);
  EXPECT_TRUE(NetIsHost());
  EXPECT_EQ(PoolUsedCount(g_HeldBatchPool), 0u);
  Receive(Numbered(1), kClientId);
  EXPECT_EQ(QueuedTrains(), (std::vector<uint16_t>{1, 2, 1}));
  // This machine took over: its first batch, number 1, runs at the horizon
  // the old host gave and reaches eight seconds further.
  CommandSendBatch();
  EXPECT_EQ(SentBatch(), BatchBytes(1, kClock + 200000, kClock + 200000 + 1).b);
}

TEST_F(Lockstep, TooManyHeldBatchesEndTheGame) {
  OpenSession(kClientId);
  for (uint32_t n = 0; n < kMaxHeldBatches; ++n) Receive(Numbered(n + 3));
  EXPECT_EQ(PoolUsedCount(g_HeldBatchPool), kMaxHeldBatches);
  EXPECT_EXIT(Receive(Numbered(kMaxHeldBatches + 3)), ::testing::ExitedWithCode(1),
              "");
}

// Toward a hostile host: batch 0 is unpacked once; the horizon moves neither
// back nor further than any host's lead (0xFFFFFFFF would let this machine
// run on alone).
TEST_F(Lockstep, AHostCannotRepeatBatchZeroNorThrowTheHorizon) {
  OpenSession(kClientId);
  const BatchBytes zero = std::move(BatchBytes(0, kClock + 100, kClock + 5000).entry(kCmdTrainRouteEdited, {1, 0}));
  Receive(zero);
  Receive(zero);
  EXPECT_EQ(QueuedTrains(), std::vector<uint16_t>{1});
  EXPECT_EQ(CommandGetTickHorizon(), kClock + 5000);
  const uint32_t horizons[] = {kClock + 4000, 0xFFFFFFFFu, kClock + 5000 + 2000000};
  uint32_t n = 1;
  for (uint32_t h : horizons) {
    testing::internal::CaptureStdout();
    Receive(BatchBytes(n++, kClock + 100, h));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("moves the horizon"), std::string::npos) << h;
    EXPECT_EQ(CommandGetTickHorizon(), kClock + 5000) << h;
  }
  Receive(BatchBytes(n++, kClock + 100, kClock + 9000));
  EXPECT_EQ(CommandGetTickHorizon(), kClock + 9000);
}

// Entries whose length is not their type's (which will do nothing) are said
// in one line for the batch, however many there are.
TEST_F(Lockstep, ABatchOfBadEntriesIsSaidOnce) {
  OpenSession(kClientId);
  BatchBytes batch(1, kClock + 100, kClock + 5000);
  for (int i = 0; i < 100; ++i) batch.entry(kCmdTrainRouteEdited, {1, 0, 0});
  batch.entry(kCmdTrainRouteEdited, {2, 0});
  testing::internal::CaptureStdout();
  Receive(batch);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "CommandUnpackBatch: batch 1 has 100 bad entries\n");
  EXPECT_EQ(QueuedCount(), 101u);
}

TEST_F(Lockstep, HeldBatchesAreBoundedInBytes) {
  OpenSession(kClientId);
  auto big = [](uint32_t n) {
    BatchBytes b = Numbered(n);
    b.b.resize(1u << 20, 0);
    return b;
  };
  for (uint32_t n = 0; n < 16; ++n) Receive(big(n + 3));
  EXPECT_EQ(PoolUsedCount(g_HeldBatchPool), 16u);
  EXPECT_EXIT(Receive(big(19)), ::testing::ExitedWithCode(1), "");
}

// Toward a hostile host: a batch due past its horizon would hold every later
// command back for good, one due behind the clock runs here at another minute
// than elsewhere; both are refused in one line, and the batches after them
// still come in order. A machine waiting at the horizon takes the next batch
// due at its clock, and 0 runs at once.
TEST_F(Lockstep, ABatchIsDueBetweenTheClockAndItsHorizon) {
  OpenSession(kClientId);
  struct Case {
    uint32_t clock, executeAt, horizon;
    bool taken;
  } cases[] = {
      {kClock, kClock + 100, kClock + 5000, true},
      {kClock, 0xFFFFFF00u, kClock + 9000, false},
      {kClock, kClock + 9001, kClock + 9000, false},
      {kClock + 10, kClock + 9, kClock + 9000, false},
      {kClock + 9000, kClock + 9000, kClock + 15000, true},  // waiting at the horizon
      {kClock + 9000, kClock + 15000, kClock + 15000, true},
      {kClock + 9000, 0, kClock + 15000, true},
  };
  uint32_t n = 1;
  size_t queued = 0;
  for (const Case& k : cases) {
    g_GameState.clock = k.clock;
    testing::internal::CaptureStdout();
    Receive(std::move(BatchBytes(n, k.executeAt, k.horizon).entry(kCmdTrainRouteEdited, {uint8_t(n), 0})));
    const std::string out = testing::internal::GetCapturedStdout();
    if (k.taken) ++queued;
    EXPECT_EQ(QueuedTrains().size(), queued) << n;
    EXPECT_EQ(out.find("refused") != std::string::npos, !k.taken) << n << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), k.taken ? 0 : 1) << n << out;
    EXPECT_EQ(CommandGetTickHorizon(), k.horizon) << n;  // the horizon is taken either way
    ++n;
  }
  EXPECT_EQ(QueuedTrains(), (std::vector<uint16_t>{1, 5, 6, 7}));
}

// A horizon behind the clock would stop this machine for good: kept as it
// was, however far the last one lies.
TEST_F(Lockstep, AHorizonBehindTheClockIsKept) {
  OpenSession(kClientId);
  testing::internal::CaptureStdout();
  Receive(BatchBytes(1, 0, kClock - 10));
  EXPECT_NE(testing::internal::GetCapturedStdout().find("moves the horizon"), std::string::npos);
  EXPECT_EQ(CommandGetTickHorizon(), kClock);
  Receive(BatchBytes(2, 0, kClock + 10));
  g_GameState.clock = kClock + 20;  // ahead of it (the frame tick never goes so far)
  Receive(BatchBytes(3, 0, kClock + 15));
  EXPECT_EQ(CommandGetTickHorizon(), kClock + 10);
}

// A batch with more commands than a host's queues hold, or longer than any
// host's, is refused whole after one walk over it: nothing is queued, one
// line is said, and the next batch comes in order.
TEST_F(Lockstep, ABatchLargerThanAnyHostSendsIsRefused) {
  OpenSession(kClientId);
  BatchBytes many(1, kClock + 100, kClock + 5000);
  for (uint32_t i = 0; i <= kMaxBatchCommands; ++i) many.entry(kCmdDeclareBankruptcy, {});
  BatchBytes longest(2, kClock + 100, kClock + 5000);
  while (longest.size() <= CommandBatchMaxBytes()) longest.entry(200, std::vector<uint8_t>(65532, 0));
  // 64 MB of entries that fit no command.
  BatchBytes flood(3, kClock + 100, kClock + 5000);
  flood.b.resize(64u << 20);
  for (size_t at = 12; at + 3 <= flood.b.size(); at += 3) flood.b[at] = 44, flood.b[at + 1] = 3, flood.b[at + 2] = 0;
  uint32_t n = 1;
  for (const BatchBytes* b : {&many, &longest, &flood}) {
    testing::internal::CaptureStdout();
    Receive(*b);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("more than a host sends; refused"), std::string::npos) << n;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << n << out;
    EXPECT_EQ(QueuedCount(), 0u) << n;
    ++n;
  }
  Receive(Numbered(4));
  EXPECT_EQ(QueuedTrains(), std::vector<uint16_t>{4});
}
