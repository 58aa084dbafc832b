#include "tools/lib/art_market.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "tools/lib/art_canvas.h"
#include "tools/lib/art_sprites.h"

namespace {

// Green marble of the exchange hall, with a gilt rail.
ImbImage Hall() {
  ArtCanvas c(1024, 768, 0, 0);
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) {
      const uint32_t vein = ArtHash(static_cast<uint32_t>((x + y / 2) / 23), static_cast<uint32_t>(y / 5), 7u) % 9;
      c.SetIndex(x, y, ArtColour(kRampForest, 3 + (vein == 0 ? 1 : 0) + (y > 700 ? -1 : 0)));
    }
  c.FillRect(0, 700, 1024, 3, ArtInk(kRampGold, 9));
  c.FillRect(0, 704, 1024, 1, ArtInk(kRampGold, 5));
  c.Text(24, 12, "CINDERVALE EXCHANGE", ArtColour(kRampGold, 11), 2);
  return ArtControlImage(c);
}

ImbImage Plate(bool pressed) {
  ArtCanvas c(120, 28, 0, 0);
  ArtBevel(&c, 0, 0, 120, 28, kRampGold, pressed ? 6 : 8, pressed);
  return ArtControlImage(c);
}

void TabShape(ArtCanvas* c, int x, bool front) {
  const int shade = front ? 14 : 11;
  c->FillPolygon({{x + 0.0, 0}, {x + 90.0, 0}, {x + 84.0, 34}, {x + 6.0, 34}}, ArtInk(kRampSand, shade));
  c->Line(x + 6, 34, x + 84, 34, ArtInk(kRampEarth, 5));
  c->Line(x, 0, x + 6, 34, ArtInk(kRampEarth, 5));
  c->Line(x + 90, 0, x + 84, 34, ArtInk(kRampEarth, 5));
}

// Two tabs hanging below the ledger; the open one in front, joined to it.
ImbImage Tabs(bool company) {
  ArtCanvas c(184, 36, 0, 0);
  TabShape(&c, company ? 0 : 92, false);
  TabShape(&c, company ? 92 : 0, true);
  return ArtControlImage(c);
}

ImbImage Caption(const char* text) {
  ArtCanvas c(80, 14, 0, 0);
  const int w = c.Text(0, -1000, text, 1);
  c.Text((80 - w) / 2, 2, text, ArtColour(kRampGrey, 2));
  return ArtControlImage(c);
}

// The ledger: cream paper with faint rules and a red margin.
ImbImage Ledger() {
  const int w = 880, h = 480;
  ArtCanvas c(w, h, 0, 0);
  c.FillRect(0, 0, w, h, ArtInk(kRampSand, 14));
  for (int y = 30; y < h - 10; y += 41) c.Line(8, y, w - 9, y, ArtInk(kRampSand, 12));
  c.Line(4, 0, 4, h - 1, ArtInk(kRampBrick, 9));
  ArtBevel(&c, 0, 0, w, h, kRampSand, 13, false);
  return ArtControlImage(c);
}

ImbImage PortraitFrame() {
  ArtCanvas c(32, 40, 0, 0);
  const ImbPixel gold = ArtInk(kRampGold, 10), dark = ArtInk(kRampGold, 5);
  c.FillRect(0, 0, 32, 2, gold);
  c.FillRect(0, 38, 32, 2, dark);
  c.FillRect(0, 0, 2, 40, gold);
  c.FillRect(30, 0, 2, 40, dark);
  return ArtControlImage(c);
}

ImbImage PageEdge() {
  ArtCanvas c(262, 540, 0, 0);
  const ImbPixel ink = ArtInk(kRampGold, 6);
  c.Line(10, 8, 251, 8, ink);
  c.Line(10, 531, 251, 531, ink);
  for (int side = 0; side < 2; ++side) {
    const double x = side ? 240.0 : 22.0;
    c.FillPolygon({{x, 4}, {x + 4, 8}, {x, 12}, {x - 4, 8}}, ink);
    c.FillPolygon({{x, 527}, {x + 4, 531}, {x, 535}, {x - 4, 531}}, ink);
  }
  return ArtControlImage(c);
}

ImbImage Legend(const char* text) {
  ArtCanvas c(200, 40, 0, 0);
  ArtBevel(&c, 0, 0, 200, 40, kRampGold, 12, false);
  c.Text(12, 16, text, ArtColour(kRampGrey, 2));
  return ArtControlImage(c);
}

// A head and shoulders in a portrait oval, drawn on a 180 x 232 plan scaled
// to the picture; the number chooses the colours, and 0 is the plain grey
// figure of nobody in particular.
ArtCanvas PortraitCanvas(int n, int w, int h) {
  auto X = [w](int v) { return v * w / 180; };
  auto Y = [h](int v) { return v * h / 232; };
  // A point of the plan, for the polygons.
  auto XY = [&](int x, int y) { return ArtPoint{static_cast<double>(X(x)), static_cast<double>(Y(y))}; };
  ArtCanvas c(w, h, 0, 0);
  const uint32_t u = static_cast<uint32_t>(n);
  const bool nobody = n == 0;
  c.FillRect(0, 0, w, h, ArtInk(kRampGold, 7));
  c.Ellipse(X(90), Y(116), X(84), Y(110),
            ArtInk(nobody ? kRampGrey : kRampSlate + static_cast<int>(ArtHash(u, 1u) % 3), 10));
  const int coat = static_cast<int>(ArtHash(u, 2u) % 4);
  const int coatRamp = nobody ? kRampGrey : coat == 0 ? kRampGrey : coat == 1 ? kRampBrick : coat == 2 ? kRampWater : kRampEarth;
  c.FillPolygon({XY(30, 226), XY(50, 170), XY(130, 170), XY(150, 226)}, ArtInk(coatRamp, 5));
  c.FillPolygon({XY(78, 170), XY(90, 196), XY(102, 170)}, ArtInk(kRampSnow, 14));
  const int skin = nobody ? 6 : 9 + static_cast<int>(ArtHash(u, 3u) % 4);
  const int skinRamp = nobody ? kRampGrey : kRampSand;
  c.FillRect(X(80), Y(150), X(20), Y(24), ArtInk(skinRamp, skin - 1));
  c.Ellipse(X(90), Y(118), X(30), Y(38), ArtInk(skinRamp, skin));
  // The figure of nobody has no face; its number is drawn all the same.
  if (!nobody) {
    const int hair = static_cast<int>(ArtHash(u, 4u) % 4);
    const int hairRamp = hair == 0 ? kRampEarth : hair == 1 ? kRampGrey : hair == 2 ? kRampOrange : kRampWood;
    c.Ellipse(X(90), Y(90), X(32), Y(16), ArtInk(hairRamp, hair == 1 ? 12 : 4));
    c.FillRect(X(76), Y(112), std::max(1, X(6)), std::max(1, Y(4)), ArtInk(kRampGrey, 2));
    c.FillRect(X(98), Y(112), std::max(1, X(6)), std::max(1, Y(4)), ArtInk(kRampGrey, 2));
    c.Line(X(82), Y(138), X(98), Y(138), ArtInk(kRampBrick, 5));
    if (ArtHash(u, 5u) % 2) c.FillRect(X(78), Y(128), X(24), std::max(1, Y(5)), ArtInk(hairRamp, 4));  // a moustache
  }
  if (w >= 100) {
    char label[8];
    std::snprintf(label, sizeof label, "%02d", n);
    c.Text(w - 24, h - 14, label, ArtColour(kRampGold, 3));
  }
  return c;
}

ImbImage Portrait(int n, int w, int h) { return ArtControlImage(PortraitCanvas(n, w, h)); }

// The info panel draws a player's portrait at its own corner, where its
// frame is: set in as far as a company's logo, it stands on the board.
ImbImage PanelPortrait(int n) {
  const ArtCanvas p = PortraitCanvas(n, kArtPortraitW, kArtPortraitH);
  ArtCanvas c(p.width + kArtLogoInsetX, p.height + kArtLogoInsetY, 0, 0);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.Get(x, y).kind != ImbPixel::kSkip) c.Set(x + kArtLogoInsetX, y + kArtLogoInsetY, p.Get(x, y));
  return ArtControlImage(c);
}

// The large portrait fills the player page's portrait box: the page's width
// less 9 pixels each side, down to the name below it.
ImbImage BigPortrait(int n) { return Portrait(n, kArtBigPortraitW, kArtBigPortraitH); }

// The 41 pictures of a portrait set: 0 nobody, then the 40 characters.
std::vector<ImbImage> PortraitSet(int w, int h) {
  std::vector<ImbImage> images;
  for (int n = 0; n <= 40; ++n) images.push_back(Portrait(n, w, h));
  return images;
}

// "brplyr07.imb": the info panel's portrait of a player named in the news,
// one set a portrait (00 the figure of nobody); -1 for other names.
int PanelPortraitNumber(const std::string& name) {
  int n = -1;
  char tail[8] = "";
  if (std::sscanf(name.c_str(), "brplyr%2d%7s", &n, tail) != 2 || std::strcmp(tail, ".imb") != 0) return -1;
  return n >= 0 && n <= 40 ? n : -1;
}

// "bigp07.imb": the player page's portrait, one set a portrait (00 the
// figure of nobody, the face of the first character); -1 for other names.
int BigPortraitNumber(const std::string& name) {
  int n = -1;
  if (std::sscanf(name.c_str(), "bigp%2d.imb", &n) != 1 && std::sscanf(name.c_str(), "BIGP%2d.imb", &n) != 1) return -1;
  return n >= 0 && n <= 40 ? n : -1;
}

}  // namespace

std::vector<ImbImage> ArtMarketSet(const std::string& name) {
  if (strcasecmp(name.c_str(), "stockdtl.imb") == 0)
    return {Hall(), Plate(false), Plate(true), Tabs(false), Tabs(true), Caption("MARKET"), Caption("COMPANY"),
            Ledger(), PortraitFrame()};
  if (strcasecmp(name.c_str(), "playrdtl.imb") == 0) return {PageEdge()};
  if (strcasecmp(name.c_str(), "plisthdr.imb") == 0)
    return {ArtBlankImage(), ArtBlankImage(), Legend("PLAYER"), Legend("MONEY"), Legend("WORTH"), Legend("HOLDINGS")};
  if (const int n = BigPortraitNumber(name); n >= 0) return {BigPortrait(n)};
  if (const int n = PanelPortraitNumber(name); n >= 0) return {PanelPortrait(n)};
  if (strcasecmp(name.c_str(), "port_56.imb") == 0) return PortraitSet(kArtPortraitW, kArtPortraitH);
  if (strcasecmp(name.c_str(), "port_14.imb") == 0) return PortraitSet(kArtSmallPortraitW, kArtSmallPortraitH);
  return {};
}

std::vector<std::string> ArtMarketSetNames() {
  std::vector<std::string> names = {"stockdtl.imb", "playrdtl.imb", "plisthdr.imb"};
  for (int n = 0; n <= 40; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "bigp%02d.imb", n);
    names.push_back(name);
  }
  for (int n = 0; n <= 40; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "brplyr%02d.imb", n);
    names.push_back(name);
  }
  return names;
}
