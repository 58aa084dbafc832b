/*
 * Checks what happens when a running game gets a signal. The handlers end the process they run in,
 * so the signal tests use a child that sets up a product, installs the handlers and then raises a
 * signal or causes a fault. The parent compares the exit status, the child's standard error, the
 * report file and the arguments recorded by the support tool. Hangup and quit leave a short note;
 * a segmentation fault or an abort leaves a report and hands the process over to the tool.
 */
#include "platform/port/jorv_signals.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>

#include "platform/port/jorv_options.h"
#include "platform/port/jorv_paths.h"
#include "tests/platform/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

using cdv_test::ChildResult;
using cdv_test::RunInChild;
using cdv_test::TempDir;

const char kPleaseSegv[] =
    "Please send a full bug report,\nalong with the contents of autosave to: support@jorvan.example\n";
const char kPleaseAbort[] =
    "Please send the text of the failed assertion,\nalong with the contents of autosave to: "
    "support@jorvan.example\n";

// The directory tree of one child run, with the paths expected in it. Members are initialised in
// the order they are declared, so t must stay first and prefs must come before report.
struct Product {
  TempDir t;
  std::string prefs = t.File("home/.jorv/pic");
  std::string report = prefs + "/stack-trace.txt";
  std::string toolArgs = t.File("orbel.args");

  Product() {
    mkdir(t.File("home").c_str(), 0755);
    mkdir(t.File("bin").c_str(), 0755);
  }
  void WithTool() const { cdv_test::WriteRecordingTool(t.File("bin/jorv_orbel"), toolArgs); }
  // In the child: the names, directories and handlers of a started game.
  void Start() const {
    cdv_test::StartTestProduct(t.path());
    jorv_install_signal_handlers();
  }
  std::string Read(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // One argument stands on each line. No CD is set, so the value of --product_cdrom is an empty
  // line that has to stay.
  std::string ExpectedToolArgs() const {
    return "--product_name\npic\n--product_version\n1.0\n--product_desc\nPic Game 1.0\n--product_path\n/opt/pic\n"
           "--product_prefs\n" + prefs + "\n--product_cdrom\n\n--stack_trace\n" + report + "\n";
  }
};

std::string BuildLine() {
  // The glibc numbers are those this test is compiled against, so they match the report only if
  // the handlers are built with the same headers.
  char line[128];
  std::snprintf(line, sizeof line, "Built with glibc-%d.%d on %s\n", __GLIBC__, __GLIBC_MINOR__, jorv_arch_name());
  return line;
}

// The powerpc build runs under a user-mode emulator whose signal frames the
// unwinder cannot walk (it aborts), so stack dumps are checked on the host.
#if defined(__powerpc__)
#define SKIP_WITHOUT_UNWINDABLE_SIGNAL_FRAMES() GTEST_SKIP() << "signal frames of the emulator cannot be unwound"
#else
// GTEST_SKIP returns from the function it stands in, so this has to be a macro used directly in
// the test body. Here it is an empty statement that still takes the semicolon.
#define SKIP_WITHOUT_UNWINDABLE_SIGNAL_FRAMES() (void)0
#endif

void ExpectExit(const ChildResult& r, int status) {
  ASSERT_FALSE(r.timedOut);
  ASSERT_TRUE(WIFEXITED(r.status)) << "signal " << WTERMSIG(r.status) << "\n" << r.stderrText;
  EXPECT_EQ(status, WEXITSTATUS(r.status)) << r.stderrText;
}

TEST(SignalsTest, HangupAndQuitEndWithANoteAndTheSignalNumber) {
  struct Case {
    int sig;
    const char* note;
  } cases[] = {{SIGHUP, "\nHangup signal caught, cleaning up.\n"},
               {SIGQUIT, "\nInterrupt signal caught, cleaning up.\n"}};
  for (const Case& c : cases) {
    Product p;
    p.WithTool();
    auto r = RunInChild(
        [&] {
          p.Start();
          raise(c.sig);
        },
        p.t.File("stderr"));
    // The process ends normally with the signal number as its status, and the tool is not started
    // although it is there.
    ExpectExit(r, c.sig);
    EXPECT_EQ(c.note, r.stderrText);
    EXPECT_EQ(c.note, p.Read(p.report));
    EXPECT_FALSE(p.t.Exists("orbel.args"));
  }
}

TEST(SignalsTest, ReportGoesToStandardErrorWhenTheFileCannotBeMade) {
  Product p;
  mkdir(p.t.File("home/.jorv").c_str(), 0700);
  mkdir(p.prefs.c_str(), 0700);
  mkdir(p.report.c_str(), 0700);  // a directory where the file should go
  auto r = RunInChild(
      [&] {
        p.Start();
        raise(SIGHUP);
      },
      p.t.File("stderr"));
  ExpectExit(r, SIGHUP);
  EXPECT_EQ("\nHangup signal caught, cleaning up.\n", r.stderrText);
}

// A write to a page without access rights: a real fault that the sanitizers
// leave to the signal handler.
__attribute__((noinline)) void WriteToLockedPage() {
  // The volatile access keeps the compiler from dropping the store, and noinline gives the
  // function a frame of its own for the stack dump.
  void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  *static_cast<volatile int*>(page) = 1;
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winfinite-recursion"
// Each call takes at least 512 bytes, so an 8 MiB stack is used up after at most 16384 calls. The
// addition after the call and the volatile buffer keep the recursion from being turned into a
// loop.
__attribute__((noinline)) int Overflow(volatile int depth) {
  volatile char pad[512];
  pad[0] = static_cast<char>(depth);
  return Overflow(depth + 1) + pad[0];
}
#pragma GCC diagnostic pop

// The report's header, a stack dump of at least the faulting function and its
// caller, and the closing brace.
void ExpectSegvReport(const std::string& report) {
  std::string head = "\nBUG! (Segmentation Fault)  Going down hard...\nPic Game 1.0\n" + BuildLine();
  // This has to stop on a mismatch: if the report were shorter than the head, the later substr
  // would throw.
  ASSERT_EQ(head, report.substr(0, head.size())) << report;
  std::regex body("Stack dump:\n\\{\n(\t0x[0-9a-f]+\n){2,64}\\}\n");
  EXPECT_TRUE(std::regex_match(report.substr(head.size()), body)) << report;
}

TEST(SignalsTest, SegmentationFaultReportsAndStartsTheSupportTool) {
  SKIP_WITHOUT_UNWINDABLE_SIGNAL_FRAMES();
  // The second fault leaves no room on the normal stack, so the handler can only run on a separate
  // one.
  struct Case {
    const char* name;
    void (*fault)();
  } cases[] = {{"write to a locked page", WriteToLockedPage},
               {"stack overflow", [] { Overflow(0); }},};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Product p;
    p.WithTool();
    auto r = RunInChild(
        [&] {
          p.Start();
          c.fault();
        },
        p.t.File("stderr"));
    ExpectExit(r, 0);  // the recording tool's own status
    std::string file = p.Read(p.report);
    ExpectSegvReport(file);
    // Standard error gets the whole report and then the request to the user, which the file does
    // not contain.
    EXPECT_EQ(file + kPleaseSegv, r.stderrText);
    EXPECT_EQ(p.ExpectedToolArgs(), p.Read(p.toolArgs));
  }
}

TEST(SignalsTest, AbortReportsAndStartsTheSupportTool) {
  Product p;
  p.WithTool();
  auto r = RunInChild(
      [&] {
        p.Start();
        abort();
      },
      p.t.File("stderr"));
  ExpectExit(r, 0);
  std::string report = "\nBUG!  Exception triggered, cleaning up.\nPic Game 1.0\n" + BuildLine();
  std::string file = p.Read(p.report);
  // Only the head is compared with fixed text; the rest of the report just has to be the same on
  // standard error.
  EXPECT_EQ(report, file.substr(0, report.size()));
  EXPECT_EQ(file + kPleaseAbort, r.stderrText);
  EXPECT_EQ(p.ExpectedToolArgs(), p.Read(p.toolArgs));
}

TEST(SignalsTest, MissingSupportToolAfterAFaultEndsWith255) {
  SKIP_WITHOUT_UNWINDABLE_SIGNAL_FRAMES();
  Product p;
  auto r = RunInChild(
      [&] {
        p.Start();
        WriteToLockedPage();
      },
      p.t.File("stderr"));
  ExpectExit(r, 255);
  EXPECT_EQ(p.Read(p.report) + kPleaseSegv + "Unable to execute jorv_orbel - exiting\n", r.stderrText);
}

// A second signal while the first is being handled: the report file is a
// FIFO, so the handler of the first waits in opening it until the test sends
// the second.
TEST(SignalsTest, SignalDuringCleanupEndsAtOnce) {
  struct Case {
    int sig;
    const char* text;
  } cases[] = {{SIGSEGV, ""},
               {SIGQUIT, "Caught signal in cleanup -- aborting\n"},
               {SIGABRT, "Failed assertion in cleanup -- aborting\n"}};
  for (const Case& c : cases) {
    Product p;
    p.WithTool();
    mkdir(p.t.File("home/.jorv").c_str(), 0700);
    mkdir(p.prefs.c_str(), 0700);
    ASSERT_EQ(0, mkfifo(p.report.c_str(), 0600));
    // The child writes one byte once its handlers are in place, so the second signal cannot arrive
    // before them.
    int ready[2];
    ASSERT_EQ(0, pipe(ready));
    int pid = cdv_test::StartChild(
        [&] {
          p.Start();
          ssize_t ignored = write(ready[1], "x", 1);
          (void)ignored;
          raise(SIGHUP);
        },
        p.t.File("stderr"));
    char byte;
    ASSERT_EQ(1, read(ready[0], &byte, 1));
    close(ready[0]);
    close(ready[1]);
    // Wait until the child sleeps in the handler's open.
    for (int i = 0; i < 2000; ++i) {
      std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
      std::string pidText, comm, state;
      // The third field is the process state, and S is an interruptible sleep. The loop gives up
      // after 2000 waits of 5 ms, which is 10 seconds.
      stat >> pidText >> comm >> state;
      if (state == "S") break;
      usleep(5000);
    }
    kill(pid, c.sig);
    auto r = cdv_test::WaitChild(pid, p.t.File("stderr"));
    ExpectExit(r, c.sig);
    // The hangup note is missing because the first handler never gets past opening the report; the
    // exit status is that of the second signal.
    EXPECT_EQ(c.text, r.stderrText);
    EXPECT_FALSE(p.t.Exists("orbel.args"));
  }
}

TEST(SignalsTest, InterruptIsNotCaught) {
  Product p;
  auto r = RunInChild(
      [&] {
        // An ignored SIGINT can be inherited from the parent, so the default is restored first.
        // The child must then die from the signal itself.
        signal(SIGINT, SIG_DFL);
        p.Start();
        raise(SIGINT);
      },
      p.t.File("stderr"));
  ASSERT_TRUE(WIFSIGNALED(r.status));
  EXPECT_EQ(SIGINT, WTERMSIG(r.status));
  EXPECT_EQ("", r.stderrText);
  EXPECT_FALSE(p.t.Exists("home/.jorv/pic/stack-trace.txt"));
}

TEST(SignalsTest, FdprintfWritesToTheDescriptorAndStandardError) {
  TempDir t;
  auto r = RunInChild(
      [&] {
        FILE* f = std::fopen(t.File("out").c_str(), "w");
        jorv_fdprintf(fileno(f), "%s-%d\n", "pic", 7);
        jorv_fdprintf(fileno(f), "%s", "");
        // A descriptor of -1 leaves only standard error, and the empty string above adds nothing
        // to either.
        jorv_fdprintf(-1, "only %s", "stderr");
        std::fclose(f);
      },
      t.File("stderr"));
  ExpectExit(r, 0);
  EXPECT_EQ("pic-7\n", t.Read("out"));
  EXPECT_EQ("pic-7\nonly stderr", r.stderrText);
}

}  // namespace
