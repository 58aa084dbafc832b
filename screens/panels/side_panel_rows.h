// The side panel's row painters and the sums they draw from.
#pragma once
#include <cstdint>

struct Train;

void SidePanelDrawStationRow(int listId, int row, const char* text, int station, int x, int y, int w, int h,
                             int selected);
void DrawTrainListItem(int listId, int row, const char* text, int train, int x, int y, int w, int h, int selected);
void DrawCompanyListItem(int listId, int row, const char* text, int company, int x, int y, int w, int h,
                         int selected);
void DrawPlayerListItem(int listId, int row, const char* text, int player, int x, int y, int w, int h, int selected);
// The status icons of a train, leftwards from x on line y - 4.
void DrawTrainStatusIcons(const Train* train, int x, int y);

// The load boxes of a load estimate L (thousands): n boxes, the last showing
// r tenths, in rows of 46 (three drawn), and the caption's right edge.
struct TrainLoadBoxes {
  int32_t boxes;  // 0 for a negative estimate
  int32_t tenths;
  int32_t rows;   // rows counted, of which at most three are drawn
  int32_t captionRight;  // from the row's right edge R: R - this
};
TrainLoadBoxes TrainLoadBoxesFor(int32_t load);
// Where box i of them lies, relative to the row's right-bottom corner
// (R, B); false for a box past the third row.
bool TrainLoadBoxAt(const TrainLoadBoxes& b, int32_t i, int32_t* dx, int32_t* dy);
// The share of its leg a train has run: N pieces, the lead unit on piece p
// with the integer length and position on it; single precision.
float TrainLegProgress(int32_t pieces, int32_t piece, int32_t length, int32_t position);
