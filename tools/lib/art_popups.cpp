/*
 * Draws the image sets of the newspaper and the pop-ups: the sheet, mastheads, text columns,
 * engravings, a landscape for the cars and the building pictures. ArtPopupSet picks a builder by
 * file name; the builder paints one ArtCanvas per image and passes it through ArtControlImage.
 * Newsprint and TypeLines supply the paper and the mock text, Engraving the framed ground that the
 * five news pictures are drawn on. Variation comes from ArtHash with a seed per image, not from a
 * running random state, so the images do not depend on the order in which they are built.
 */
#include "tools/lib/art_popups.h"

#include <strings.h>

#include "tools/lib/art_canvas.h"
#include "tools/lib/synth_math.h"

namespace {

// Newsprint: off-white with a faint grain.
void Newsprint(ArtCanvas* c, int w, int h, uint32_t seed) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // About one pixel in thirteen gets the darker shade. The seed takes part in the hash, so
      // sheets with different seeds show different specks.
      const uint32_t n = ArtHash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed) % 13;
      c->SetIndex(x, y, ArtColour(kRampSnow, n == 0 ? 11 : 13));
    }
}

// Rows of grey strokes that read as set type at a glance.
void TypeLines(ArtCanvas* c, int x, int y, int w, int h, uint32_t seed) {
  // A row is drawn only if its whole 3-pixel stroke fits into h: a height of 40 gives six rows,
  // one below 3 gives none.
  for (int row = 0; y + row * 7 + 3 <= y + h; ++row) {
    int px = x;
    const int ry = y + row * 7;
    // A short last line now and then ends a paragraph.
    const bool last = ArtHash(static_cast<uint32_t>(row), seed, 3u) % 7 == 0;
    const int end = last ? x + w / 2 : x + w;
    while (px < end) {
      // Words are 4 to 17 pixels long with gaps of 3. The last one is cut at the line's end, so no
      // stroke leaves the column.
      const int word = 4 + static_cast<int>(ArtHash(static_cast<uint32_t>(px), static_cast<uint32_t>(row), seed) % 14);
      const int stop = px + word < end ? px + word : end;
      c->FillRect(px, ry, stop - px, 3, ArtInk(kRampGrey, 7));
      px = stop + 3;
    }
  }
}

std::vector<ImbImage> Mastheads() {
  static const char* const kTitles[4] = {"THE DAILY GAZETTE", "THE MORNING CHRONICLE", "THE EVENING HERALD",
                                         "THE RAILWAY TIMES"};
  std::vector<ImbImage> out;
  for (int f = 0; f < 4; ++f) {
    ArtCanvas c(760, 92, 0, 0);
    Newsprint(&c, 760, 92, 40u + static_cast<uint32_t>(f));
    const ImbPixel ink = ArtInk(kRampGrey, 2);
    c.FillRect(10, 6, 740, 3, ink);
    c.FillRect(10, 84, 740, 2, ink);
    c.FillRect(10, 88, 740, 1, ink);
    const std::string title = kTitles[f];
    // Letters are 6 pixels wide at scale 1, here 24. The longest title has 21 letters, takes 504
    // pixels and starts at x = 128, well clear of the left ornament, which ends near 51. A longer
    // title has to be checked against that.
    const int tw = static_cast<int>(title.size()) * 6 * 4;
    c.Text((760 - tw) / 2, 22, title, ArtColour(kRampGrey, 1), 4);
    // Ornaments beside the title, one shape per masthead.
    for (int side = 0; side < 2; ++side) {
      const double cx = side ? 725 : 35, cy = 46;
      if (f % 2)
        c.Ellipse(cx, cy, 16, 16, ink);
      else
        c.FillPolygon({{cx, cy - 18}, {cx + 16, cy}, {cx, cy + 18}, {cx - 16, cy}}, ink);
      // The pale disc goes on last and opens the middle of the ornament, leaving a ring or a
      // hollow diamond.
      c.Ellipse(cx, cy, 8, 8, ArtInk(kRampSnow, 13));
    }
    out.push_back(ArtControlImage(c));
  }
  return out;
}

// Headed columns start with two dark bars as a headline, which pushes the text down from row 4 to
// row 34. The seed bases 100 and 200 keep the paper and text of the two kinds apart.
std::vector<ImbImage> Columns(bool headed, int count) {
  std::vector<ImbImage> out;
  for (int f = 0; f < count; ++f) {
    const uint32_t seed = (headed ? 100u : 200u) + static_cast<uint32_t>(f);
    ArtCanvas c(110, 560, 0, 0);
    Newsprint(&c, 110, 560, seed);
    int y = 4;
    if (headed) {
      for (int l = 0; l < 2; ++l) c.FillRect(6, y + l * 11, l ? 70 : 98, 7, ArtInk(kRampGrey, 2));
      y += 30;
    }
    // Paragraphs with a gap, and now and then a small rule.
    while (y < 540) {
      // A paragraph is 40 to 129 pixels high, cut so that it ends by row 556. As the loop stops at
      // 540, even the last one has 17 pixels left, enough for three rows.
      const int h = 40 + static_cast<int>(ArtHash(static_cast<uint32_t>(y), seed, 9u) % 90);
      TypeLines(&c, 4, y, 102, h < 556 - y ? h : 556 - y, seed + static_cast<uint32_t>(y));
      y += h + 8;
      // y already stands past the 8-pixel gap, so y - 4 puts the rule in the middle of it. The
      // extra 4 pixels then widen the space below.
      if (ArtHash(static_cast<uint32_t>(y), seed, 5u) % 3 == 0) {
        c.Line(30, y - 4, 80, y - 4, ArtInk(kRampGrey, 5));
        y += 4;
      }
    }
    // The line in the last pixel column parts this column from whatever is set to its right.
    c.Line(109, 0, 109, 559, ArtInk(kRampGrey, 9));
    out.push_back(ArtControlImage(c));
  }
  return out;
}

// Engravings: a framed scene in a few greys.
ArtCanvas Engraving(int w, int h) {
  ArtCanvas c(w, h, 0, 0);
  c.FillRect(0, 0, w, h, ArtInk(kRampSnow, 13));
  for (int y = 2; y < h * 3 / 5; y += 3) c.Line(2, y, w - 3, y, ArtInk(kRampGrey, 11));  // the sky's hatching
  // The ground starts at three fifths of the height and stops two rows short of the bottom, where
  // the frame goes. Callers draw over the finished frame, so their shapes should keep two pixels
  // away from the edges.
  c.FillRect(2, h * 3 / 5, w - 4, h * 2 / 5 - 2, ArtInk(kRampGrey, 10));
  for (int i = 0; i < 2; ++i) {
    c.Line(i, 0, i, h - 1, ArtInk(kRampGrey, 2));
    c.Line(w - 1 - i, 0, w - 1 - i, h - 1, ArtInk(kRampGrey, 2));
    c.Line(0, i, w - 1, i, ArtInk(kRampGrey, 2));
    c.Line(0, h - 1 - i, w - 1, h - 1 - i, ArtInk(kRampGrey, 2));
  }
  return c;
}

// The engine faces left. Boiler and cab both end at row 106, the height of the axles; the wheels
// come after them to overlap their lower edge, and with a radius of 15 they reach down to the rail
// at 120.
ArtCanvas Locomotive() {
  ArtCanvas c = Engraving(300, 150);
  const ImbPixel ink = ArtInk(kRampGrey, 2), mid = ArtInk(kRampGrey, 5);
  c.FillRect(10, 120, 280, 3, ink);  // the rail
  c.FillRect(60, 70, 150, 36, mid);  // boiler
  c.FillRect(200, 50, 60, 56, ink);  // cab
  c.FillRect(208, 58, 20, 18, ArtInk(kRampSnow, 12));
  c.FillRect(80, 40, 16, 30, ink);   // chimney
  c.FillRect(74, 34, 28, 8, ink);
  c.FillPolygon({{40, 106}, {60, 90}, {60, 106}}, ink);  // cow-catcher
  for (double x : {95.0, 150.0, 230.0}) {
    c.Ellipse(x, 106, 15, 15, ink);
    c.Ellipse(x, 106, 9, 9, mid);
  }
  c.Ellipse(60, 24, 26, 12, ArtInk(kRampGrey, 8));  // smoke
  c.Ellipse(30, 16, 20, 9, ArtInk(kRampGrey, 9));
  return c;
}

ArtCanvas Factory() {
  ArtCanvas c = Engraving(240, 140);
  const ImbPixel ink = ArtInk(kRampGrey, 3);
  c.FillRect(30, 70, 170, 55, ink);
  // Four right triangles, each 42 wide and upright on its left side, form a saw-tooth roof over
  // the wall from 30 to 198.
  for (int i = 0; i < 4; ++i) c.FillPolygon({{30.0 + i * 42, 70}, {72.0 + i * 42, 70}, {30.0 + i * 42, 50}}, ink);
  for (double x : {60.0, 150.0}) {
    c.FillRect(static_cast<int>(x), 20, 12, 50, ink);
    c.Ellipse(x + 20, 14, 18, 8, ArtInk(kRampGrey, 8));
  }
  for (int i = 0; i < 6; ++i) c.FillRect(40 + i * 26, 90, 12, 14, ArtInk(kRampGold, 11));
  return c;
}

ArtCanvas Town() {
  ArtCanvas c = Engraving(120, 120);
  const ImbPixel ink = ArtInk(kRampGrey, 3);
  for (int i = 0; i < 3; ++i) {
    // The middle house is 12 pixels lower than its neighbours. The wall's height is taken as 110 -
    // top, so all three stand on the same row.
    const int x = 10 + i * 36, top = 50 + (i % 2) * 12;
    c.FillRect(x, top, 30, 110 - top, ink);
    c.FillPolygon({{x - 2.0, top + 0.0}, {x + 32.0, top + 0.0}, {x + 15.0, top - 16.0}}, ink);
    c.FillRect(x + 10, top + 14, 8, 10, ArtInk(kRampGold, 11));
  }
  return c;
}

ArtCanvas Bridge() {
  ArtCanvas c = Engraving(250, 130);
  const ImbPixel ink = ArtInk(kRampGrey, 3);
  // The water goes in first, so that the piers, which reach down to row 122, stand in front of it.
  c.FillRect(2, 90, 246, 38, ArtInk(kRampWater, 8));
  c.FillRect(10, 56, 230, 6, ink);
  for (int i = 0; i < 4; ++i) {
    const double x = 30 + i * 60;
    c.FillRect(static_cast<int>(x), 62, 8, 60, ink);
    c.Line(x, 62, x + 30, 30, ink);
    c.Line(x + 60, 62, x + 30, 30, ink);
  }
  return c;
}

ArtCanvas Portrait() {
  ArtCanvas c = Engraving(110, 140);
  // Fills the inside of the frame with plain paper, wiping out the hatched sky and the ground that
  // a portrait has no use for.
  c.FillRect(2, 2, 106, 136, ArtInk(kRampSnow, 12));
  c.Ellipse(55, 58, 24, 30, ArtInk(kRampSand, 10));
  c.FillPolygon({{15, 138}, {95, 138}, {85, 100}, {25, 100}}, ArtInk(kRampGrey, 3));
  c.FillRect(30, 24, 50, 12, ArtInk(kRampGrey, 2));  // hat
  c.FillRect(20, 34, 70, 4, ArtInk(kRampGrey, 2));
  c.Line(42, 74, 68, 74, ArtInk(kRampGrey, 3));  // moustache
  return c;
}

// The pictures differ in size, and only their place in this list tells them apart, so reordering
// them changes which picture a number shows.
std::vector<ImbImage> Pictures() {
  return {ArtControlImage(Locomotive()), ArtControlImage(Factory()), ArtControlImage(Town()), ArtControlImage(Bridge()),
          ArtControlImage(Portrait())};
}

std::vector<ImbImage> CarBackground() {
  ArtCanvas c(208, 125, 0, 0);
  // The sky is one shade darker every 30 rows, from 13 at the top to 9 in the last five.
  for (int y = 0; y < 125; ++y) c.FillRect(0, y, 208, 1, ArtInk(kRampWater, 13 - y / 30));
  c.FillPolygon({{0, 80}, {60, 50}, {120, 72}, {208, 40}, {208, 125}, {0, 125}}, ArtInk(kRampGrass, 8));
  // Both long edges rise one pixel for every two across (104 over 208 and 88 over 176). Moving a
  // single corner would break that slope.
  c.FillPolygon({{0, 125}, {208, 21}, {208, 37}, {32, 125}}, ArtInk(kRampEarth, 7));  // the track bed in perspective
  return {ArtControlImage(c)};
}

// The newspaper's sheet: newsprint inside a thin double rule.
std::vector<ImbImage> Sheet() {
  ArtCanvas c(800, 750, 0, 0);
  Newsprint(&c, 800, 750, 77u);
  const ImbPixel ink = ArtInk(kRampGrey, 4);
  for (int i : {4, 7}) {
    c.Line(i, i, 799 - i, i, ink);
    c.Line(i, 749 - i, 799 - i, 749 - i, ink);
    c.Line(i, i, i, 749 - i, ink);
    c.Line(799 - i, i, 799 - i, 749 - i, ink);
  }
  c.Line(20, 132, 780, 132, ink);
  return {ArtControlImage(c)};
}

// The building pictures of the pop-up, one per picture number of the
// building types: a yard with one of six kinds of works in its own colours.
std::vector<ImbImage> BuildingPictures() {
  static const int kRamps[7] = {kRampBrick, kRampWood, kRampSlate, kRampSand, kRampTeal, kRampOrange, kRampPurple};
  std::vector<ImbImage> out;
  for (int f = 0; f < 57; ++f) {
    ArtCanvas c(160, 90, 0, 0);
    for (int y = 0; y < 90; ++y) c.FillRect(0, y, 160, 1, ArtInk(kRampWater, 13 - y / 25));
    c.FillRect(0, 68, 160, 22, ArtInk(kRampGrass, 7));
    const int ramp = kRamps[f % 7];
    const ImbPixel wall = ArtInk(ramp, 8), dark = ArtInk(ramp, 4), roof = ArtInk(kRampGrey, 4),
                   glass = ArtInk(kRampGold, 12);
    switch (f % 6) {
      case 0:  // works with a chimney
        c.FillRect(30, 38, 90, 34, wall);
        // Three teeth of 30 pixels cover the 90-pixel wall exactly.
        for (int i = 0; i < 3; ++i) c.FillPolygon({{30.0 + i * 30, 38}, {60.0 + i * 30, 38}, {30.0 + i * 30, 24}}, roof);
        c.FillRect(122, 10, 10, 62, dark);
        c.Ellipse(138, 8, 12, 6, ArtInk(kRampGrey, 10));
        break;
      case 1:  // barn and silo
        c.FillRect(34, 40, 60, 32, wall);
        c.FillPolygon({{30, 40}, {98, 40}, {64, 20}}, roof);
        c.FillRect(104, 22, 20, 50, ArtInk(kRampGrey, 9));
        c.Ellipse(114, 22, 10, 5, ArtInk(kRampGrey, 6));
        break;
      case 2:  // mine head
        c.Line(60, 70, 80, 14, dark);
        c.Line(100, 70, 80, 14, dark);
        c.Line(66, 52, 94, 52, dark);
        c.Ellipse(80, 16, 8, 8, ArtInk(kRampGrey, 3));
        c.FillRect(100, 48, 40, 24, wall);
        c.FillPolygon({{64, 72}, {50, 72}, {40, 62}, {60, 58}}, ArtInk(kRampGrey, 3));
        break;
      case 3:  // town houses
        for (int i = 0; i < 3; ++i) {
          // The middle house is 8 pixels lower and in the dark shade; 72 - top keeps the feet
          // level.
          const int x = 24 + i * 40, top = 36 + (i % 2) * 8;
          c.FillRect(x, top, 32, 72 - top, i % 2 ? dark : wall);
          c.FillPolygon({{x - 2.0, top + 0.0}, {x + 34.0, top + 0.0}, {x + 16.0, top - 14.0}}, roof);
          c.FillRect(x + 12, top + 10, 8, 10, glass);
        }
        break;
      case 4:  // warehouse
        c.FillRect(20, 34, 120, 38, wall);
        c.FillPolygon({{16, 34}, {144, 34}, {130, 22}, {30, 22}}, roof);
        for (int i = 0; i < 4; ++i) c.FillRect(30 + i * 28, 50, 18, 22, dark);
        break;
      default:  // tanks and a tower
        for (int i = 0; i < 2; ++i) {
          c.FillRect(28 + i * 44, 40, 36, 32, wall);
          // The flat ellipse has half the tank's width as its radius and sits on the upper edge,
          // which makes the box read as a round tank.
          c.Ellipse(46 + i * 44, 40, 18, 6, ArtInk(ramp, 11));
        }
        c.FillRect(124, 16, 12, 56, dark);
        c.FillRect(120, 14, 20, 6, roof);
        break;
    }
    // The frame is drawn after the works, so it covers anything that reaches the two outer pixels.
    for (int i = 0; i < 2; ++i) {  // a frame
      c.Line(i, 0, i, 89, ArtInk(kRampWood, 3));
      c.Line(159 - i, 0, 159 - i, 89, ArtInk(kRampWood, 3));
      c.Line(0, i, 159, i, ArtInk(kRampWood, 3));
      c.Line(0, 89 - i, 159, 89 - i, ArtInk(kRampWood, 3));
    }
    out.push_back(ArtControlImage(c));
  }
  return out;
}

}  // namespace

// Each name here needs its branch in ArtPopupSet; one without it would yield an empty set.
std::vector<std::string> ArtPopupSetNames() {
  return {"paperbk.imb", "papern.imb", "paperth.imb", "papertb.imb", "paperp.imb", "carbkg.imb", "bpbuildi.imb"};
}

// Names are compared without regard to case. An unknown name gives an empty list rather than an
// error, so the caller has to check for that.
std::vector<ImbImage> ArtPopupSet(const std::string& name) {
  auto is = [&](const char* n) { return strcasecmp(name.c_str(), n) == 0; };
  if (is("paperbk.imb")) return Sheet();
  if (is("papern.imb")) return Mastheads();
  if (is("paperth.imb")) return Columns(true, 4);
  if (is("papertb.imb")) return Columns(false, 6);
  if (is("paperp.imb")) return Pictures();
  if (is("carbkg.imb")) return CarBackground();
  if (is("bpbuildi.imb")) return BuildingPictures();
  return {};
}
