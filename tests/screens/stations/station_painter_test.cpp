// The station picture's bits and the cargo painter's arithmetic, as tables;
// and the painter kept inside its box whatever the station holds.
#include "screens/stations/station_cargo_painter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "engine/draw/primitives.h"
#include "engine/display_colours.h"
#include "screens/stations/station_pictures.h"
#include "tests/screens/stations/station_screen_world.h"
#include "world/buildings/building.h"
#include "world/state/shared_images.h"

namespace {

// The shift is done on an unsigned one, so B(31) is well defined; n must stay in 0 to 31.
constexpr uint32_t B(int n) { return 1u << n; }

TEST(StationPictureBits, NormalisedForShowingOnly) {
  struct Case {
    const char* what;
    uint32_t bits;
    bool electrified;
    // Bits that must be set and bits that must be clear in the result. A bit in neither mask is
    // not judged, so a row states only what its rule decides.
    uint32_t shown, hidden;
  };
  // Bits 12, 25, 26 and 27 are worked out from the others, whatever the input says of them: B(21)
  // alone gains 12, while 12 and 25 given without a round house or engine shop are cleared. Bit 25
  // also needs electrified track.
  const Case cases[] = {
      {"the third size hides the others", B(0) | B(1) | B(2), false, B(2), B(0) | B(1)},
      {"the second size hides the first", B(0) | B(1), false, B(1), B(0)},
      {"the large restaurant hides the small", B(5) | B(6), false, B(6) | B(26), B(5)},
      {"the large hotel hides the small", B(15) | B(16), false, B(15) | B(27), B(16)},
      {"the telephone hides the telegraph", B(3) | B(4), false, B(3), B(4)},
      {"a round house has a turntable", B(21), false, B(21) | B(12), B(25)},
      {"an engine shop on electrified track", B(22), true, B(22) | B(12) | B(25), 0},
      {"no turntable without them", B(12) | B(25), true, 0, B(12) | B(25)},
      {"either hotel has its road", B(16), false, B(16) | B(27), 0},
      {"no hotel, no hotel road", B(27), false, 0, B(27)},
      {"a saloon has a road", B(7), false, B(7) | B(26), 0},
      {"customs has a road", B(9), false, B(9) | B(26), 0},
      {"no road without them", B(26) | B(10), false, B(10), B(26)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint32_t n = StationNormalizeBits(c.bits, c.electrified);
    EXPECT_EQ(n & c.shown, c.shown);
    EXPECT_EQ(n & c.hidden, 0u);
  }
}

// Holds the shared image sets for the length of each test, pairing every acquire with a release.
class StationPainter : public cdv_test::StationScreens {
 protected:
  void SetUp() override {
    StationScreens::SetUp();
    for (int set : {4, 5, 6, 10}) AcquireSharedImage(set);
  }
  void TearDown() override {
    // Released before the base fixture goes, the reverse of the order in SetUp.
    for (int set : {4, 5, 6, 10}) ReleaseSharedImage(set);
    StationScreens::TearDown();
  }
};

// Each station is stored with bits 13, 23 and 24 already set, so the hidden masks prove that stale
// track bits are cleared by the track found underneath, not merely added to.
TEST_F(StationPainter, TrackUnderTheStationAndBitsPastTheTable) {
  struct Case {
    const char* what;
    uint8_t flags;
    uint32_t shown, hidden;
  };
  const Case cases[] = {
      {"single track", 0, B(14), B(13) | B(23) | B(24)},
      {"double track", kTrackDouble, B(13) | B(14), B(23) | B(24)},
      {"electrified single", kTrackElectrified, B(14) | B(23), B(13) | B(24)},
      {"electrified double", kTrackDouble | kTrackElectrified, B(13) | B(14) | B(23) | B(24), 0},
  };
  // Stations stand at x = 2, 5, 8 and 11, so each row's track flags belong to its own station.
  int x = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint32_t s = Station(company, "T", x, 4, B(13) | B(23) | B(24) | B(30) | B(31));
    x += 3;
    TrackUnder(s, c.flags);
    const uint32_t n = StationDisplayBits(GetStation(s), GetStation(s)->improvements);
    EXPECT_EQ(n & c.shown, c.shown);
    EXPECT_EQ(n & c.hidden, 0u);
    // Only bits 30 and 31 survive this shift; both were stored above and must be dropped.
    EXPECT_EQ(n >> 30, 0u);
  }
}

TEST_F(StationPainter, BackgroundsAndOverlayNames) {
  const int expected[13] = {1, 9, 3, 3, 5, 6, 6, 1, 9, 5, 9, 9, 5};
  for (uint32_t kind = 0; kind < 13; ++kind) EXPECT_EQ(StationBackgroundNumber(kind), expected[kind]) << kind;
  // Kinds from 13 up fall back to background 1, including 0xFFFFFFFF, which is what -1 becomes
  // when unsigned.
  for (uint32_t kind : {13u, 1000u, 0xFFFFFFFFu}) EXPECT_EQ(StationBackgroundNumber(kind), 1) << kind;
  const uint32_t s = Station(company, "S", 4, 4);
  char name[40];
  StationPictureImageName(name, sizeof name, GetStation(s), 2);
  // The digit is the size's bit plus one: bit 2 gives 3, bit 1 gives 2.
  EXPECT_STREQ(name, "SDVSTAT3.imb");
  // A building of style 1 takes the second letter for its sizes only.
  const uint32_t building = CreateBuilding(20, 20, 0, 0, static_cast<int32_t>(company), 0, 0);
  ASSERT_NE(building, 0u);
  GetBuilding(building)->style = 1;
  // The style is read through the station's building, so the link is needed as well as the style
  // itself.
  GetStation(s)->building = building;
  StationPictureImageName(name, sizeof name, GetStation(s), 1);
  EXPECT_STREQ(name, "SDCSTAT2.imb");
  StationPictureImageName(name, sizeof name, GetStation(s), 5);
  EXPECT_STREQ(name, "SDVRESTS.imb");
  // A bit past the table is read as bit 0.
  StationPictureImageName(name, sizeof name, GetStation(s), 77);
  EXPECT_STREQ(name, "SDCSTAT1.imb");
}

TEST(StationCargoPainter, ColumnsOfASection) {
  struct Case {
    int32_t n;
    StationCargoLayout layout;
    // Without overflow pictureKinds is the index of the last picture, with overflow the number of
    // pictures. So 4 means five pictures for n = 5 but four for n = 6, and -1 means none. A
    // negative n gives the same as zero.
    int32_t textColumns, pictureKinds;
    bool overflow;
  };
  const Case cases[] = {
      {0, StationCargoLayout::kScreen, 1, -1, false},
      {5, StationCargoLayout::kScreen, 1, 4, false},  // all five as pictures
      {6, StationCargoLayout::kScreen, 1, 4, true},   // four pictures, one text column
      {20, StationCargoLayout::kScreen, 3, 2, true},  // two pictures, three text columns
      {44, StationCargoLayout::kScreen, 6, -1, true},
      {6, StationCargoLayout::kCompact, 1, 4, true},
      {20, StationCargoLayout::kCompact, 4, 1, true},
      {3, StationCargoLayout::kPopup, 1, 2, false},
      {4, StationCargoLayout::kPopup, 1, 2, true},
      {-3, StationCargoLayout::kScreen, 1, -1, false},
  };
  for (const Case& c : cases) {
    // Count and layout go into one number because the same count appears under several layouts.
    SCOPED_TRACE(c.n * 10 + static_cast<int>(c.layout));
    const StationCargoColumns r = StationCargoColumnsFor(c.n, c.layout);
    EXPECT_EQ(r.textColumns, c.textColumns);
    EXPECT_EQ(r.pictureKinds, c.pictureKinds);
    EXPECT_EQ(r.overflow, c.overflow);
  }
}

TEST(StationCargoPainter, TallyIcons) {
  struct Case {
    int32_t value;
    StationCargoLayout layout;
    int32_t icons, partial;
  };
  // An icon stands for 10000, rounded up: 25000 needs three, with 5000 left for the last. The
  // partial values fit one row per whole 1666 of that remainder: 5000 gives 3, 1666 gives 1, 1
  // gives 0. Zero and losses draw nothing. Past the cap, 176 for the screen and 96 for the other
  // two, partial is 0: 2000000 would need 200 icons and gets 96.
  const Case cases[] = {
      {25000, StationCargoLayout::kScreen, 3, 3},  // the last icon loses 3 rows
      {0, StationCargoLayout::kScreen, 0, 0},
      {-40000, StationCargoLayout::kScreen, 0, 0},
      {1, StationCargoLayout::kScreen, 1, 0},
      {1666, StationCargoLayout::kScreen, 1, 1},
      {10000, StationCargoLayout::kScreen, 1, 0},
      {INT32_MAX, StationCargoLayout::kScreen, 176, 0},
      {INT32_MAX, StationCargoLayout::kCompact, 96, 0},
      {2000000, StationCargoLayout::kPopup, 96, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const StationTallyIcons t = StationTallyIconsFor(c.value, c.layout);
    EXPECT_EQ(t.icons, c.icons);
    EXPECT_EQ(t.partial, c.partial);
  }
}

TEST(StationCargoPainter, NamesAreShownNotObeyed) {
  // A writable array, since the name is changed in place. Characters are swapped one for one, so
  // the length stays the same: braces and square brackets become parentheses, and the parenthesis
  // opening USEFONT1 becomes an angle bracket.
  char name[] = "{[C6]Red}(USEFONT1)[HJR]";
  StationNameAsText(name);
  EXPECT_STREQ(name, "((C6)Red)<USEFONT1)(HJR)");
}

// Whatever the station holds, every layout draws inside its box.
TEST_F(StationPainter, StaysInsideItsBox) {
  const uint32_t s = Station(company, "{[U1]Over}[HJC]  a very long name indeed", 4, 4);
  for (int k = 0; k < kStationCargoKinds; ++k) {
    // Amounts cycle through 0, 65535 and 40000 while the level cycles through 0, 1 and 2; demand
    // alternates between a huge and a negative figure.
    Supply(s, k, k % 3 == 0 ? 0 : k % 3 == 1 ? UINT16_MAX : 40000, static_cast<uint8_t>(k % 3));
    Demand(s, k, k % 2 ? -5.0f : 1e12f);
  }
  GetStation(s)->revenue_out = INT32_MAX;
  GetStation(s)->revenue_in = INT32_MIN;
  // A global switch, put back to 0 at the end so that later tests do not inherit it.
  StationDemandAmountsShown = 1;
  const uint16_t ground = Rgb5ToPixel(3, 9, 27);
  for (StationCargoLayout layout : {StationCargoLayout::kScreen, StationCargoLayout::kCompact, StationCargoLayout::kPopup}) {
    SCOPED_TRACE(static_cast<int>(layout));
    // Refilled for each layout, so a pixel that differs from the ground was drawn by this layout
    // and not by the one before.
    FillBox(&ScreenBitmap, 0, 0, 1024, 768, ground, 0, 0, 0, 0, 0);
    const int bx = 100, by = 120, bw = 600, bh = 90;
    PaintStationCargo(GetStation(s), layout, true, bx, by, bw, bh);
    // Read as 16-bit pixels, 1024 to a row, which holds only for a 16-bit screen of that width.
    const uint16_t* px = static_cast<const uint16_t*>(ScreenBitmap.pixels);
    int outside = 0, inside = 0;
    for (int y = 0; y < 768; ++y)
      for (int x = 0; x < 1024; ++x) {
        // The far edges are exclusive: columns 100 to 699 and rows 120 to 209 are inside.
        const bool in = x >= bx && x < bx + bw && y >= by && y < by + bh;
        const bool changed = px[y * 1024 + x] != ground;
        outside += !in && changed;
        inside += in && changed;
      }
    EXPECT_EQ(outside, 0);
    // Without this, a painter that drew nothing at all would pass.
    EXPECT_GT(inside, 0);
  }
  StationDemandAmountsShown = 0;
}

}  // namespace
