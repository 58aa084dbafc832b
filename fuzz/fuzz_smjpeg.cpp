// SMJPEG movies of any bytes: the header, the chunks, the ADPCM sound and
// the sound ring must end cleanly, never crash or hang.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/movie/adpcm.h"
#include "engine/movie/smjpeg.h"
#include "engine/sound/sound_clock.h"

namespace {
uint32_t g_Now = 0;
uint32_t Now() { return g_Now; }
void Sleep(uint32_t ms) { g_Now += ms; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  g_SoundClock = {Now, Sleep};
  // The decoder alone over the same bytes, from a state the first bytes give.
  if (size >= 2) {
    int16_t out[2 * 256];
    AdpcmDecoderState st{static_cast<int16_t>(data[0] << 8 | data[1]), data[0] % 100};
    const size_t n = size - 2 < 256 ? size - 2 : 256;
    SmjpegAdpcmDecode(&st, data + 2, n, out);
  }
  static const std::string path = "/tmp/cdv_fuzz_smjpeg_" + std::to_string(getpid()) + ".mjpg";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  SmjpegMovie* movie = new SmjpegMovie();
  if (SmjpegLoad(movie, path.c_str()) == 0) {
    for (int run = 0; run < 2; ++run) {
      SmjpegStartClock(movie, run);
      for (int i = 0; i < 4096 && !movie->stopped; ++i) {
        SmjpegAdvance(movie, 1, 1);
        uint8_t stream[1000];
        SmjpegAudioCallback(movie, stream, sizeof stream);
      }
      SmjpegRewind(movie);
    }
    SmjpegStop(movie);
  }
  SmjpegFree(movie);
  delete movie;
  return 0;
}
