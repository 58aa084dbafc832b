/*
 * Draws the campaign screen's pictures from scratch and cuts the large ones into frames.
 * ArtCampaignSet picks a builder by set name; each builder paints on ArtCanvas objects, later
 * shapes covering earlier ones, and turns them into images with ArtControlImage. A frame is known
 * only by its place in the returned vector, so the order of the pushes must stay as it is. Nothing
 * is kept between calls, and the uneven hills come from ArtHash, so a set comes out the same each
 * time.
 */
#include "tools/lib/art_campaign.h"

#include <strings.h>

#include "tools/lib/art_canvas.h"

namespace {

// The panorama must divide evenly into frames: 3072 / 128 = 24 across and 768 / 384 = 2 down.
// PanoramaFrames would drop a remainder.
constexpr int kWide = 3072, kTall = 768, kFrame = 128, kStrip = 384;

// Where the game lays each column (panorama coordinates), per campaign.
constexpr int kColumn[2][3][2] = {{{309, 193}, {1290, 193}, {2329, 193}}, {{85, 228}, {1136, 228}, {2278, 228}}};
// The face of a column board, which is also the size of Glass. Board adds 8 pixels of frame
// outside it.
constexpr int kColumnW = 438, kColumnH = 378;

// A frame of dark wood around a parchment face.
void Board(ArtCanvas* c, int x, int y, int w, int h, int ramp, int shade) {
  // Each rectangle covers the middle of the one before, which leaves 3 pixels of dark wood, 3 of
  // lighter wood and 2 of gold.
  c->FillRect(x - 8, y - 8, w + 16, h + 16, ArtInk(kRampWood, 3));
  c->FillRect(x - 5, y - 5, w + 10, h + 10, ArtInk(kRampWood, 6));
  c->FillRect(x - 2, y - 2, w + 4, h + 4, ArtInk(kRampGold, 9));
  c->FillRect(x, y, w, h, ArtInk(ramp, shade));
}

// The land the campaign crosses: a sky, two ranges of hills, a river in
// the second campaign, a railway along the foot, and the boards the game
// writes on.
ArtCanvas Panorama(int campaign) {
  ArtCanvas c(kWide, kTall, 0, 0);
  const int skyRamp = campaign == 0 ? kRampOrange : kRampWater;
  // The shade falls from 14 in the top row to 9 in the bottom one, as 767 * 6 / 768 is 5.
  for (int y = 0; y < kTall; ++y) c.FillRect(0, y, kWide, 1, ArtInk(skyRamp, 14 - y * 6 / kTall));
  for (int x = 0; x < kWide; ++x) {
    // The hash lowers or lifts each block of 96 columns by up to 89 rows, and a triangle wave 192
    // columns long adds up to 32 more, so this ridge lies between rows 309 and 430.
    const int far = 430 - static_cast<int>(ArtHash(static_cast<uint32_t>(x / 96), 3u + campaign) % 90) -
                    (x % 192 < 96 ? x % 96 : 96 - x % 96) / 3;
    c.FillRect(x, far, 1, kTall - far, ArtInk(campaign == 0 ? kRampRock : kRampSlate, 6));
    // Same scheme with smaller steps. The ridge stays between rows 479 and 560, below the far one,
    // so the far range always shows above it.
    const int near = 560 - static_cast<int>(ArtHash(static_cast<uint32_t>(x / 64), 9u + campaign) % 50) -
                     (x % 128 < 64 ? x % 64 : 64 - x % 64) / 2;
    c.FillRect(x, near, 1, kTall - near, ArtInk(campaign == 0 ? kRampGrass : kRampForest, 5 + (x / 128) % 2));
  }
  if (campaign == 1)
    for (int y = 600; y < 650; ++y) c.FillRect(0, y, kWide, 1, ArtInk(kRampWater, 7 + (y / 10) % 2));
  // Sleepers go down before the rails, which have to cross them.
  for (int x = 0; x < kWide; x += 16) c.FillRect(x, 726, 10, 18, ArtInk(kRampWood, 5));
  c.FillRect(0, 729, kWide, 3, ArtInk(kRampSteel, 11));
  c.FillRect(0, 738, kWide, 3, ArtInk(kRampSteel, 11));
  // Telegraph poles along the line.
  for (int x = 40; x < kWide; x += 240) {
    c.FillRect(x, 640, 4, 90, ArtInk(kRampWood, 4));
    c.FillRect(x - 10, 646, 24, 3, ArtInk(kRampWood, 4));
  }
  // The boards come after the landscape because their faces must hide it.
  for (const auto& col : kColumn[campaign]) Board(&c, col[0], col[1], kColumnW, kColumnH, kRampSand, 14);
  if (campaign == 0) {
    // 147 x 355 is the size of the whole picture that BoardPieces cuts up.
    Board(&c, 2098, 178, 147, 355, kRampForest, 2);
    Board(&c, 2640, 27, 317, 61, kRampGold, 11);
  }
  return c;
}

std::vector<ImbImage> PanoramaFrames(int campaign) {
  const ArtCanvas big = Panorama(campaign);
  std::vector<ImbImage> s;
  for (int strip = 0; strip < 2; ++strip)
    for (int k = 0; k < kWide / kFrame; ++k) {
      // Frame number is strip * 24 + k: panorama pixel (300, 500) lands in frame 26 at (44, 116).
      ArtCanvas f(kFrame, kStrip, 0, 0);
      for (int y = 0; y < kStrip; ++y)
        for (int x = 0; x < kFrame; ++x) f.Set(x, y, big.Get(k * kFrame + x, strip * kStrip + y));
      s.push_back(ArtControlImage(f));
    }
  return s;
}

ImbImage Ring(bool marked) {
  ArtCanvas c(18, 18, 0, 0);
  // Centre and radius 8.5 cover pixels 0 to 16, so the last row and column of the canvas stay
  // empty.
  c.Ellipse(8.5, 8.5, 8.5, 8.5, ArtInk(kRampWood, 3));
  c.Ellipse(8.5, 8.5, 6.5, 6.5, ArtInk(kRampSand, 14));
  if (marked) c.Ellipse(8.5, 8.5, 4, 4, ArtInk(kRampBrick, 7));
  return ArtControlImage(c);
}

// A medal for a won grade (1 bronze, 2 silver, 3 gold) or a cross for a loss.
ImbImage Result(int status) {
  ArtCanvas c(26, 26, 0, 0);
  if (status == 4) {
    for (int d = -1; d <= 1; ++d) {
      c.Line(4 + d, 4, 21 + d, 21, ArtInk(kRampBrick, 8));
      c.Line(21 + d, 4, 4 + d, 21, ArtInk(kRampBrick, 8));
    }
    return ArtControlImage(c);
  }
  const int ramp = status == 1 ? kRampOrange : status == 2 ? kRampSteel : kRampGold;
  // The ribbons are drawn first so that the disc covers their lower ends.
  c.FillPolygon({{7, 0}, {12, 0}, {13, 10}, {8, 10}}, ArtInk(kRampBrick, 7));
  c.FillPolygon({{14, 0}, {19, 0}, {18, 10}, {13, 10}}, ArtInk(kRampTeal, 7));
  c.Ellipse(12.5, 16.5, 8.5, 8.5, ArtInk(ramp, 5));
  c.Ellipse(12.5, 16.5, 6.5, 6.5, ArtInk(ramp, 11));
  c.Text(10, 12, std::string(1, static_cast<char>('0' + status)), ArtColour(ramp, 3));
  return ArtControlImage(c);
}

ImbImage Arrow(bool right) {
  ArtCanvas c(32, 64, 0, 0);
  c.FillRect(0, 0, 32, 64, ArtInk(kRampWood, 4));
  c.FillRect(2, 2, 28, 60, ArtInk(kRampWood, 7));
  if (right)
    c.FillPolygon({{8, 12}, {26, 32}, {8, 52}}, ArtInk(kRampGold, 12));
  else
    c.FillPolygon({{24, 12}, {6, 32}, {24, 52}}, ArtInk(kRampGold, 12));
  return ArtControlImage(c);
}

// Glass over a column: a bright rim and a glint in the corner.
ImbImage Glass() {
  ArtCanvas c(kColumnW, kColumnH, 0, 0);
  for (int k = 0; k < 3; ++k) {
    // Three nested outlines of shades 13, 11 and 9. The inside is never drawn, so its pixels stay
    // skipped.
    const ImbPixel p = ArtInk(kRampSnow, 13 - k * 2);
    c.FillRect(k, k, kColumnW - 2 * k, 1, p);
    c.FillRect(k, kColumnH - 1 - k, kColumnW - 2 * k, 1, p);
    c.FillRect(k, k, 1, kColumnH - 2 * k, p);
    c.FillRect(kColumnW - 1 - k, k, 1, kColumnH - 2 * k, p);
  }
  for (int k = 0; k < 3; ++k) c.Line(8 + 6 * k, 30, 30 + 6 * k, 8, ArtInk(kRampSnow, 15));
  return ArtControlImage(c);
}

// The hidden picture: a locomotive under a moon, cut into 3 x 5 pieces of
// 49 x 71.
std::vector<ImbImage> BoardPieces() {
  const int w = 147, h = 355;
  ArtCanvas big(w, h, 0, 0);
  for (int y = 0; y < h; ++y) big.FillRect(0, y, w, 1, ArtInk(kRampWater, 3 + y * 6 / h));
  big.Ellipse(104, 60, 22, 22, ArtInk(kRampSnow, 14));
  big.FillPolygon({{0, 240}, {50, 200}, {100, 230}, {147, 190}, {147, 355}, {0, 355}}, ArtInk(kRampForest, 4));
  big.FillRect(0, 300, w, 6, ArtInk(kRampSteel, 11));
  big.FillRect(18, 236, 86, 44, ArtInk(kRampBrick, 6));
  big.FillRect(96, 214, 40, 66, ArtInk(kRampBrick, 5));
  big.FillRect(28, 204, 16, 32, ArtInk(kRampGrey, 3));
  big.FillRect(100, 222, 30, 20, ArtInk(kRampGold, 12));
  for (int x : {32, 62, 92, 120}) big.Ellipse(x, 290, 12, 12, ArtInk(kRampGrey, 2));
  for (int k = 0; k < 4; ++k) big.Ellipse(40 - k * 8, 186 - k * 18, 9 + k * 3, 7 + k * 2, ArtInk(kRampSnow, 12 - k));
  std::vector<ImbImage> s;
  for (int i = 0; i < 15; ++i) {
    ArtCanvas f(49, 71, 0, 0);
    // Pieces run row by row: piece 7 starts at (49, 142).
    const int ox = 49 * (i % 3), oy = 71 * (i / 3);
    for (int y = 0; y < 71; ++y)
      for (int x = 0; x < 49; ++x) f.Set(x, y, big.Get(ox + x, oy + y));
    s.push_back(ArtControlImage(f));
  }
  return s;
}

}  // namespace

// The name is compared without regard to case, and an unknown one gives an empty vector. A new set
// needs a branch here and an entry in ArtCampaignSetNames.
std::vector<ImbImage> ArtCampaignSet(const std::string& name) {
  const char* n = name.c_str();
  if (strcasecmp(n, "campaign.imb") == 0) return PanoramaFrames(0);
  if (strcasecmp(n, "campaig2.imb") == 0) return PanoramaFrames(1);
  if (strcasecmp(n, "campmisc.imb") == 0) {
    // The order must match ArtCampaignMark: rings at 0 and 1, results at 2 to 5, arrows at 6 and
    // 7.
    std::vector<ImbImage> s = {Ring(false), Ring(true)};
    for (int status = 1; status <= 4; ++status) s.push_back(Result(status));
    s.push_back(Arrow(false));
    s.push_back(Arrow(true));
    return s;
  }
  if (strcasecmp(n, "campglas.imb") == 0) return {Glass(), Glass(), Glass()};
  if (strcasecmp(n, "campbrok.imb") == 0) return BoardPieces();
  return {};
}

std::vector<std::string> ArtCampaignSetNames() {
  return {"campaign.imb", "campaig2.imb", "campmisc.imb", "campglas.imb", "campbrok.imb"};
}
