/*
 * Draws the pictures of three image sets and returns each set as a list in which a picture's
 * position is its number. ArtCompanySet matches the set's name and calls the helpers in that
 * order. A helper that returns an image paints a canvas of its own and hands it to
 * ArtControlImage, so no state passes from one picture to the next. Within a picture the order of
 * drawing counts, since later shapes cover earlier ones. Variation comes from ArtHash alone, so
 * every run gives the same pixels.
 */
#include "tools/lib/art_company.h"

#include <strings.h>

#include "tools/lib/art_canvas.h"

namespace {

// Leather with a faint grain.
void Leather(ArtCanvas* c, int x, int y, int w, int h, int ramp, int base) {
  for (int v = 0; v < h; ++v)
    for (int u = 0; u < w; ++u) {
      // Two of the 13 remainders change the shade, 0 to one darker and 1 to one lighter; the rest
      // keep base.
      const uint32_t n = ArtHash(static_cast<uint32_t>(x + u), static_cast<uint32_t>(y + v), 31u) % 13;
      c->SetIndex(x + u, y + v, ArtColour(ramp, base + (n == 0 ? -1 : n == 1 ? 1 : 0)));
    }
}

ImbImage Ornament() {
  ArtCanvas c(230, 22, 0, 0);
  const ImbPixel gold = ArtInk(kRampGold, 8), dark = ArtInk(kRampGold, 4);
  c.Line(4, 11, 225, 11, gold);
  c.Line(24, 13, 205, 13, dark);
  // The sides mirror about x = 115: diamonds centre on 55 and 175, dots on 25 and 205.
  for (int side = -1; side <= 1; side += 2) {
    c.FillPolygon({{115.0 + side * 60, 6}, {120.0 + side * 60, 11}, {115.0 + side * 60, 16}, {110.0 + side * 60, 11}},
                  gold);
    c.Ellipse(115 + side * 90, 11, 2, 2, gold);
  }
  return ArtControlImage(c);
}

// The track mark (two rails and sleepers) and the train mark (an engine).
ImbImage ColumnMark(bool trains) {
  ArtCanvas c(18, 18, 0, 0);
  const ImbPixel ink = ArtInk(kRampGrey, 3), red = ArtInk(kRampBrick, 6);
  if (!trains) {
    // Sleepers fall on rows 2, 6, 10 and 14; the rails come after them so that they run unbroken
    // on top.
    for (int y = 2; y < 18; y += 4) c.Line(2, y, 15, y, ArtInk(kRampWood, 5));
    c.Line(5, 0, 5, 17, ink);
    c.Line(12, 0, 12, 17, ink);
  } else {
    c.FillRect(2, 6, 10, 7, red);
    c.FillRect(10, 2, 5, 11, ink);
    c.FillRect(3, 3, 3, 3, ink);
    for (int x : {4, 9, 14}) c.Ellipse(x, 14, 2, 2, ink);
  }
  return ArtControlImage(c);
}

// A book's leather with its gold rim, over the whole canvas.
void BookCover(ArtCanvas* c, int w, int h) {
  Leather(c, 0, 0, w, h, kRampBrick, 4);
  const ImbPixel rim = ArtInk(kRampGold, 7);
  c->Line(6, 6, w - 7, 6, rim);
  c->Line(6, h - 7, w - 7, h - 7, rim);
  c->Line(6, 6, 6, h - 7, rim);
  c->Line(w - 7, 6, w - 7, h - 7, rim);
}

// The open book: a leather cover, two cream pages and a gutter; the pages
// of the tabs already turned lie on the left, the rest on the right.
ImbImage Book(int tab) {
  const int w = 724, h = 640;
  ArtCanvas c(w, h, 0, 0);
  BookCover(&c, w, h);
  // Stacked page edges: more on the left the further the book is turned.
  const int left = 2 + tab * 2, right = 10 - tab * 2;
  // Each edge reaches 2 pixels further out and loses a row at top and bottom. Left and right
  // always add up to 12 edges: tab 0 has 2 and 10, tab 4 has 10 and 2.
  for (int i = 0; i < left; ++i)
    c.FillRect(46 - 2 * (i + 1), 30 + i, 300, 580 - 2 * i, ArtInk(kRampSand, 11 - (i & 1)));
  for (int i = 0; i < right; ++i)
    c.FillRect(382 + 2 * (i + 1), 30 + i, 298, 580 - 2 * i, ArtInk(kRampSand, 11 - (i & 1)));
  // The pages go over the stacks, leaving just the strips that stick out beyond them.
  c.FillRect(46, 30, 300, 580, ArtInk(kRampSand, 14));
  c.FillRect(382, 30, 298, 580, ArtInk(kRampSand, 14));
  // The gutter, shaded towards the spine.
  for (int i = 0; i < 18; ++i) {
    // The pages leave columns 346 to 381 free; 18 steps from either side meet at 363 and 364, the
    // shade falling from 13 to 9.
    c.Line(346 + i, 30, 346 + i, 609, ArtInk(kRampSand, 13 - i / 4));
    c.Line(381 - i, 30, 381 - i, 609, ArtInk(kRampSand, 13 - i / 4));
  }
  c.Line(363, 28, 363, 611, ArtInk(kRampEarth, 4));
  return ArtControlImage(c);
}

ImbImage Tab(bool pressed) {
  ArtCanvas c(40, 96, 0, 0);
  Leather(&c, 0, 0, 40, 96, kRampTeal, pressed ? 5 : 7);
  ArtBevel(&c, 0, 0, 40, 96, kRampTeal, pressed ? 5 : 7, pressed);
  return ArtControlImage(c);
}

ImbImage Plate(bool pressed, int w, int h) {
  ArtCanvas c(w, h, 0, 0);
  ArtBevel(&c, 0, 0, w, h, kRampWood, pressed ? 6 : 8, pressed);
  return ArtControlImage(c);
}

ImbImage Desk() {
  ArtCanvas c(1024, 768, 0, 0);
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) {
      // The divisions give blocks 97 wide and 3 high one shade, from 3 to 5, which reads as long
      // streaks of grain.
      const uint32_t grain = ArtHash(static_cast<uint32_t>(y / 3), static_cast<uint32_t>(x / 97), 5u) % 3;
      c.SetIndex(x, y, ArtColour(kRampWood, 3 + static_cast<int>(grain)));
    }
  return ArtControlImage(c);
}

// n indexes kNames directly, so it must be 0 to 3.
ImbImage Header(int n) {
  static const char* const kNames[4] = {"YEAR", "REVENUE", "PROFIT", "BALANCE"};
  ArtCanvas c(200, 40, 0, 0);
  ArtBevel(&c, 0, 0, 200, 40, kRampSand, 12, false);
  c.Text(12, 16, kNames[n], ArtColour(kRampGrey, 2));
  return ArtControlImage(c);
}

// The report's book: a leather cover with a title plate, or one open page
// with the pages already read stacked on the left.
ImbImage ReportBook(int page) {
  const int w = 500, h = 640;
  ArtCanvas c(w, h, 0, 0);
  BookCover(&c, w, h);
  if (page == 0) {
    // Under the year and the title the report writes on the cover.
    ArtBevel(&c, 54, 140, 330, 250, kRampGold, 8, false);
    c.FillRect(64, 150, 310, 230, ArtInk(kRampSand, 14));
    return ArtControlImage(c);
  }
  // Ten edges are shared out by page: page 1 has 2 left and 8 right, page 4 has 8 and 2. The page
  // drawn last hides their inner parts.
  for (int i = 0; i < page * 2; ++i) c.FillRect(8 - i, 34 + i, 20, 560 - 2 * i, ArtInk(kRampSand, 11 - (i & 1)));
  for (int i = 0; i < 10 - page * 2; ++i) c.FillRect(488 + i, 34 + i, 6, 560 - 2 * i, ArtInk(kRampSand, 11 - (i & 1)));
  c.FillRect(10, 30, 480, 570, ArtInk(kRampSand, 14));
  return ArtControlImage(c);
}

ImbImage HeadOrnament(bool right) {
  ArtCanvas c(460, 24, 0, 0);
  const ImbPixel gold = ArtInk(kRampGold, 8), dark = ArtInk(kRampGold, 4);
  c.Line(10, 12, 449, 12, gold);
  c.Line(40, 14, 419, 14, dark);
  // The two versions mirror about x = 230: diamond at 160 or 300, dot at 420 or 40.
  const double mid = right ? 300 : 160;
  c.FillPolygon({{mid, 5}, {mid + 7, 12}, {mid, 19}, {mid - 7, 12}}, gold);
  c.Ellipse(right ? 40 : 420, 12, 3, 3, gold);
  return ArtControlImage(c);
}

ImbImage Ribbon() {
  ArtCanvas c(16, 90, 0, 0);
  c.FillRect(0, 0, 16, 82, ArtInk(kRampTeal, 6));
  // Cuts the swallowtail: the tails reach row 89 at the sides while the notch rises to 81 in the
  // middle. The upper point lies inside the strip in the same colour, so no seam shows.
  c.FillPolygon({{0, 82}, {8, 74}, {16, 82}, {16, 89}, {8, 81}, {0, 89}}, ArtInk(kRampTeal, 6));
  c.Line(3, 0, 3, 78, ArtInk(kRampTeal, 8));
  return ArtControlImage(c);
}

}  // namespace

std::vector<ImbImage> ArtCompanySet(const std::string& name) {
  if (strcasecmp(name.c_str(), "cdmisc.imb") == 0) {
    std::vector<ImbImage> s = {Ornament(), ColumnMark(false), ColumnMark(true)};
    for (int k = 0; k < 5; ++k) s.push_back(Book(k));
    s.push_back(Tab(false));
    s.push_back(Tab(true));
    s.push_back(Plate(false, 96, 28));
    s.push_back(Plate(true, 96, 28));
    s.push_back(Desk());
    return s;
  }
  if (strcasecmp(name.c_str(), "yearend.imb") == 0) {
    std::vector<ImbImage> s;
    for (int k = 0; k < 5; ++k) s.push_back(ReportBook(k));
    // Holds number 5, so that the ornaments stay at 6 and 7.
    s.push_back(ArtBlankImage());
    s.push_back(HeadOrnament(false));
    s.push_back(HeadOrnament(true));
    s.push_back(Plate(false, 100, 28));
    s.push_back(Plate(true, 100, 28));
    s.push_back(Ribbon());
    return s;
  }
  if (strcasecmp(name.c_str(), "complhdr.imb") == 0) {
    std::vector<ImbImage> s = {ArtBlankImage(), ArtBlankImage()};
    for (int k = 0; k < 4; ++k) s.push_back(Header(k));
    return s;
  }
  return {};
}

// Each name needs its branch in ArtCompanySet, which returns an empty list for a name it doesn't
// know.
std::vector<std::string> ArtCompanySetNames() { return {"cdmisc.imb", "complhdr.imb", "yearend.imb"}; }
