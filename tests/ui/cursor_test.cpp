#include "ui/cursor.h"

#include <gtest/gtest.h>

#include "ui/input/input_queue.h"

namespace {

TEST(Cursor, FollowsThePointerEvents) {
  Cursor cursor{};
  g_UiCursor = &cursor;
  InputQueueClear();
  BackendEvent move{};
  move.type = kBackendEventMouseMotion;
  move.x = 300;
  move.y = 41;
  HandleSdlMouseEvent(move);
  BackendEvent press{};
  press.type = kBackendEventMouseButtonDown;
  press.button = 1;
  press.x = 310;
  press.y = 52;
  HandleSdlMouseEvent(press);
  int x = -1, y = -1;
  GetMousePosition(g_UiCursor, &x, &y);
  EXPECT_EQ(x, 310);
  EXPECT_EQ(y, 52);
  g_UiCursor = nullptr;
  GetMousePosition(g_UiCursor, &x, &y);  // no cursor: the origin
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  InputQueueClear();
}

}  // namespace
