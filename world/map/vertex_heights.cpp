/*
 * Routes height changes through StoreHeight, which journals the old height and writes the clamped
 * new one. The brushes, the undo and the scaling reach it by way of SetVertexHeight, which checks
 * the index. A dry run calls HeightJournalBegin, makes its writes and ends with HeightJournalUndo
 * or HeightJournalCommit; HeightJournalStop ends recording but keeps the entries. Track grades are
 * derived from the heights: ScaleMapHeights refreshes them itself, the brushes do not.
 */
#include "world/map/vertex_heights.h"

#include "platform/core/strutil.h"
#include "world/map/grades.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/track/track.h"
#include "world/state/view_notify.h"

HeightJournal g_HeightJournal;

namespace {

int32_t VertexCount() { return g_VertexHeights ? g_VertexGridWidth * g_VertexGridHeight : 0; }

int32_t ClampHeight(int32_t h) { return h < kHeightMin ? kHeightMin : h > kHeightMax ? kHeightMax : h; }

// Floor division by a power of two, the same for negative sums on every host.
int32_t ShiftDown(int32_t v, int n) { return v >= 0 ? v >> n : ~(~v >> n); }

int32_t HeightOf(int32_t vx, int32_t vy) { return g_VertexHeights[MapVertexIndex(vx, vy)].height; }

void WriteVertex(int32_t vx, int32_t vy, int32_t h) { SetVertexHeight(MapVertexIndex(vx, vy), h, 0); }

// Journals the vertex while recording and stores the clamped height; true
// when the height changed.
bool StoreHeight(int32_t vertex, int32_t height) {
  const int32_t h = ClampHeight(height);
  // Journaled before the write, because the entry must hold the old height; a vertex gets an entry
  // even when its height then stays the same.
  if (g_HeightJournal.recording) HeightJournalRecord(vertex);
  VertexHeight& v = g_VertexHeights[vertex];
  if (v.height == h) return false;
  v.height = static_cast<int16_t>(h);
  ++g_VertexHeightsStamp;
  return true;
}

}  // namespace

void SetVertexHeight(int32_t vertex, int32_t height, int32_t invalidate) {
  // VertexCount is 0 without a grid, so this test also turns away every index before a map exists.
  if (vertex < 0 || vertex >= VertexCount()) return;
  if (StoreHeight(vertex, height) && invalidate) {
    const int32_t vx = vertex % g_VertexGridWidth, vy = vertex / g_VertexGridWidth;
    g_ViewNotify.InvalidateMapRect(vx - 1, vy - 1, vx + 1, vy + 1);
  }
}

void SetTileCornerHeight(int32_t x, int32_t y, int32_t corner, int32_t height, int32_t invalidate) {
  if (!g_VertexHeights || x < 0 || y < 0 || x >= g_MapWidth || y >= g_MapHeight || corner < 0 || corner > 3) return;
  if (StoreHeight(MapVertexIndex(x, y) + g_CornerOffsets[corner], height) && invalidate)
    g_ViewNotify.InvalidateMapRect(x - 1, y - 1, x + 1, y + 1);
}

void HeightJournalBegin() {
  HeightJournal& j = g_HeightJournal;
  if (!j.open) {
    j.vertices.reserve(kHeightJournalInitial);
    j.oldHeights.reserve(kHeightJournalInitial);
    j.open = true;
  }
  j.recording = true;
}

void HeightJournalRecord(int32_t vertex) {
  HeightJournal& j = g_HeightJournal;
  if (vertex < 0 || vertex >= VertexCount()) return;
  // A build touches its newest vertices again most often.
  for (size_t i = j.vertices.size(); i-- > 0;)
    if (j.vertices[i] == vertex) return;
  j.vertices.push_back(vertex);
  j.oldHeights.push_back(g_VertexHeights[vertex].height);
  // Commit returns early on a closed journal, so an entry recorded without Begin has to open it or
  // Commit would leave it behind.
  j.open = true;
}

void HeightJournalStop() { g_HeightJournal.recording = false; }

void HeightJournalCommit() {
  HeightJournal& j = g_HeightJournal;
  j.recording = false;
  if (!j.open) return;
  std::vector<int32_t>().swap(j.vertices);
  std::vector<int32_t>().swap(j.oldHeights);
  j.open = false;
}

void HeightJournalUndo() {
  HeightJournal& j = g_HeightJournal;
  j.recording = false;
  for (size_t i = 0; i < j.vertices.size(); ++i) SetVertexHeight(j.vertices[i], j.oldHeights[i], 0);
  HeightJournalCommit();
}

void HeightBrush(int32_t cx, int32_t cy, int32_t mode, int32_t r, int32_t s) {
  if (!g_VertexHeights || r <= 0) return;
  // Clamps cx-r-1..cx+r+1 to the vertex grid, which is one wider and taller than the cells: cx 5
  // and r 3 give 1..9 on a large map.
  const int32_t vx0 = cx - r - 1 > 0 ? cx - r - 1 : 0;
  const int32_t vx1 = (cx + r + 2 < g_MapWidth + 1 ? cx + r + 2 : g_MapWidth + 1) - 1;
  const int32_t vy0 = cy - r - 1 > 0 ? cy - r - 1 : 0;
  const int32_t vy1 = (cy + r + 2 < g_MapHeight + 1 ? cy + r + 2 : g_MapHeight + 1) - 1;
  // A centre further off the map than the brush reaches touches no vertex.
  if (vx0 > vx1 || vy0 > vy1) return;
  auto distance = [&](int32_t vx, int32_t vy) {
    return static_cast<int32_t>(DistanceF(static_cast<float>(vx), static_cast<float>(vy), static_cast<float>(cx),
                                          static_cast<float>(cy)));
  };
  if (mode == 2) {
    // Each ring is smoothed from the heights at the start of its pass, so the
    // smoothing spreads outwards ring by ring.
    const int32_t bx0 = vx0 - 1 > 0 ? vx0 - 1 : 0, bx1 = vx1 + 1 < g_MapWidth - 1 ? vx1 + 1 : g_MapWidth - 1;
    const int32_t by0 = vy0 - 1 > 0 ? vy0 - 1 : 0, by1 = vy1 + 1 < g_MapHeight - 1 ? vy1 + 1 : g_MapHeight - 1;
    const int32_t bw = bx1 - bx0 + 1;
    std::vector<int32_t> buffer(static_cast<size_t>(bw) * static_cast<size_t>(by1 - by0 + 1));
    auto buffered = [&](int32_t vx, int32_t vy) { return buffer[(vy - by0) * bw + (vx - bx0)]; };
    for (int32_t p = 0; p < r; ++p) {
      for (int32_t vy = by0; vy <= by1; ++vy)
        for (int32_t vx = bx0; vx <= bx1; ++vx) buffer[(vy - by0) * bw + (vx - bx0)] = HeightOf(vx, vy);
      // Share of the average in 64ths, falling outwards: with r 4 and s 45, ring 0 gets 1080 / 32
      // = 33 and ring 3 gets 270 / 32 = 8.
      const int32_t k = ((r - p) * s * 6) / (8 * r);
      for (int32_t vy = vy0; vy <= vy1; ++vy) {
        for (int32_t vx = vx0; vx <= vx1; ++vx) {
          if (distance(vx, vy) != p || vx <= 0 || vx >= g_MapWidth - 1 || vy <= 0 || vy >= g_MapHeight - 1) continue;
          const int32_t h = HeightOf(vx, vy);
          const int32_t avg = ShiftDown(
              buffered(vx, vy - 1) + buffered(vx + 1, vy) + buffered(vx, vy + 1) + buffered(vx - 1, vy) + 2, 2);
          const int32_t blended = ShiftDown(h * (64 - k) + avg * k + 32, 6);
          // Within 2 of the average the vertex takes it outright. With k 33 and avg 60, h 100
          // blends to 79 and stores that, while h 62 blends to 61 and stores 60.
          const int32_t diff = avg - blended;
          WriteVertex(vx, vy, diff > 2 || diff < -2 ? blended : avg);
        }
      }
    }
  } else {
    // Read once before the loop, so the writes cannot shift the goal; a centre off the map borrows
    // the nearest edge vertex.
    const int32_t target = mode == 3 ? HeightOf(cx < 0 ? 0 : cx > g_MapWidth ? g_MapWidth : cx,
                                                cy < 0 ? 0 : cy > g_MapHeight ? g_MapHeight : cy)
                                     : 0;
    for (int32_t vy = vy0; vy <= vy1; ++vy) {
      for (int32_t vx = vx0; vx <= vx1; ++vx) {
        const int32_t d = distance(vx, vy);
        if (d >= r) continue;
        // The step fades linearly with distance and is rounded: r 4 and s 20 give 20, 15, 10 and 5
        // at distances 0 to 3.
        const int32_t a = ((r - d) * s + r / 2) / r;
        const int32_t h = HeightOf(vx, vy);
        // The moves towards a target land on it instead of overshooting: with target 0 and a 15,
        // 40 becomes 25, 10 becomes 0 and -40 becomes -25.
        if (mode == 0)
          WriteVertex(vx, vy, h + a);
        else if (h > target + a)
          WriteVertex(vx, vy, h - a);
        else if (h >= target - a)
          WriteVertex(vx, vy, target);
        else
          WriteVertex(vx, vy, h + a);
      }
    }
  }
  // WriteVertex asks for no repaint, so the whole brush is invalidated once here.
  g_ViewNotify.InvalidateMapRect(cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1);
}

void ApplyHeightBrush(int32_t x, int32_t y, int32_t r, int32_t s) { HeightBrush(x, y, 0, r, s); }

void ApplyHeightBrushMode1(int32_t x, int32_t y, int32_t r) { HeightBrush(x, y, 1, r, 20); }

void ApplyLevelOrSmoothBrush(int32_t x, int32_t y, int32_t r, int32_t level) {
  if (level)
    HeightBrush(x, y, 3, r, 15);
  else
    HeightBrush(x, y, 2, r, 45);
}

void ScaleMapHeights(double factor) {
  if (!g_VertexHeights) return;
  {
    RepaintHold hold;
    double sum = 0;
    for (int32_t vy = 0; vy < g_MapHeight; ++vy)
      for (int32_t vx = 0; vx < g_MapWidth; ++vx) sum += HeightOf(vx, vy);
    const double mean = sum / (static_cast<double>(g_MapWidth) * g_MapHeight);
    // The mean is fixed before any write. A factor of 0.5 about a mean of 100 takes 180 to 140;
    // results past the height limits are clamped.
    for (int32_t i = VertexCount() - 1; i >= 0; --i)
      SetVertexHeight(i, SaturateToInt((g_VertexHeights[i].height - mean) * factor + mean), 1);
    g_ViewNotify.InvalidateMapRect(0, 0, 9999, 9999);
    TrackRecomputeAllGrades();
  }
  g_ViewNotify.UiUpdateScreen(0, 0);
}

void TrackRecomputeAllGrades() {
  if (!g_MapCells) return;
  for (int32_t y = 0; y < g_MapHeight; ++y) {
    for (int32_t x = 0; x < g_MapWidth; ++x) {
      const uint32_t id = MapCellAt(x, y)->track_piece;
      if (id == 0 || !TrackPieceIsLive(id)) continue;
      TrackPiece& piece = *GetTrackPiece(id);
      const int mask = piece.exits;
      // Without an exit the search for the lowest set bit would find nothing to stop at.
      if (mask == 0) continue;
      int a = 0;
      while (!(mask & (1 << a))) ++a;
      // Prefers the straight run through the cell, as with exits 0 and 4. Otherwise the highest
      // exit is taken, so exits 0 and 3 give b 3; a single exit keeps the opposite side.
      const int opposite = (a + 4) % 8;
      int b = opposite;
      if (!(mask & (1 << opposite)))
        for (int d = 7; d > a; --d)
          if (mask & (1 << d)) {
            b = d;
            break;
          }
      int32_t grade = SaturateToInt(TrackGradeBetweenExits(MapVertexIndex(x, y), a, b) * 1000);
      if (grade < 0) grade = -grade;
      // Capped to fit the signed byte: a grade of 0.5 becomes 500 and is stored as 120.
      piece.grade = static_cast<int8_t>(grade > 120 ? 120 : grade);
    }
  }
}
