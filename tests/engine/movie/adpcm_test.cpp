/*
 * Runs the movie's ADPCM decoder on hand-computed bytes, then on a longer wave whose codes come
 * from the kit's encoder and whose expected samples come from the kit's decoder.
 */
#include "engine/movie/adpcm.h"

#include <gtest/gtest.h>

#include <vector>

#include "tools/lib/sound_writer.h"

namespace {

TEST(Adpcm, StepsAndClampsAsTheStandardDecoder) {
  AdpcmDecoderState s{0, 0};
  int16_t out[2];
  // The high four bits are decoded first: code 7 gives 0 + 7 + 3 + 1 = 11 and raises the index to
  // 8, then code 0 adds 2 and lowers it to 7.
  const uint8_t c = 0x70;
  SmjpegAdpcmDecode(&s, &c, 1, out);
  EXPECT_EQ(out[0], 7 / 8 + 7 + 7 / 2 + 7 / 4);  // code 7 on step 7
  EXPECT_EQ(out[1], 11 + 16 / 8);                 // code 0 on step 16 (index 8)
  EXPECT_EQ(s.index, 7);
  AdpcmDecoderState top{32760, 88};
  SmjpegAdpcmDecode(&top, &c, 1, out);
  EXPECT_EQ(out[0], 32767);
  AdpcmDecoderState bottom{-32760, 88};
  const uint8_t neg = 0xF8;
  SmjpegAdpcmDecode(&bottom, &neg, 1, out);
  EXPECT_EQ(out[0], -32768);
  EXPECT_EQ(out[1], -32768);
  EXPECT_EQ(bottom.index, 87);
}

TEST(Adpcm, AgreesWithTheDataKitsCodec) {
  std::vector<int16_t> samples;
  // Slow rises with sudden falls of almost 20000 make the step index move both up and down.
  for (int i = 0; i < 4000; ++i) samples.push_back(static_cast<int16_t>((i * 37) % 20000 - 10000));
  AdpcmState enc;
  const std::string codes = AdpcmEncode(samples, &enc);
  AdpcmState dec;
  const std::vector<int16_t> expect = AdpcmDecode(codes, &dec);
  std::vector<int16_t> got(codes.size() * 2);
  AdpcmDecoderState s{0, 0};
  SmjpegAdpcmDecode(&s, reinterpret_cast<const uint8_t*>(codes.data()), codes.size(), got.data());
  EXPECT_EQ(got, expect);
  EXPECT_EQ(s.value, dec.value);
  EXPECT_EQ(s.index, dec.index);
}

}  // namespace
