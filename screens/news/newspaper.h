// The newspaper: the window that shows the world's stories one front page at
// a time. The stories themselves are the model's (world/state/news_post.h).
#pragma once
#include <cstdint>

#include "world/state/news_post.h"

// The model's notice that a story was added: the paper reads the pool when
// it opens, so there is nothing more to do here.
void AddNewsStory(const char* headline, const char* body, int32_t type);
// Runs the newspaper window modally on a story; nothing while the paper is
// open or for a story not in the pool. A story the pool trims while the
// paper shows it gives way to the oldest remaining one.
void OpenNewspaper(uint32_t story);
// Shows a story on the open paper and marks it read.
void NewspaperShowStory(uint32_t story);
// The story shown (0 none) and the paper's window (null when closed).
uint32_t NewspaperShownStory();
struct Window;
Window* NewspaperWindow();
// The painters of the page (control 4206) and of the filler columns.
void NewspaperPageDraw(int id, int a, int b, int c, int x, int y, int w, int h, int d);
void NewspaperFillColumns(int x, int y, int width, int height, int flag, int seed, int clipX, int clipY, int clipW,
                          int clipH);
// The column count of a story's side element and the body's width and left
// edge on a page at x of width w (for the layout tests as for the painter).
struct NewspaperLayout {
  int columns;
  int sideX;   // the quotation's text or the picture's left edge
  int bodyX;
  int bodyW;
};
NewspaperLayout NewspaperLayoutOf(uint32_t story, int x, int w);
int NewspaperProc(Window* window, struct UiMessage* msg);
