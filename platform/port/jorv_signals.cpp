// The handler may interrupt anything, malloc and stdio included, so it only
// writes prepared texts, opens and closes the report file, walks the stack
// into a static array and ends with execv or _exit. Everything that needs
// formatting or allocation is done when the handlers are installed.
#include "platform/port/jorv_signals.h"

#include <execinfo.h>
#include <fcntl.h>
#include <cerrno>
#include <cstdint>
#include <unistd.h>

#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/port/jorv_options.h"
#include "platform/port/jorv_paths.h"
#include "platform/port/jorv_tools.h"

const char kJorvSupportAddress[] = "support@jorvan.example";

namespace {
constexpr int kMaxFrames = 64;
constexpr int kHandlerFrames = 2;
constexpr size_t kAltStackSize = 64 * 1024;
constexpr int kMaxToolCandidates = 64;
const char kReportName[] = "/stack-trace.txt";
const int kCaughtSignals[] = {SIGHUP, SIGQUIT, SIGABRT, SIGSEGV};

volatile sig_atomic_t g_InCleanup = 0;
volatile sig_atomic_t g_RunSupportTool = 0;

char g_TitleLine[512];
char g_BuildLine[256];
char g_AbortPlease[256];
char g_SegvPlease[256];
char g_ReportPath[4096 + sizeof kReportName];
void* g_Frames[kMaxFrames];
alignas(16) char g_AltStack[kAltStackSize];

// execvp searches PATH with allocations of its own; the candidates are laid
// out here beforehand and tried in order with execv.
char g_ToolPathText[8192];
const char* g_ToolPaths[kMaxToolCandidates];
int g_ToolPathCount = 0;

size_t Length(const char* s) {
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

void WriteAll(int fd, const char* s, size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, s, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    s += w;
    n -= static_cast<size_t>(w);
  }
}

void Put(int fd, const char* s) {
  size_t n = Length(s);
  if (n == 0) return;
  if (fd >= 0) WriteAll(fd, s, n);
  WriteAll(STDERR_FILENO, s, n);
}

// "\t%p\n" without stdio.
void PutFrame(int fd, const void* address) {
  char line[2 + 2 + 2 * sizeof(void*) + 2];
  uintptr_t v = reinterpret_cast<uintptr_t>(address);
  size_t n = 0;
  line[n++] = '\t';
  if (v == 0) {
    const char* nil = "(nil)";
    while (*nil) line[n++] = *nil++;
  } else {
    line[n++] = '0';
    line[n++] = 'x';
    char digits[2 * sizeof(void*)];
    int k = 0;
    while (v) {
      digits[k++] = "0123456789abcdef"[v & 15];
      v >>= 4;
    }
    while (k) line[n++] = digits[--k];
  }
  line[n++] = '\n';
  line[n] = 0;
  Put(fd, line);
}

void PrepareToolPaths() {
  const char* path = std::getenv("PATH");
  if (!path) path = "/bin:/usr/bin";
  size_t used = 0;
  g_ToolPathCount = 0;
  const char* entry = path;
  while (g_ToolPathCount < kMaxToolCandidates) {
    const char* end = std::strchr(entry, ':');
    size_t len = end ? static_cast<size_t>(end - entry) : std::strlen(entry);
    // An empty entry is the current directory, as execvp takes it.
    int n = std::snprintf(g_ToolPathText + used, sizeof g_ToolPathText - used, "%.*s%s%s",
                          static_cast<int>(len), entry, len ? "/" : "", kJorvSupportToolName);
    if (n < 0 || static_cast<size_t>(n) >= sizeof g_ToolPathText - used) break;
    g_ToolPaths[g_ToolPathCount++] = g_ToolPathText + used;
    used += static_cast<size_t>(n) + 1;
    if (!end) break;
    entry = end + 1;
  }
}

[[noreturn]] void Finish(int sig) {
  if (g_RunSupportTool) {
    const char* argv[kJorvSupportArgsMax];
    jorv_support_tool_args(g_ReportPath, argv);
    for (int i = 0; i < g_ToolPathCount; ++i) execv(g_ToolPaths[i], const_cast<char* const*>(argv));
    WriteAll(STDERR_FILENO, kJorvSupportToolFailure, Length(kJorvSupportToolFailure));
    _exit(255);
  }
  _exit(sig);
}

int OpenReport() {
  g_ReportPath[0] = 0;
  const char* prefs = jorv_prefs_dir();
  if (!prefs || !*prefs) return -1;
  size_t n = Length(prefs);
  if (n + sizeof kReportName > sizeof g_ReportPath) return -1;
  std::memcpy(g_ReportPath, prefs, n);
  std::memcpy(g_ReportPath + n, kReportName, sizeof kReportName);
  return open(g_ReportPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
}
}  // namespace

void jorv_install_signal_handlers() {
  std::snprintf(g_TitleLine, sizeof g_TitleLine, "%s\n", jorv_product_title());
  std::snprintf(g_BuildLine, sizeof g_BuildLine, "Built with glibc-%d.%d on %s\n", __GLIBC__,
                __GLIBC_MINOR__, jorv_arch_name());
  std::snprintf(g_AbortPlease, sizeof g_AbortPlease,
                "Please send the text of the failed assertion,\nalong with the contents of autosave to: %s\n",
                kJorvSupportAddress);
  std::snprintf(g_SegvPlease, sizeof g_SegvPlease,
                "Please send a full bug report,\nalong with the contents of autosave to: %s\n", kJorvSupportAddress);
  PrepareToolPaths();
  // The first stack walk may load the unwinder and allocate; do it now.
  void* warm[2];
  backtrace(warm, 2);

  // A stack overflow leaves no room on the stack for the handler itself.
  stack_t ss{};
  ss.ss_sp = g_AltStack;
  ss.ss_size = sizeof g_AltStack;
  sigaltstack(&ss, nullptr);

  struct sigaction sa {};
  sa.sa_handler = jorv_signal_handler;
  sigemptyset(&sa.sa_mask);
  // A fault inside the handler must re-enter it rather than kill silently.
  sa.sa_flags = SA_NODEFER | SA_ONSTACK;
  for (int sig : kCaughtSignals) sigaction(sig, &sa, nullptr);
  // A write past the file-size limit then fails like a full disk, and the
  // saver drops its temporary file, instead of the process dying mid-save.
  signal(SIGXFSZ, SIG_IGN);
}

void jorv_signal_handler(int sig) {
  if (g_InCleanup) {
    if (sig == SIGABRT)
      Put(-1, "Failed assertion in cleanup -- aborting\n");
    else if (sig != SIGSEGV)
      Put(-1, "Caught signal in cleanup -- aborting\n");
    Finish(sig);
  }
  g_InCleanup = 1;
  int fd = OpenReport();
  Put(fd, "\n");
  switch (sig) {
    case SIGHUP:
      Put(fd, "Hangup signal caught, cleaning up.\n");
      break;
    case SIGQUIT:
      Put(fd, "Interrupt signal caught, cleaning up.\n");
      break;
    case SIGABRT:
      Put(fd, "BUG!  Exception triggered, cleaning up.\n");
      Put(fd, g_TitleLine);
      Put(fd, g_BuildLine);
      g_RunSupportTool = 1;
      Put(-1, g_AbortPlease);
      break;
    case SIGSEGV: {
      Put(fd, "BUG! (Segmentation Fault)  Going down hard...\n");
      Put(fd, g_TitleLine);
      Put(fd, g_BuildLine);
      Put(fd, "Stack dump:\n");
      Put(fd, "{\n");
      int n = backtrace(g_Frames, kMaxFrames);
      for (int i = kHandlerFrames; i < n; ++i) PutFrame(fd, g_Frames[i]);
      Put(fd, "}\n");
      g_RunSupportTool = 1;
      Put(-1, g_SegvPlease);
      break;
    }
    default:
      break;
  }
  if (fd >= 0) close(fd);
  Finish(sig);
}

void jorv_fdprintf(int fd, const char* format, ...) {
  char buffer[4096];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buffer, sizeof buffer, format, ap);
  va_end(ap);
  Put(fd, buffer);
}

void jorv_debug_break() { raise(SIGTRAP); }
