// The newspaper: the model's stories (the trim, the folded headline, the
// serials and the order) and the paper read by script through the real loop.
#include "screens/news/newspaper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/core/language.h"
#include "screens/dialogs/message_box.h"
#include "tests/support/headless_game.h"
#include "world/state/game_state.h"
#include "world/state/news_post.h"
#include "world/state/news_story.h"
#include "ui/ui_manager.h"
#include "world/state/object_pools.h"
#include "world/state/view_notify.h"
#include "world/state/world_life.h"
#include "sim/messages/game_message.h"
#include "platform/core/random.h"
#include "platform/core/pool.h"
#include "screens/manager/screen_manager.h"
#include <vector>

namespace {

using cdv_test::PlayerScript;

class Newspaper : public cdv_test::HeadlessGame {
 protected:
  // The paper also raises message boxes, at its ends for example, so its own layout and pictures
  // are added to the items of the box.
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = cdv_test::MessageBoxItems();
    for (const char* n : {"paper.win", "paperbk.imb", "papern.imb", "paperth.imb", "papertb.imb", "paperp.imb"})
      items.push_back(n);
    return items;
  }
  const NewsStory* Story(uint32_t id) { return LiveNewsStory(id); }
};

// The pool keeps 51 stories, so the post numbered 51 pushes out "Story 0" and leaves "Story 1" as
// the oldest.
TEST_F(Newspaper, TheFiftySecondStoryTrimsTheOldest) {
  uint32_t first = 0;
  for (int i = 0; i < 52; ++i) {
    PostNewsStory(("Story " + std::to_string(i)).c_str(), "Body", 0);
    // The id has to be taken now, as the next post becomes the newest story.
    if (i == 0) first = NewspaperNewestStory();
  }
  EXPECT_EQ(PoolUsedCount(g_NewsStoryPool), 51u);
  EXPECT_EQ(LiveNewsStory(first), nullptr);
  EXPECT_STREQ(Story(FindOldestStory(0))->headline, "Story 1");
  EXPECT_STREQ(Story(NewspaperNewestStory())->headline, "Story 51");
  // The serial counts posts, not kept stories, so it reads 52 with 51 in the pool. The unary plus
  // hands the macro a value instead of a reference to the field.
  EXPECT_EQ(+g_GameState.news_serial, 52u);
  EXPECT_EQ(+g_GameState.unread_news, 1);
}

TEST_F(Newspaper, HeadlinesFoldTheirUmlautsAndStayBounded) {
  struct Case {
    std::string in, out;
  };
  // The literals are split because a hex escape takes in every hex digit after it: the "b" of
  // "berfall" and the "e" after \xDF would otherwise become part of the number.
  for (const Case& c : {Case{"\xDC" "berfall in town", "UEberfall in town"}, Case{"stra\xDF" "e \xE4\xF6", "straSSe AEOE"},
                        Case{"plain words", "plain words"}}) {
    char out[256];
    NewsHeadlineFold(c.in.c_str(), out, sizeof out);
    EXPECT_EQ(std::string(out), c.out);
  }
  // 120 umlauts would fold to 240 letters: the story keeps 120.
  const std::string wide(120, '\xC4');
  const std::string body(300, 'b');
  // The type is kept in 16 bits, so -1 reads back as 0xFFFF. The body of 300 letters is cut to
  // 240.
  PostNewsStory(wide.c_str(), body.c_str(), -1);
  const NewsStory* s = Story(NewspaperNewestStory());
  EXPECT_EQ(std::strlen(s->headline), 120u);
  EXPECT_EQ(std::strlen(s->body), 240u);
  EXPECT_EQ(+s->type, 0xFFFF);
  EXPECT_LE(+s->key, 10000);
}

// Direction 1 asks for the older neighbour and 0 for the newer. The answer is 0 both past the end
// and for an id that has no story.
TEST_F(Newspaper, NeighboursGoBySerialAndReadingClearsTheFlag) {
  PostNewsStory("A", "", 0);
  const uint32_t a = NewspaperNewestStory();
  PostNewsStory("B", "", 0);
  const uint32_t b = NewspaperNewestStory();
  EXPECT_EQ(NewspaperNeighbour(b, 1), a);
  EXPECT_EQ(NewspaperNeighbour(a, 0), b);
  EXPECT_EQ(NewspaperNeighbour(a, 1), 0u);
  EXPECT_EQ(NewspaperNeighbour(999, 1), 0u);
  NewsStoryMarkRead(a);
  EXPECT_EQ(FindOldestStory(1), b);
  // The unread mark is a flag, not a count: it stays 1 while B is unread and falls to 0 once the
  // last story is read.
  EXPECT_EQ(+g_GameState.unread_news, 1);
  NewsStoryMarkRead(b);
  EXPECT_EQ(FindOldestStory(1), 0u);
  EXPECT_EQ(+g_GameState.unread_news, 0);
}

// The script opens on the newer story and presses 4203, which has nothing newer to show and raises
// the box with text 385. Then 4202 turns to the older story, a second 4202 raises text 384, and
// 4204 closes the paper.
TEST_F(Newspaper, PagingThroughThePaperAndPastItsEnds) {
  PostNewsStory("Railway reaches Ashmoor", "The first train arrived to cheers from the whole town.", 0);
  const uint32_t older = NewspaperNewestStory();
  PostNewsStory("Robbers caught", "The gang that held up the mail train was taken at the river crossing.", -1);
  const uint32_t newer = NewspaperNewestStory();
  // The keys decide the look of the page, so they are set by hand to make layouts and pictures
  // repeatable.
  GetNewsStory(newer)->key = 7;
  GetNewsStory(older)->key = 8;
  NewspaperLayout quote{}, picture{};
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Until([] { return NewspaperWindow() != nullptr && ModalDepth == 1; })
      .Do([&] { quote = NewspaperLayoutOf(newer, 0, 780); })
      .Picture("newspaper_quotation")
      .Click(4203)
      .Until([] { return ModalDepth == 1; })
      .Click(4202)
      .Do([&] { picture = NewspaperLayoutOf(older, 0, 780); })
      .Picture("newspaper_picture")
      .Click(4202)
      .Until([] { return ModalDepth == 1; })
      .Click(4204);
  // This call runs the paper's own loop and returns once the script has closed it, so the whole
  // script must be set up before it.
  OpenNewspaper(newer);
  EXPECT_TRUE(p.Done());
  ASSERT_EQ(p.boxes().size(), 2u);
  EXPECT_NE(p.boxes()[0].find(GetText(385)), std::string::npos);
  EXPECT_NE(p.boxes()[1].find(GetText(384)), std::string::npos);
  // An odd key quotes on the right, two columns wide.
  EXPECT_EQ(quote.columns, 2);
  EXPECT_EQ(quote.sideX, 780 - 283);
  EXPECT_EQ(quote.bodyX, 15);
  // The 300-wide locomotive takes three columns and leaves 243 for the body.
  EXPECT_EQ(picture.columns, 3);
  EXPECT_EQ(picture.bodyW, 243);
  EXPECT_EQ(+g_GameState.unread_news, 0);
  EXPECT_EQ(NewspaperWindow(), nullptr);
}

// The paper's page buttons answer the cursor keys, Left for the older story
// and Right for the newer one, and its close button Escape.
TEST_F(Newspaper, TheArrowKeysTurnThePagesAndEscapeClosesThePaper) {
  PostNewsStory("Old", "", 0);
  PostNewsStory("New", "", 0);
  std::vector<std::string> shown;
  auto note = [&] { shown.push_back(GetNewsStory(NewspaperShownStory())->headline); };
  auto open = [] { return NewspaperWindow() != nullptr && ModalDepth == 1; };
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  // Key 276 turns to the older story, 275 back to the newer one, and 27 closes. Each Until waits
  // for the paper to be the only modal window before the headline is noted.
  p.Until(open).Do(note).Key(276).Until(open).Do(note).Key(275).Until(open).Do(note).Key(27);
  OpenNewspaper(NewspaperNewestStory());
  EXPECT_TRUE(p.Done());
  EXPECT_TRUE(p.boxes().empty());
  EXPECT_EQ(shown, (std::vector<std::string>{"New", "Old", "New"}));
  EXPECT_EQ(NewspaperWindow(), nullptr);
}

// The game ticks under the paper: a story trimmed meanwhile is not read
// again; the page shows the oldest remaining one. A story id outside the
// pool opens nothing.
TEST_F(Newspaper, AStoryTrimmedWhileShownGivesWayToTheOldest) {
  PostNewsStory("Kept", "", 0);
  const uint32_t kept = NewspaperNewestStory();
  PostNewsStory("Trimmed", "", 0);
  const uint32_t trimmed = NewspaperNewestStory();
  OpenNewspaper(trimmed + 100);
  EXPECT_EQ(NewspaperShownStory(), 0u);
  // The start value 99 is no expected answer, so the 0 checked later shows that the script's step
  // ran.
  uint32_t olderAfter = 99;
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Until([] { return NewspaperWindow() != nullptr && ModalDepth == 1; })
      .Do([&] {
        // The story is deleted from inside the paper's loop, while its page is still on show.
        DeleteNewsStory(trimmed);
        UiUpdateScreen(1, 0);  // the page is drawn again from the pool
        olderAfter = NewspaperNeighbour(kept, 1);
      })
      .Click(4202)
      .Until([] { return ModalDepth == 1; })
      .Click(4204);
  OpenNewspaper(trimmed);
  EXPECT_TRUE(p.Done());
  EXPECT_EQ(olderAfter, 0u);
  // Older than the oldest: the paper said so instead of reading a gone story.
  ASSERT_EQ(p.boxes().size(), 1u);
  EXPECT_NE(p.boxes()[0].find(GetText(384)), std::string::npos);
}

// The same front page on an 8-bit screen.
TEST_F(Newspaper, AFrontPageOnAnEightBitScreen) {
  cdv_test::ScreenInFormat(kFormatPalette);
  PostNewsStory("Robbers caught", "The gang that held up the mail train was taken at the river crossing.", -1);
  const uint32_t story = NewspaperNewestStory();
  // Text, type and key match the newer story of the paging test, so the page is laid out the same
  // way on the 8-bit screen.
  GetNewsStory(story)->key = 7;
  PlayerScript p;
  p.Until([] { return NewspaperWindow() != nullptr && ModalDepth == 1; }).Picture("newspaper_quotation_8bit").Click(4204);
  OpenNewspaper(story);
  EXPECT_TRUE(p.Done());
  cdv_test::ScreenInFormat(kFormatRgb565);
}

// With the page at x 100, the quotation starts at 100 + 15 = 115 and the body at 880 - 377 - 39 =
// 464. The ids and headlines differ, yet the whole layouts must match byte for byte.
TEST_F(Newspaper, AnEvenKeyQuotesOnTheLeftAndEqualKeysLookAlike) {
  PostNewsStory("One", "", -1);
  const uint32_t a = NewspaperNewestStory();
  PostNewsStory("Two", "", -1);
  const uint32_t b = NewspaperNewestStory();
  GetNewsStory(a)->key = GetNewsStory(b)->key = 42;
  const NewspaperLayout la = NewspaperLayoutOf(a, 100, 780), lb = NewspaperLayoutOf(b, 100, 780);
  EXPECT_EQ(la.sideX, 115);
  EXPECT_EQ(la.bodyX, 100 + 780 - (642 - 266 + 1) - 39);
  EXPECT_EQ(std::memcmp(&la, &lb, sizeof la), 0);
}

// Nothing here calls OpenNewspaper: one run of the message queue opens the paper for each unread
// story, oldest first, and closing one lets the next appear.
TEST_F(Newspaper, TheFrameLoopReadsUnreadStoriesOneByOne) {
  PostNewsStory("First", "", 0);
  PostNewsStory("Second", "", -1);
  std::vector<std::string> shown;
  PlayerScript p;
  for (int i = 0; i < 2; ++i)
    p.Until([] { return NewspaperWindow() != nullptr && ModalDepth == 1; })
        .Do([&] { shown.push_back(GetNewsStory(NewspaperShownStory())->headline); })
        .Click(4204);
  GameMessageQueueRun();
  EXPECT_TRUE(p.Done());
  EXPECT_EQ(shown, (std::vector<std::string>{"First", "Second"}));
  EXPECT_EQ(+g_GameState.unread_news, 0);
  EXPECT_EQ(FindOldestStory(1), 0u);
}

TEST_F(Newspaper, KeyNOpensTheNewestStoryOrSaysThereIsNone) {
  // The screen mode is set to 1 for the key presses and put back to 0 at the end.
  g_CurrentScreenMode = 1;
  PlayerScript none;
  none.Key('n');
  none.AnswerEveryBox([](const std::string&) { return 104; });
  none.Run();
  ASSERT_EQ(none.boxes().size(), 1u);
  EXPECT_NE(none.boxes()[0].find(GetText(343)), std::string::npos);
  PostNewsStory("Old", "", 0);
  PostNewsStory("New", "", 0);
  std::string headline;
  PlayerScript p;
  p.Key('n')
      .Until([] { return NewspaperWindow() != nullptr && ModalDepth == 1; })
      .Do([&] { headline = GetNewsStory(NewspaperShownStory())->headline; })
      .Click(4204);
  // Here Run drives the loop itself, as the paper is opened by the key and not by a call from the
  // test.
  p.Run();
  EXPECT_EQ(headline, "New");
  g_CurrentScreenMode = 0;
}

// The model keeps the stories: a game without screens draws the same keys
// and keeps the same stories and serial.
TEST_F(Newspaper, StoriesAreTheSameWithAndWithoutScreens) {
  auto play = [] {
    // Posting draws each story's key from this generator, so both runs need the same seed to be
    // comparable.
    LibcRandomSeed(99);
    for (int i = 0; i < 55; ++i) PostNewsStory(("Story " + std::to_string(i)).c_str(), "Body", i % 3 ? 0 : -1);
    std::vector<NewsStory> kept;
    for (uint32_t id = PoolFirst(g_NewsStoryPool); id; id = PoolNext(g_NewsStoryPool, id)) {
      // Stories are copied out because the world is cleared between the runs. The read mark is
      // zeroed to leave it out of the comparison.
      NewsStory s = *GetNewsStory(id);
      s.read = 0;
      kept.push_back(s);
    }
    return std::make_pair(kept, +g_GameState.news_serial);
  };
  const auto withScreens = play();
  // The second run needs a fresh world, or its pool and serial would carry on from the first.
  WorldClear();
  ASSERT_TRUE(WorldNew(64, 64));
  const ViewNotify saved = g_ViewNotify;
  g_ViewNotify = kNoViewNotify;
  const auto without = play();
  // The notices are put back before the ASSERT, which would leave the test early on a failure.
  g_ViewNotify = saved;
  ASSERT_EQ(withScreens.first.size(), without.first.size());
  EXPECT_EQ(withScreens.second, without.second);
  for (size_t i = 0; i < without.first.size(); ++i)
    EXPECT_EQ(std::memcmp(&withScreens.first[i], &without.first[i], sizeof(NewsStory)), 0) << i;
}

}  // namespace
