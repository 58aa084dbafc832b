/*
 * Tests the event record's save form, its copying, the limits on its condition, and sample rows of
 * the effect descriptor table. Written turns a record into bytes and EventReadForm turns bytes
 * back into a record plus a separate EventTexts, returning the number of bytes used or 0 for a
 * refusal. The checks therefore compare sizes, fields and return values on both sides of that
 * path. Records start with EventInit where defaults matter. EventDestroy is passed 1 for a record
 * made with new and 0 for a local one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/core/byteorder.h"
#include "platform/core/file_slot.h"
#include "scenario/events/effect_descriptors.h"
#include "scenario/events/trigger_keywords.h"
#include "tests/scenario/events/event_world.h"

namespace {
// The save form of a record, through a memory file slot.
std::vector<uint8_t> Written(const EventRecord* event) {
  // The bytes are copied out while the slot is still open, because buffer points at storage handed
  // out by the slot.
  FileSlotsInit();
  const int slot = FileSlotOpen("games/EventForm.gm2", kFileSlotNewMemory, 1024, 0);
  EventWrite(event, slot);
  uint8_t* buffer = nullptr;
  uint32_t length = 0;
  FileSlotGetBuffer(slot, &buffer, &length);
  std::vector<uint8_t> bytes(buffer, buffer + length);
  FileSlotClose(slot, 0);
  // Closing a memory slot leaves its file available under the name, so it is released here and the
  // next call starts from nothing.
  FileSlotReleaseByName("games/EventForm.gm2");
  return bytes;
}

class EventRecordTest : public EventWorld {};

TEST_F(EventRecordTest, AClearedRecordHasTheDefaultsAndWrites891Bytes) {
  EventRecord e;
  EventInit(&e);
  // The unary plus yields a plain value, so the macro's reference parameter binds to a temporary
  // and not to the field inside the record.
  EXPECT_EQ(+e.trigger_type, 2u);
  EXPECT_EQ(+e.fire_once, 1u);
  EXPECT_EQ(+e.for_computer_companies + e.for_human_companies + e.for_computer_players + e.for_human_players, 4u);
  EXPECT_EQ(e.effects_permanent[0] + e.effects_permanent[1] + e.duration_months[0] + e.duration_months[1], 4u);
  EXPECT_EQ(+e.has_fired, 0u);
  // 891 is the 866-byte record image plus five empty texts of 5 bytes each: a 4-byte length and
  // the NUL.
  EXPECT_EQ(Written(&e).size(), 891u);
  EventDestroy(&e, 0);
}

TEST_F(EventRecordTest, WriteAndReadRoundTrip) {
  EventRecord* e = EventInit(new EventRecord);
  e->scope_companies = 1;
  e->trigger_type = 3;
  e->effects[1][349] = -7;
  e->only_territory = 5;
  e->duration_months[1] = 9;
  EventTexts* t = EventTextsOfRecord(e);
  t->texts[0] = "Cash for (COMPANY)";
  t->texts[3] = "a note";
  char error[64];
  ConditionErrorText err{error, sizeof error, 0};
  ASSERT_TRUE(EventPrepareCondition(e, "CompanyCash > 1000", &err)) << error;
  const std::vector<uint8_t> bytes = Written(e);
  // The five lengths and NULs are already in the 891, so only characters and tokens add to it: 18
  // for the condition, 8 for each of 3 tokens, 18 and 6 for the two texts, 957 in all.
  EXPECT_EQ(bytes.size(), 891u + 18u + 3 * 8u + 18u + 6u);
  // The pointer slots are zero in the file.
  for (size_t at : {0, 8, 12, 80, 84, 88, 92}) EXPECT_EQ(cdv::ReadLE32(&bytes[at]), 0u) << at;

  EventRecord back;
  EventInit(&back);
  EventTexts texts;
  ASSERT_EQ(EventReadForm(bytes.data(), bytes.size(), kEventFileVersion, &back, &texts), bytes.size());
  // The byte comparison also covers fields this test never names. Condition, tokens and texts
  // arrive in the separate EventTexts and are checked on their own.
  EXPECT_EQ(std::memcmp(&back, e, sizeof back), 0);
  EXPECT_EQ(texts.condition, "CompanyCash > 1000");
  EXPECT_EQ(texts.tokenKinds, (std::vector<uint32_t>{23, 78, 90}));
  // Only the number carries a value; the tokens for the name and the comparison hold 0.
  EXPECT_EQ(texts.tokenValues, (std::vector<int32_t>{0, 0, 1000}));
  EXPECT_EQ(texts.texts[0], "Cash for (COMPANY)");
  EXPECT_EQ(texts.texts[3], "a note");
  EventDestroy(&back, 0);
  EventDestroy(e, 1);
}

// Files of version 9024 and older hold 273 effect codes per set in a 712-byte image.
TEST_F(EventRecordTest, OlderImagesHold273EffectCodes) {
  // Both layouts share the first 100 bytes and a 66-byte tail. Two sets of 273 codes put the old
  // tail at 646, where the current record has it at 800, so old byte 646 + 58 lands at record byte
  // 858.
  std::vector<uint8_t> old(712, 0);
  cdv::WriteLE32(&old[52], 4);                   // trigger type
  old[100 + 5] = 3;                              // set 0, code 5
  old[100 + 272] = 9;                            // set 0, code 272
  old[100 + 273 + 1] = 4;                        // set 1, code 1
  cdv::WriteLE32(&old[646 + 4], 1);              // record byte 804: territory scope
  old[646 + 47] = 1;                             // record byte 847
  cdv::WriteLE32(&old[646 + 58], 6);             // record byte 858: duration of set 0
  // Five empty texts, each of length 1 for its NUL. The form is then 737 bytes, less than a
  // current image of 866, which is why the last check expects 0.
  for (int i = 0; i < 5; ++i) old.insert(old.end(), {1, 0, 0, 0, 0});
  EventRecord back;
  EventTexts texts;
  ASSERT_EQ(EventReadForm(old.data(), old.size(), kEventShortImageVersion, &back, &texts), old.size());
  EXPECT_EQ(+back.trigger_type, 4u);
  EXPECT_EQ(back.effects[0][5], 3);
  EXPECT_EQ(back.effects[0][272], 9);
  EXPECT_EQ(back.effects[1][1], 4);
  // The old image has no bytes for these codes, so they must come back as 0 and not pick up the
  // tail that follows the sets.
  for (int s = 0; s < 2; ++s)
    for (int code = 273; code < kEffectCodeCount; ++code) EXPECT_EQ(back.effects[s][code], 0) << code;
  EXPECT_EQ(+back.scope_territories, 1u);
  EXPECT_EQ(+back.local_company_only, 1);
  EXPECT_EQ(+back.duration_months[0], 6u);
  // The same bytes read as a current file are cut short.
  EXPECT_EQ(EventReadForm(old.data(), old.size(), kEventFileVersion, &back, &texts), 0u);
}

TEST_F(EventRecordTest, DamagedFormsAreRefusedWhole) {
  EventRecord e;
  EventInit(&e);
  ASSERT_TRUE(EventPrepareCondition(&e, "GameYear > 1900", nullptr));
  const std::vector<uint8_t> good = Written(&e);
  EventRecord back;
  EventTexts texts;
  // The marker 77 is set after EventInit, while the good form carries trigger type 2. A reader
  // that stored the image before finding the damage would overwrite the marker and fail the check.
  auto refused = [&](std::vector<uint8_t> bytes) {
    EventInit(&back);
    back.trigger_type = 77;
    const bool r = EventReadForm(bytes.data(), bytes.size(), kEventFileVersion, &back, &texts) == 0;
    return r && +back.trigger_type == 77u;  // nothing was kept
  };
  // The good form has 930 bytes, so the cuts run from empty input to 925; those at 888 and 925
  // fall beyond the 866-byte image.
  for (size_t cut = 0; cut < good.size(); cut += 37) {
    EXPECT_TRUE(refused(std::vector<uint8_t>(good.begin(), good.begin() + cut))) << cut;
  }
  std::vector<uint8_t> bad = good;
  // The damage below writes up to the second token's kind.
  ASSERT_GE(bad.size(), 866u + 4 + 16 + 4);
  cdv::WriteLE32(&bad[866 + 4 + 16], kKeywordCount);  // the second token's kind
  EXPECT_TRUE(refused(bad));
  bad = good;
  // At 8 bytes a token this count needs 2^33 bytes, which wraps to 0 in 32-bit arithmetic, so a
  // size check on a 32-bit product would let it through.
  cdv::WriteLE32(&bad[4], 0x40000000u);  // an absurd token count
  EXPECT_TRUE(refused(bad));
  bad = good;
  // Added in 32 bits to offset 870, where the characters begin, this length would wrap to 854 and
  // seem to lie inside the form.
  cdv::WriteLE32(&bad[866], 0xFFFFFFF0u);  // a condition longer than the bytes left
  EXPECT_TRUE(refused(bad));
  bad = good;
  cdv::WriteLE32(&bad[866], 0);  // a text without even its NUL
  EXPECT_TRUE(refused(bad));
  EventDestroy(&e, 0);
  EventDestroy(&back, 0);
}

TEST_F(EventRecordTest, CopyIsDeep) {
  const uint32_t a = AddEvent("GameYear >= 1850", 2, "first");
  const uint32_t b = AddEvent("True", 6, "second");
  GetEvent(a)->effects[0][8] = 5;
  // The destination comes first: b loses its own condition and message and takes those of a.
  EventCopy(GetEvent(b), GetEvent(a));
  EXPECT_EQ(GetEvent(b)->effects[0][8], 5);
  EXPECT_EQ(EventTextsOf(b)->texts[0], "first");
  EventTextsOf(a)->texts[0] = "changed";
  EventTextsOf(a)->tokenKinds[0] = 1;
  EXPECT_EQ(EventTextsOf(b)->texts[0], "first");
  EXPECT_EQ(EventTextsOf(b)->tokenKinds[0], 9u);
  EXPECT_EQ(EventTextsOf(b)->tokenKinds.size(), +GetEvent(b)->token_count);
  // Outside the pool too.
  EventRecord scratch;
  EventInit(&scratch);
  EventCopy(&scratch, GetEvent(b));
  // Deleting the source before looking at scratch shows that the copy does not lean on the texts
  // of b.
  DeleteEvent(b);
  EXPECT_EQ(EventTextsOfRecord(&scratch)->texts[0], "first");
  EventDestroy(&scratch, 0);
}

TEST_F(EventRecordTest, DescriptorFamilies) {
  // The rows are samples, not the whole table. The loop below compares c, p and t with
  // needsCompany, needsPlayer and needsTerritory.
  struct Row {
    int code;
    int listed, c, p, t, notRevertible, minimum, maximum, name;
  } rows[] = {
      {0, 0, 0, 0, 0, 1, -99, 100, 0},       {2, 1, 0, 0, 0, 1, -1, 1, 2113},     {5, 1, 1, 0, 0, 1, -127, 127, 1624},
      {12, 1, 0, 0, 0, 0, -99, 100, 1631},   {13, 1, 0, 0, 0, 0, -99, 100, 2116}, {14, 1, 0, 0, 0, 0, -99, 100, 1632},
      {29, 1, 0, 0, 0, 0, -99, 100, 1647},   {34, 1, 0, 0, 0, 0, -99, 100, 1652},
      {30, 1, 0, 0, 0, 0, -99, 100, 1648},   {53, 0, 0, 0, 1, 0, -1, 1, 2120},    {62, 1, 0, 0, 0, 0, -99, 100, 0},
      {189, 1, 1, 0, 0, 0, -1, 1, 2632},     {192, 1, 0, 1, 0, 0, -40, 40, 2635}, {233, 1, 0, 0, 1, 1, -100, 100, 2952},
      {272, 1, 0, 0, 1, 1, -100, 100, 2158}, {281, 0, 0, 0, 0, 0, -99, 100, 0},   {298, 1, 1, 0, 0, 1, -100, 100, 3033},
      {349, 0, 0, 0, 1, 1, -99, 100, 2158},
  };
  for (const Row& r : rows) {
    const EffectDescriptor& d = g_EffectDescriptors[r.code];
    EXPECT_EQ(d.listed, r.listed) << r.code;
    EXPECT_EQ(d.needsCompany, r.c) << r.code;
    EXPECT_EQ(d.needsPlayer, r.p) << r.code;
    EXPECT_EQ(d.needsTerritory, r.t) << r.code;
    EXPECT_EQ(d.notRevertible, r.notRevertible) << r.code;
    EXPECT_EQ(d.minimum, r.minimum) << r.code;
    EXPECT_EQ(d.maximum, r.maximum) << r.code;
    EXPECT_EQ(d.nameText, r.name) << r.code;
  }
  // A list position is neither the code nor unique: 191 and 297 share 60, while 100 keeps its own
  // number.
  EXPECT_EQ(g_EffectDescriptors[191].listPosition, 60);
  EXPECT_EQ(g_EffectDescriptors[297].listPosition, 60);
  EXPECT_EQ(g_EffectDescriptors[56].listPosition, 57);
  EXPECT_EQ(g_EffectDescriptors[100].listPosition, 100);
}
}  // namespace

// A condition no game file could hold (65,536 characters or more, more than
// 16,384 tokens) is refused with a message and the event keeps its
// condition; at the limits it is taken.
TEST_F(EventRecordTest, ConditionsPastTheFileLimitsAreRefused) {
  EventRecord* e = EventInit(new EventRecord);
  char error[96];
  ConditionErrorText err{error, sizeof error, 0};
  ASSERT_TRUE(EventPrepareCondition(e, "GameYear > 1900", &err)) << error;
  // "1" and 8,192 times "+1": 16,385 tokens; one term fewer is 16,383.
  std::string sum = "1";
  for (int i = 0; i < 8192; ++i) sum += "+1";
  // Trailing blanks add length but no tokens, so only the length limit can refuse this text.
  const std::string longText = "GameYear > 1900" + std::string(kEventTextMaxBytes, ' ');
  struct Case {
    std::string condition, message;
  } const refused[] = {{longText, "The condition is longer than 65,535 characters."},
                       {sum, "The condition has more than 16,384 tokens."}};
  for (const Case& c : refused) {
    // Emptied so that a message left by the case before cannot satisfy the comparison.
    error[0] = 0;
    EXPECT_FALSE(EventPrepareCondition(e, c.condition.c_str(), &err)) << c.message;
    EXPECT_STREQ(error, c.message.c_str());
    // The old text and its 3 tokens must both survive, so a refusal may not leave the event half
    // changed.
    EXPECT_EQ(EventTextsOfRecord(e)->condition, "GameYear > 1900");
    EXPECT_EQ(+e->token_count, 3u);
  }
  // Drops the last "+1". A sum of this shape has an odd number of tokens, so 16,383 is the nearest
  // it gets below the limit.
  sum.resize(sum.size() - 2);
  ASSERT_TRUE(EventPrepareCondition(e, sum.c_str(), &err)) << error;
  EXPECT_EQ(+e->token_count, 16383u);
  // One character under kEventTextMaxBytes, which leaves room for the NUL.
  ASSERT_TRUE(EventPrepareCondition(e, longText.substr(0, kEventTextMaxBytes - 1).c_str(), &err)) << error;
  EventDestroy(e, 1);
}
