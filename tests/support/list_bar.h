// A list's scroll bar as it should stand beside the list: checked the same
// way for every kind of list.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "tests/support/headless_game.h"
#include "ui/controls/list_box.h"
#include "ui/controls/scroll_bar.h"
#include "ui/ui_manager.h"

namespace cdv_test {

// The list of that id has its bar at the bar's offset, as high as the list
// below that offset (the second arrow ends where the list ends) and, while
// the bar shows, room on the track for the thumb to travel.
inline void ExpectBarFitsList(int32_t id) {
  SCOPED_TRACE("list " + std::to_string(id));
  const Control* c = UiFindControl(id);
  ASSERT_TRUE(c && c->type == kControlListBox);
  const ListBox* l = static_cast<const ListBox*>(c);
  ASSERT_NE(l->bar, nullptr);
  const ScrollBar* b = l->bar;
  EXPECT_EQ(b->x, l->x + static_cast<int>(l->s.barX));
  EXPECT_EQ(b->y, l->y + static_cast<int>(l->s.barY));
  EXPECT_EQ(b->y + b->h, l->y + l->h);
  if (l->barShown) {
    EXPECT_GT(b->travel, 0);
  }
}

// A list the player's steps open reaches, and the button that closes the
// modal window it stands in (0 none).
struct OpenedList {
  const char* what;
  std::function<void(PlayerScript&)> open;
  int32_t list;
  int32_t close;
};

// Each list opened as the player opens it, its bar checked there.
inline void ExpectBarsFitOpenedLists(std::initializer_list<OpenedList> lists) {
  for (const OpenedList& c : lists) {
    SCOPED_TRACE(c.what);
    PlayerScript p;
    p.AnswerEveryBox([](const std::string&) { return 104; });
    c.open(p);
    p.Do([&c] { ExpectBarFitsList(c.list); });
    if (c.close) p.Click(c.close);
    ASSERT_TRUE(p.Run());
  }
}

}  // namespace cdv_test
