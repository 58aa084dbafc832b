// Runs a piece of a test in a forked child, for code that ends or replaces
// the process: the child's standard error goes to a file, no core file is
// written, and a child that hangs is killed.
#pragma once
#include <functional>
#include <string>

namespace cdv_test {

struct ChildResult {
  int status = 0;         // as waitpid gives it
  bool timedOut = false;
  std::string stderrText;
};

ChildResult RunInChild(const std::function<void()>& body, const std::string& stderrFile, int timeoutMs = 30000);
// Runs the body in a child and returns its pid at once (stderr to the file).
int StartChild(const std::function<void()>& body, const std::string& stderrFile);
ChildResult WaitChild(int pid, const std::string& stderrFile, int timeoutMs = 30000);

// In a child: the test product "pic" as a started game sees it, with HOME
// <dir>/home, the installation directory "/opt/pic" and PATH <dir>/bin only.
void StartTestProduct(const std::string& dir);

// Writes an executable shell script that appends each of its arguments, one a
// line, to recordFile.
void WriteRecordingTool(const std::string& path, const std::string& recordFile);

}  // namespace cdv_test
