// Sets or clears environment variables and the working directory for one test,
// restoring them afterwards.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace cdv_test {

class ScopedEnv {
 public:
  ScopedEnv() {
    char buffer[4096];
    // cwd_ stays empty when getcwd fails, and the destructor then leaves the directory alone.
    if (getcwd(buffer, sizeof buffer)) cwd_ = buffer;
  }
  ~ScopedEnv() {
    // Newest first: after setting one variable to "1" and then "2", the records hold its original
    // value and "1", so the original is restored last.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->had) setenv(it->name.c_str(), it->value.c_str(), 1);
      else unsetenv(it->name.c_str());
    }
    if (!cwd_.empty() && chdir(cwd_.c_str()) != 0) {
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

  void Set(const char* name, const std::string& value) {
    Save(name);
    setenv(name, value.c_str(), 1);
  }
  void Unset(const char* name) {
    Save(name);
    unsetenv(name);
  }
  bool ChangeDir(const std::string& dir) { return chdir(dir.c_str()) == 0; }

 private:
  struct Saved {
    std::string name;
    bool had;
    std::string value;
  };
  // Must run before the change. The had flag tells an unset variable from an empty one, so the
  // former is removed again.
  void Save(const char* name) {
    const char* v = std::getenv(name);
    saved_.push_back({name, v != nullptr, v ? v : ""});
  }
  std::vector<Saved> saved_;
  std::string cwd_;
};

}  // namespace cdv_test
