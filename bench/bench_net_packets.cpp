// Delivery over the packet layer: a packed game file's worth (5 MB) through
// a link that loses one packet in ten, and the maintenance pass over 2,000
// messages the destination never acknowledges.
#include <benchmark/benchmark.h>

#include <vector>

#include "net/net_packets.h"
#include "platform/backend/backend.h"
#include "platform/backend/backend_null.h"
#include "platform/core/random.h"
#include "tests/support/net_link.h"

namespace {

using cdv_test::NetLink;

// Drives the packet layer over a simulated link and clock, so waiting costs no real time. One
// benchmark sends a single large message and steps the link until it has arrived and nothing is
// pending; the other discards all traffic and times maintenance alone.
void BM_FiveMegabytesWithTenPercentLost(benchmark::State& state) {
  std::vector<uint8_t> file(5u << 20);
  // Bits 24 to 31 of the product give varied bytes: 158 for i = 1, 60 for i = 2.
  for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
  uint64_t peak = 0, carried = 0, simulatedMs = 0;
  for (auto _ : state) {
    // Resetting clock and seed gives every iteration the same starting conditions.
    NullBackendSetTicks(1000000);
    LibcRandomSeed(9);
    NetLink link;
    link.lossPerThousand = 100;
    const uint32_t start = BackendGetTicks();
    link.layerA.NetSendMessage(16, NetLink::kB, file.data(), static_cast<uint32_t>(file.size()));
    link.Carry();
    // The limit of 1000 steps ends a transfer that never completes; the check below then reports
    // it.
    for (int i = 0; i < 1000 && (link.b.received.empty() || link.layerA.PendingCount()); ++i) link.Step(500);
    if (link.b.received.size() != 1 || link.b.received[0].body != file) state.SkipWithError("the file did not arrive whole");
    peak = link.peakHeld;
    carried = link.carried;
    simulatedMs = BackendGetTicks() - start;
  }
  state.counters["peak_held_bytes"] = static_cast<double>(peak);
  state.counters["packets_carried"] = static_cast<double>(carried);
  state.counters["simulated_ms"] = static_cast<double>(simulatedMs);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_FiveMegabytesWithTenPercentLost)->Unit(benchmark::kMillisecond);

void BM_MaintenanceWith2000Unacknowledged(benchmark::State& state) {
  NullBackendSetTicks(1000000);
  LibcRandomSeed(9);
  NetLink link;
  const uint8_t batch[40] = {};
  for (int i = 0; i < 2000; ++i) link.layerA.NetSendMessage(8, NetLink::kB, batch, sizeof batch);
  // Emptied before anything is carried, so no acknowledgement can come back.
  link.wire.clear();
  for (auto _ : state) {
    NullBackendSetTicks(BackendGetTicks() + 1001);
    link.layerA.NetMaintenance();
    // Without clearing, both lists would grow with each pass.
    link.wire.clear();
    link.a.transmitted.clear();
  }
  if (link.layerA.PendingCount() != 2000) state.SkipWithError("messages were lost");
}
BENCHMARK(BM_MaintenanceWith2000Unacknowledged);

}  // namespace
