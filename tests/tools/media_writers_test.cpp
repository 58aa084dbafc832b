// The layout, movie, sound and picture-file writers against byte vectors
// worked out by hand from their formats; the movie decodes back to its
// pictures (within JPEG's loss) and its sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <zlib.h>

#include "engine/sound/sound_desc.h"
#include "tools/lib/art_movie.h"
#include "tools/lib/image_file_writer.h"
#include "tools/lib/kit_names.h"
#include "tools/lib/smjpeg_writer.h"
#include "tools/lib/sound_writer.h"
#include "tools/lib/win_writer.h"

#ifdef CDV_TOOLS_HAVE_JPEG
#include <jpeglib.h>
#endif

namespace {

// Builds a binary string, so zeros stay inside it and 0xFE is stored as that bit pattern whatever
// the sign of char. Values must lie in 0 to 255, since the cast keeps only the low byte.
std::string Bytes(std::initializer_list<int> v) {
  std::string s;
  for (int b : v) s.push_back(static_cast<char>(b));
  return s;
}
std::string Le32(uint32_t v) { return Bytes({int(v & 255), int(v >> 8 & 255), int(v >> 16 & 255), int(v >> 24)}); }
std::string Le16(uint32_t v) { return Bytes({int(v & 255), int(v >> 8 & 255)}); }
std::string Be32(uint32_t v) { return Bytes({int(v >> 24), int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255)}); }
std::string Cstr(const char* s) { return std::string(s) + '\0'; }
// Each byte goes through uint8_t first, or one of 0x80 and above would be sign-extended over its
// neighbours. The upper two are widened before the shift, so that a byte shifted by 24 can't
// overflow int. Four bytes must exist from at onwards.
uint32_t U32At(const std::string& b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint32_t Be32At(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 24 | static_cast<uint8_t>(b[at + 1]) << 16 |
         static_cast<uint8_t>(b[at + 2]) << 8 | static_cast<uint8_t>(b[at + 3]);
}

TEST(WinWriter, ALayoutWithOneButton) {
  WinLayout l;
  l.w = 100;
  l.h = 50;
  l.draggable = 1;
  l.statusControl = 7;
  l.background = "bg.imb";
  WinControl b;
  b.desc.id = 5;
  b.desc.type = kWinButton;
  b.desc.x = 1;
  b.desc.y = 2;
  b.desc.w = 30;
  b.desc.h = 20;
  b.image = "b.imb";
  const uint16_t keys[4] = {0, 0, 0, 0};
  b.classPart = WinButtonPart(0, 1, keys, 0, 0, 0, 0, 0, 0, 0);
  b.trailing = "Go";
  l.controls.push_back(b);
  // The header is tag 2000, one byte and sixteen 32-bit words, which makes the 65 bytes that the
  // gallery walk skips after the tag. The size 100 by 50 appears twice; draggable 1 and status
  // control 7 sit near the end.
  std::string want = Le32(2000) + Bytes({0}) + Le32(0) + Le32(0) + Le32(100) + Le32(50) + Le32(0) + Le32(0) +
                     Le32(100) + Le32(50) + Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le32(1) + Le32(7) + Le32(0) +
                     Le32(0);
  want += Le32(3006) + Le32(7) + Cstr("bg.imb") + Le32(2001);
  // Tag 2002 opens the control and is followed by its type, then three counted blocks: 3007 and
  // 3000 are empty here but keep their zero length, and 3001 counts the ending zero of b.imb, so
  // 6.
  want += Le32(2002) + Le32(1) + Le32(3007) + Le32(0) + Le32(3000) + Le32(0) + Le32(3001) + Le32(6) + Cstr("b.imb");
  // id, type, layer, group, x, y, w, h, 0, justify, valign, imageColour 253,
  // 0, four sounds, three reserved words, style, font, text colour, pointers.
  want += Le16(5) + Le16(1) + Bytes({0}) + Le16(0) + Le16(1) + Le16(2) + Le16(30) + Le16(20) + Bytes({0, 0, 0}) +
          Le16(253) + Bytes({0, 0, 0, 0, 0}) + std::string(6, '\0') + Le32(0) + Bytes({0, 0}) + std::string(16, '\0');
  // normal, reserved, pressed, keys, insets, text box, toggles, shifts, slot.
  want += Le16(0) + Le16(0) + Le16(1) + std::string(8, '\0') + std::string(8, '\0') + Bytes({0, 0, 0}) + Le32(0);
  want += Le32(3002) + Le32(3) + Cstr("Go") + Le32(2003) + Le32(2004);
  EXPECT_EQ(WinEncode(l), want);
}

TEST(WinWriter, EveryClassRecordHasItsSizeAndFieldOffsets) {
  const uint16_t keys[4] = {8, 9, 13, 27};
  const uint32_t list[23] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
  struct Case {
    uint16_t type;
    std::string part;
    size_t size;
    // Offsets count from the start of the whole record; the shared description takes 53 bytes, so
    // 53 is the first byte of the class part.
    std::vector<std::pair<size_t, uint32_t>> u32s;  // record offset, value
    // Two neighbouring bytes can be checked as one value: the button's 1 | 3 << 8 at 75 wants byte
    // 75 to be 1 and byte 76 to be 3.
    std::vector<std::pair<size_t, uint32_t>> u16s;
  } cases[] = {
      {kWinButton, WinButtonPart(11, 12, keys, 13, 14, 15, 16, 1, 3, 4), 82, {}, {{53, 11}, {55, 0}, {57, 12}, {59, 8}, {65, 27}, {67, 13}, {69, 14}, {71, 15}, {73, 16}, {75, 1 | 3 << 8}}},
      {kWinTextEdit, WinTextEditPart(1, 2, 40, 1), 77, {{53, 1}, {57, 2}, {61, 0}, {65, 40}, {69, 1}, {73, 0}}, {}},
      {kWinPicture, WinPicturePart(7, 5, 0x100), 63, {{55, 5}, {59, 0x100}}, {{53, 7}}},
      {kWinListBox, WinListBoxPart(list), 145, {{53, 1}, {57, 2}, {141, 23}}, {}},
      {kWinGameView, "", 53, {}, {}},
      {kWinMiniMap, WinMiniMapPart(), 69, {{53, 0}, {65, 0}}, {}},
      {kWinMovie, WinMoviePart(1, 1), 69, {{53, 0}, {57, 0}, {61, 1}, {65, 1}}, {}},
      {kWinHotSpot, WinHotSpotPart(3, 300, 100, 4, 5, 6, 7, keys), 79, {{55, 300}, {59, 100}}, {{53, 3}, {63, 4}, {65, 5}, {67, 6}, {69, 7}, {71, 8}, {77, 27}}},
      {kWinToggle, WinTogglePart(1, 2, 3, 4, 5, 6, 7, 8, 9, 10), 97, {{53, 1}, {57, 2}, {61, 3}, {65, 4}, {69, 0}, {73, 5}, {77, 6}, {81, 7}, {85, 8}, {89, 9}, {93, 10}}, {}},
      {kWinScrollBar, WinScrollBarPart(1, 2, 3, 4, 5, 6, 7, 8), 85, {{53, 1}, {57, 2}, {61, 3}, {65, 4}, {69, 5}, {73, 6}, {77, 7}, {81, 8}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    WinControlDesc d;
    d.type = c.type;
    const std::string record = WinDescBytes(d) + c.part;
    ASSERT_EQ(record.size(), c.size);
    for (const auto& f : c.u32s) EXPECT_EQ(U32At(record, f.first), f.second) << f.first;
    // U32At reads four bytes while these fields have two. The hot spot's last key is at 77 of 79,
    // so two filler bytes keep the read inside the string, and the mask drops them.
    for (const auto& f : c.u16s) EXPECT_EQ(U32At(record + "xx", f.first) & 0xFFFF, f.second) << f.first;
  }
  EXPECT_EQ(WinTrailingTag(kWinButton), 3002u);
  EXPECT_EQ(WinTrailingTag(kWinTextEdit), 3003u);
  EXPECT_EQ(WinTrailingTag(kWinListBox), 3008u);
  EXPECT_EQ(WinTrailingTag(kWinToggle), 3009u);
  EXPECT_EQ(WinTrailingTag(kWinScrollBar), 0u);
}

// Walks a layout as a reader would, by the record sizes of the classes.
TEST(WinWriter, TheGalleryHoldsEveryClassAndReadsToItsEnd) {
  const std::string b = WinEncode(WinGalleryLayout());
  size_t at = 0;
  auto u32 = [&] {
    const uint32_t v = U32At(b, at);
    at += 4;
    return v;
  };
  auto counted = [&](uint32_t tag) {
    EXPECT_EQ(u32(), tag);
    at += u32();
  };
  ASSERT_EQ(u32(), 2000u);
  at += 65;
  counted(3006);
  ASSERT_EQ(u32(), 2001u);
  // Sizes by type code, the same numbers as in the test above, each with the 53 shared bytes. A
  // record carries no length of its own, so a new class must be added here before the walk can
  // pass it.
  const std::map<uint32_t, size_t> sizes = {{1, 82}, {2, 77}, {4, 63}, {8, 145}, {16, 53}, {32, 69}, {64, 69}, {128, 79}, {256, 97}, {512, 85}};
  std::set<uint32_t> types;
  for (;;) {
    ASSERT_LE(at + 4, b.size());
    const uint32_t tag = u32();
    if (tag == 2004) break;
    const uint32_t type = u32();
    ASSERT_EQ(sizes.count(type), 1u) << type;
    types.insert(type);
    counted(3007);
    counted(3000);
    counted(3001);
    // The type is stored twice, after tag 2002 and again behind the id in the record; the two have
    // to agree.
    EXPECT_EQ(U32At(b, at + 2) & 0xFFFF, type);
    at += sizes.at(type);
    if (uint32_t t = WinTrailingTag(static_cast<uint16_t>(type))) counted(t);
    ASSERT_EQ(u32(), 2003u);
  }
  EXPECT_EQ(at, b.size());
  EXPECT_EQ(types.size(), 10u);
}

TEST(Adpcm, EncodesAndDecodesByTheStepTables) {
  AdpcmState s;
  // The first sample goes into the high four bits, the second into the low four. 0 gives code 0;
  // 100 is out of reach of the smallest step, so the largest code, 7, is used, the value only gets
  // to 11 and the index jumps to 8.
  EXPECT_EQ(AdpcmEncode({0, 100}, &s), Bytes({0x07}));
  EXPECT_EQ(s.value, 11);
  EXPECT_EQ(s.index, 8);
  AdpcmState d;
  // Code 7 repeats the move to 11. F is the same code with the sign bit set, and at index 8, where
  // the step is 16, it takes 16 + 8 + 4 + 2 = 30 away, leaving -19.
  EXPECT_EQ(AdpcmDecode(Bytes({0x7F}), &d), (std::vector<int16_t>{11, -19}));
  EXPECT_EQ(d.value, -19);
  EXPECT_EQ(d.index, 16);
}

TEST(SmjpegWriter, HeaderChunksAndDataChunksInTimeOrder) {
  SmjpegSpec m;
  m.lengthMs = 1000;
  m.samples = {0, 100};
  m.width = 160;
  m.height = 120;
  m.frames = {"ab"};
  m.frameTimes = {0};
  std::string want = Bytes({0x00, 0x0A}) + "SMJPEG" + Be32(0) + Be32(1000);
  want += "_SND" + Be32(8) + Bytes({0x2B, 0x11, 16, 1}) + "APCM";
  want += "_VID" + Be32(12) + Be32(1) + Bytes({0x00, 0xA0, 0x00, 0x78}) + "JFIF";
  want += "HEND";
  // Both chunks are due at time 0 and the sound comes first. Its 5 bytes are a four-byte decoder
  // state, all zero at the start, and one byte for the two samples.
  want += "sndD" + Be32(0) + Be32(5) + Bytes({0, 0, 0, 0, 0x07});
  want += "vidD" + Be32(0) + Be32(2) + "ab";
  want += "DONE";
  EXPECT_EQ(SmjpegEncode(m), want);
}

#ifdef CDV_TOOLS_HAVE_JPEG
std::vector<uint8_t> JpegDecode(const std::string& jfif, int* w, int* h) {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr jerr;
  // The error handler must be in place before the decompressor is created, which can already
  // report through it. The standard one ends the process on a fatal error, so a broken picture
  // stops the test program.
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(jfif.data()), static_cast<unsigned long>(jfif.size()));
  jpeg_read_header(&cinfo, TRUE);
  // Has to come after the header is read, which sets a default, and before decompression starts,
  // which fixes the output size used below.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  *w = static_cast<int>(cinfo.output_width);
  *h = static_cast<int>(cinfo.output_height);
  std::vector<uint8_t> rgb(static_cast<size_t>(*w) * *h * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = &rgb[static_cast<size_t>(cinfo.output_scanline) * *w * 3];
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return rgb;
}

TEST(SmjpegWriter, TheMovieDecodesToItsPicturesAndSound) {
  const SmjpegSpec spec = ArtMovie();
  const std::string b = SmjpegEncode(spec);
  ASSERT_EQ(b.substr(0, 8), Bytes({0, 10}) + "SMJPEG");
  // Two magic bytes, six letters and two 32-bit words come before the first header chunk.
  size_t at = 16;
  // Header chunks: tag, length of the body, body; then "HEND".
  while (b.compare(at, 4, "HEND") != 0) {
    ASSERT_LT(at + 8, b.size());
    at += 8 + Be32At(b, at + 4);
  }
  at += 4;
  std::vector<int16_t> sound;
  int frames = 0;
  uint32_t lastTime = 0;
  double error = 0;
  while (b.compare(at, 4, "DONE") != 0) {
    ASSERT_LT(at + 12, b.size());
    const std::string tag = b.substr(at, 4);
    const uint32_t time = Be32At(b, at + 4), length = Be32At(b, at + 8);
    EXPECT_GE(time, lastTime);
    lastTime = time;
    const std::string body = b.substr(at + 12, length);
    if (tag == "sndD") {
      // Each sound chunk brings its own value and index in front of its codes, so it decodes
      // without the chunks before it.
      AdpcmState s;
      s.value = static_cast<int16_t>(static_cast<uint8_t>(body[0]) << 8 | static_cast<uint8_t>(body[1]));
      s.index = static_cast<uint8_t>(body[2]);
      EXPECT_LE(body.size() - 4, 1024u);
      for (int16_t v : AdpcmDecode(body.substr(4), &s)) sound.push_back(v);
    } else {
      ASSERT_EQ(tag, "vidD");
      int w = 0, h = 0;
      const std::vector<uint8_t> rgb = JpegDecode(body, &w, &h);
      ASSERT_EQ(w, 160);
      ASSERT_EQ(h, 120);
      // Frame n is the valley scene at 20 + n * 7.5, from 20 up to 192.5 for the last of 24; this
      // formula must match the one ArtMovie draws by.
      const ArtPictureRgb want = ArtValleyScene(160, 120, 20 + frames * 7.5, false);
      double sum = 0;
      for (size_t i = 0; i < rgb.size(); ++i) sum += std::abs(int(rgb[i]) - int(want.rgb[i]));
      error = std::max(error, sum / rgb.size());
      ++frames;
    }
    at += 12 + length;
  }
  EXPECT_EQ(at + 4, b.size());
  EXPECT_EQ(frames, 24);
  EXPECT_LT(error, 6.0) << "mean difference of the worst picture";
  // One code byte holds two samples, so the decoder may return more than went in; the comparison
  // below runs over the original count.
  ASSERT_GE(sound.size(), spec.samples.size());
  double signal = 0, noise = 0;
  for (size_t i = 0; i < spec.samples.size(); ++i) {
    signal += double(spec.samples[i]) * spec.samples[i];
    noise += double(sound[i] - spec.samples[i]) * (sound[i] - spec.samples[i]);
  }
  // Noisy engine beats leave ADPCM's usual loss.
  EXPECT_GT(10 * std::log10(signal / noise), 12.0) << "signal to noise, dB";
}
#endif

TEST(PictureFiles, BmpAndPngBytes) {
  const std::vector<uint8_t> rgb = {1, 2, 3, 4, 5, 6};
  // The row of two pixels is 6 bytes, padded to 8, so the file is 54 + 8 = 62 bytes. Each pixel is
  // stored blue first: 1, 2, 3 becomes 3, 2, 1.
  std::string bmp = "BM" + Le32(62) + Le32(0) + Le32(54) + Le32(40) + Le32(2) + Le32(1) + Le16(1) + Le16(24) + Le32(0) +
                    Le32(8) + Le32(2835) + Le32(2835) + Le32(0) + Le32(0) + Bytes({3, 2, 1, 6, 5, 4, 0, 0});
  EXPECT_EQ(BmpEncode24(rgb, 2, 1), bmp);
  const std::string png = PngEncodeRgb(rgb, 2, 1);
  // Signature 8, IHDR 25, IDAT framing 12 and IEND 12 make 57, so anything above that means IDAT
  // has content, found at the fixed offsets 33, 37 and 41.
  ASSERT_GT(png.size(), 57u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(png.substr(8, 8 + 13), Be32(13) + "IHDR" + Be32(2) + Be32(1) + Bytes({8, 2, 0, 0, 0}));
  EXPECT_EQ(png.substr(png.size() - 12), Be32(0) + "IEND" + Bytes({0xAE, 0x42, 0x60, 0x82}));
  const uint32_t idat = Be32At(png, 33);
  ASSERT_EQ(png.substr(37, 4), "IDAT");
  // One row unpacks to a filter byte of 0 and six colour bytes. uncompress takes size as the room
  // available and stores the real length back in it.
  std::string raw(7, '\0');
  uLongf size = 7;
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(&raw[0]), &size, reinterpret_cast<const Bytef*>(png.data() + 41), idat), Z_OK);
  EXPECT_EQ(raw, Bytes({0, 1, 2, 3, 4, 5, 6}));
}

TEST(Sounds, EveryRowInItsFormatAndLoopsJoinUp) {
  KitTablesInit();
  for (const KitSound& s : KitSounds()) {
    SCOPED_TRACE(s.name);
    const SoundDesc& d = g_SoundDescs[s.row];
    const std::vector<int16_t> v = SoundSynth(s.name, s.row, d.rate);
    ASSERT_GT(v.size(), 100u);
    const std::string bytes = SoundEncode(v, d.bits);
    EXPECT_EQ(bytes.size(), v.size() * (d.bits == 8 ? 1 : 2));
    const SoundKind k = SoundKindOf(s.name, s.row);
    if (k == SoundKind::kAmbient || k == SoundKind::kChug || k == SoundKind::kIndustry) {
      // The step from the last sample back to the first is no larger than
      // the steps inside the sound.
      int largest = 0;
      // The samples are promoted to int before subtracting, so even a step from -32768 to 32767
      // keeps its true size.
      for (size_t i = 1; i < v.size(); ++i) largest = std::max(largest, std::abs(v[i] - v[i - 1]));
      EXPECT_LE(std::abs(v.front() - v.back()), largest);
    }
  }
  // 8-bit unsigned: silence is 128; 16-bit little-endian.
  EXPECT_EQ(SoundEncode({0, -32768, 32767}, 8), Bytes({128, 0, 255}));
  EXPECT_EQ(SoundEncode({1, -2}, 16), Bytes({1, 0, 0xFE, 0xFF}));
}

}  // namespace
