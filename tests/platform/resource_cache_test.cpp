/*
 * Writes small packs, loads image sets, fonts and colour tables from them through the shared
 * cache, and checks who holds what. A load by name either creates the object with a count of one
 * or returns the cached one with the count raised, and the last release destroys it. Objects can
 * hold others the same way, as images hold colour tables and fonts hold glyph sets. Open must come
 * before a load, since it both writes the pack and opens it. Pixel format, colour depth and log
 * level are globals, so the tests that change them set them back.
 */
#include "platform/core/resource_cache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/text/font.h"
#include "platform/core/image_list.h"
#include "platform/core/shade_table.h"
#include "engine/display/pixel_format.h"
#include "platform/core/byteorder.h"
#include "platform/core/log.h"
#include "tests/platform/pack_fixture.h"
#include "tools/lib/imb_writer.h"

namespace {

// An image set of no images.
const std::string kEmptySet(4, '\0');

// A colour-table item: u32 count, 35-byte map, count x 256 RGB555 colours.
std::string ShadeItem(uint32_t count, uint16_t firstColour) {
  // The colours start at byte 39, after the 4-byte count and the 35-byte map. A count of 2 gives
  // 39 + 1024 = 1063 bytes.
  std::string s(4 + 35 + count * 512, '\0');
  cdv::WriteLE32(&s[0], count);
  // The first count entries map to themselves and the rest hold 255, so a count of 2 gives 0, 1,
  // 255, 255 and so on.
  for (int i = 0; i < 35; ++i) s[4 + i] = static_cast<char>(i < static_cast<int>(count) ? i : 255);
  // Colours run on from one table to the next, so a value tells its place: with firstColour 100,
  // colour 1 of the second table is 100 + 257 = 357.
  for (uint32_t t = 0; t < count; ++t)
    for (int c = 0; c < 256; ++c) cdv::WriteLE16(&s[39 + t * 512 + c * 2], static_cast<uint16_t>(firstColour + t * 256 + c));
  return s;
}

class ResCache : public PackFixture {
 protected:
  // Colour tables keep their RGB555 words in that format.
  void SetUp() override {
    PackFixture::SetUp();
    PixelFormatSet(kFormatRgb555, 0x7C00, 0x3E0, 0x1F);
  }
  void TearDown() override {
    PackFixture::TearDown();
    // The format is global, so it goes back to the palette one for the tests that follow.
    PixelFormatSet(kFormatPalette, 0, 0, 0);
  }
  // Writes the items as the single pack cdv.pk2 in the installation directory, then opens the
  // packs. Call it before the first load of a test.
  void Open(const std::vector<PackWriterItem>& items) {
    Put(Install(), "cdv.pk2", items);
    PackOpenAll();
  }
};

// The second load differs just in the case of the name, and must still find the first object.
TEST_F(ResCache, SharesByNameAndDestroysOnTheLastRelease) {
  Open({PackWriterNamed("rails.imb", kEmptySet)});
  ImageList* a = ResLoadImage("rails.imb");
  ImageList* b = ResLoadImage("RAILS.IMB");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->itemId, PackHashName("rails.imb"));
  EXPECT_EQ(ResUseCount(a), 2);
  ResRelease(b);
  EXPECT_EQ(ResUseCount(a), 1);
  ResRelease(a);
  // A destroyed object counts as 0, so the old pointer can still be asked about here.
  EXPECT_EQ(ResUseCount(a), 0);  // destroyed (the sanitizer would see a leak otherwise)
  // Null and an address that the cache never handed out must both be passed over.
  ResRelease(nullptr);
  int notCached = 0;
  ResRelease(&notCached);
}

// A shared object outlives any number of uses but the last: a colour table
// is held once by each 8-bit image of every loaded set.
TEST_F(ResCache, AnObjectHeldMoreThanSixtyFiveThousandTimesStays) {
  Open({PackWriterNamed("rails.imb", kEmptySet)});
  // More than 16 bits can count: 70000 would wrap to 4464 and the object would be destroyed too
  // early.
  constexpr int kUses = 70000;
  ImageList* a = ResLoadImage("rails.imb");
  // The load is the first use, so both loops run from 1: 69999 uses are added and 69999 released,
  // which leaves one.
  for (int i = 1; i < kUses; ++i) ResAddUse(a);
  for (int i = 1; i < kUses; ++i) ResRelease(a);
  EXPECT_EQ(ResUseCount(a), 1);
  // The same pointer shows that the entry survived; this load is a second use, hence the two
  // releases.
  EXPECT_EQ(ResLoadImage("rails.imb"), a);
  ResRelease(a);
  ResRelease(a);
  EXPECT_EQ(ResUseCount(a), 0);
}

// Each 8-bit image of a set holds one use of its colour table, whether it
// follows an image of the same table or not; 16-bit images hold none.
TEST_F(ResCache, EachEightBitImageHoldsItsColourTable) {
  // Makes an image of one 1x1 frame, whose single pixel takes one byte in 8-bit and two in 16-bit.
  auto image = [](uint32_t palette, uint8_t flags) {
    ImbImage im;
    im.palette = palette;
    ImbSequence seq;
    ImbFrame f;
    f.flags = flags;
    f.width = f.height = 1;
    f.data = std::string(flags & kImbFlag8Bit ? 1 : 2, '\1');
    seq.frames.push_back(f);
    im.sequences.push_back(seq);
    return im;
  };
  // Palette 7 has no item in the pack. Its image is 16-bit, so the load must not look for the
  // table, as a missing item is fatal.
  const std::string set = ImbEncode({image(1, kImbFlag8Bit), image(1, kImbFlag8Bit), image(7, 0), image(1, kImbFlag8Bit),
                                     image(2, kImbFlag8Bit), image(1, kImbFlag8Bit)});
  Open({PackWriterNamed("mixed.imb", set), PackWriterNamed("PALT0001.PAL", ShadeItem(1, 0)),
        PackWriterNamed("PALT0002.PAL", ShadeItem(1, 100))});
  ImageList* list = ResLoadImage("mixed.imb");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->imageCount, 6u);
  ShadeTable* one = list->images[0].colourTable;
  ShadeTable* two = list->images[4].colourTable;
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  EXPECT_NE(one, two);
  for (int i : {1, 3, 5}) EXPECT_EQ(list->images[i].colourTable, one) << i;
  EXPECT_EQ(list->images[2].colourTable, nullptr);
  // Images 0, 1, 3 and 5 share the first table, and image 4 alone has the second.
  EXPECT_EQ(ResUseCount(one), 4);
  EXPECT_EQ(ResUseCount(two), 1);
  // Destroying the set must give back one use for each 8-bit image, which takes the counts from 4
  // and 1 to 0.
  ResRelease(list);
  EXPECT_EQ(ResUseCount(one), 0);
  EXPECT_EQ(ResUseCount(two), 0);
}

TEST_F(ResCache, ComparesTheTypeAsWellAsTheItem) {
  // No images and no tables: the one item reads as either type.
  Open({PackWriterNamed("palt0001.pal", ShadeItem(0, 0))});
  void* image = ResLoad(kResImageList, "palt0001.pal");
  void* table = ResLoad(kResShadeTable, "palt0001.pal");
  // A match on the item alone would return the image set again as a colour table, with a count of
  // 2.
  EXPECT_NE(image, table);
  EXPECT_EQ(ResUseCount(image), 1);
  EXPECT_EQ(ResUseCount(table), 1);
  ResRelease(image);
  ResRelease(table);
}

TEST_F(ResCache, FindsItemsStoredUnderTheSecondId) {
  Open({PackWriterNamed("alt.imb", kEmptySet, true)});
  ImageList* list = ResLoadImage("alt.imb");
  ASSERT_NE(list, nullptr);
  // The object keeps the id it was found under, here the alternate hash, and the next load by name
  // has to match it to share the object.
  EXPECT_EQ(list->itemId, PackHashNameAlt("alt.imb"));
  EXPECT_EQ(ResLoadImage("alt.imb"), list);
  ResRelease(list);
  ResRelease(list);
}

TEST_F(ResCache, FontNumberNamesItsItem) {
  // Font 3 needs two items: font3.dat for itself and copp14.imb for its glyphs.
  Open({PackWriterNamed("font3.dat", "glyphs"), PackWriterNamed("copp14.imb", kEmptySet)});
  Font* font = ResLoadFont(3);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->number, 3);
  EXPECT_EQ(font->height, 14);
  // The font holds its glyph set through the cache.
  ASSERT_NE(font->glyphs, nullptr);
  EXPECT_EQ(ResUseCount(font->glyphs), 1);
  EXPECT_EQ(ResLoadFont(3), font);
  ResRelease(font);
  ResRelease(font);
}

TEST_F(ResCache, MissingItemIsTheFatalStopOfThePacks) {
  Open({});
  EXPECT_FATAL(ResLoadImage("absent.imb"), "Item absent\\.imb \\([0-9]+\\) is in no pack");
}

TEST_F(ResCache, GrowsPastItsFirstHundredEntries) {
  std::vector<PackWriterItem> items;
  for (int i = 0; i < 150; ++i) items.push_back(PackWriterNamed("i" + std::to_string(i) + ".imb", kEmptySet));
  Open(items);
  std::vector<ImageList*> lists;
  // All the loads come before the checks, so pointers handed out early are tested after the cache
  // has grown.
  for (int i = 0; i < 150; ++i) lists.push_back(ResLoadImage(("i" + std::to_string(i) + ".imb").c_str()));
  for (int i = 0; i < 150; ++i) {
    EXPECT_EQ(lists[i]->itemId, PackHashName(("i" + std::to_string(i) + ".imb").c_str()));
    EXPECT_EQ(ResUseCount(lists[i]), 1);
  }
  for (ImageList* l : lists) ResRelease(l);
}

TEST_F(ResCache, ColourTablesReloadAtOnceIn16BitAndLaterIn8Bit) {
  Open({PackWriterNamed("palt0016.pal", ShadeItem(2, 100))});
  ShadeTable* t = ResLoadShadeTable("palt0016.pal");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->count, 2u);
  EXPECT_EQ(t->map[1], 1);
  EXPECT_EQ(t->map[2], 255);
  EXPECT_EQ(t->data[0], 100);
  EXPECT_EQ(t->data[511], 100 + 511);
  // Spoils a colour so that a reload can be seen: with depth index 0 the value returns at once,
  // with index 1 the table is marked dirty.
  t->data[0] = 0;
  ColourDepthIndex = 0;
  ShadeTablesReload();
  EXPECT_EQ(t->data[0], 100);
  EXPECT_EQ(t->dirty, 0u);
  ColourDepthIndex = 1;
  ShadeTablesReload();
  EXPECT_EQ(t->dirty, 1u);
  ColourDepthIndex = 0;
  ResRelease(t);
}

TEST_F(ResCache, ColourZeroStaysClearAcrossReloads) {
  Open({PackWriterNamed("palt0016.pal", ShadeItem(2, 100))});
  ShadeTable* t = ResLoadShadeTable("palt0016.pal");
  ASSERT_NE(t, nullptr);
  Image images[2] = {};
  // The table is borrowed without adding a use, so the one release at the end is enough.
  images[0].colourTable = t;
  ImageList set{};
  set.imageCount = 2;
  set.images = images;
  ImageListClearColourZero(&set);  // an image without a table is passed over
  ImageListClearColourZero(nullptr);
  EXPECT_EQ(t->data[0], 0);
  EXPECT_EQ(t->data[256], 0);  // colour 0 of the second table too
  EXPECT_EQ(t->data[1], 101);
  ColourDepthIndex = 0;
  // The reload reads the item again, which has 100 and 356 for the two cleared colours. They must
  // come out as 0 all the same, while their neighbours get the item's values.
  ShadeTablesReload();
  EXPECT_EQ(t->data[0], 0);
  EXPECT_EQ(t->data[256], 0);
  EXPECT_EQ(t->data[257], 100 + 257);
  set.images = nullptr;
  ResRelease(t);
}

TEST_F(ResCache, ColourTableCreationKeepsTheReadersPosition) {
  Open({PackWriterNamed("layout.win", "0123456789"), PackWriterNamed("palt0001.pal", ShadeItem(1, 0))});
  // Three bytes are read before the table is loaded from another item; the reader must then go on
  // at the fourth.
  PackSeekItemNamed("layout.win");
  char head[3];
  PackRead(head, 3);
  ShadeTable* t = ResLoadShadeTable("palt0001.pal");
  EXPECT_EQ(ReadRest(), "3456789");
  ResRelease(t);
}

TEST(ResCacheLeak, LogLineFormat) {
  char line[256];
  // The id is above the signed 32-bit range and must print as unsigned; the pointer prints in
  // decimal.
  ResFormatLeak(line, sizeof line, 2, 4125415494u, 1, 3, reinterpret_cast<void*>(4096));
  EXPECT_STREQ(line,
               "Pack Item leaked  #:   2  id:  4125415494   type:           1  usedCount:           3  ptr:        "
               "4096   size:");
}

TEST_F(ResCache, ClosingLogsAndDestroysWhatIsStillInUse) {
  Open({PackWriterNamed("a.imb", kEmptySet), PackWriterNamed("font2.dat", "f"), PackWriterNamed("copp8.imb", kEmptySet)});
  ImageList* list = ResLoadImage("a.imb");
  ResLoadImage("a.imb");
  Font* font = ResLoadFont(2);
  // The expected lines are built before closing, because closing destroys the font that
  // font->glyphs is read from.
  char expect[3][256];
  ResFormatLeak(expect[0], sizeof expect[0], 0, PackHashName("a.imb"), 0, 2, list);
  ResFormatLeak(expect[1], sizeof expect[1], 1, PackHashName("font2.dat"), 2, 1, font);
  // The font's glyph set is its own entry.
  ResFormatLeak(expect[2], sizeof expect[2], 2, PackHashName("copp8.imb"), 0, 1, font->glyphs);
  g_LogLevel = 2;
  LogStart();
  PackCloseAll();
  g_LogLevel = 0;
  std::ifstream in(Prefs() + "/cdv.log");
  std::stringstream log;
  log << in.rdbuf();
  // Entries are reported in cache order: free entries are taken from the top.
  EXPECT_EQ(log.str(), std::string("------------------\n") + "\n" + expect[2] + "\n" + expect[1] + "\n" + expect[0]);
  EXPECT_EQ(ResUseCount(list), 0);
  EXPECT_EQ(PackOpenCount(), 0);
}

}  // namespace
