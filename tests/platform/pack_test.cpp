/*
 * Checks how packs are found, opened and read. A test lays out small packs in the temporary
 * preferences, installation or CD directory, opens them with PackOpenAll or PackOpen, then selects
 * an item and reads it through the one current position that the pack functions share. Fatal stops
 * are run in a child process, where their message is matched against a pattern; the fixture
 * supplies short message texts for that. The open packs are global and are closed again after each
 * test.
 */
#include "platform/core/pack.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/byteorder.h"
#include "tests/platform/pack_fixture.h"
#include "tools/lib/pack_writer.h"

namespace {

// text as a death-test pattern that matches it literally.
std::string Pattern(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Paths and messages hold dots and parentheses, which a pattern would read as operators: a.pk2
    // becomes a\.pk2.
    if (std::strchr("\\.^$|()[]{}*+?", c)) out += '\\';
    out += c;
  }
  return out;
}

TEST(PackHash, GoldenValues) {
  struct Case {
    const char* name;
    uint32_t first, second;
  } cases[] = {
      {"abc", 4125415494u, 143847u},
      {"ABC", 4125415494u, 143847u},
      {"", 7u, 0u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PackHashName(c.name), c.first);
    EXPECT_EQ(PackHashNameAlt(c.name), c.second);
  }
}

TEST(PackHash, UpperCasesLatin1FromF0Only) {
  // 0xF6 folds onto 0xD6; 0xE9 has no capital in this mapping.
  EXPECT_EQ(PackHashName("\xF6.dat"), PackHashName("\xD6.DAT"));
  // Both ids have to fold letters alike, or the same spelling would be found under one id and
  // missed under the other.
  EXPECT_EQ(PackHashNameAlt("\xF6.dat"), PackHashNameAlt("\xD6.DAT"));
  EXPECT_NE(PackHashName("\xE9"), PackHashName("\xC9"));
}

using Pack = PackFixture;

TEST_F(Pack, GreaterNameTakesPrecedenceAndEachNameOpensOnce) {
  Put(Install(), "a.pk2", {PackWriterNamed("same.dat", "from a"), PackWriterNamed("onlya.dat", "a only")});
  Put(Prefs(), "c.pk2", {PackWriterNamed("same.dat", "from c")});
  Put(Install(), "B.pk2", {PackWriterNamed("same.dat", "from B")});
  Put(Install(), "c.pk2", {PackWriterNamed("same.dat", "c of the installation")});
  PackOpenAll();
  // Four files but three names: c.pk2 is opened from the preferences, and its namesake in the
  // installation is passed over. Of the three, c is the greatest name, so its same.dat hides those
  // of a and B.
  EXPECT_EQ(PackOpenCount(), 3);
  EXPECT_EQ(ReadNamed("SAME.DAT"), "from c");
  EXPECT_EQ(ReadNamed("onlya.dat"), "a only");
}

TEST_F(Pack, NamesDifferingInCaseOpenOnceFromThePreferences) {
  Put(Prefs(), "Main.pk2", {PackWriterNamed("x.dat", "prefs")});
  Put(Install(), "main.pk2", {PackWriterNamed("x.dat", "install"), PackWriterNamed("y.dat", "y")});
  PackOpenAll();
  EXPECT_EQ(PackOpenCount(), 1);
  EXPECT_EQ(ReadNamed("x.dat"), "prefs");
  // The installation's pack is not opened at all, so even an item that only it holds cannot be
  // found.
  EXPECT_FALSE(PackHasItemNamed("y.dat"));
}

TEST_F(Pack, ListsOnlyLowerCaseSuffixesBelowTheUpperBound) {
  Put(Install(), "upper.PK2", {PackWriterNamed("u.dat", "u")});
  Put(Install(), "zzzzzzzz.pk2", {PackWriterNamed("z8.dat", "z")});
  Put(Install(), "ok.pk2", {PackWriterNamed("ok.dat", "ok")});
  PackOpenAll();
  EXPECT_EQ(PackOpenCount(), 1);
  EXPECT_TRUE(PackHasItemNamed("ok.dat"));
  EXPECT_FALSE(PackHasItemNamed("u.dat"));
  EXPECT_FALSE(PackHasItemNamed("z8.dat"));
}

TEST_F(Pack, OpensAtMostTenTheGreatestFirst) {
  // Twelve packs, a to l, placed in turn in the installation (odd character codes, such as 'a' =
  // 97) and on the CD. The two left out, a and b, come from different directories, so the choice
  // goes by name and not by place.
  for (char c = 'a'; c <= 'l'; ++c)
    Put(c % 2 ? Install() : Cd(), std::string(1, c) + ".pk2", {PackWriterNamed(std::string(1, c) + ".dat", "x")});
  // Has to come before PackOpenAll, which would otherwise not find the packs put on the CD.
  jorv_set_cd_dir(Cd().c_str());
  PackOpenAll();
  EXPECT_EQ(PackOpenCount(), 10);
  EXPECT_TRUE(PackHasItemNamed("l.dat"));
  EXPECT_TRUE(PackHasItemNamed("c.dat"));
  EXPECT_FALSE(PackHasItemNamed("b.dat"));
  EXPECT_FALSE(PackHasItemNamed("a.dat"));
}

TEST_F(Pack, ItemUnderTheSecondIdIsFoundByName) {
  Put(Install(), "p.pk2", {PackWriterNamed("second.dat", "by the second id", true)});
  PackOpenAll();
  // The item is stored under its second id alone, so asking for the first id fails, while the
  // functions that take a name try both.
  EXPECT_FALSE(PackHasItem(PackHashName("second.dat")));
  EXPECT_TRUE(PackHasItemNamed("second.dat"));
  EXPECT_EQ(ReadNamed("second.dat"), "by the second id");
  int pack = -1, entry = -1;
  EXPECT_EQ(PackFindItem(PackHashNameAlt("second.dat"), &pack, &entry, 1), 1);
  EXPECT_EQ(pack, 0);
  EXPECT_EQ(entry, 0);
}

// Lookups search each directory by id: every item is found at its own entry,
// an id held twice in one pack gives its first entry, and an absent id nothing.
TEST_F(Pack, EveryItemIsFoundAtItsEntryAndARepeatedIdAtItsFirst) {
  std::vector<PackWriterItem> items;
  for (int i = 0; i < 200; ++i) items.push_back(PackWriterNamed("i" + std::to_string(i) + ".dat", std::to_string(i)));
  // The later entry goes in first, while 150 still counts the plain items. The insertion at 30
  // then moves it to 151.
  items.insert(items.begin() + 150, PackWriterNamed("twice.dat", "the later entry"));
  // The other spelling gives the same id, which is how the pack comes to hold one id twice.
  items.insert(items.begin() + 30, PackWriterNamed("TWICE.DAT", "the first entry"));
  Put(Install(), "p.pk2", items);
  PackOpenAll();
  for (int i = 0; i < 200; ++i) {
    const std::string name = "i" + std::to_string(i) + ".dat";
    int pack = -1, entry = -1;
    ASSERT_EQ(PackFindItem(PackHashName(name.c_str()), &pack, &entry, 0), 1) << name;
    // Entries shift by one for each insertion before them: i29 stays at 29, i149 moves to 150, and
    // i150 moves to 152, past the later entry at 151.
    EXPECT_EQ(entry, i < 30 ? i : i < 150 ? i + 1 : i + 2) << name;
    EXPECT_EQ(ReadNamed(name.c_str()), std::to_string(i));
  }
  int entry = -1;
  EXPECT_EQ(PackFindItem(PackHashName("twice.dat"), nullptr, &entry, 0), 1);
  EXPECT_EQ(entry, 30);
  EXPECT_EQ(ReadNamed("twice.dat"), "the first entry");
  EXPECT_FALSE(PackHasItemNamed("i200.dat"));
}

TEST_F(Pack, SizesAndTaggedFields) {
  std::string fields(4, '\0');  // the u32 read by PackReadU32
  cdv::WriteLE32(&fields[0], 0xA1B2C3D4u);
  // A counted field is a tag, a byte count and then the bytes, with both numbers stored lowest
  // byte first.
  auto counted = [](uint32_t tag, const std::string& bytes) {
    std::string s(8, '\0');
    cdv::WriteLE32(&s[0], tag);
    cdv::WriteLE32(&s[4], static_cast<uint32_t>(bytes.size()));
    return s + bytes;
  };
  fields += counted(3006, "") + counted(3007, std::string("abc", 3)) + counted(3000, "unterminated");
  Put(Install(), "p.pk2", {PackWriterNamed("fields.dat", fields)});
  PackOpenAll();
  EXPECT_EQ(PackItemSize(PackHashName("fields.dat")), fields.size());
  PackSeekItemNamed("fields.dat");
  // The u32 is stored bare, without a tag, so the 2000 passed here has no counterpart in the
  // bytes.
  EXPECT_EQ(PackReadU32(2000), 0xA1B2C3D4u);
  // Any address that is not null will do as a marker: an empty block must leave the caller's
  // pointer as it was.
  uint8_t* untouched = reinterpret_cast<uint8_t*>(&fields);
  EXPECT_EQ(PackReadBlock(3006, &untouched), 0u);
  EXPECT_EQ(untouched, reinterpret_cast<uint8_t*>(&fields));
  uint8_t* block = nullptr;
  ASSERT_EQ(PackReadBlock(3007, &block), 3u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(block), 3), "abc");
  // The block was allocated for the caller, who releases it with free.
  std::free(block);
  char* text = nullptr;
  ASSERT_EQ(PackReadCountedString(3000, &text), 12u);
  // The item holds just the twelve letters, so the terminator compared here was added by the
  // reader.
  EXPECT_STREQ(text, "unterminated");
  std::free(text);
  EXPECT_EQ(PackItemRemaining(), 0u);
}

TEST_F(Pack, PopResumesTheFirstItemWhereItLeftOff) {
  Put(Install(), "p.pk2", {PackWriterNamed("first.dat", "0123456789")});
  Put(Install(), "q.pk2", {PackWriterNamed("other.dat", "other")});
  PackOpenAll();
  PackSeekItemNamed("first.dat");
  char head[4];
  PackRead(head, 4);
  // The position is an offset in the pack file: 4 bytes of count, 12 for the single directory
  // entry and 4 already read, so 20.
  EXPECT_EQ(PackPushPosition(), 4 + 12 + 4u);
  // This item lies in another pack, so popping has to bring back the pack as well as the offset.
  EXPECT_EQ(ReadNamed("other.dat"), "other");
  PackPopPosition();
  EXPECT_EQ(ReadRest(), "456789");
  PackPopPosition();  // an empty stack changes nothing
  EXPECT_EQ(PackItemRemaining(), 0u);
}

TEST_F(Pack, MissingItemStopsNamingItAndItsId) {
  Put(Install(), "p.pk2", {PackWriterNamed("here.dat", "x")});
  PackOpenAll();
  std::string nothere = "Item nothere.dat \\(" + std::to_string(PackHashName("nothere.dat")) + "\\) is in no pack";
  EXPECT_FATAL(PackSeekItemNamed("nothere.dat"), nothere);
  std::string gone = "Item gone.imb \\(" + std::to_string(PackHashName("gone.imb")) + "\\) is in no pack";
  // Only a number is passed, yet the message has to give the name, which has been told to
  // PackHashName alone.
  EXPECT_FATAL(PackSeekItem(PackHashName("gone.imb")), gone);
  EXPECT_FATAL(PackItemSize(PackHashName("gone.imb")), "Item gone.imb");
  // Searching is the gentle way to ask: a missing item gives 0 here, where seeking or asking for
  // its size ends the program.
  EXPECT_EQ(PackFindItem(PackHashName("gone.imb"), nullptr, nullptr, 0), 0);
}

TEST_F(Pack, ReadsStopAtTheItemsEnd) {
  std::string block(8, '\0');
  // The item is just the 8 bytes of tag and count, so the promised 100 bytes would have to come
  // from beyond it.
  cdv::WriteLE32(&block[4], 100);  // longer than the item
  Put(Install(), "p.pk2",
      {PackWriterNamed("short.dat", "abc"), PackWriterNamed("next.dat", "the next item"),
       PackWriterNamed("block.dat", block)});
  PackOpenAll();
  char buf[8];
  EXPECT_FATAL(PackRead(buf, 1), "The data ran short");  // no item selected
  PackSeekItemNamed("short.dat");
  // Three bytes are left and four are asked for. The fourth would belong to another item, so the
  // read has to stop the program.
  EXPECT_FATAL(PackRead(buf, 4), "The data ran short");
  PackSeekItemNamed("block.dat");
  uint8_t* out = nullptr;
  EXPECT_FATAL(PackReadBlock(0, &out), "The data ran short");
  // A zero-length read is no read at all.
  PackSeekItemNamed("short.dat");
  EXPECT_EQ(PackRead(buf, 0), 0u);
}

TEST_F(Pack, BadPacksAreFatalFileErrorsNamingThem) {
  auto le = [](uint32_t v) {
    std::string s(4, '\0');
    cdv::WriteLE32(&s[0], v);
    return s;
  };
  // A pack is a count, then entries of id, offset and size, then the data, with offsets counted
  // from the start of the data. One case claims two entries and holds one; another claims 5 bytes
  // of 4. In the last, 0xFFFFFFFF + 2 wraps to 1 in 32 bits and would seem to fit.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"cut count", std::string("\x01\x00", 2)},
      {"directory past the end", le(2) + le(1) + le(0) + le(0)},
      {"huge count", le(0xFFFFFFFFu) + std::string(24, '\0')},
      {"item past the end", le(1) + le(7) + le(0) + le(5) + "abcd"},
      {"offset wrapping 32 bits", le(1) + le(7) + le(0xFFFFFFFFu) + le(2) + "abcd"},
  };
  // Each message names the file by its full path and says what is wrong.
  const std::string bad = Pattern(Install() + "/./data/bad.pk2");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutRaw(Install(), "bad.pk2", c.bytes);
    EXPECT_FATAL(PackOpen("./data/bad.pk2"), "Could not open file '" + bad + "': not a valid data pack");
  }
  EXPECT_FATAL(PackOpen("./data/none.pk2"), "Could not open file '\\./data/none\\.pk2': missing");
  // A missing pack names each directory searched, in the order searched.
  EXPECT_FATAL(PackOpen("./data/none.pk2"),
               Pattern("Could not open file './data/none.pk2': missing; looked in " + Prefs() + ", " + Install()));
}

TEST_F(Pack, ADirectoryOrFifoInPlaceOfAPackIsRefusedWithoutWaiting) {
  ASSERT_EQ(mkdir((Prefs() + "/data").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((Prefs() + "/data/dir.pk2").c_str(), 0755), 0);
  // Opening a FIFO for reading normally waits until somebody opens it for writing. Nobody does
  // here, so a plain open would hang the test.
  ASSERT_EQ(mkfifo((Prefs() + "/data/fifo.pk2").c_str(), 0644), 0);
  for (const char* name : {"dir.pk2", "fifo.pk2"}) {
    SCOPED_TRACE(name);
    std::string pack = std::string("./data/") + name;
    EXPECT_FATAL(PackOpen(pack.c_str()),
                 "Could not open file '" + Pattern(Prefs() + "/" + pack) + "': not a regular file");
  }
  // A good pack of the same name further along the search path is used.
  Put(Install(), "fifo.pk2", {PackWriterNamed("a.dat", "x")});
  PackOpen("./data/fifo.pk2");
  EXPECT_EQ(PackOpenCount(), 1);
}

TEST_F(Pack, ADirectoryClaimingMoreItemsThanAnyPackIsRefusedBeforeItIsRead) {
  // A sparse file as long as its claim of 100,000,000 entries.
  const uint32_t count = 100000000;
  std::string head(4, '\0');
  cdv::WriteLE32(&head[0], count);
  PutRaw(Install(), "huge.pk2", head);
  // The file really is 1,200,000,004 bytes long, so comparing the claim with the length would not
  // refuse it; the count itself has to be too high.
  ASSERT_EQ(truncate((Install() + "/data/huge.pk2").c_str(), 4 + 12ll * count), 0);
  EXPECT_FATAL(PackOpen("./data/huge.pk2"), "not a valid data pack");
}

TEST_F(Pack, AnInstallationPathWithPatternCharactersIsListedAsItStands) {
  // Read as a file name pattern, [1] would match a plain 1 and * any ending, so the directory
  // would not be found under its own name.
  const std::string odd = Install() + "[1]*";
  ASSERT_EQ(mkdir(odd.c_str(), 0755), 0);
  Put(odd, "a.pk2", {PackWriterNamed("a.dat", "x")});
  setenv("CDV_DEMO_DATA", odd.c_str(), 1);
  // The variable takes effect only when the paths are set up again, both here and when the old
  // value is put back below.
  jorv_init_paths("cdv_demo");
  PackOpenAll();
  EXPECT_EQ(PackOpenCount(), 1);
  EXPECT_TRUE(PackHasItemNamed("a.dat"));
  setenv("CDV_DEMO_DATA", Install().c_str(), 1);
  jorv_init_paths("cdv_demo");
}

TEST_F(Pack, EmptyPackIsValid) {
  // A pack with a count of zero and no entries opens normally, unlike a file with no bytes at all,
  // which is refused.
  Put(Install(), "empty.pk2", {});
  PackOpenAll();
  EXPECT_EQ(PackOpenCount(), 1);
  EXPECT_FALSE(PackHasItemNamed("anything"));
}

}  // namespace
