/*
 * Writes small movies into a temporary directory, loads them and checks what the reader leaves in
 * its state: error, status, file position, picture count and sound ring. Time is a plain number
 * here: the clock hooks go to Now and Sleep, so waiting costs nothing and exact milliseconds can
 * be expected. Playback cases call Load, then SmjpegStartClock, then SmjpegAdvance, which takes
 * chunks from the file. Sound lands in the ring, and SmjpegAudioCallback empties it.
 */
#include "engine/movie/smjpeg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/movie/adpcm.h"
#include "engine/sound/sound_clock.h"
#include "tests/engine/movie/movie_bytes.h"
#include "tests/support/temp_dir.h"
#include "tools/lib/art_movie.h"
#include "tools/lib/smjpeg_writer.h"
#include "tools/lib/sound_writer.h"

namespace {

using cdv_test::MovieBytes;

uint32_t g_Now = 10000;
uint32_t Now() { return g_Now; }
// Sleeping moves the clock itself; if it stood still, code waiting for a later time could loop
// without end.
void Sleep(uint32_t ms) { g_Now += ms; }

class Smjpeg : public ::testing::Test {
 protected:
  void SetUp() override {
    g_SoundClock = {Now, Sleep};
    g_Now = 10000;
  }
  void TearDown() override {
    SmjpegFree(&movie_);
    SoundClockReset();
  }
  // Passes on SmjpegLoad's result, 0 or -1 in these cases. The path is kept because the refusal of
  // a wrong magic names the file.
  int Load(const std::string& bytes) {
    dir_.Write("m.mjpg", bytes);
    path_ = dir_.File("m.mjpg");
    return SmjpegLoad(&movie_, path_.c_str());
  }
  long Where() { return std::ftell(movie_.file); }

  SmjpegMovie movie_{};
  cdv_test::TempDir dir_;
  std::string path_;
};

TEST_F(Smjpeg, OtherBytesThanTheMagicAreRefusedNamingTheFile) {
  std::string bytes = MovieBytes().End().Done().bytes;
  // Index 3 is the M of the magic, after the bytes 0 and 10 and the S.
  bytes[3] = 'X';
  EXPECT_EQ(Load(bytes), -1);
  EXPECT_EQ(std::string(movie_.error), path_ + " is not an SMJPEG animation");
  EXPECT_EQ(movie_.file, nullptr);
}

TEST_F(Smjpeg, VersionOneIsRefused) {
  EXPECT_EQ(Load(MovieBytes(1).End().Done().bytes), -1);
  EXPECT_STREQ(movie_.error, "Unknown SMJPEG file version (1)");
  EXPECT_EQ(movie_.status, -1);
}

TEST_F(Smjpeg, MissingFileAndShortHeaderAreErrors) {
  EXPECT_EQ(SmjpegLoad(&movie_, dir_.File("none.mjpg").c_str()), -1);
  // rfind from position 0 matches a prefix only, so the text after the colon is left open.
  EXPECT_EQ(std::string(movie_.error).rfind("Couldn't open " + dir_.File("none.mjpg") + ": ", 0), 0u);
  std::string cut = MovieBytes().Sound("APCM").bytes;
  // Leaves one of the four encoding characters, so the block is shorter than its declared 8 bytes.
  cut.resize(cut.size() - 3);
  EXPECT_EQ(Load(cut), -1);
  EXPECT_STREQ(movie_.error, "Short read while loading header");
}

TEST_F(Smjpeg, UnknownSoundEncodingPlaysThePicturesWithStatusZero) {
  // Loading succeeds although a warning is left: only the sound is switched off, and its chunk
  // must still be stepped over to reach the picture.
  ASSERT_EQ(Load(MovieBytes().Sound("MP3 ").Video(8, 8).End().Chunk("sndD", 0, "abcd").Chunk("vidD", 0, "pic").Done().bytes),
            0);
  EXPECT_EQ(movie_.status, 0);
  EXPECT_STREQ(movie_.error, "Warning: Unknown audio encoding (MP3 )\n");
  EXPECT_EQ(movie_.audioEnabled.load(), 0);
  EXPECT_EQ(movie_.videoEnabled, 1);
  SmjpegStartClock(&movie_, 1);
  while (!movie_.stopped) SmjpegAdvance(&movie_, 1, 1);
  EXPECT_EQ(movie_.picturesTaken, 1u);
  EXPECT_EQ(movie_.queued.load(), 0);
}

TEST_F(Smjpeg, LatePictureIsDroppedAfter90Ms) {
  const std::string bytes = MovieBytes().Video(8, 8).End().Chunk("vidD", 0, "p").Done().bytes;
  struct Case {
    uint32_t late;
    bool shown;
  } cases[] = {{100, false}, {50, true}, {90, true}, {91, false}};
  // The picture is due at time 0, so the lateness is simply how far the clock is moved: 90 ms is
  // still shown, 91 is not.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.late);
    ASSERT_EQ(Load(bytes), 0);
    SmjpegStartClock(&movie_, 1);
    g_Now += c.late;
    EXPECT_EQ(SmjpegAdvance(&movie_, 1, 1), c.shown);
    EXPECT_EQ(movie_.picturesTaken, c.shown ? 1u : 0u);
  }
}

TEST_F(Smjpeg, EarlyPictureWithoutWaitLeavesTheFileAtItsChunk) {
  ASSERT_EQ(Load(MovieBytes().Video(8, 8).End().Chunk("vidD", 40, "p").Done().bytes), 0);
  SmjpegStartClock(&movie_, 1);
  const long at = Where();
  // The chunk is due in 40 ms. Declining it must put the file back at the chunk's header, or the
  // next call would start reading in the middle of it.
  EXPECT_FALSE(SmjpegAdvance(&movie_, 1, 0));
  EXPECT_EQ(Where(), at);
  EXPECT_EQ(movie_.stopped, 0);
  // With wait the reader sleeps up to 10 ms before the time, then shows it.
  EXPECT_TRUE(SmjpegAdvance(&movie_, 1, 1));
  // Due at 10040, less the 10 ms.
  EXPECT_EQ(g_Now, 10030u);
}

TEST_F(Smjpeg, SleepBeforeAnEarlyPictureIsCapped) {
  ASSERT_EQ(Load(MovieBytes().Video(8, 8).End().Chunk("vidD", 4000000000u, "p").Done().bytes), 0);
  SmjpegStartClock(&movie_, 1);
  EXPECT_TRUE(SmjpegAdvance(&movie_, 1, 1));
  // The time stamp lies about 46 days ahead. The reader may sleep 100 ms at most and then shows
  // the picture anyway, so such a value can't hang it.
  EXPECT_LE(g_Now - 10000, 100u);
}

TEST_F(Smjpeg, AdpcmChunkOf516BytesGives2048BytesOfSound) {
  // Four bytes of starting state precede the codes: 01 00 is the value 256, high byte first, and
  // 0x10 the index 16. The 512 code bytes hold 1024 codes, each giving a 2-byte sample.
  std::string body = std::string("\x01\x00\x10\x00", 4) + std::string(512, '\x71');
  ASSERT_EQ(Load(MovieBytes().Sound("APCM").End().Chunk("sndD", 0, body).Done().bytes), 0);
  SmjpegStartClock(&movie_, 1);
  EXPECT_TRUE(SmjpegAdvance(&movie_, 1, 1));
  ASSERT_EQ(movie_.queued.load(), 1);
  EXPECT_EQ(movie_.ring[0].bytes, 2048u);
  // The kit's own decoder from the same state agrees sample for sample.
  AdpcmState st;
  st.value = 256;
  st.index = 16;
  const std::vector<int16_t> expect = AdpcmDecode(body.substr(4), &st);
  ASSERT_EQ(expect.size(), 1024u);
  EXPECT_EQ(std::memcmp(movie_.ring[0].data, expect.data(), 2048), 0);
}

TEST_F(Smjpeg, ShortAdpcmBodyAndLongRawBodyAreBounded) {
  // Two bytes can't hold the 4-byte state. The 3000-byte body would decode to (3000 - 4) x 4 =
  // 11984 bytes, so it is cut at the 4096 checked below.
  ASSERT_EQ(Load(MovieBytes().Sound("APCM").End().Chunk("sndD", 0, "ab").Chunk("sndD", 0, std::string(3000, 'x')).Done().bytes),
            0);
  SmjpegStartClock(&movie_, 1);
  SmjpegAdvance(&movie_, 2, 1);
  ASSERT_EQ(movie_.queued.load(), 1);  // the 2-byte body was skipped
  EXPECT_EQ(movie_.ring[0].bytes, 4096u);
  ASSERT_EQ(Load(MovieBytes().Sound("NONE").End().Chunk("sndD", 0, std::string(5000, 'x')).Chunk("vidD", 0, "p").Done().bytes),
            0);
  SmjpegStartClock(&movie_, 1);
  SmjpegAdvance(&movie_, 2, 1);
  EXPECT_EQ(movie_.ring[0].bytes, 4096u);
  EXPECT_EQ(movie_.picturesTaken, 1u);  // the rest of the body was passed over
}

TEST_F(Smjpeg, DoublingMustFitTheTarget) {
  ASSERT_EQ(Load(MovieBytes().Video(320, 240).End().Done().bytes), 0);
  std::vector<uint16_t> pixels(640 * 480);
  SmjpegTarget t{reinterpret_cast<uint8_t*>(pixels.data()), 640, 480, 16, 1280, 0x7C00, 0x3E0, 0x1F};
  SmjpegSetDoubling(&movie_, 1);
  // 320 x 240 doubled fills the 640 x 480 target exactly, which is why a shift of one pixel is
  // refused further down.
  EXPECT_EQ(SmjpegSetDisplay(&movie_, nullptr, 0, 0, &t, nullptr), 0);
  EXPECT_EQ(movie_.form, kSmjpegRgb555);
  // Each source row covers two target rows, hence the distance of two pitches.
  EXPECT_EQ(movie_.rows[1], reinterpret_cast<uint8_t*>(pixels.data()) + 2 * 1280);
  EXPECT_EQ(SmjpegSetDisplay(&movie_, nullptr, 1, 0, &t, nullptr), -1);
  EXPECT_STREQ(movie_.error, "Target area not within target surface");
  SmjpegTarget t24{t.pixels, 640, 480, 24, 1920, 0xFF, 0xFF00, 0xFF0000};
  EXPECT_EQ(SmjpegSetDisplay(&movie_, nullptr, 0, 0, &t24, nullptr), -1);
  EXPECT_STREQ(movie_.error, "Doubling not supported on 24-bit target");
  SmjpegTarget t8{t.pixels, 640, 480, 8, 640, 0, 0, 0};
  EXPECT_EQ(SmjpegSetDisplay(&movie_, nullptr, 0, 0, &t8, nullptr), -1);
  EXPECT_STREQ(movie_.error, "Unsupported target color format");
  // Same depth and pitch as the first target, so the colour masks alone select the form.
  SmjpegTarget t565{t.pixels, 640, 480, 16, 1280, 0xF800, 0x7E0, 0x1F};
  EXPECT_EQ(SmjpegSetDisplay(&movie_, nullptr, 0, 0, &t565, nullptr), 0);
  EXPECT_EQ(movie_.form, kSmjpegRgb565);
}

TEST_F(Smjpeg, AudioCallbackFillsFromSuccessiveBuffersAndKeepsTheRest) {
  ASSERT_EQ(Load(MovieBytes().Sound("NONE").End().Done().bytes), 0);
  for (int i = 0; i < 3; ++i) {
    movie_.ring[i].bytes = 400;
    std::memset(movie_.ring[i].data, 'a' + i, 400);
  }
  // The ring was filled by hand, so the write index and the count have to be set to match.
  movie_.writeIndex = 3;
  movie_.queued = 3;
  std::vector<uint8_t> stream(1024, 0);
  // 1024 = 400 + 400 + 224: two buffers are released and the third stays queued with its last 176
  // bytes.
  SmjpegAudioCallback(&movie_, stream.data(), 1024);
  EXPECT_EQ(stream[399], 'a');
  EXPECT_EQ(stream[400], 'b');
  EXPECT_EQ(stream[800], 'c');
  EXPECT_EQ(stream[1023], 'c');
  EXPECT_EQ(movie_.queued.load(), 1);
  EXPECT_EQ(movie_.readIndex, 2);
  EXPECT_EQ(movie_.ring[2].bytes, 176u);
}

TEST_F(Smjpeg, UnknownHeaderTagsAreReadAlikeByLoadAndRewind) {
  // The unknown block is passed over by its length. If rewinding treated it differently from
  // loading, the position would miss the first chunk.
  ASSERT_EQ(Load(MovieBytes().Tag("_TXT", "hello").Video(8, 8).End().Chunk("vidD", 0, "p").Done().bytes), 0);
  EXPECT_EQ(movie_.videoEnabled, 1);
  const long first = Where();
  SmjpegStartClock(&movie_, 0);
  EXPECT_TRUE(SmjpegAdvance(&movie_, 1, 1));
  SmjpegRewind(&movie_);
  EXPECT_EQ(Where(), first);
  EXPECT_EQ(movie_.stopped, 1);
}

TEST_F(Smjpeg, TruncatedMovieStopsWithItsError) {
  std::string bytes = MovieBytes().Video(8, 8).End().Chunk("vidD", 0, std::string(100, 'p')).bytes;
  // Leaves 50 of the declared 100 body bytes, and no DONE follows.
  bytes.resize(bytes.size() - 50);
  ASSERT_EQ(Load(bytes), 0);
  SmjpegStartClock(&movie_, 0);
  // Turns an endless loop into a failed check.
  int guard = 0;
  while (!movie_.stopped && guard++ < 10) SmjpegAdvance(&movie_, 1, 1);
  EXPECT_EQ(movie_.stopped, 1);
  // Without a decoder the body is passed over whole; a reader with one
  // reads it and finds the file short. Either way the movie ends.
  EXPECT_LT(guard, 10);
}

TEST_F(Smjpeg, GeneratedMovieHasItsPicturesAndItsSound) {
  const SmjpegSpec spec = ArtMovie();
  if (spec.frames.empty()) GTEST_SKIP() << "the data kit has no JPEG compressor";
  ASSERT_EQ(Load(SmjpegEncode(spec)), 0);
  EXPECT_EQ(movie_.frames, 24u);
  EXPECT_EQ(movie_.width, 160u);
  EXPECT_EQ(movie_.height, 120u);
  EXPECT_EQ(movie_.rate, 11025u);
  SmjpegStartClock(&movie_, 0);
  std::vector<int16_t> sound;
  while (!movie_.stopped) {
    SmjpegAdvance(&movie_, 1, 1);
    while (movie_.queued.load() > 0) {
      std::vector<int16_t> part(1024);
      const int before = movie_.queued.load();
      SmjpegAudioCallback(&movie_, reinterpret_cast<uint8_t*>(part.data()), 2048);
      sound.insert(sound.end(), part.begin(), part.end());
      // A callback that uses up no buffer ends this loop, which might otherwise never finish.
      if (movie_.queued.load() == before) break;
    }
  }
  EXPECT_EQ(movie_.picturesTaken, 24u);
  // At least, not equal: each callback adds a full 1024 samples to the result, even if the ring
  // held fewer.
  ASSERT_GE(sound.size(), spec.samples.size());
  // Each chunk starts again from the encoder's state, so decoding chunk by
  // chunk gives the kit's decode of the whole.
  AdpcmState encoder, decoder;
  const std::vector<int16_t> expect = AdpcmDecode(AdpcmEncode(spec.samples, &encoder), &decoder);
  for (size_t i = 0; i < spec.samples.size(); i += 997) EXPECT_EQ(sound[i], expect[i]) << i;
}

}  // namespace
