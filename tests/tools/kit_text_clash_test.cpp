#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "tools/lib/datagen.h"

namespace {

// Known clashes, each still waiting for one wording (or one id) that both
// readers can show. The language file keeps the first list's text.
const std::set<int> kKnownClashes = {
    1223, 1224, 1225, 1226, 1227, 1228, 1229, 1230, 1231, 1232, 1233,  // rating grades / the year's report
    1234, 1235,                                                        //   words inside a sentence
};

// A text id that two kit lists give different wordings shows one screen the
// other's text: the language file keeps only one of them.
TEST(KitTexts, NoIdHasTwoWordings) {
  std::map<int, std::pair<std::string, std::string>> first;  // id -> list, text
  std::string clashes;
  for (const DatagenTextList& list : DatagenKitTextLists())
    for (const LngEntry& e : list.texts) {
      auto had = first.emplace(e.id, std::make_pair(std::string(list.name), e.text));
      const std::pair<std::string, std::string>& was = had.first->second;
      if (had.second || was.second == e.text || kKnownClashes.count(e.id)) continue;
      clashes += std::to_string(e.id) + ": " + was.first + " \"" + was.second + "\", " + list.name + " \"" + e.text +
                 "\"\n";
    }
  EXPECT_EQ(clashes, "");
}

// The text of an id as the kit gives it; empty when no list has it.
std::string KitText(int id) {
  for (const DatagenTextList& list : DatagenKitTextLists())
    for (const LngEntry& e : list.texts)
      if (e.id == id) return e.text;
  return "";
}

// Cash plus the margin value of the holdings is what a player may still buy
// with: the stock market and the player screens call it so (2261), and the
// side panel's player rows must not call the same figure net worth, which
// the year's report gives as cash plus the full holdings.
TEST(KitTexts, TheSidePanelNamesTheMarginFigureAsTheOtherScreensDo) {
  ASSERT_FALSE(KitText(2261).empty());
  EXPECT_EQ(KitText(2245), KitText(2261) + ":");
}

}  // namespace
