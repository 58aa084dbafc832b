// Packs laid out in temporary preferences, installation and CD directories.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/jorv_options.h"
#include "platform/jorv_paths.h"
#include "platform/language.h"
#include "platform/pack.h"
#include "tests/support/temp_dir.h"
#include "tools/lib/pack_writer.h"

class PackFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = tmp_.File("home");
    install_ = tmp_.File("install");
    cd_ = tmp_.File("cd");
    mkdir(home_.c_str(), 0755);
    mkdir(install_.c_str(), 0755);
    mkdir(cd_.c_str(), 0755);
    setenv("HOME", home_.c_str(), 1);
    setenv("CDVPACKTEST_DATA", install_.c_str(), 1);
    jorv_init_names("cdvpacktest", "1", "");
    jorv_init_paths("cdvpacktest");
    jorv_set_cd_dir("");
    const char* texts =
        "2935 \"The data ran short\"\n"
        "2937 \"Item %1 (%2) is in no pack\"\n";
    g_Language = ParseLanguageText(texts, static_cast<uint32_t>(std::strlen(texts)));
  }
  void TearDown() override {
    PackCloseAll();
    FreeLanguage();
  }

  std::string Prefs() const { return jorv_prefs_dir(); }
  std::string Install() const { return install_; }
  std::string Cd() const { return cd_; }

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
  cdv_test::TempDir tmp_;
  std::string home_, install_, cd_;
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
