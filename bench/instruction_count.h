// The instructions a benchmark's loop retires in user mode, per iteration, as
// the counter "instr": a figure that a busy shared machine does not move as it
// moves the times. Left out where the kernel gives no counter.
#pragma once
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include <benchmark/benchmark.h>

namespace cdv_bench {

class InstructionCount {
 public:
  InstructionCount() {
    perf_event_attr a;
    std::memset(&a, 0, sizeof a);
    a.type = PERF_TYPE_HARDWARE;
    a.size = sizeof a;
    a.config = PERF_COUNT_HW_INSTRUCTIONS;
    a.disabled = 1;
    a.exclude_kernel = 1;
    a.exclude_hv = 1;
    fd_ = static_cast<int>(syscall(SYS_perf_event_open, &a, 0, -1, -1, 0));
    if (fd_ >= 0) {
      ioctl(fd_, PERF_EVENT_IOC_RESET, 0);
      ioctl(fd_, PERF_EVENT_IOC_ENABLE, 0);
    }
  }
  ~InstructionCount() {
    if (fd_ >= 0) close(fd_);
  }
  InstructionCount(const InstructionCount&) = delete;
  InstructionCount& operator=(const InstructionCount&) = delete;

  // Stops counting and reports the count per iteration of the state.
  void Report(benchmark::State& state) {
    if (fd_ < 0 || state.iterations() == 0) return;
    ioctl(fd_, PERF_EVENT_IOC_DISABLE, 0);
    uint64_t n = 0;
    if (read(fd_, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) return;
    state.counters["instr"] = static_cast<double>(n) / static_cast<double>(state.iterations());
  }

 private:
  int fd_ = -1;
};

}  // namespace cdv_bench
