/*
 * Draws small picture sets for a tool panel in code and hands each out by its file name.
 * ArtToolSet matches the name and calls one builder, which paints canvases and returns them as
 * images in order. A picture's position in that vector is its image number, so blanks hold unused
 * numbers and pushing in another order would renumber what follows. The builders share no state,
 * so sets can be made in any order.
 */
#include "tools/lib/art_tools.h"

#include <strings.h>

#include "tools/lib/art_canvas.h"
#include "tools/lib/art_dialogs.h"
#include "tools/lib/art_terrain.h"

namespace {

ImbImage Title(const std::string& text) {
  ArtCanvas c(150, 18, 0, 0);
  c.Text(2, 4, text, ArtColour(kRampGold, 13));
  return ArtControlImage(c);
}

// Image 0 is the wooden background; each button follows as a pair, unpressed then pressed: 1-2 at
// 44 x 26, 3-4 the cross, 5-6 at 140 x 26, 7-8 at 56 x 20.
std::vector<ImbImage> Panel() {
  std::vector<ImbImage> s;
  {
    ArtCanvas c(460, 168, 0, 0);
    ArtBevel(&c, 0, 0, 460, 168, kRampWood, 6, false);
    c.FillRect(4, 4, 452, 160, ImbIndex(ArtColour(kRampWood, 5)));
    for (int y = 8; y < 160; y += 9) c.Line(6, y, 453, y, ImbIndex(ArtColour(kRampWood, 4)));
    s.push_back(ArtControlImage(c));
  }
  for (int pressed = 0; pressed < 2; ++pressed) {
    ArtCanvas c(44, 26, 0, 0);
    ArtBevel(&c, 0, 0, 44, 26, kRampSand, pressed ? 10 : 12, pressed != 0);
    s.push_back(ArtControlImage(c));
  }
  for (int pressed = 0; pressed < 2; ++pressed) {
    ArtCanvas c(24, 24, 0, 0);
    ArtBevel(&c, 0, 0, 24, 24, kRampBrick, pressed ? 5 : 7, pressed != 0);
    const ImbPixel ink = ImbIndex(ArtColour(kRampSnow, 15));
    // The pressed cross moves one pixel right and down along with its button.
    const int d = pressed;
    // Two strokes side by side make each arm of the cross two pixels wide.
    for (int t = 0; t < 2; ++t) {
      c.Line(7 + d + t, 7 + d, 16 + d + t, 16 + d, ink);
      c.Line(16 + d + t, 7 + d, 7 + d + t, 16 + d, ink);
    }
    s.push_back(ArtControlImage(c));
  }
  for (int pressed = 0; pressed < 2; ++pressed) {
    ArtCanvas c(140, 26, 0, 0);
    ArtBevel(&c, 0, 0, 140, 26, kRampSand, pressed ? 10 : 12, pressed != 0);
    s.push_back(ArtControlImage(c));
  }
  for (int pressed = 0; pressed < 2; ++pressed) {
    ArtCanvas c(56, 20, 0, 0);
    ArtBevel(&c, 0, 0, 56, 20, kRampSand, pressed ? 10 : 12, pressed != 0);
    s.push_back(ArtControlImage(c));
  }
  return s;
}

// Entries must come in rising frame order, since blanks are only added up to the next number. With
// {0, 8}, frames 1-7 are filled with blanks and the second title lands on 8.
std::vector<ImbImage> Titles(const std::vector<std::pair<int, std::string>>& frames) {
  std::vector<ImbImage> s;
  for (const auto& f : frames) {
    while (static_cast<int>(s.size()) < f.first) s.push_back(ArtBlankImage());
    s.push_back(Title(f.second));
  }
  return s;
}

std::vector<ImbImage> TerrainSwatches() {
  std::vector<ImbImage> s;
  s.push_back(ArtBlankImage());
  s.push_back(ArtBlankImage());
  // 2-19: the hill bands, low (green) to high (snow).
  for (int band = 0; band < 18; ++band) {
    ArtCanvas c(44, 44, 0, 0);
    ArtBevel(&c, 0, 0, 44, 44, kRampWood, 7, true);
    // The ramp changes every five bands while the shade restarts with band % 5, so band 4 is grass
    // at shade 10 and band 5 earth at shade 6.
    const int ramp = band < 5 ? kRampGrass : band < 10 ? kRampEarth : band < 15 ? kRampRock : kRampSnow;
    c.FillRect(3, 3, 38, 38, ImbIndex(ArtColour(ramp, 6 + band % 5)));
    // The peak rises 1.6 pixels a band, from y 36 at band 0 to 8.8 at band 17, which stays inside
    // the frame.
    const double peak = 36 - band * 1.6;
    c.FillPolygon({{4, 40}, {22, peak}, {40, 40}}, ImbIndex(ArtColour(ramp, 4 + band % 5)));
    s.push_back(ArtControlImage(c));
  }
  // 20-37: the land kinds 0-8 and 12-20.
  for (int k = 0; k < 18; ++k) {
    // Skips classes 9-11, the farm and plantation fields: k = 8 stays 8, k = 9 becomes 12.
    const int kind = k <= 8 ? k : k + 3;
    ArtCanvas c(44, 44, 0, 0);
    ArtBevel(&c, 0, 0, 44, 44, kRampWood, 7, true);
    // The class's own look, as its ground shows it.
    const ArtTerrainLook look = ArtTerrainClassLook(kind);
    // Speckles one shade either side of the class's middle shade; the look's pattern is not drawn
    // here.
    for (int y = 3; y < 41; ++y)
      for (int x = 3; x < 41; ++x)
        c.SetIndex(x, y, ArtColour(look.ramp, look.shade - 1 + static_cast<int>(ArtHash(x, y, kind) % 3)));
    s.push_back(ArtControlImage(c));
  }
  return s;
}

// Image 0 is blank, so look n of the loop is image n + 1.
std::vector<ImbImage> StationLooks() {
  std::vector<ImbImage> s;
  s.push_back(ArtBlankImage());
  static const int kRoofs[6] = {kRampBrick, kRampSlate, kRampWood, kRampTeal, kRampPurple, kRampSteel};
  for (int look = 0; look < 6; ++look) {
    ArtCanvas c(100, 60, 0, 0);
    c.FillRect(10, 28, 80, 26, ImbIndex(ArtColour(kRampSand, 11 - look % 3)));
    c.FillPolygon({{4, 30}, {50, 8}, {96, 30}}, ImbIndex(ArtColour(kRoofs[look], 7)));
    for (int w = 0; w < 4; ++w) c.FillRect(18 + w * 18, 36, 8, 10, ImbIndex(ArtColour(kRampWater, 5)));
    c.Line(0, 57, 99, 57, ImbIndex(ArtColour(kRampGrey, 5)));
    s.push_back(ArtControlImage(c));
  }
  return s;
}

}  // namespace

// Keep in step with the branches of ArtToolSet: a name listed only here would yield an empty set.
std::vector<std::string> ArtToolSetNames() {
  return {"bpscrl.imb", "bpanel.imb", "bpaddtra.imb", "bppaintt.imb", "bpovervw.imb", "bpterrn.imb", "bpstatn.imb"};
}

// The name matches in any case; an unknown one gives an empty vector.
std::vector<ImbImage> ArtToolSet(const std::string& name) {
  auto is = [&](const char* n) { return strcasecmp(name.c_str(), n) == 0; };
  if (is("bpanel.imb")) return Panel();
  // A bar as high as a panel's list of 152.
  if (is("bpscrl.imb")) return ArtListScrollSet(112);
  if (is("bpaddtra.imb"))
    return Titles({{2, "Track - early years"},
                   {3, "Track - middle years"},
                   {4, "Track - late years"},
                   {5, "Track - early, electric"},
                   {6, "Track - middle, electric"},
                   {7, "Track - late, electric"}});
  if (is("bppaintt.imb")) return Titles({{0, "Fill and replace"}, {1, "Paint and hills"}});
  if (is("bpovervw.imb")) return Titles({{0, "Overview"}, {8, "Overview - editor"}});
  if (is("bpterrn.imb")) return TerrainSwatches();
  if (is("bpstatn.imb")) return StationLooks();
  return {};
}
