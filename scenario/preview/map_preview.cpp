/*
 * Draws a map picture either as a schematic computed here from cells and overlays, or as colour
 * pixels fetched from an installed painter. Both paths clear the picture first, so a missing map
 * or painter leaves it blank. The schematic takes two passes: picture pixels are traced back to
 * cells for land and water, then cells are projected forward to pixels for borders, which
 * overwrite the fill.
 */
#include "scenario/preview/map_preview.h"

#include <cstring>

#include "world/map/map_grid.h"
#include "world/terrain/terrain_class.h"
#include "world/map/tile_overlay.h"

bool (*g_ColourPreviewPainter)(uint16_t* pixels) = nullptr;

namespace {
constexpr int kWaterClass = 18;

bool IsWater(const MapCell& cell) { return TerrainClassOfType(MapCellTerrain(cell)) == kWaterClass; }

// An overlay of the territory border layer, or of the terrain layer on water.
bool BorderOverlay(int32_t x, int32_t y, bool water) {
  for (const TileOverlay* o = TileOverlayFirst(x, y); o; o = o->next) {
    const int layer = TileOverlayLayerOf(*o);
    if (layer == kOverlayTerritory || (layer == kOverlayTerrain && water)) return true;
  }
  return false;
}

void RenderSchematic(uint8_t* picture) {
  std::memset(picture, 0, kSchematicBytes);
  const int32_t w = g_MapWidth, h = g_MapHeight;
  if (!g_MapCells || w <= 0 || h <= 0) return;
  const int32_t m = w > h ? w : h;
  // Pixels per cell in 16.16 fixed point, from the longer side: a 340 x 170 map gives 32768, half
  // a pixel, and offY 42 centres it.
  const int32_t step = (kSchematicSize * 65536) / m;
  const int32_t offX = static_cast<int32_t>((static_cast<int64_t>((m - w) >> 1) * step) >> 16);
  const int32_t offY = static_cast<int32_t>((static_cast<int64_t>((m - h) >> 1) * step) >> 16);
  // The picture cell under a pixel: floor division, so that pixels left of
  // or above the map fall outside it.
  auto cellOf = [step](int32_t pixel) {
    const int64_t v = static_cast<int64_t>(pixel) * 65536;
    // With 85 cells step is 131072, and pixel -1 gives cell -1; plain division would give 0 and
    // smear the first cell outside the map.
    return static_cast<int32_t>(v >= 0 ? v / step : -((-v + step - 1) / step));
  };
  for (int32_t py = 0; py < kSchematicSize; ++py) {
    const int32_t cy = cellOf(py - offY);
    if (cy < 0 || cy >= h) continue;
    // Starting at the row's parity fills a checkerboard; the other pixels stay 0 unless a border
    // lands there.
    for (int32_t px = py & 1; px < kSchematicSize; px += 2) {
      const int32_t cx = cellOf(px - offX);
      if (cx < 0 || cx >= w) continue;
      picture[py * kSchematicSize + px] = IsWater(*MapCellAt(cx, cy)) ? 2 : 3;
    }
  }
  // Going by cells keeps thin borders on large maps, where the first pass skips cells.
  for (int32_t cy = 0; cy < h; ++cy)
    for (int32_t cx = 0; cx < w; ++cx) {
      const bool edge = cx == 0 || cy == 0 || cx == w - 1 || cy == h - 1;
      if (!edge && !BorderOverlay(cx, cy, IsWater(*MapCellAt(cx, cy)))) continue;
      const int32_t px = offX + static_cast<int32_t>((static_cast<int64_t>(cx) * step) >> 16);
      const int32_t py = offY + static_cast<int32_t>((static_cast<int64_t>(cy) * step) >> 16);
      if (px >= 0 && px < kSchematicSize && py >= 0 && py < kSchematicSize) picture[py * kSchematicSize + px] = 1;
    }
}
}  // namespace

void RenderMapPreview(uint8_t* picture, int32_t kind) {
  if (!picture) return;
  if (kind != 0) {
    RenderSchematic(picture);
    return;
  }
  std::memset(picture, 0, kColourPreviewBytes);
  if (!g_ColourPreviewPainter) return;
  // The painter draws here first, so a failed attempt leaves the picture black. Being static, the
  // buffer is shared by all calls, which must not overlap.
  static uint16_t pixels[kColourPreviewSize * kColourPreviewSize];
  if (!g_ColourPreviewPainter(pixels)) return;
  std::memcpy(picture, pixels, kColourPreviewBytes);
}
