// The credits roll: its pages cut at the markers, and the roll played as a
// player watches it, scrolling by the clock, jumping on a key and ending on
// Escape or after its last page.
#include "screens/credits/credits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files.h"
#include "engine/loose_files.h"
#include "platform/backend/backend.h"
#include "tests/support/headless_game.h"

namespace {

std::vector<std::string> Pages(std::string text) {
  std::vector<char> bytes(text.begin(), text.end());
  bytes.push_back('\0');
  char* pages[kCreditsMaxPages] = {};
  const int n = CreditsSplitPages(bytes.data(), text.size(), pages);
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back(pages[i]);
  return out;
}

std::string Markers(int n) {
  std::string t = "page 0\n";
  for (int i = 1; i <= n; ++i) t += "[pagebreak]\npage " + std::to_string(i) + "\n";
  return t + "the end of the text\n";
}

TEST(CreditsPages, CutAtTheMarkers) {
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> pages;
  } cases[] = {
      {"no marker", "one page\nof two lines\n", {"one page\nof two lines\n"}},
      {"line feed", "first\n[pagebreak]\nSecond page, first letter kept\n",
       {"first\n", "Second page, first letter kept\n"}},
      {"carriage return and line feed", "first\r\n[pagebreak]\r\nSecond page here\r\n",
       {"first\r\n", "Second page here\r\n"}},
      {"any case, no line break", "first[PageBreak]Second page follows\n", {"first", "Second page follows\n"}},
      {"marker in the last 15 bytes", "only page\n[pagebreak]\n", {"only page\n"}},
      {"marker 15 bytes before the end", "only page\n[pagebreak]\nabc", {"only page\n"}},
      {"marker 16 bytes before the end", "first\n[pagebreak]\nabcd", {"first\n", "abcd"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Pages(c.text), c.pages) << c.what;
  const std::vector<std::string> many = Pages(Markers(45));
  ASSERT_EQ(many.size(), 40u);
  EXPECT_EQ(many[39], "page 39\n");
}

class CreditsRoll : public cdv_test::HeadlessGame {
 protected:
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = cdv_test::MessageBoxItems();
    items.push_back(kCreditsLayout);
    return items;
  }
  void Write(const std::string& text) {
    ASSERT_TRUE(cdv::SaveWholeFile(ui_->dirs().Data(kCreditsFileName), text));
  }
  static bool Open() { return UiFindControl(kCreditsTextControl) != nullptr; }
  // Time passes by ms: the roll moves ms / 24 pixels at the next idle.
  static void Pass(uint32_t ms) { NullBackendSetTicks(BackendGetTicks() + ms); }
};

TEST_F(CreditsRoll, OnePageEndsAfterItsHeightAndTheScreen) {
  Write("Cindervale\n\nA railway game\n");
  int height = 0;
  cdv_test::PlayerScript p;
  p.Until(Open).Do([&] {
    height = CreditsPageHeight();
    EXPECT_EQ(CreditsPageCount(), 1);
    EXPECT_FLOAT_EQ(CreditsScroll(), 100.0f);
    Pass(static_cast<uint32_t>(24 * (height + 768 - 100)));
  });
  p.Until([&] { return CreditsScroll() >= static_cast<float>(height + 768); }).Do([] {
    EXPECT_TRUE(Open());
    Pass(24);
  });
  p.Until([] { return !Open(); });
  ShowCredits();
  ASSERT_TRUE(p.Done());
  EXPECT_FALSE(Open());
  EXPECT_GT(height, 0);
}

TEST_F(CreditsRoll, EachPageStartsBelowTheScreenAtTheSameSpeed) {
  // The kit's own credits: the picture shows its second page.
  std::string kit;
  for (const DatagenItem& f : DatagenLooseFiles(nullptr))
    if (f.name == kCreditsFileName) kit = f.bytes;
  ASSERT_NE(kit.find("[pagebreak]"), std::string::npos);
  Write(kit);
  float first = 0, second = 0;
  cdv_test::PlayerScript p;
  p.Until(Open).Do([] { Pass(240); });
  p.Until([] { return CreditsScroll() > 100.0f; }).Do([&] {
    first = CreditsScroll() - 100.0f;
    Pass(static_cast<uint32_t>(24 * (CreditsPageHeight() + 768)));
  });
  p.Until([] { return CreditsPage() == 1; }).Do([] {
    EXPECT_FLOAT_EQ(CreditsScroll(), 0.0f);
    Pass(240);
  });
  p.Until([] { return CreditsScroll() > 0.0f; }).Do([&] {
    second = CreditsScroll();
    Pass(24 * 400);
  });
  p.Until([] { return CreditsScroll() > 400.0f; }).Picture("credits_page").Key(27);
  ShowCredits();
  ASSERT_TRUE(p.Done());
  EXPECT_FLOAT_EQ(first, 10.0f);
  EXPECT_FLOAT_EQ(second, 10.0f);
  EXPECT_FALSE(Open());
}

TEST_F(CreditsRoll, APageOnAnEightBitScreen) {
  cdv_test::ScreenInFormat(kFormatPalette);
  Write("Design and code\n\nThe Cindervale team\n");
  cdv_test::PlayerScript p;
  p.Until(Open).Do([] { Pass(24 * 350); });
  p.Until([] { return CreditsScroll() > 400.0f; }).Picture("credits_page_8bit").Key(27);
  ShowCredits();
  EXPECT_TRUE(p.Done());
  cdv_test::ScreenInFormat(kFormatRgb565);
}

TEST_F(CreditsRoll, AKeyOrAPressJumpsAheadAndEscapeEnds) {
  Write(Markers(2));
  std::vector<float> seen;
  cdv_test::PlayerScript p;
  p.Until(Open).Key(' ').Do([&] { seen.push_back(CreditsScroll()); });
  p.ClickPoint(500, 400).Do([&] { seen.push_back(CreditsScroll()); }).Key(27);
  ShowCredits();
  ASSERT_TRUE(p.Done());
  ASSERT_EQ(seen.size(), 2u);
  // The clock may have moved a millisecond between the two.
  EXPECT_NEAR(seen[0], 700.0f, 0.1f);
  EXPECT_NEAR(seen[1] - seen[0], 600.0f, 0.1f);
  EXPECT_FALSE(Open());
}

TEST_F(CreditsRoll, NoTextNoRoll) {
  ShowCredits();
  EXPECT_FALSE(Open());
}

}  // namespace
