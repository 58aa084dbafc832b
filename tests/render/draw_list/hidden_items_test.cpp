// The image pass leaves out what later items cover: its pictures are those
// of drawing every item, on random lists of overlapping sprites of every
// kind the pass meets (plain copies, remaps, tints, two layers, animations,
// plain frames, frames of another level, wide frames), in both depths, with
// and without the global shade tables, at every level, under random clips.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/display_colours.h"
#include "engine/images/image_blit.h"
#include "render/draw_list/draw_list.h"
#include "render/paint/map_paint.h"
#include "tests/engine/image_fixture.h"

namespace {

using cdv_test::FrameSpec;
using cdv_test::ImageSpec;
using cdv_test::Op;
using cdv_test::OwnedBitmap;
using cdv_test::OwnedImageSet;

// A sprite-like run-length frame: each row a run of copies between skips,
// now and then a remap or tint run beside it.
FrameSpec SolidFrame(std::mt19937& rng, uint32_t level, uint32_t maxWidth) {
  FrameSpec f;
  f.rle = true;
  f.level = level;
  f.width = 1 + rng() % maxWidth;
  f.height = 1 + rng() % 80;
  f.x = static_cast<int32_t>(rng() % 21) - 10;
  f.y = -static_cast<int32_t>(rng() % 40);
  f.pixels.resize(static_cast<size_t>(f.width) * f.height);
  for (uint32_t y = 0; y < f.height; ++y) {
    const uint32_t a = rng() % (f.width / 3 + 1), b = a + rng() % (f.width - a + 1);
    const Op other = rng() % 3 ? Op::kRemap : Op::kTint;
    const uint32_t otherEnd = rng() % 4 == 0 ? b + 1 + rng() % 5 : b;
    for (uint32_t x = 0; x < f.width; ++x) {
      cdv_test::RlePixel& p = f.pixels[y * f.width + x];
      if (x >= a && x < b) {
        p.op = Op::kLiteral, p.value = static_cast<uint8_t>(1 + rng() % 255);
      } else if (x >= b && x < otherEnd) {
        p.op = other, p.value = static_cast<uint8_t>(other == Op::kRemap ? rng() % 4 : rng() % 256);
      }
    }
  }
  return f;
}

// Levels 0-2 each their own frame, 3-5 level 2's (drawn shrunk).
ImageSpec LevelledImage(std::mt19937& rng, uint32_t maxWidth) {
  ImageSpec im;
  for (uint32_t l = 0; l < 3; ++l) im.sequences.push_back({{}, {SolidFrame(rng, l, maxWidth)}});
  for (int l = 0; l < 6; ++l) im.index[l][0] = l < 3 ? l : 2;
  return im;
}

std::vector<ImageSpec> Images(std::mt19937& rng) {
  std::vector<ImageSpec> images;
  for (int i = 0; i < 6; ++i) images.push_back(LevelledImage(rng, 60));
  images.push_back(LevelledImage(rng, 300));  // wide: several words, or not described
  ImageSpec animated;
  animated.sequences.push_back({{0, 1}, {SolidFrame(rng, 0, 40), SolidFrame(rng, 0, 40)}});
  for (int l = 0; l < 6; ++l) animated.index[l][0] = 0;
  images.push_back(animated);
  ImageSpec layered = LevelledImage(rng, 50);
  layered.layerFlags = 3;
  for (uint32_t l = 0; l < 3; ++l) layered.sequences.push_back({{}, {SolidFrame(rng, l, 50)}});
  for (int l = 0; l < 6; ++l) layered.index[l][1] = 3 + (l < 3 ? l : 2);
  images.push_back(layered);
  ImageSpec shadowOnly = LevelledImage(rng, 50);
  shadowOnly.layerFlags = 2;
  for (int l = 0; l < 6; ++l) shadowOnly.index[l][1] = shadowOnly.index[l][0], shadowOnly.index[l][0] = -1;
  images.push_back(shadowOnly);
  ImageSpec plain;
  plain.sequences.push_back({{}, {cdv_test::RandomFrame(rng, false)}});
  for (int l = 0; l < 6; ++l) plain.index[l][0] = 0;
  images.push_back(plain);
  return images;
}

struct Item {
  uint8_t image, shade, shadow, layerBits;
  int32_t x, y;
  uint32_t colour;
};

class HiddenItems : public cdv_test::DrawTest {
 protected:
  void TearDown() override {
    g_DrawQueueDrawsHidden = false;
    g_Paint = {};
    g_PaintSwitches = {};
    DisplayColoursFree();
    cdv_test::DrawTest::TearDown();
  }
  // The items flushed as one list into the bitmap.
  static void Flush(const std::vector<Item>& items, ImageList* list, OwnedBitmap& bitmap, bool every) {
    g_DrawQueueDrawsHidden = every;
    ASSERT_TRUE(DrawQueueBegin());
    g_Paint.target = bitmap.get();
    for (const Item& it : items)
      DrawQueueAdd(kDrawItemImage, nullptr, nullptr, 0, it.image, 7, it.x, it.y, it.shade, list, it.shadow, 0, 0, 0,
                   it.layerBits, 0, 0, it.colour);
    DrawQueueFlush();
    g_Paint.target = nullptr;
    DrawQueueEnd();
  }
};

TEST_F(HiddenItems, AFlushDrawsWhatDrawingEveryItemDraws) {
  std::mt19937 rng(8305);
  constexpr int kW = 128, kH = 96;
  for (bool eight : {false, true}) {
    cdv_test::UseFormat(eight ? kFormatPalette : kFormatRgb565);
    ShadeTablesAlloc();
    void* tables[kGlobalShadeTables];
    for (int k = 0; k < kGlobalShadeTables; ++k) tables[k] = GlobalShadeTables[k];
    OwnedImageSet set(Images(rng));
    ASSERT_TRUE(set.ok) << set.why;
    for (int round = 0; round < 300; ++round) {
      // Remap runs change pixels only while the global tables are there.
      const bool remaps = round % 3 != 0;
      for (int k = 0; k < kGlobalShadeTables; ++k) GlobalShadeTables[k] = remaps ? tables[k] : nullptr;
      // Every other list keeps the clip of the one before (a mask over the
      // same rectangle is kept, and must come back empty).
      const PaintState before = g_Paint;
      g_Paint = {};
      g_PaintSwitches = {};
      g_PaintSwitches.shadows = rng() % 2 == 0;
      g_Paint.shift = static_cast<int>(rng() % 4);
      g_Paint.clip_x0 = static_cast<int>(rng() % 40) - 10, g_Paint.clip_y0 = static_cast<int>(rng() % 30) - 10;
      g_Paint.clip_x1 = g_Paint.clip_x0 + static_cast<int>(rng() % 150);
      g_Paint.clip_y1 = g_Paint.clip_y0 + static_cast<int>(rng() % 120);
      if (round % 2)
        g_Paint.clip_x0 = before.clip_x0, g_Paint.clip_y0 = before.clip_y0, g_Paint.clip_x1 = before.clip_x1,
        g_Paint.clip_y1 = before.clip_y1;
      std::vector<Item> items(1 + rng() % 500);
      for (Item& it : items) {
        it.image = static_cast<uint8_t>(rng() % 40 == 0 ? 200 : rng() % set.list.imageCount);
        it.shade = static_cast<uint8_t>(rng() % 6 == 0 ? 3 : 16);
        it.shadow = static_cast<uint8_t>(rng() % 2);
        it.layerBits = static_cast<uint8_t>(rng() % 8 == 0 ? 2 : rng() % 30 == 0 ? 4 : 0);
        it.x = static_cast<int32_t>(rng() % (kW + 60)) - 30;
        it.y = static_cast<int32_t>(rng() % (kH + 80)) - 20;
        it.colour = rng() % 5 == 0 ? (eight ? rng() % 256 : rng() & 0xFFFF) : kNoTint;
      }
      OwnedBitmap every(kW, kH, eight), shortcut(kW, kH, eight);
      for (int i = 0; i < kW * kH; ++i) {
        const uint32_t v = eight ? rng() % 256 : rng() & 0xFFFF;
        every.Set(i % kW, i / kW, v), shortcut.Set(i % kW, i / kW, v);
      }
      Flush(items, &set.list, every, true);
      Flush(items, &set.list, shortcut, false);
      for (int py = 0; py < kH; ++py)
        for (int px = 0; px < kW; ++px)
          ASSERT_EQ(every.At(px, py), shortcut.At(px, py))
              << "round " << round << " eight " << eight << " at " << px << "," << py;
    }
    for (int k = 0; k < kGlobalShadeTables; ++k) GlobalShadeTables[k] = tables[k];
    DisplayColoursFree();
  }
}

}  // namespace
