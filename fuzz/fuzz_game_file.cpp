// A game or map file comes from a disk, a download or a peer's map: the
// reader must refuse anything damaged without reading outside its buffers,
// and leave the world in play whole.
#include "fuzz/fuzz_game_file.h"

#include "scenario/files/game_file.h"

namespace {
constexpr char kName[] = "games/Fuzz.gm2";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = fuzz_game_file::Init();
  if (!ready || !fuzz_game_file::PutInput(kName, data, size)) return 0;
  ReadGameFile(kName, 1);
  FileSlotReleaseByName(kName);
  return 0;
}
