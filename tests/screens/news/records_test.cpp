/*
 * Pins the saved layout of a news story byte by byte, and checks that the byte-order routine swaps
 * its multi-byte numbers and leaves single bytes and text alone.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "world/state/news_story.h"
#include "tests/support/le_image.h"
#include "tests/support/record_bytes.h"
#include "tests/support/swap_spans.h"

TEST(ScreensRecords, NewsStorySavedForm) {
  NewsStory s;
  std::memset(&s, 0, sizeof s);
  s.key = 10000;
  s.date = {1865, 12, 28, 23, 59};
  s.serial = 0x01020304;
  s.read = 1;
  std::strcpy(s.headline, "UEBERFALL");
  std::strcpy(s.body, "Bandits stopped the mail train.");
  s.type = 0xFFFF;
  // The type's two bytes at 375 end the record, giving 377. The headline has 121 bytes from 13 to
  // 133.
  cdv_test::LeImage want(377);
  want.u16(0, 10000).u16(2, 1865).u8(4, 12).u8(5, 28).u8(6, 23).u8(7, 59).u32(8, 0x01020304)
      .u8(12, 1).text(13, "UEBERFALL").text(134, "Bandits stopped the mail train.").u16(375, 0xFFFF);
  EXPECT_TRUE(cdv_test::RecordSavesAs(s, want));
}

TEST(ScreensRecords, ByteOrderRoutineSwapsExactlyTheNumbers) {
  EXPECT_TRUE(cdv_test::SwapsExactly<NewsStory>("u16 0; DateRecord 2; u32 8; u16 375"));
}
