/*
 * Forks a child to run a test body, polls until it ends or its time is up, and hands back its
 * status with the text it left in the standard error file. Two more helpers prepare such a child's
 * environment and a script that records how it was called.
 */
#include "tests/platform/child_process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/port/jorv_options.h"
#include "platform/port/jorv_paths.h"

namespace cdv_test {

int StartChild(const std::function<void()>& body, const std::string& stderrFile) {
  // Output still buffered at the fork would be copied into the child and could be printed twice.
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid != 0) return pid;
  rlimit none{0, 0};
  setrlimit(RLIMIT_CORE, &none);
  int fd = open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    dup2(fd, STDERR_FILENO);
    close(fd);
  }
  body();
  // Skips the exit handlers and stream flushing inherited from the test program.
  _exit(0);
}

ChildResult WaitChild(int pid, const std::string& stderrFile, int timeoutMs) {
  ChildResult r;
  // Time is counted in 5 ms sleeps, so the limit is approximate.
  for (int waited = 0;; waited += 5) {
    pid_t w = waitpid(pid, &r.status, WNOHANG);
    if (w == pid) break;
    if (w < 0) break;
    if (waited >= timeoutMs) {
      kill(pid, SIGKILL);
      // Collects the killed child, so that no zombie stays and status shows the signal.
      waitpid(pid, &r.status, 0);
      r.timedOut = true;
      break;
    }
    usleep(5000);
  }
  std::ifstream in(stderrFile, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  r.stderrText = s.str();
  return r;
}

ChildResult RunInChild(const std::function<void()>& body, const std::string& stderrFile, int timeoutMs) {
  return WaitChild(StartChild(body, stderrFile), stderrFile, timeoutMs);
}

void StartTestProduct(const std::string& dir) {
  mkdir((dir + "/home").c_str(), 0755);
  mkdir((dir + "/bin").c_str(), 0755);
  setenv("HOME", (dir + "/home").c_str(), 1);
  setenv("PIC_DATA", "/opt/pic", 1);
  setenv("PATH", (dir + "/bin").c_str(), 1);
  jorv_init_names("pic", "1.0", "Pic Game");
  jorv_init_paths("/usr/games/pic");
}

void WriteRecordingTool(const std::string& path, const std::string& recordFile) {
  std::ofstream out(path, std::ios::trunc);
  // Appending keeps the arguments of several runs. recordFile stands in single quotes and so must
  // contain none.
  out << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" << recordFile << "'\n";
  out.close();
  chmod(path.c_str(), 0755);
}

}  // namespace cdv_test
