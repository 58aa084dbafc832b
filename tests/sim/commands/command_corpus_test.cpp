// The fuzz target's seed corpus, and deterministic mutations of it, run
// through the command path under the host's sanitizers (and on the
// big-endian build): malformed commands and batches are refused, never a
// report, a crash or a hang.
#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/command_input.h"

namespace {

std::vector<std::vector<uint8_t>> Corpus() {
  const char* root = std::getenv("CDV_TEST_SOURCE_DIR");
  std::string dir = std::string(root ? root : ".") + "/fuzz/corpus/command_batch";
  std::vector<std::vector<uint8_t>> files;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      if (e->d_name[0] == '.') continue;
      std::ifstream in(dir + "/" + e->d_name, std::ios::binary);
      files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    closedir(d);
  }
  return files;
}

}  // namespace

TEST(CommandCorpus, MalformedCommandsAndBatchesAreTakenSafely) {
  std::vector<std::vector<uint8_t>> corpus = Corpus();
  ASSERT_GE(corpus.size(), 4u);
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  for (const std::vector<uint8_t>& file : corpus) {
    cdv_test::RunCommandInput(file.data(), file.size());
    for (int round = 0; round < 30; ++round) {
      std::vector<uint8_t> bytes = file;
      for (int k = 1 + next() % 8; k > 0; --k) bytes[1 + next() % (bytes.size() - 1)] = static_cast<uint8_t>(next());
      if (round % 5 == 0) bytes.resize(1 + next() % bytes.size());
      bytes[0] = static_cast<uint8_t>((bytes[0] & ~6u) | (round % 4) << 1);
      cdv_test::RunCommandInput(bytes.data(), bytes.size());
    }
  }
}
