#include "tools/lib/art_dialogs.h"

#include <strings.h>

#include <algorithm>
#include <utility>

#include "tools/lib/art_canvas.h"
#include "tools/lib/art_trains.h"
#include "tools/lib/synth_math.h"

namespace {

// Parchment with a grain that depends on the absolute row, so that pieces
// stacked in any order join without a seam.
void Parchment(ArtCanvas* c, int w, int h, int rowBase, int ramp) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t n = ArtHash(static_cast<uint32_t>(x), static_cast<uint32_t>(y + rowBase), 7u) % 11;
      const int shade = n == 0 ? 11 : n == 1 ? 14 : 13;
      c->SetIndex(x, y, ArtColour(ramp, shade));
    }
}

// The wooden side borders (and top or bottom ones where asked).
void Borders(ArtCanvas* c, int w, int h, bool top, bool bottom) {
  const ImbPixel dark = ImbIndex(ArtColour(kRampWood, 3)), mid = ImbIndex(ArtColour(kRampWood, 6)),
                 light = ImbIndex(ArtColour(kRampWood, 9)), gold = ImbIndex(ArtColour(kRampGold, 10));
  for (int i = 0; i < 6; ++i) {
    const ImbPixel p = i == 0 || i == 5 ? dark : i == 2 ? light : mid;
    c->Line(i, 0, i, h - 1, p);
    c->Line(w - 1 - i, 0, w - 1 - i, h - 1, p);
    if (top) c->Line(0, i, w - 1, i, p);
    if (bottom) c->Line(0, h - 1 - i, w - 1, h - 1 - i, p);
  }
  c->Line(8, top ? 8 : 0, 8, bottom ? h - 9 : h - 1, gold);
  c->Line(w - 9, top ? 8 : 0, w - 9, bottom ? h - 9 : h - 1, gold);
  if (top) c->Line(8, 8, w - 9, 8, gold);
  if (bottom) c->Line(8, h - 9, w - 9, h - 9, gold);
}

// A spread-winged bird over a shield: the crest of the box.
void Crest(ArtCanvas* c, double cx, double cy) {
  const ImbPixel ink = ImbIndex(ArtColour(kRampGrey, 3)), gold = ImbIndex(ArtColour(kRampGold, 9)),
                 red = ImbIndex(ArtColour(kRampBrick, 6));
  for (int side = -1; side <= 1; side += 2) {
    for (int f = 0; f < 5; ++f) {
      const double x0 = cx + side * 10, y0 = cy - 6 + f * 2;
      const double x1 = cx + side * (70 - f * 9), y1 = cy - 30 + f * 11;
      c->FillPolygon({{x0, y0}, {x1, y1}, {x1 - side * 6.0, y1 + 9}, {x0, y0 + 8}}, f % 2 ? gold : ink);
    }
  }
  c->Ellipse(cx, cy - 24, 7, 8, ink);
  c->FillPolygon({{cx + 5, cy - 26}, {cx + 14, cy - 22}, {cx + 5, cy - 20}}, gold);
  c->FillPolygon({{cx - 16, cy - 10}, {cx + 16, cy - 10}, {cx + 16, cy + 12}, {cx, cy + 30}, {cx - 16, cy + 12}}, ink);
  c->FillPolygon({{cx - 13, cy - 7}, {cx + 13, cy - 7}, {cx + 13, cy + 10}, {cx, cy + 26}, {cx - 13, cy + 10}}, red);
  c->FillRect(static_cast<int>(cx) - 2, static_cast<int>(cy) - 6, 4, 30, gold);
  c->FillRect(static_cast<int>(cx) - 12, static_cast<int>(cy) + 2, 24, 4, gold);
}

void Seal(ArtCanvas* c, int ramp) {
  c->Ellipse(30, 30, 29, 29, ImbIndex(ArtColour(ramp, 4)));
  c->Ellipse(30, 30, 25, 25, ImbIndex(ArtColour(ramp, 7)));
  c->Ellipse(30, 30, 17, 17, ImbIndex(ArtColour(ramp, 5)));
  for (int k = 0; k < 12; ++k) {
    const double a = k * synth::kPi / 6;
    c->Ellipse(30 + 21 * synth::Cos(a), 30 + 21 * synth::Sin(a), 2, 2, ImbIndex(ArtColour(ramp, 10)));
  }
}

// A page arrow: left (previous) or right (next).
ImbImage PageArrow(bool next, bool pressed) {
  ArtCanvas c(24, 24, 0, 0);
  ArtBevel(&c, 0, 0, 24, 24, kRampWood, 8, pressed);
  const double d = pressed ? 1 : 0;
  if (next)
    c.FillPolygon({{8 + d, 5 + d}, {18 + d, 12 + d}, {8 + d, 19 + d}}, ImbIndex(ArtColour(kRampGold, 12)));
  else
    c.FillPolygon({{16 + d, 5 + d}, {6 + d, 12 + d}, {16 + d, 19 + d}}, ImbIndex(ArtColour(kRampGold, 12)));
  return ArtControlImage(c);
}

// An edit field's frame: a sunken wooden edge round white paper.
ImbImage FieldFrame(int w, int h) {
  ArtCanvas c(w, h, 0, 0);
  ArtBevel(&c, 0, 0, w, h, kRampWood, 7, true);
  c.FillRect(3, 3, w - 6, h - 6, ImbIndex(ArtColour(kRampSnow, 14)));
  return ArtControlImage(c);
}

std::vector<ImbImage> Eagled() {
  std::vector<ImbImage> s;
  const int w = 489;
  {
    ArtCanvas c(w, 137, 0, 0);
    Parchment(&c, w, 137, 0, kRampSand);
    c.FillRect(12, 12, w - 24, 96, ImbIndex(ArtColour(kRampSand, 10)));
    c.Line(12, 108, w - 13, 108, ImbIndex(ArtColour(kRampWood, 6)));
    c.Line(12, 110, w - 13, 110, ImbIndex(ArtColour(kRampGold, 10)));
    Crest(&c, w / 2.0, 62);
    Borders(&c, w, 137, true, false);
    s.push_back(ArtControlImage(c));
  }
  {
    ArtCanvas c(w, 46, 0, 0);
    Parchment(&c, w, 46, 1000, kRampSand);
    Borders(&c, w, 46, false, false);
    s.push_back(ArtControlImage(c));
  }
  {
    ArtCanvas c(w, 244, 0, 0);
    Parchment(&c, w, 244, 2000, kRampSand);
    for (int x = 30; x < w - 30; x += 16)
      c.FillPolygon({{x + 0.0, 222}, {x + 8.0, 214}, {x + 16.0, 222}, {x + 8.0, 230}}, ImbIndex(ArtColour(kRampWood, 7)));
    Borders(&c, w, 244, false, true);
    s.push_back(ArtControlImage(c));
  }
  for (int pressed = 0; pressed < 2; ++pressed) {
    ArtCanvas c(110, 30, 0, 0);
    c.FillRect(0, 0, 110, 30, ImbIndex(ArtColour(kRampWood, 4)));
    ArtBevel(&c, 1, 1, 108, 28, kRampGold, pressed ? 10 : 12, pressed != 0);
    s.push_back(ArtControlImage(c));
  }
  s.push_back(PageArrow(false, false));
  s.push_back(PageArrow(false, true));
  s.push_back(PageArrow(true, false));
  s.push_back(PageArrow(true, true));
  s.push_back(FieldFrame(337, 31));
  {
    ArtCanvas c(130, 44, 0, 0);
    c.FillRect(0, 0, 130, 44, ImbIndex(ArtColour(kRampSand, 9)));
    c.Line(0, 0, 129, 0, ImbIndex(ArtColour(kRampSand, 6)));
    c.Line(0, 0, 0, 43, ImbIndex(ArtColour(kRampSand, 6)));
    c.Line(0, 43, 129, 43, ImbIndex(ArtColour(kRampSand, 14)));
    c.Line(129, 0, 129, 43, ImbIndex(ArtColour(kRampSand, 14)));
    s.push_back(ArtControlImage(c));
  }
  for (int ramp : {kRampBrick, kRampTeal}) {
    ArtCanvas c(60, 60, 0, 0);
    Seal(&c, ramp);
    s.push_back(ArtControlImage(c));
  }
  while (s.size() < 14) s.push_back(ArtBlankImage());
  // 14 and 15: the frames behind the engine sheet's and the building pop-up's
  // pictures, open where the picture shows.
  for (const std::pair<int, int>& f : {std::pair<int, int>{224, 139}, {176, 104}}) {
    ArtCanvas c(f.first, f.second, 0, 0);
    ArtBevel(&c, 0, 0, f.first, f.second, kRampWood, 7, false);
    for (int y = 7; y < f.second - 7; ++y)
      for (int x = 8; x < f.first - 8; ++x) c.Set(x, y, ImbSkip());
    s.push_back(ArtControlImage(c));
  }
  {  // 16: the recipe's arrow, inputs to output
    ArtCanvas c(24, 20, 0, 0);
    const ImbPixel ink = ImbIndex(ArtColour(kRampWood, 5));
    c.FillRect(0, 7, 14, 6, ink);
    c.FillPolygon({{13, 1}, {23, 10}, {13, 19}}, ink);
    s.push_back(ArtControlImage(c));
  }
  {  // 17: the plus between two inputs
    ArtCanvas c(14, 14, 0, 0);
    const ImbPixel ink = ImbIndex(ArtColour(kRampWood, 5));
    c.FillRect(5, 0, 4, 14, ink);
    c.FillRect(0, 5, 14, 4, ink);
    s.push_back(ArtControlImage(c));
  }
  while (s.size() < 21) s.push_back(ArtBlankImage());
  {
    ArtCanvas c(166, 165, 0, 0);
    ArtBevel(&c, 0, 0, 166, 165, kRampWood, 7, false);
    // The hole the map shows through: nothing drawn there.
    for (int y = 7; y < 157; ++y)
      for (int x = 8; x < 158; ++x) c.Set(x, y, ImbSkip());
    s.push_back(ArtControlImage(c));
  }
  {
    ArtCanvas c(150, 150, 0, 0);
    const ImbPixel edge = ImbIndex(ArtColour(kRampGrey, 2));
    c.Line(0, 0, 149, 0, edge);
    c.Line(0, 149, 149, 149, edge);
    c.Line(0, 0, 0, 149, edge);
    c.Line(149, 0, 149, 149, edge);
    s.push_back(ArtControlImage(c));
  }
  // 23-28: the company dialogs' buttons: raise and lower (34 x 18) of the
  // dividend box, then the manager box's hiring plate (110 x 54), each
  // drawn up and pressed.
  for (int down = 0; down < 2; ++down) {
    for (int pressed = 0; pressed < 2; ++pressed) {
      ArtCanvas c(34, 18, 0, 0);
      ArtBevel(&c, 0, 0, 34, 18, kRampWood, 8, pressed != 0);
      const double d = pressed ? 1 : 0;
      const ImbPixel gold = ImbIndex(ArtColour(kRampGold, 12));
      if (down)
        c.FillPolygon({{11 + d, 6 + d}, {23 + d, 6 + d}, {17 + d, 13 + d}}, gold);
      else
        c.FillPolygon({{11 + d, 12 + d}, {23 + d, 12 + d}, {17 + d, 5 + d}}, gold);
      s.push_back(ArtControlImage(c));
    }
  }
  for (int pressed = 0; pressed < 2; ++pressed) {
    ArtCanvas c(110, 54, 0, 0);
    c.FillRect(0, 0, 110, 54, ImbIndex(ArtColour(kRampWood, 4)));
    ArtBevel(&c, 1, 1, 108, 52, kRampGold, pressed ? 10 : 12, pressed != 0);
    s.push_back(ArtControlImage(c));
  }
  return s;
}

std::vector<ImbImage> Helpd() {
  std::vector<ImbImage> s;
  const int w = 355;
  {
    ArtCanvas c(w, 195, 0, 0);
    Parchment(&c, w, 195, 0, kRampSnow);
    c.FillRect(12, 12, w - 24, 70, ImbIndex(ArtColour(kRampTeal, 9)));
    c.Line(12, 82, w - 13, 82, ImbIndex(ArtColour(kRampTeal, 5)));
    // A question mark in a ring, left of the text.
    c.Ellipse(33, 130, 24, 24, ImbIndex(ArtColour(kRampTeal, 5)));
    c.Ellipse(33, 130, 19, 19, ImbIndex(ArtColour(kRampSnow, 14)));
    c.Text(24, 117, "?", ArtColour(kRampTeal, 4), 3);
    c.Text(w / 2 - 34, 34, "HELP", ArtColour(kRampSnow, 15), 2);
    Borders(&c, w, 195, true, false);
    s.push_back(ArtControlImage(c));
  }
  {
    ArtCanvas c(w, 58, 0, 0);
    Parchment(&c, w, 58, 1000, kRampSnow);
    Borders(&c, w, 58, false, false);
    s.push_back(ArtControlImage(c));
  }
  for (int h : {98, 25}) {
    ArtCanvas c(w, h, 0, 0);
    Parchment(&c, w, h, 2000, kRampSnow);
    Borders(&c, w, h, false, true);
    s.push_back(ArtControlImage(c));
  }
  s.push_back(ArtBlankImage());
  s.push_back(PageArrow(false, false));
  s.push_back(PageArrow(false, true));
  s.push_back(PageArrow(true, false));
  s.push_back(PageArrow(true, true));
  return s;
}

// Check boxes of the dialogs: 0/1 unused, 2 unchecked, 3 checked (20 x 20).
ImbImage SunkenFrame(int w, int h, int inset, bool open);

std::vector<ImbImage> EventSet() {
  std::vector<ImbImage> s = {ArtBlankImage(), ArtBlankImage()};
  for (int on = 0; on < 2; ++on) {
    ArtCanvas c(20, 20, 0, 0);
    ArtBevel(&c, 0, 0, 20, 20, kRampSnow, 11, true);
    c.FillRect(3, 3, 14, 14, ImbIndex(ArtColour(kRampSnow, 15)));
    if (on) {
      const ImbPixel ink = ImbIndex(ArtColour(kRampForest, 4));
      c.Line(5, 10, 8, 14, ink);
      c.Line(8, 14, 15, 5, ink);
      c.Line(5, 11, 8, 15, ink);
      c.Line(8, 15, 15, 6, ink);
    }
    s.push_back(ArtControlImage(c));
  }
  s.push_back(ArtBlankImage());
  {  // 5: the events page's banner above the dialog (300 x 50)
    ArtCanvas c(300, 50, 0, 0);
    ArtBevel(&c, 0, 0, 300, 50, kRampWood, 8, false);
    c.FillRect(6, 6, 288, 38, ImbIndex(ArtColour(kRampSand, 12)));
    c.Text(98, 17, "EVENTS", ArtColour(kRampWood, 4), 2);
    s.push_back(ArtControlImage(c));
  }
  // The fields' frames, so that a map maker sees where to type.
  for (const ArtFieldSize& f : kArtEventFieldFrames)
    s.push_back(SunkenFrame(f.w + 2 * kArtEventFieldMargin, f.h + 2 * kArtEventFieldMargin, 3, false));
  return s;
}

// The list style of the dialogs' lists, numbered as a scroll bar set, its
// track as long as the list is tall less the two arrows (153 for the
// dialogs' 193-high frame).
std::vector<ImbImage> ListStyle(int track = 153) { return ArtListScrollSet(track); }

// A sunken wooden frame whose inside (inset pixels in) is a pale field, or
// left open where a picture shows through.
ImbImage SunkenFrame(int w, int h, int inset, bool open) {
  ArtCanvas c(w, h, 0, 0);
  ArtBevel(&c, 0, 0, w, h, kRampWood, 7, true);
  for (int y = inset; y < h - inset; ++y)
    for (int x = inset; x < w - inset; ++x)
      c.Set(x, y, open ? ImbSkip() : ImbIndex(ArtColour(kRampSnow, 14)));
  return ArtControlImage(c);
}

// A check box of the dialogs, 223 x 31: the box at the left, the caption's
// room right of it.
ImbImage CheckBox(bool on) {
  ArtCanvas c(223, 31, 0, 0);
  for (int y = 0; y < 31; ++y)
    for (int x = 0; x < 223; ++x) c.Set(x, y, ImbSkip());
  ArtBevel(&c, 4, 5, 22, 22, kRampWood, 8, true);
  c.FillRect(7, 8, 16, 16, ImbIndex(ArtColour(kRampSnow, 15)));
  if (on) {
    const ImbPixel ink = ImbIndex(ArtColour(kRampForest, 4));
    for (int d = 0; d < 2; ++d) {
      c.Line(9, 15 + d, 12, 19 + d, ink);
      c.Line(12, 19 + d, 20, 10 + d, ink);
    }
  }
  return ArtControlImage(c);
}

// The dialogs' caption button, 98 x 30, up or pressed.
ImbImage CaptionButton(bool pressed) {
  ArtCanvas c(98, 30, 0, 0);
  c.FillRect(0, 0, 98, 30, ImbIndex(ArtColour(kRampWood, 4)));
  ArtBevel(&c, 1, 1, 96, 28, kRampGold, pressed ? 10 : 12, pressed);
  return ArtControlImage(c);
}

// The purchase window's and the editor dialogs' pictures: 9/10 the check
// box, 11 a field's frame (229 x 33), 12 the building icon's frame with its
// year strip, 13 the frame of a dialog list (341 x 205), 14/15 the caption
// button, 16 a short list's frame (341 x 109), 17 the description box's
// frame, 20 a short field's frame (68 x 33), 21 the cash field's (100 x 30),
// 22 the frame of a tall dialog list (341 x 249), such as the event list.
std::vector<ImbImage> PurchaseSet() {
  std::vector<ImbImage> s;
  while (s.size() < 9) s.push_back(ArtBlankImage());
  s.push_back(CheckBox(false));
  s.push_back(CheckBox(true));
  s.push_back(SunkenFrame(229, 33, 3, false));
  {
    ArtCanvas c(168, 94, 0, 0);
    ArtBevel(&c, 0, 0, 168, 94, kRampWood, 7, false);
    c.FillRect(3, 3, 162, 60, ImbIndex(ArtColour(kRampSand, 12)));
    c.FillRect(3, 65, 162, 26, ImbIndex(ArtColour(kRampSnow, 14)));
    s.push_back(ArtControlImage(c));
  }
  s.push_back(SunkenFrame(341, 205, 6, false));
  s.push_back(CaptionButton(false));
  s.push_back(CaptionButton(true));
  s.push_back(SunkenFrame(341, 109, 6, false));
  s.push_back(SunkenFrame(270, 139, 6, false));
  while (s.size() < 18) s.push_back(ArtBlankImage());
  // 18 the frame of a short number field, 120 x 27, open 3 in.
  {
    ArtCanvas c(120, 27, 0, 0);
    ArtBevel(&c, 0, 0, 120, 27, kRampWood, 7, true);
    c.FillRect(3, 3, 114, 21, ImbIndex(ArtColour(kRampSnow, 14)));
    s.push_back(ArtControlImage(c));
  }
  while (s.size() < 20) s.push_back(ArtBlankImage());
  s.push_back(SunkenFrame(68, 33, 3, false));
  s.push_back(SunkenFrame(100, 30, 3, false));
  s.push_back(SunkenFrame(341, 249, 6, false));
  while (s.size() < 25) s.push_back(ArtBlankImage());
  for (ImbImage& image : ArtTrainBuyLoadButtons()) s.push_back(std::move(image));
  return s;
}

// The place dialog's backdrop, 720 x 470: parchment in a wooden frame, the
// page list's column set off by a gold rule.
std::vector<ImbImage> PlaceDialogSet() {
  ArtCanvas c(720, 470, 0, 0);
  Parchment(&c, 720, 470, 0, kRampSand);
  Borders(&c, 720, 470, true, true);
  const ImbPixel gold = ImbIndex(ArtColour(kRampGold, 10)), wood = ImbIndex(ArtColour(kRampWood, 6));
  c.Line(298, 20, 298, 449, wood);
  c.Line(299, 20, 299, 449, gold);
  return {ArtControlImage(c)};
}

// The dialogs' drop-down list: 0-5 the open list's scroll bar as in the
// list style, 6 the closed box 200 x 33, 7/8 its button 28 x 33, 9-11 the
// open list's top, row and bottom, 228 wide.
std::vector<ImbImage> DropDownStyle() {
  std::vector<ImbImage> s = ListStyle();
  {
    ArtCanvas c(200, 33, 0, 0);
    ArtBevel(&c, 0, 0, 200, 33, kRampWood, 7, true);
    c.FillRect(3, 3, 194, 27, ImbIndex(ArtColour(kRampSnow, 14)));
    s.push_back(ArtControlImage(c));
  }
  for (int pressed = 0; pressed < 2; ++pressed) {
    ArtCanvas c(28, 33, 0, 0);
    ArtBevel(&c, 0, 0, 28, 33, kRampWood, 8, pressed != 0);
    const double d = pressed ? 1 : 0;
    c.FillPolygon({{8 + d, 13 + d}, {20 + d, 13 + d}, {14 + d, 21 + d}}, ImbIndex(ArtColour(kRampGold, 12)));
    s.push_back(ArtControlImage(c));
  }
  for (int part = 0; part < 3; ++part) {
    const int h = part == 1 ? 20 : 4;
    ArtCanvas c(228, h, 0, 0);
    c.FillRect(0, 0, 228, h, ImbIndex(ArtColour(kRampSnow, 14)));
    const ImbPixel edge = ImbIndex(ArtColour(kRampWood, 5));
    c.Line(0, 0, 0, h - 1, edge);
    c.Line(227, 0, 227, h - 1, edge);
    if (part == 0) c.Line(0, 0, 227, 0, edge);
    if (part == 2) c.Line(0, h - 1, 227, h - 1, edge);
    s.push_back(ArtControlImage(c));
  }
  return s;
}

// The small slider of a palette row, numbered as a scroll bar set: 0/1 the
// left arrow, 2/3 the right arrow (14 x 14), 4 the track 90 x 14, 5 the thumb.
std::vector<ImbImage> SmallSlider() {
  std::vector<ImbImage> s;
  const ImbPixel ink = ImbIndex(ArtColour(kRampGold, 12));
  for (int i = 0; i < 4; ++i) {
    ArtCanvas c(14, 14, 0, 0);
    ArtBevel(&c, 0, 0, 14, 14, kRampWood, 8, i % 2 == 1);
    if (i < 2)
      c.FillPolygon({{9, 3}, {9, 11}, {4, 7}}, ink);
    else
      c.FillPolygon({{5, 3}, {5, 11}, {10, 7}}, ink);
    s.push_back(ArtControlImage(c));
  }
  {
    ArtCanvas c(90, 14, 0, 0);
    c.FillRect(0, 0, 90, 14, ImbIndex(ArtColour(kRampWood, 4)));
    c.Line(0, 7, 89, 7, ImbIndex(ArtColour(kRampWood, 7)));
    s.push_back(ArtControlImage(c));
  }
  {
    ArtCanvas c(10, 14, 0, 0);
    ArtBevel(&c, 0, 0, 10, 14, kRampGold, 11, false);
    s.push_back(ArtControlImage(c));
  }
  return s;
}

// The horizontal price bar of the merger offer, numbered as a scroll bar
// set: 0/1 the left arrow, 2/3 the right arrow, 4 the track, 5 the thumb.
std::vector<ImbImage> PriceBar(int track = 200) {
  std::vector<ImbImage> s;
  const ImbPixel ink = ImbIndex(ArtColour(kRampGold, 12));
  for (int i = 0; i < 4; ++i) {
    ArtCanvas c(20, 20, 0, 0);
    ArtBevel(&c, 0, 0, 20, 20, kRampWood, 8, i % 2 == 1);
    if (i < 2)
      c.FillPolygon({{13, 5}, {13, 15}, {6, 10}}, ink);
    else
      c.FillPolygon({{7, 5}, {7, 15}, {14, 10}}, ink);
    s.push_back(ArtControlImage(c));
  }
  {
    ArtCanvas c(track, 20, 0, 0);
    c.FillRect(0, 0, track, 20, ImbIndex(ArtColour(kRampWood, 4)));
    c.Line(0, 10, track - 1, 10, ImbIndex(ArtColour(kRampWood, 7)));
    for (int x = 10; x < track; x += 20) c.Line(x, 6, x, 14, ImbIndex(ArtColour(kRampWood, 8)));
    s.push_back(ArtControlImage(c));
  }
  {
    ArtCanvas c(24, 20, 0, 0);
    ArtBevel(&c, 0, 0, 24, 20, kRampGold, 11, false);
    c.Line(12, 4, 12, 15, ImbIndex(ArtColour(kRampWood, 4)));
    s.push_back(ArtControlImage(c));
  }
  return s;
}

// A medal on a ribbon for the grades (1 bronze, 2 silver, 3 gold), and for
// a lost game a black-ribboned broken wheel; 120 x 110 each.
ImbImage ResultPicture(int result) {
  ArtCanvas c(120, 110, 0, 0);
  const bool lost = result == 4;
  const int ribbon = lost ? kRampGrey : kRampBrick;
  c.FillPolygon({{38, 0}, {58, 0}, {70, 50}, {50, 50}}, ImbIndex(ArtColour(ribbon, lost ? 3 : 6)));
  const ImbPixel band = ImbIndex(ArtColour(lost ? kRampGrey : kRampWater, lost ? 5 : 7));
  c.FillPolygon({{82, 0}, {62, 0}, {50, 50}, {70, 50}}, band);
  if (lost) {
    const ImbPixel rim = ImbIndex(ArtColour(kRampGrey, 6)), hub = ImbIndex(ArtColour(kRampGrey, 9));
    c.Ellipse(60, 72, 34, 34, rim);
    c.Ellipse(60, 72, 27, 27, ImbIndex(ArtColour(kRampSand, 13)));
    c.Ellipse(60, 72, 8, 8, hub);
    for (int k = 0; k < 8; ++k) {
      if (k == 1 || k == 2) continue;  // the broken spokes
      const double a = k * synth::kPi / 4;
      c.Line(60, 72, 60 + 26 * synth::Cos(a), 72 + 26 * synth::Sin(a), hub);
    }
    // The crack through the rim.
    c.FillPolygon({{80, 44}, {88, 50}, {78, 62}, {86, 70}, {74, 66}, {82, 56}}, ImbIndex(ArtColour(kRampSand, 13)));
    return ArtControlImage(c);
  }
  const int ramp = result == 3 ? kRampGold : result == 2 ? kRampSteel : kRampOrange;
  c.Ellipse(60, 72, 34, 34, ImbIndex(ArtColour(ramp, 4)));
  c.Ellipse(60, 72, 30, 30, ImbIndex(ArtColour(ramp, 10)));
  c.Ellipse(60, 72, 22, 22, ImbIndex(ArtColour(ramp, 8)));
  // As many stars as the grade.
  for (int k = 0; k < result; ++k) {
    const double cx = 60 + (k - (result - 1) / 2.0) * 14, cy = 72;
    std::vector<ArtPoint> star;
    for (int j = 0; j < 10; ++j) {
      const double a = -synth::kPi / 2 + j * synth::kPi / 5, r = j % 2 ? 3 : 7;
      star.push_back({cx + r * synth::Cos(a), cy + r * synth::Sin(a)});
    }
    c.FillPolygon(star, ImbIndex(ArtColour(ramp, 14)));
  }
  return ArtControlImage(c);
}

// "winlose.imb": 0 the window 628 x 560 (its movie bay at (164, 150),
// 300 x 180), 1-4 the result pictures, 5/6 the button.
std::vector<ImbImage> WinLoseSet() {
  std::vector<ImbImage> s;
  const int w = 628, h = 560;
  {
    ArtCanvas c(w, h, 0, 0);
    Parchment(&c, w, h, 0, kRampSand);
    c.FillRect(12, 12, w - 24, 130, ImbIndex(ArtColour(kRampSand, 10)));
    c.Line(12, 142, w - 13, 142, ImbIndex(ArtColour(kRampWood, 6)));
    // The bay the movie plays in, and the text's panel.
    ArtBevel(&c, 158, 150, 312, 192, kRampWood, 7, true);
    c.FillRect(164, 156, 300, 180, ImbIndex(ArtColour(kRampGrey, 2)));
    ArtBevel(&c, 44, 350, 540, 140, kRampSand, 12, true);
    const ImbPixel wood = ImbIndex(ArtColour(kRampWood, 7));
    for (int x = 30; x < w - 30; x += 16)
      c.FillPolygon({{x + 0.0, 536}, {x + 8.0, 528}, {x + 16.0, 536}, {x + 8.0, 544}}, wood);
    Borders(&c, w, h, true, true);
    s.push_back(ArtControlImage(c));
  }
  for (int r = 1; r <= 4; ++r) s.push_back(ResultPicture(r));
  for (int pressed = 0; pressed < 2; ++pressed) {
    ArtCanvas c(110, 30, 0, 0);
    c.FillRect(0, 0, 110, 30, ImbIndex(ArtColour(kRampWood, 4)));
    ArtBevel(&c, 1, 1, 108, 28, kRampGold, pressed ? 10 : 12, pressed != 0);
    s.push_back(ArtControlImage(c));
  }
  return s;
}

// "hiscore.imb": 0 the whole screen behind the two tables: dark slate, a
// gold-framed panel for each table (campaigns above, scenarios below).
std::vector<ImbImage> HiscoreSet() {
  const int w = 1024, h = 768;
  ArtCanvas c(w, h, 0, 0);
  c.FillRect(0, 0, w, h, ImbIndex(ArtColour(kRampSlate, 3)));
  for (int y = 0; y < h; y += 4) c.Line(0, y, w - 1, y, ImbIndex(ArtColour(kRampSlate, 4)));
  for (int top : {28, 398}) {
    const int ph = 340;
    c.FillRect(6, top, w - 12, ph, ImbIndex(ArtColour(kRampForest, 3)));
    c.FillRect(6, top, w - 12, 44, ImbIndex(ArtColour(kRampForest, 5)));
    for (int i = 0; i < 3; ++i) {
      const ImbPixel p = ImbIndex(ArtColour(kRampGold, i == 1 ? 12 : 8));
      c.Line(6 + i, top + i, w - 7 - i, top + i, p);
      c.Line(6 + i, top + ph - 1 - i, w - 7 - i, top + ph - 1 - i, p);
      c.Line(6 + i, top + i, 6 + i, top + ph - 1 - i, p);
      c.Line(w - 7 - i, top + i, w - 7 - i, top + ph - 1 - i, p);
    }
    // The header row's rule, between the header and the first entry.
    c.Line(14, top + 76, w - 15, top + 76, ImbIndex(ArtColour(kRampGold, 10)));
  }
  return {ArtControlImage(c)};
}

// "mapset.imb": 0 the map editor's settings dialogs' backdrop (740 x 520):
// parchment in wooden borders, a sunken bed for the page list at the left
// and a pale page area right of it, where the pages are built.
std::vector<ImbImage> EditorDialogSet() {
  const int w = 740, h = 520;
  ArtCanvas c(w, h, 0, 0);
  Parchment(&c, w, h, 0, kRampSand);
  ArtBevel(&c, 18, 38, 272, 418, kRampWood, 7, true);
  c.FillRect(24, 44, 260, 406, ImbIndex(ArtColour(kRampSand, 10)));
  ArtBevel(&c, 302, 38, 403, 418, kRampWood, 7, true);
  c.FillRect(306, 42, 395, 410, ImbIndex(ArtColour(kRampSand, 13)));
  Borders(&c, w, h, true, true);
  return {ArtControlImage(c)};
}

}  // namespace

std::vector<ImbImage> ArtListScrollSet(int trackHeight) {
  std::vector<ImbImage> s;
  for (int i = 0; i < 6; ++i) {
    ArtCanvas c(20, i == 4 ? trackHeight : i == 5 ? 30 : 20, 0, 0);
    if (i < 4) {
      ArtBevel(&c, 0, 0, 20, 20, kRampWood, 8, i % 2 == 1);
      const ImbPixel ink = ImbIndex(ArtColour(kRampGold, 12));
      if (i < 2)
        c.FillPolygon({{5, 13}, {15, 13}, {10, 6}}, ink);
      else
        c.FillPolygon({{5, 7}, {15, 7}, {10, 14}}, ink);
    } else if (i == 4) {
      c.FillRect(0, 0, 20, trackHeight, ImbIndex(ArtColour(kRampWood, 4)));
    } else {
      ArtBevel(&c, 0, 0, 20, 30, kRampGold, 11, false);
    }
    s.push_back(ArtControlImage(c));
  }
  return s;
}

std::vector<std::string> ArtDialogSetNames() {
  return {"eagled.imb",  "helpd.imb",    "eventset.imb", "tbbuillb.imb", "trainbuy.imb",
          "horsb_2.imb", "winlose.imb",  "hiscore.imb",  "mapset.imb",   "tbeffelb.imb",
          "tbmaplb.imb", "trainbdl.imb", "horsb_1.imb",  "cityset.imb", "edextra.imb"};
}

std::vector<ImbImage> ArtDialogSet(const std::string& name) {
  if (strcasecmp(name.c_str(), "eagled.imb") == 0) return Eagled();
  if (strcasecmp(name.c_str(), "helpd.imb") == 0) return Helpd();
  if (strcasecmp(name.c_str(), "eventset.imb") == 0) return EventSet();
  // The dialogs' lists share one style, its track fitted to their heights.
  if (strcasecmp(name.c_str(), "tbbuillb.imb") == 0) return ListStyle();
  if (strcasecmp(name.c_str(), "tbeffelb.imb") == 0) return ListStyle(197);
  if (strcasecmp(name.c_str(), "tbmaplb.imb") == 0) return ListStyle(57);
  if (strcasecmp(name.c_str(), "trainbuy.imb") == 0) return PurchaseSet();
  if (strcasecmp(name.c_str(), "horsb_2.imb") == 0) return PriceBar();
  if (strcasecmp(name.c_str(), "trainbdl.imb") == 0) return DropDownStyle();
  if (strcasecmp(name.c_str(), "horsb_1.imb") == 0) return SmallSlider();
  if (strcasecmp(name.c_str(), "cityset.imb") == 0) return PlaceDialogSet();
  if (strcasecmp(name.c_str(), "winlose.imb") == 0) return WinLoseSet();
  if (strcasecmp(name.c_str(), "hiscore.imb") == 0) return HiscoreSet();
  if (strcasecmp(name.c_str(), "mapset.imb") == 0) return EditorDialogSet();
  if (strcasecmp(name.c_str(), "edextra.imb") == 0) return {FieldFrame(337, 127)};
  return {};
}
