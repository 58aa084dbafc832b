// Conversions between map cells and points of a map view, in the four view
// rotations: flat (from the map size alone) or over the real terrain (through
// the renderer's projected vertices).
#pragma once
#include <cstdint>

struct MapView;
struct ScreenVertex;

// Full-resolution (zoom 7) screen point of sub-point (subX, subY), 0..63, of
// cell (cellX, cellY) on a flat map in the view's rotation.
void TileToScreen(MapView* view, int cellX, int cellY, int subX, int subY, int* screenX, int* screenY);

// Screen point of a sub-point over the terrain, by bilinear interpolation of
// the four projected corners of the cell whose top vertex is given; the
// vertex array is that of the cell being painted (g_PaintCell).
void TilePointToScreen(const ScreenVertex* top, int subX, int subY, int* screenX, int* screenY);
// The same with the sub-point given in unrotated map terms.
void TilePointToScreenRotated(int rotation, const ScreenVertex* top, int subX, int subY, int* screenX,
                              int* screenY);

// The cell under view point (x, y) on a flat map; non-zero when it lies on
// the map (the cell is returned either way).
int ScreenToTileFlat(MapView* view, int x, int y, int* cellX, int* cellY);
// The front-most cell over the terrain under view point (x, y) among the
// cells of the view's last paint; (-1, -1) and 0 when none is hit. The last
// answer is kept, so asking again at the same point costs nothing.
int ScreenToTileFine(MapView* view, int x, int y, int* cellX, int* cellY);
int ScreenToTile(MapView* view, int x, int y, int* cellX, int* cellY, int fine);

// Direction 0..7 of full-resolution screen point (px, py) within cell (x, y)
// of the view's rotation.
int ScreenPointDirection(MapView* view, int x, int y, int px, int py);

// For the cell being painted: follows the cell's track over water-span cells
// toward the viewer and projects the sub-point relative to the far end of
// that run, so that a bridge deck lines up across the cells it spans. With
// rotate set, the sub-point is in unrotated map terms.
void ProjectPointOnTrackRun(int subX, int subY, int* screenX, int* screenY, int rotate);
