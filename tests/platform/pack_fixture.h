// Packs laid out in temporary preferences, installation and CD directories.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/language.h"
#include "platform/core/pack.h"
#include "platform/port/jorv_paths.h"
#include "tests/support/game_dirs.h"
#include "tools/lib/pack_writer.h"

class PackFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* texts =
        "2935 \"The data ran short\"\n"
        "2937 \"Item %1 (%2) is in no pack\"\n";
    g_Language = ParseLanguageText(texts, static_cast<uint32_t>(std::strlen(texts)));
  }
  void TearDown() override {
    PackCloseAll();
    FreeLanguage();
  }

  std::string Prefs() const { return dirs_.Prefs(); }
  std::string Install() const { return dirs_.Data(); }
  std::string Cd() const { return dirs_.Cd(); }

  // Writes dir/data/file.
  void Put(const std::string& dir, const std::string& file, const std::vector<PackWriterItem>& items) {
    ASSERT_TRUE(PackWriterSave(dir + "/data/" + file, items));
  }
  void PutRaw(const std::string& dir, const std::string& file, const std::string& bytes) {
    std::string path = dir + "/data/" + file;
    mkdir((dir + "/data").c_str(), 0755);
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }

  // The rest of the current item, read byte by byte.
  static std::string ReadRest() {
    std::string s(PackItemRemaining(), '\0');
    if (!s.empty()) PackRead(&s[0], static_cast<uint32_t>(s.size()));
    return s;
  }
  static std::string ReadNamed(const char* name) {
    PackSeekItemNamed(name);
    return ReadRest();
  }

 private:
  cdv_test::GameDirs dirs_;
};

// Fatal stops print on standard output; the child sends it to standard error
// so the death-test pattern can see it. Any exit code is accepted: the stop
// ends the process, and that is what is checked.
#define EXPECT_FATAL(statement, pattern)                           \
  EXPECT_EXIT(                                                     \
      {                                                            \
        dup2(2, 1);                                                \
        statement;                                                 \
      },                                                           \
      [](int status) { return WIFEXITED(status); }, pattern)
