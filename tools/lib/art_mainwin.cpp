#include "tools/lib/art_mainwin.h"

#include <cmath>

#include "tools/lib/art_canvas.h"

namespace {

ImbImage Still(const ArtCanvas& c) { return ImbStillImage(kArtPaletteWorld, {c.RleFrame(0)}, {0x3F}); }

// The toolbar's glyphs: two letters naming the tool, drawn on the face.
struct ToolFace {
  const char* letters;
  int ramp;
};
constexpr ToolFace kToolFaces[16] = {
    {"HT", kRampEarth},  {"PT", kRampGrass}, {"FL", kRampWater}, {"TR", kRampForest}, {"TE", kRampPurple},
    {"RL", kRampSteel},  {"BZ", kRampOrange}, {"ST", kRampBrick}, {"OB", kRampSand},   {"UN", kRampSlate},
    {"MS", kRampSlate},  {"EN", kRampWood},  {"SX", kRampGold},  {"OP", kRampGrey},   {"FI", kRampGrey},
    {"OV", kRampTeal},
};

ImbImage ToolButton(const ToolFace& f, bool pressed) {
  ArtCanvas c(40, 40, 0, 0);
  ArtBevel(&c, 0, 0, 40, 40, f.ramp, pressed ? 6 : 9, pressed);
  const int shift = pressed ? 1 : 0;
  c.Text(9 + shift, 15 + shift, f.letters, ArtColour(kRampGrey, 15));
  return Still(c);
}

ImbImage Lamp() {
  ArtCanvas c(6, 40, 0, 0);
  c.FillRect(0, 0, 6, 40, ImbIndex(ArtColour(kRampGold, 6)));
  c.FillRect(1, 2, 4, 36, ImbIndex(ArtColour(kRampGold, 14)));
  return Still(c);
}

ImbImage ViewButton(int k, bool pressed) {
  static const char* const kLetters[4] = {"<", ">", "+", "-"};
  ArtCanvas c(24, 24, 0, 0);
  ArtBevel(&c, 0, 0, 24, 24, kRampSlate, pressed ? 6 : 9, pressed);
  c.Text(9 + (pressed ? 1 : 0), 8 + (pressed ? 1 : 0), kLetters[k], ArtColour(kRampGrey, 15));
  return Still(c);
}

// Compass picture k of rotation r: the rose shows north turned by the view;
// the four arrows are the turning buttons.
ImbImage Compass(int r, int k) {
  ArtCanvas c(24, 24, 0, 0);
  c.Ellipse(11.5, 11.5, 11.5, 11.5, ImbIndex(ArtColour(kRampWood, 5)));
  c.Ellipse(11.5, 11.5, 9.5, 9.5, ImbIndex(ArtColour(kRampSand, 12)));
  if (k == 0) {
    // The cosine and sine of r quarter turns less an eighth, as the C library
    // gives them, from a table: the big-endian build's static library traps
    // in its sine under the emulator.
    static const double kDir[4][2] = {{0.7071067811865476, -0.7071067811865475},
                                      {0.7071067811865476, 0.7071067811865475},
                                      {-0.7071067811865475, 0.7071067811865476},
                                      {-0.7071067811865477, -0.7071067811865475}};
    const double dx = kDir[r & 3][0], dy = kDir[r & 3][1];
    c.FillPolygon({{11.5 + 8 * dx, 11.5 + 8 * dy}, {11.5 - 3 * dy, 11.5 + 3 * dx}, {11.5 + 3 * dy, 11.5 - 3 * dx}},
                  ImbIndex(ArtColour(kRampBrick, 9)));
    c.FillPolygon({{11.5 - 8 * dx, 11.5 - 8 * dy}, {11.5 - 3 * dy, 11.5 + 3 * dx}, {11.5 + 3 * dy, 11.5 - 3 * dx}},
                  ImbIndex(ArtColour(kRampSlate, 5)));
  } else {
    static const char* const kMarks[4] = {"N", "E", "S", "W"};
    c.Text(9, 8, kMarks[(k - 1 + r) & 3], ArtColour(kRampWood, 3));
  }
  return Still(c);
}

ImbImage Lock(int k) {
  ArtCanvas c(20, 20, 0, 0);
  ArtBevel(&c, 0, 0, 20, 20, kRampSteel, 8, false);
  if (k > 0) {
    c.FillRect(5, 9, 10, 8, ImbIndex(ArtColour(kRampGold, 12)));
    c.FillRect(7, k == 1 ? 4 : 2, 2, 6, ImbIndex(ArtColour(kRampGold, 8)));
    c.FillRect(k == 1 ? 11 : 13, k == 1 ? 4 : 2, 2, 6, ImbIndex(ArtColour(kRampGold, 8)));
    c.FillRect(7, k == 1 ? 4 : 2, k == 1 ? 6 : 8, 2, ImbIndex(ArtColour(kRampGold, 8)));
  }
  return Still(c);
}

std::vector<ImbImage> Gauge() {
  ArtCanvas scale(28, 34, 0, 0);
  ArtBevel(&scale, 0, 0, 28, 34, kRampWood, 6, true);
  for (int s = 0; s <= 10; ++s) {
    const int y = 2 + static_cast<int>((10 - s) * 2.601);
    scale.FillRect(3, y, s % 5 == 0 ? 10 : 6, 1, ImbIndex(ArtColour(kRampSand, 14)));
  }
  ArtCanvas needle(28, 4, 0, 0);
  needle.FillRect(0, 1, 28, 2, ImbIndex(ArtColour(kRampBrick, 11)));
  needle.FillRect(22, 0, 6, 4, ImbIndex(ArtColour(kRampBrick, 7)));
  return {Still(scale), Still(needle)};
}

// The side panel's layout button, as wide as its control: the arrow says
// which way a press turns the lists (down: shorter, up: taller).
ImbImage LayoutButton(bool tall, bool pressed) {
  ArtCanvas c(144, 22, 0, 0);
  ArtBevel(&c, 0, 0, 144, 22, kRampSlate, 8, pressed);
  const double s = pressed ? 1 : 0, top = 7 + s, bottom = 14 + s;
  if (tall)
    c.FillPolygon({{8 + s, top}, {20 + s, top}, {14 + s, bottom}}, ImbIndex(ArtColour(kRampGrey, 15)));
  else
    c.FillPolygon({{8 + s, bottom}, {20 + s, bottom}, {14 + s, top}}, ImbIndex(ArtColour(kRampGrey, 15)));
  // In the colours of the control kit's buttons beside it.
  return ImbStillImage(kArtPaletteControls, {c.RleFrame(0)}, {0x3F});
}

// A frame: the panels' wood in the look of the mode.
std::vector<ImbImage> Frame(int ramp) {
  const int sizes[4][2] = {{56, 440}, {56, 300}, {1024, 260}, {1024, 24}};
  std::vector<ImbImage> images;
  for (const auto& s : sizes) {
    ArtCanvas c(s[0], s[1], 0, 0);
    ArtBevel(&c, 0, 0, s[0], s[1], ramp, 7, false);
    // Grain: faint lines a hash apart.
    for (int y = 4; y < s[1] - 4; y += 6 + static_cast<int>(ArtHash(y, s[0]) % 5))
      c.FillRect(3, y, s[0] - 6, 1, ImbIndex(ArtColour(ramp, 6)));
    images.push_back(Still(c));
  }
  return images;
}

}  // namespace

std::vector<std::string> ArtMainWindowSetNames() {
  return {"mwtools.imb", "mwcomp.imb", "mwlock.imb", "mwgauge.imb",
          "mwfrmm.imb",  "mwfrms.imb", "mwfrme.imb", "mwlayout.imb"};
}

std::vector<ImbImage> ArtMainWindowSet(const std::string& name) {
  std::vector<ImbImage> images;
  if (name == "mwtools.imb") {
    for (const ToolFace& f : kToolFaces) {
      images.push_back(ToolButton(f, false));
      images.push_back(ToolButton(f, true));
    }
    images.push_back(Lamp());
    for (int pressed = 0; pressed < 2; ++pressed)
      for (int k = 0; k < 4; ++k) images.push_back(ViewButton(k, pressed != 0));
    // The undo button's face while it redoes (frames 41 and 42).
    const ToolFace redo = {"RE", kRampSlate};
    images.push_back(ToolButton(redo, false));
    images.push_back(ToolButton(redo, true));
  } else if (name == "mwcomp.imb") {
    for (int r = 0; r < 4; ++r)
      for (int k = 0; k < 5; ++k) images.push_back(Compass(r, k));
  } else if (name == "mwlock.imb") {
    for (int k = 0; k < 3; ++k) images.push_back(Lock(k));
  } else if (name == "mwgauge.imb") {
    images = Gauge();
  } else if (name == "mwfrmm.imb") {
    images = Frame(kRampWood);
  } else if (name == "mwfrms.imb") {
    images = Frame(kRampSlate);
  } else if (name == "mwfrme.imb") {
    images = Frame(kRampTeal);
  } else if (name == "mwlayout.imb") {
    // The side panel gives the tall lists frames 2 and 3, the short ones 4
    // and 5; 0 and 1 as the short ones.
    for (const bool tall : {false, true, false})
      for (const bool pressed : {false, true}) images.push_back(LayoutButton(tall, pressed));
  }
  return images;
}
