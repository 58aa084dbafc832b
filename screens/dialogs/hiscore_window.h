// The high-score window: both tables drawn over "hiscore.win" until a key
// or a press.
#pragma once
#include <cstdint>

struct HiscoreFile;

constexpr int kHiscoreTableControl = 5101;

// Shows the tables, the entry of a table framed when highlight is set; with
// holdRepaint the repaint hold is raised before the window goes, for the
// caller to lower. False (nothing shown) when the pack lacks the layout.
bool HiscoreWindowShow(const HiscoreFile* tables, int holdRepaint, int highlight, int table, int entry);
// The table control's draw callback: table 1 above, table 0 below.
void HiscoreDrawTable(int id, int a, int b, int c, int x, int y, int w, int h, int d);
