// The SDL backend's sound device on SDL's dummy driver, and its JPEG decoder
// against libjpeg's own decode of the generated movie's pictures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

#include "engine/movie/smjpeg.h"
#include "engine/sound/sfx.h"
#include "platform/backend/backend.h"
#include "platform/core/engine_settings.h"
#include "platform/core/language.h"
#include "platform/core/pack.h"
#include "tests/support/game_dirs.h"
#include "tests/support/temp_dir.h"
#include "tools/lib/art_movie.h"
#include "tools/lib/pack_writer.h"
#include "tools/lib/smjpeg_writer.h"

namespace {

TEST(SdlAudio, DummyDriverMixesTheEffects) {
  cdv_test::GameDirs dirs;
  const char* texts = "2935 \"The data ran short\"\n2937 \"Item %1 (%2) is in no pack\"\n";
  g_Language = ParseLanguageText(texts, static_cast<uint32_t>(std::strlen(texts)));
  // The pack must be on disk before PackOpen, and the audio backend must be up before SfxOpen. The
  // 20000 bytes are 10000 16-bit mono samples, about 0.9 seconds at 11025 per second.
  ASSERT_TRUE(PackWriterSave(dirs.Data("data/sfx.pk2"), {PackWriterNamed("hum.raw", std::string(20000, '\x10'))}));
  PackOpen("./data/sfx.pk2");
  ASSERT_EQ(BackendInit(kBackendInitAudio), 0) << BackendGetError();
  InitSettings();
  SfxOpen();
  ASSERT_TRUE(SfxIsOpen());
  SoundDesc d{};
  std::strcpy(d.name, "hum.raw");
  d.channels = 1;
  d.bits = 16;
  d.rate = 11025;
  const int32_t h = SfxPlay(&d, 1, 100, -1, 0);
  ASSERT_GT(h, 0);
  // The device mixes on its own thread, so the position is polled: at most 100 waits of 10 ms,
  // ending as soon as it moves.
  for (int i = 0; i < 100 && SfxFindVoice(h)->position.load() == 0; ++i) BackendDelay(10);
  EXPECT_GT(SfxFindVoice(h)->position.load(), 0u);
  // Effects close before the packs and the backend that they were opened on.
  SfxClose();
  PackCloseAll();
  FreeLanguage();
  BackendQuit();
}

// libjpeg's own decode with the reader's settings: RGB rows.
std::vector<uint8_t> Decode(const std::string& jfif, int* w, int* h) {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr err;
  // The standard handler ends the process on a fatal error, so this decoder suits only pictures
  // known to be good. It must be set before the decompressor is created.
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(jfif.data()), jfif.size());
  jpeg_read_header(&cinfo, TRUE);
  // Reading the header fills in default settings, so these come after it and before the start. The
  // fast transform and plain upsampling change low bits of the result, and an exact comparison
  // needs both decoders to use the same ones.
  cinfo.out_color_space = JCS_RGB;
  cinfo.dct_method = JDCT_IFAST;
  cinfo.do_fancy_upsampling = FALSE;
  jpeg_start_decompress(&cinfo);
  *w = static_cast<int>(cinfo.output_width);
  *h = static_cast<int>(cinfo.output_height);
  std::vector<uint8_t> rgb(static_cast<size_t>(*w) * *h * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    // The library advances output_scanline itself; rows are packed at width * 3 bytes without
    // padding.
    JSAMPROW row = rgb.data() + static_cast<size_t>(cinfo.output_scanline) * *w * 3;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  // Valid only once every scanline has been read, which the loop guarantees.
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return rgb;
}

TEST(SdlJpeg, GeneratedMovieFramesEqualLibjpegsOwnDecode) {
  SmjpegSpec spec = ArtMovie();
  ASSERT_FALSE(spec.frames.empty());
  cdv_test::TempDir dir;
  dir.Write("m.mjpg", SmjpegEncode(spec));
  SmjpegMovie* movie = new SmjpegMovie();
  ASSERT_EQ(SmjpegLoad(movie, dir.File("m.mjpg").c_str()), 0);
  const int w = 160, h = 120;
  std::vector<uint16_t> pixels(static_cast<size_t>(2 * w) * 2 * h, 0xFFFF);
  // The target holds 320 x 240 pixels of 16 bits, so its pitch is 4 * w = 640 bytes.
  SmjpegTarget target{reinterpret_cast<uint8_t*>(pixels.data()), 2 * w, 2 * h, 16, 4 * w, 0xF800, 0x7E0, 0x1F};
  SmjpegSetDoubling(movie, 1);
  ASSERT_EQ(SmjpegSetDisplay(movie, nullptr, 0, 0, &target, nullptr), 0);
  SmjpegStartClock(movie, 0);
  for (size_t f = 0; f < spec.frames.size(); ++f) {
    // One call need not show a picture, so the loop advances until the count moves. The check for
    // a stopped movie keeps it from running forever.
    const uint32_t shown = movie->picturesShown;
    while (movie->picturesShown == shown && !movie->stopped) SmjpegAdvance(movie, 1, 1);
    ASSERT_EQ(movie->picturesShown, shown + 1) << f;
    int jw, jh;
    const std::vector<uint8_t> rgb = Decode(spec.frames[f], &jw, &jh);
    ASSERT_EQ(jw, w);
    ASSERT_EQ(jh, h);
    int mismatches = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
        // Channels are cut, not rounded, to 5, 6 and 5 bits: (255, 128, 8) becomes 31, 32 and 1,
        // which is 0xFC01.
        const uint16_t want = static_cast<uint16_t>((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3));
        // Doubling turns each source pixel into a 2 x 2 block, and all four copies must match.
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx)
            mismatches += pixels[static_cast<size_t>(2 * y + dy) * 2 * w + 2 * x + dx] != want;
      }
    EXPECT_EQ(mismatches, 0) << "frame " << f;
  }
  SmjpegFree(movie);
  delete movie;
}

TEST(SdlJpeg, DamagedPictureIsAbandonedNotFatal) {
  SmjpegSpec spec = ArtMovie();
  ASSERT_FALSE(spec.frames.empty());
  spec.samples.clear();
  // Pictures and their times are parallel lists and must be cut to the same length.
  spec.frames.resize(2);
  spec.frameTimes.resize(2);
  spec.frames[0] = spec.frames[0].substr(0, 40) + std::string(200, '\x55');  // a cut and garbled picture
  cdv_test::TempDir dir;
  dir.Write("m.mjpg", SmjpegEncode(spec));
  SmjpegMovie* movie = new SmjpegMovie();
  ASSERT_EQ(SmjpegLoad(movie, dir.File("m.mjpg").c_str()), 0);
  std::vector<uint16_t> pixels(160 * 120);
  SmjpegTarget target{reinterpret_cast<uint8_t*>(pixels.data()), 160, 120, 16, 320, 0x7C00, 0x3E0, 0x1F};
  ASSERT_EQ(SmjpegSetDisplay(movie, nullptr, 0, 0, &target, nullptr), 0);
  SmjpegStartClock(movie, 0);
  while (!movie->stopped) SmjpegAdvance(movie, 1, 1);
  EXPECT_EQ(movie->picturesTaken, 2u);
  // Both pictures are taken, but the damaged one may go unshown, so one shown picture is enough.
  EXPECT_GE(movie->picturesShown, 1u);
  SmjpegFree(movie);
  delete movie;
}

}  // namespace
