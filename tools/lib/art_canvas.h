// Drawing helpers of the generated art: the master colour list of the world
// sets, a canvas of colour indices with an origin, filled polygons, lines,
// boxes in isometric projection and text in the project's pixel font. A
// canvas turns into a run-length picture (index 0 = nothing) or plain
// indices.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/lib/imb_writer.h"

// Colour table numbers of the pack ("PALT%04d.PAL").
constexpr uint32_t kArtPaletteWorld = 1;    // terrain, sprites, fonts, most sets
constexpr uint32_t kArtPaletteControls = 2; // the control kit (greyed row 11, bright row 20)

// The master colours: 16 ramps of 16 shades (0 dark .. 15 light), colour
// index ramp * 16 + shade. Index 0 (the darkest grey) is never drawn: it is
// "nothing" in every picture.
enum ArtRamp : int {
  kRampGrey, kRampEarth, kRampGrass, kRampForest, kRampSand, kRampRock, kRampSnow, kRampWater,
  kRampBrick, kRampOrange, kRampSlate, kRampWood, kRampPurple, kRampTeal, kRampGold, kRampSteel,
};
inline uint8_t ArtColour(int ramp, int shade) {
  if (shade < 0) shade = 0;
  if (shade > 15) shade = 15;
  const int i = (ramp & 15) * 16 + shade;
  return static_cast<uint8_t>(i == 0 ? 1 : i);
}
// The 256 base colours (RGB555) of the master list.
std::vector<uint16_t> ArtMasterColours();
// RGB of a master colour, 8 bits a channel.
void ArtColourRgb(uint8_t index, uint8_t* r, uint8_t* g, uint8_t* b);

// A small deterministic hash, the only source of variation in the art.
uint32_t ArtHash(uint32_t a, uint32_t b = 0, uint32_t c = 0);

struct ArtPoint {
  double x, y;
};

// Pixels of the canvas may be colour indices, shade (remap) pixels or tint
// pixels; ImbPixel says which.
struct ArtCanvas {
  int width = 0, height = 0;
  int originX = 0, originY = 0;  // canvas pixel of the drawing position
  std::vector<ImbPixel> pixels;
  // Every drawn pixel lies inside this box (canvas coordinates; empty while
  // touchedX1 < touchedX0), so the bounds scan and shrinking skip the rest.
  int touchedX0, touchedY0, touchedX1 = -1, touchedY1 = -1;
  ArtCanvas(int w, int h, int ox, int oy);
  void Set(int x, int y, ImbPixel p);           // canvas coordinates relative to the origin
  void SetIndex(int x, int y, uint8_t index) { Set(x, y, ImbIndex(index)); }
  ImbPixel Get(int x, int y) const;
  void FillPolygon(const std::vector<ArtPoint>& points, ImbPixel p);
  void FillRect(int x, int y, int w, int h, ImbPixel p);
  void Line(double x0, double y0, double x1, double y1, ImbPixel p);
  void Ellipse(double cx, double cy, double rx, double ry, ImbPixel p);
  // Text of the pixel font, scale 1 = 9 pixels tall; returns the width.
  int Text(int x, int y, const std::string& text, uint8_t index, int scale = 1);
  // Shadow: the pixels under a shape darkened with global table 0.
  void Shadow(const std::vector<ArtPoint>& points);
  // The smallest picture that holds every pixel drawn; frame offsets follow.
  ImbFrame RleFrame(uint32_t level) const;
  // The smallest rectangle, in canvas coordinates, holding every drawn pixel;
  // *x1 is -1 when nothing is drawn.
  void DrawnBounds(int* x0, int* y0, int* x1, int* y1) const;
  // A level-0 picture shrunk by 2^level (a drawn pixel wins over nothing).
  ArtCanvas Shrunk(int level) const;
};

// A bevelled face of w x h in shade of ramp, its two-pixel rim lit from the
// top left, or from the bottom right when pressed.
void ArtBevel(ArtCanvas* c, int x, int y, int w, int h, int ramp, int shade, bool pressed);

// Isometric projection of map space (x east, y south, z up) to level-0
// screen pixels: the map's tile, 128 units square, is a 128 x 64 diamond.
ArtPoint ArtIso(double x, double y, double z);

// An upright box in map space, its base corner (x, y, z), sides dx, dy
// (along the map axes) and height dz, drawn as the three faces a viewer from
// the south-east sees, shaded by their light.
void ArtIsoBox(ArtCanvas* c, double x, double y, double z, double dx, double dy, double dz, int ramp, int shade);
// A box turned by angle (radians) about its centre (cx, cy), length along
// the angle, width across it.
void ArtTurnedBox(ArtCanvas* c, double cx, double cy, double z, double length, double width, double height,
                  double angle, int ramp, int shade);
// A pitched roof over a box footprint (ridge along x when alongX).
void ArtIsoRoof(ArtCanvas* c, double x, double y, double z, double dx, double dy, double rise, bool alongX, int ramp,
                int shade);

// A still image of the canvas's one frame in the control kit's palette.
ImbImage ArtControlImage(const ArtCanvas& c);
// One clear pixel, for a frame that a set must hold but never shows.
ImbImage ArtBlankImage();
// The palette index of a ramp's shade.
inline ImbPixel ArtInk(int ramp, int shade) { return ImbIndex(ArtColour(ramp, shade)); }

// A sprite image from a level-0 canvas: run-length frames for levels 0-2
// (levels 3-5 use level 2's frame, which the blitters shrink further).
ImbImage ArtSpriteImage(const ArtCanvas& level0, uint32_t palette);
