// Points the game's preferences, installation and CD directories at folders of
// a fresh temporary directory: "home" (preferences under home/.jorv/cdv_demo),
// "data" and "cd". The CD directory is set only on request.
#pragma once
#include <cstdlib>
#include <string>

#include "core/files.h"
#include "platform/port/jorv_options.h"
#include "platform/port/jorv_paths.h"
#include "tests/support/temp_dir.h"

namespace cdv_test {

class GameDirs {
 public:
  explicit GameDirs(bool withCd = false) {
    const char* home = std::getenv("HOME");
    oldHome_ = home ? home : "";
    dir_.Write("home/.keep", "");
    dir_.Write("data/.keep", "");
    dir_.Write("cd/.keep", "");
    setenv("HOME", dir_.File("home").c_str(), 1);
    jorv_init_names("cdv_demo", "1.54c Demo", "Cindervale");
    setenv("CDV_DEMO_DATA", dir_.File("data").c_str(), 1);
    jorv_init_paths("cdv_demo");
    jorv_set_cd_dir(withCd ? dir_.File("cd").c_str() : "");
  }
  ~GameDirs() {
    jorv_set_cd_dir("");
    unsetenv("CDV_DEMO_DATA");
    setenv("HOME", oldHome_.c_str(), 1);
  }
  GameDirs(const GameDirs&) = delete;
  GameDirs& operator=(const GameDirs&) = delete;

  // Paths below the temporary directory, e.g. Prefs("games/a.gm2").
  std::string Prefs(const std::string& name = "") const { return Join(jorv_prefs_dir(), name); }
  std::string Data(const std::string& name = "") const { return Join(dir_.File("data"), name); }
  std::string Cd(const std::string& name = "") const { return Join(dir_.File("cd"), name); }
  const TempDir& dir() const { return dir_; }
  // Writes a file of the installation, where the game's reads find it.
  bool PutData(const std::string& name, const std::string& bytes) const {
    const std::string path = Data(name);
    return cdv::MakeParentDirs(path.c_str()) && cdv::SaveWholeFile(path, bytes);
  }

 private:
  static std::string Join(const std::string& dir, const std::string& name) {
    return name.empty() ? dir : dir + "/" + name;
  }
  TempDir dir_;
  std::string oldHome_;
};

}  // namespace cdv_test
