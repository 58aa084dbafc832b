// Every write of a vertex height: the clamped setters, the journal that keeps
// the old heights so a dry-run build can be undone, the terrain brushes and
// the whole-map operations on heights.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int32_t kHeightMin = -255;
constexpr int32_t kHeightMax = 510;

// While recording, every height write journals its vertex first; a vertex has
// one entry, holding its height from before the first change. The arrays grow
// past their first 5000 entries instead of running off their end.
struct HeightJournal {
  std::vector<int32_t> vertices;
  std::vector<int32_t> oldHeights;
  bool recording = false;
  bool open = false;  // the arrays exist (between Begin and Commit)
};
extern HeightJournal g_HeightJournal;
constexpr size_t kHeightJournalInitial = 5000;

// Clamps the height to -255..510 and stores it when it differs, invalidating
// the cells around the vertex when asked. Indices off the grid are ignored.
void SetVertexHeight(int32_t vertex, int32_t height, int32_t invalidate);
// The same for corner 0..3 of cell (x, y).
void SetTileCornerHeight(int32_t x, int32_t y, int32_t corner, int32_t height, int32_t invalidate);

// Starts recording; the entries of a journal that is still open are kept.
void HeightJournalBegin();
// Journals the vertex's current height unless it has an entry.
void HeightJournalRecord(int32_t vertex);
void HeightJournalStop();
// Forgets the entries and closes the journal.
void HeightJournalCommit();
// Writes every old height back in entry order, then commits.
void HeightJournalUndo();

// Reshapes the vertices around (cx, cy) within radius r: mode 0 raises by s
// (lowers when negative), 1 moves towards height 0, 2 smooths ring by ring
// outwards, 3 moves towards the centre's height.
void HeightBrush(int32_t cx, int32_t cy, int32_t mode, int32_t r, int32_t s);
void ApplyHeightBrush(int32_t x, int32_t y, int32_t r, int32_t s);
void ApplyHeightBrushMode1(int32_t x, int32_t y, int32_t r);
void ApplyLevelOrSmoothBrush(int32_t x, int32_t y, int32_t r, int32_t level);

// Scales every height about the mean height of the cells' top-left corners.
void ScaleMapHeights(double factor);
// Recomputes the grade byte of every track piece from the heights.
void TrackRecomputeAllGrades();
