// A log that tests can read: HOME points at a fresh directory, the preferences
// directory is made under it, and logging is on at level 2 with a new log.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/log.h"
#include "platform/port/jorv_paths.h"
#include "tests/support/temp_dir.h"

namespace cdv_test {

class LogCapture {
 public:
  LogCapture() {
    const char* home = std::getenv("HOME");
    oldHome_ = home ? home : "";
    setenv("HOME", dir_.path().c_str(), 1);
    jorv_init_paths("cdv_demo");
    prefs_ = jorv_prefs_dir();
    LogSetFileName("cdv.log");
    g_LogLevel = 2;
  }
  ~LogCapture() {
    g_LogLevel = 0;
    LogSetFileName("cdv.log");
    setenv("HOME", oldHome_.c_str(), 1);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::string Path(const std::string& name) const { return prefs_ + "/" + name; }
  std::string Read(const std::string& name = "cdv.log") const {
    std::ifstream in(Path(name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool Exists(const std::string& name) const { return access(Path(name).c_str(), F_OK) == 0; }

 private:
  TempDir dir_;
  std::string oldHome_;
  std::string prefs_;
};

}  // namespace cdv_test
