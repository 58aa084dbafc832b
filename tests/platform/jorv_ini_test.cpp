/*
 * Tests the INI reader, writer, editor and iterator. A parsed file is a linked list of sections,
 * each with a linked list of entries that hold a key with its value, a comment, or nothing for a
 * blank line. Parse builds that object from text, Shape prints its structure and Written gives the
 * text a save would produce, so most checks are comparisons of strings. The anySection flag
 * changes both what the reader accepts and how sections are matched later.
 */
#include "platform/port/jorv_ini.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

using cdv_test::TempDir;

// Lets IniPtr close the object when it leaves scope. unique_ptr skips the deleter for a null
// pointer, so a failed parse does not reach jorv_ini_close.
struct IniCloser {
  void operator()(jorv_ini_file* ini) const { jorv_ini_close(ini); }
};
using IniPtr = std::unique_ptr<jorv_ini_file, IniCloser>;

// The path is the name that parse errors quote; the content comes from text and its length.
IniPtr Parse(const std::string& text, int anySection, const char* path = "test.ini") {
  return IniPtr(jorv_ini_parse(path, text.data(), text.size(), anySection));
}

std::string Written(const jorv_ini_file* ini) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&buffer, &size);
  jorv_ini_write(ini, out);
  // The buffer and size of open_memstream are valid only after a flush or close, so the stream is
  // closed before they are read. The buffer then belongs to the caller and is freed below.
  std::fclose(out);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

// "[name]" per section, then "key=value", "#comment" or "-" (blank) per entry.
std::string Shape(const jorv_ini_file* ini) {
  std::string s;
  for (const jorv_ini_section* sec = ini->first; sec; sec = sec->next) {
    s += sec->name ? "[" + std::string(sec->name) + "]" : "[]";
    for (const jorv_ini_entry* e = sec->first; e; e = e->next) {
      s += " ";
      if (e->key) s += std::string(e->key) + "=" + (e->value ? e->value : "<none>");
      if (e->comment) s += "#" + std::string(e->comment);
      if (!e->key && !e->comment) s += "-";
    }
    s += "\n";
  }
  return s;
}

// An unnamed section comes first in every result, even when the text opens with a header. With
// anySection set, keys before the first header land in it; without the flag it holds only comments
// and blank lines.
TEST(JorvIni, ReaderBuildsSectionsAndEntries) {
  struct Case {
    const char* text;
    int anySection;
    const char* shape;
  };
  // Blanks around a key and at the end of a value are trimmed, but a value of blanks alone keeps
  // one, so "k=   " gives " ". A semicolon after a value stays part of it, while one after a
  // header starts a comment. A 0xff byte ends the reading, so b=2 is not seen; its literal is
  // split because b would otherwise be read as another hex digit.
  const Case cases[] = {
      {"", 0, "[]\n"},
      {"[Main]\na=1\nb=2\n", 0, "[]\n[Main] a=1 b=2\n"},
      {"a=1\nb=2\n", 1, "[] a=1 b=2\n"},
      {"x =1\n", 1, "[] x=1\n"},
      {"k=v   \n", 1, "[] k=v\n"},
      {"nosound= 0\n", 1, "[] nosound= 0\n"},
      {"k=   \n", 1, "[] k= \n"},
      {"k=\n", 1, "[] k=\n"},
      {"  two words  =a b ; not a comment\n", 1, "[] two words=a b ; not a comment\n"},
      {"[s]\na=1", 0, "[]\n[s] a=1\n"},
      {"[s]\n;last", 0, "[]\n[s] #last\n"},
      {"; one\n\n# two\n", 0, "[] # one - # two\n"},
      {"[s] junk ; after header\na=1\n", 0, "[]\n[s] # after header a=1\n"},
      {"[s]\r\na=1\r\n\r\n", 0, "[]\n[s] a=1 -\n"},
      {"[s\r]\n", 0, "[]\n[s\r]\n"},
      {"[s]\na=1\n\xff" "b=2\n", 0, "[]\n[s] a=1\n"},
      {"a=1\n[Other]\nb=2\n", 1, "[] a=1\n[Other] b=2\n"},
  };
  for (const Case& c : cases) {
    IniPtr ini = Parse(c.text, c.anySection);
    ASSERT_TRUE(ini) << c.text;
    EXPECT_EQ(Shape(ini.get()), c.shape) << c.text;
  }
}

TEST(JorvIni, ParseErrorsFailTheLoadWithTheirMessage) {
  struct Case {
    const char* text;
    int anySection;
    const char* message;
  };
  const Case cases[] = {
      {"a=1\n", 0, "Parse error at beginning of bad.ini INI file (line 1)!\n"},
      {"\n\nkey=1\n", 0, "Parse error at beginning of bad.ini INI file (line 3)!\n"},
      {"[s]\na=1\nnoequals\nb=2\n", 0, "Parse error in bad.ini on line 3: end of line before rvalue\n"},
      {"noequals\n", 1, "Parse error in bad.ini on line 1: end of line before rvalue\n"},
      {"a=1\nlast", 1, "Parse error in bad.ini on line 2: end of line before rvalue\n"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    IniPtr ini = Parse(c.text, c.anySection, "bad.ini");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << c.text;
    EXPECT_FALSE(ini) << c.text;
  }
}

TEST(JorvIni, EndOfFileInsideASectionNameStillGivesTheObject) {
  testing::internal::CaptureStderr();
  // Unlike the other parse errors, this one prints its message and still returns the object, with
  // the name as far as it was read.
  IniPtr ini = Parse("a=1\n[unfinished", 1, "cut.ini");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Parse error in cut.ini: end of file reached while in section name.\n");
  ASSERT_TRUE(ini);
  EXPECT_EQ(Shape(ini.get()), "[] a=1\n[unfinished]\n");
}

TEST(JorvIni, LongTokensAreCut) {
  std::string longKey(1500, 'k');
  std::string longValue(2000, 'v');
  IniPtr ini = Parse("[" + std::string(1100, 's') + "]\n" + longKey + "=" + longValue + "\n; " + std::string(1200, 'c') + "\n",
                     0);
  ASSERT_TRUE(ini);
  // The first section is the unnamed one, so the section from the text is the second.
  const jorv_ini_section* s = ini->first->next;
  ASSERT_TRUE(s);
  // Names, keys, values and comments are each cut to 1023 characters. The rest is dropped and does
  // not spill into the next token, as the comment is still the second entry.
  EXPECT_EQ(std::strlen(s->name), 1023u);
  EXPECT_EQ(std::string(s->first->key), std::string(1023, 'k'));
  EXPECT_EQ(std::string(s->first->value), std::string(1023, 'v'));
  EXPECT_EQ(std::strlen(s->first->next->comment), 1023u);
}

TEST(JorvIni, WriterKeepsCommentsBlankLinesAndOneBlankAfterValues) {
  const std::string text = "; top of file\n[Main]\n# note\na=1\n\nb = two words  \nempty=\n[Other] ; why\nc=3";
  IniPtr ini = Parse(text, 0);
  ASSERT_TRUE(ini);
  const std::string written = Written(ini.get());
  // Comments come out on a line of their own with a semicolon, whether they began with # or
  // followed a header. The value of b keeps its leading blank and gets one trailing blank, while
  // an empty value gets none.
  EXPECT_EQ(written,
            " ; top of file\n"
            "[Main]\n"
            " ; note\n"
            "a=1 \n"
            "\n"
            "b= two words \n"
            "empty=\n"
            "[Other]\n"
            " ; why\n"
            "c=3 \n");
  IniPtr again = Parse(written, 0);
  ASSERT_TRUE(again);
  // Writing is stable after the first pass: the blank added after a value is trimmed on reading,
  // so it does not grow with each save.
  EXPECT_EQ(Written(again.get()), written);
  EXPECT_EQ(Shape(again.get()), Shape(ini.get()));
}

TEST(JorvIni, SaveAndLoadThroughFiles) {
  TempDir dir;
  dir.Write("in.ini", "[Main]\n; kept\nkey=value\n");
  IniPtr ini(jorv_ini_load_default(dir.File("in.ini").c_str()));
  ASSERT_TRUE(ini);
  EXPECT_STREQ(ini->path, dir.File("in.ini").c_str());
  // Section and key match without regard to case, and the saved file keeps the spelling it had.
  ASSERT_EQ(jorv_ini_set_value(ini.get(), "main", "Key", "new"), 1);
  EXPECT_EQ(ini->dirty, 1u);
  // A null path saves to the path the object was loaded from, and a successful save resets the
  // dirty mark.
  ASSERT_EQ(jorv_ini_save(ini.get(), nullptr), 1);
  EXPECT_EQ(ini->dirty, 0u);
  EXPECT_EQ(dir.Read("in.ini"), "[Main]\n ; kept\nkey=new \n");
  ASSERT_EQ(jorv_ini_save(ini.get(), dir.File("copy.ini").c_str()), 1);
  EXPECT_EQ(dir.Read("copy.ini"), dir.Read("in.ini"));

  testing::internal::CaptureStderr();
  EXPECT_EQ(jorv_ini_save(ini.get(), dir.File("no/such/dir.ini").c_str()), 0);
  // Searching backwards from position 0 makes this a test of the prefix; the rest of the message
  // depends on the system.
  EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("INI fopen(wb): ", 0), 0u);
}

TEST(JorvIni, MissingFileIsCreatedOnlyOutsideAnySectionMode) {
  TempDir dir;
  EXPECT_EQ(jorv_ini_load(dir.File("any.ini").c_str(), 1), nullptr);
  EXPECT_FALSE(dir.Exists("any.ini"));
  IniPtr ini(jorv_ini_load_default(dir.File("new.ini").c_str()));
  ASSERT_TRUE(ini);
  EXPECT_TRUE(dir.Exists("new.ini"));
  EXPECT_EQ(Shape(ini.get()), "[]\n");
}

TEST(JorvIni, CreateEmptiesTheFile) {
  TempDir dir;
  dir.Write("old.ini", "[s]\na=1\n");
  IniPtr ini(jorv_ini_create_default(dir.File("old.ini").c_str()));
  ASSERT_TRUE(ini);
  // The file is emptied by the create call itself, before anything is saved.
  EXPECT_EQ(dir.Read("old.ini"), "");
  EXPECT_EQ(jorv_ini_create_default(dir.File("missing/x.ini").c_str()), nullptr);
}

TEST(JorvIni, OversizedFileIsRefused) {
  TempDir dir;
  // Key, equals sign and newline put the file three bytes over the limit.
  dir.Write("big.ini", "a=" + std::string(kJorvIniFileMax, 'x') + "\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(jorv_ini_load(dir.File("big.ini").c_str(), 1), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "INI file " + dir.File("big.ini") + " is too large\n");
}

TEST(JorvIni, GetSetAndRemoveFollowSectionMatching) {
  IniPtr ini = Parse("[A]\nk=a\n[B]\nk=b\nother=1\n", 0);
  ASSERT_TRUE(ini);
  EXPECT_STREQ(jorv_ini_get_value(ini.get(), "b", "K"), "b");
  EXPECT_EQ(jorv_ini_get_value(ini.get(), nullptr, "k"), nullptr);
  EXPECT_EQ(jorv_ini_get_value(ini.get(), "C", "k"), nullptr);

  EXPECT_EQ(jorv_ini_set_value(ini.get(), "C", "n", "1"), 1);
  // A null value keeps the key in place without a value; taking the entry out needs
  // jorv_ini_remove_value.
  EXPECT_EQ(jorv_ini_set_value(ini.get(), "a", "k", nullptr), 1);
  EXPECT_EQ(Shape(ini.get()), "[]\n[A] k=<none>\n[B] k=b other=1\n[C] n=1\n");

  EXPECT_EQ(jorv_ini_remove_value(ini.get(), "A", "nothing"), 0);
  // Removing the last entry of [A] removes the section as well, while [B] stays because it still
  // holds another key.
  EXPECT_EQ(jorv_ini_remove_value(ini.get(), "A", "K"), 1);
  EXPECT_EQ(jorv_ini_remove_value(ini.get(), "B", "k"), 1);
  EXPECT_EQ(Shape(ini.get()), "[]\n[B] other=1\n[C] n=1\n");

  IniPtr any = Parse("a=1\n[S]\nb=2\n", 1);
  ASSERT_TRUE(any);
  // With anySection set the section name does not limit the lookup, so "whatever" finds b in [S].
  // The set below behaves differently: it adds b to the first section and leaves the one in [S] as
  // it was.
  EXPECT_STREQ(jorv_ini_get_value(any.get(), "whatever", "b"), "2");
  EXPECT_EQ(jorv_ini_set_value(any.get(), "S", "b", "first"), 1);
  EXPECT_EQ(Shape(any.get()), "[] a=1 b=first\n[S] b=2\n");
}

TEST(JorvIni, IteratorStaysInItsSectionAndRemovesEntries) {
  IniPtr ini = Parse("[S]\n; c\na=1\n\nb=2\nc=3\n[T]\nd=4\n", 0);
  ASSERT_TRUE(ini);
  EXPECT_EQ(jorv_ini_first_entry(ini.get(), "none"), nullptr);
  jorv_ini_iterator* it = jorv_ini_first_entry(ini.get(), "s");
  ASSERT_TRUE(it);
  std::vector<std::string> seen;
  const char* key;
  const char* value;
  // The iterator already stands on the first key when it is returned, so the entry is read before
  // moving on. Comments and blank lines are passed over, and the walk ends before [T].
  do {
    ASSERT_EQ(jorv_ini_entry_key_value(it, &key, &value), 1);
    seen.push_back(std::string(key) + "=" + value);
  } while (jorv_ini_next_entry(it));
  EXPECT_EQ(seen, (std::vector<std::string>{"a=1", "b=2", "c=3"}));
  // Once the walk has ended, reading and setting both answer 0, but the iterator still has to be
  // freed.
  EXPECT_EQ(jorv_ini_entry_key_value(it, &key, &value), 0);
  EXPECT_EQ(jorv_ini_set_current_value(it, "x"), 0);
  jorv_ini_free(it);

  it = jorv_ini_first_entry(ini.get(), "S");
  ASSERT_EQ(jorv_ini_set_current_value(it, "changed"), 1);
  EXPECT_EQ(jorv_ini_remove_current(it), 1);  // a goes, b is current
  ASSERT_EQ(jorv_ini_entry_key_value(it, &key, &value), 1);
  EXPECT_STREQ(key, "b");
  jorv_ini_free(it);
  EXPECT_EQ(Shape(ini.get()), "[]\n[S] # c - b=2 c=3\n[T] d=4\n");

  // The current section is set to [T], which goes away with its only entry. The pointer must then
  // become null, or it would refer to a section that is gone. The remove answers 0 because no
  // entry follows, although the entry was removed.
  ini->current = ini->first->next->next;
  it = jorv_ini_first_entry(ini.get(), "T");
  EXPECT_EQ(jorv_ini_remove_current(it), 0);
  EXPECT_EQ(ini->current, nullptr);
  EXPECT_EQ(Shape(ini.get()), "[]\n[S] # c - b=2 c=3\n");
  jorv_ini_free(it);
}

TEST(JorvIni, ForEachSumsOverMatchingSections) {
  IniPtr ini = Parse("[S]\na=1\n;c\nb=2\n[s]\nc=3\n[T]\nd=4\n", 0);
  ASSERT_TRUE(ini);
  std::string seen;
  // The lambda captures nothing and reaches the string through the data pointer.
  auto fn = [](jorv_ini_file*, const char* section, const char* key, const char* value, void* data) {
    *static_cast<std::string*>(data) += std::string(section) + ":" + key + "=" + value + " ";
    return 10;
  };
  // Both [S] and [s] match and the comment is skipped, so three calls returning 10 add up to 30.
  // Each call gets the section name as the file spells it.
  EXPECT_EQ(jorv_ini_for_each_in_section(ini.get(), "S", fn, &seen), 30);
  EXPECT_EQ(seen, "S:a=1 S:b=2 s:c=3 ");
}

TEST(JorvIni, TrimRightNeverRemovesTheFirstCharacter) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (const Case& c : {Case{"ab \t ", "ab"}, Case{"   ", " "}, Case{"\t", "\t"}, Case{"", ""}, Case{" a ", " a"}}) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%s", c.in);
    jorv_ini_trim_right(buffer);
    EXPECT_STREQ(buffer, c.out) << '"' << c.in << '"';
  }
}

}  // namespace
