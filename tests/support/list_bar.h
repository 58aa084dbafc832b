// A list's scroll bar as it should stand beside the list: checked the same
// way for every kind of list.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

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

}  // namespace cdv_test
