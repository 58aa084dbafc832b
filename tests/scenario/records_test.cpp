/*
 * Pins the saved form of an event record: one test compares its saved bytes with a hand-built
 * little-endian image, the other names the exact spans that the byte order routine may swap.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "scenario/events/event_record.h"
#include "tests/support/le_image.h"
#include "tests/support/record_bytes.h"
#include "tests/support/swap_spans.h"

TEST(ScenarioRecords, EventRecordSavedForm) {
  EventRecord e;
  std::memset(&e, 0, sizeof e);
  e.token_count = 3;
  e.revert_year = -1;
  e.trigger_type = 2;
  e.has_fired = 0x01020304;
  e.message_mode = 2;
  e.effects[0][5] = -127;
  e.effects[1][349] = 100;
  e.only_territory = -2;
  e.message_once = 1;
  e.game_kind = 2;
  e.effects_permanent[1] = 1;
  e.duration_months[1] = 0x0A0B0C0D;
  cdv_test::LeImage want(866);
  // Effects are single bytes from offset 100, 350 to a row: effects[0][5] is byte 105, holding
  // -127 as 0x81.
  want.u32(4, 3).u32(20, 0xFFFFFFFF).u32(52, 2).u32(76, 0x01020304).u32(96, 2).u8(105, 0x81)
      .u8(100 + 350 + 349, 100).u16(808, 0xFFFE).u32(814, 1).u8(849, 2).u32(854, 1)
      .u32(862, 0x0A0B0C0D);
  EXPECT_TRUE(cdv_test::RecordSavesAs(e, want));
}

TEST(ScenarioRecords, ByteOrderRoutineSwapsExactlyTheNumbers) {
  EXPECT_TRUE(cdv_test::SwapsExactly<EventRecord>(
      "u32 4; 16 u32 16-79; u32 96; 2 u32 800-807; u16 808; 2 u32 810-817; 4 u32 850-865"));
}
