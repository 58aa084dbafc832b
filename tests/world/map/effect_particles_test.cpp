#include "world/map/effect_particles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/core/image_list.h"
#include "platform/core/random.h"
#include "platform/core/strutil.h"
#include "tests/support/world_hash.h"
#include "tests/world/world_test_fixture.h"
#include "world/map/cell_object.h"
#include "world/state/game_state.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/state/shared_images.h"

namespace {

// A smoke set of two images: image 0 runs 4 frames, image 1 none.
class ParticleAgeing : public NewWorld {
 protected:
  void SetUp() override {
    NewWorld::SetUp();
    sequences_[0].length = 4;
    sequences_[1].length = 0;
    for (int i = 0; i < 2; ++i) {
      images_[i] = Image{};
      images_[i].sequences = &sequences_[i];
      images_[i].sequenceCount = 1;
    }
    set_.imageCount = 2;
    set_.images = images_;
    saved_ = g_SharedImages[1].images;
    g_SharedImages[1].images = &set_;
    g_GameState.clock = 100000;
  }
  void TearDown() override {
    g_SharedImages[1].images = saved_;
    NewWorld::TearDown();
  }
  EffectParticle Particle(uint8_t kind, uint8_t image, uint32_t ageMinutes) {
    EffectParticle p{};
    p.kind = kind;
    p.frame = 255;
    p.image = image;
    p.x = 7;
    p.y = 9;
    p.sub_x = 1;
    p.sub_y = 2;
    p.height = 3;
    p.start_sub_x = 10;
    p.start_sub_y = -3;
    p.start_height = 100;
    p.made_minute = g_GameState.clock - ageMinutes;
    p.rate_x = 4.0f;
    p.rate_y = 2.0f;
    p.rate_height = 10.0f;
    p.rate_frames = 2.0f;
    return p;
  }
  uint32_t Make(uint8_t kind, uint8_t image, uint32_t ageMinutes) {
    const EffectParticle p = Particle(kind, image, ageMinutes);
    const uint32_t id = PoolAlloc(g_EffectParticlePool, &p);
    CellObjectInsert(*MapCellAt(7, 9), kCellObjectParticle, id);
    return id;
  }
  // Made as a puff is: by EffectParticleCreate, or the long way (placed,
  // listed and aged one step at a time). The id while it lives, else 0.
  uint32_t Make(uint8_t kind, uint8_t image, uint32_t ageMinutes, bool create) {
    const EffectParticle p = Particle(kind, image, ageMinutes);
    if (create) return EffectParticleCreate(p);
    const uint32_t id = PoolAlloc(g_EffectParticlePool, &p);
    CellObjectInsert(*MapCellAt(7, 9), kCellObjectParticle, id);
    UpdateEffectParticle(id);
    return EffectParticleIsLive(id) ? id : 0;
  }
  ImageSequence sequences_[2] = {};
  Image images_[2];
  ImageList set_{};
  ImageList* saved_ = nullptr;
};

TEST_F(ParticleAgeing, FrameAndPositionFollowTheAge) {
  struct Case {
    uint8_t kind, image;
    uint32_t age;
    bool deleted;
    uint8_t frame, subX, subY;
    int16_t height;
  };
  const Case cases[] = {
      {0, 0, 21600, false, 255, 1, 2, 3},      // not animated: untouched
      {3, 0, 21600, false, 255, 1, 2, 3},
      {1, 0, 0, false, 0, 10, 253, 100},       // at birth: frame 0 at the start (y -3 as a byte)
      {2, 0, 3240, false, 3, 16, 0, 115},      // a day and a half: age 1.5
      {1, 0, 3239, false, 2, 15, 0, 114},      // a minute less: truncated toward zero
      {1, 0, 4320, true, 0, 0, 0, 0},          // frame 4 of 4: the animation has run out
      {1, 1, 0, true, 0, 0, 0, 0},             // no frames at all
      {1, 9, 0, true, 0, 0, 0, 0},             // image number outside the set
  };
  for (const Case& c : cases) {
    const uint32_t id = Make(c.kind, c.image, c.age);
    UpdateEffectParticle(id);
    SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " image " << int(c.image) << " age " << c.age);
    EXPECT_EQ(EffectParticleIsLive(id), !c.deleted);
    EXPECT_EQ(CellObjectContains(*MapCellAt(7, 9), kCellObjectParticle, id), !c.deleted);
    if (c.deleted) continue;
    const EffectParticle* p = GetEffectParticle(id);
    EXPECT_EQ(p->frame, c.frame);
    EXPECT_EQ(p->sub_x, c.subX);
    EXPECT_EQ(p->sub_y, c.subY);
    EXPECT_EQ(static_cast<int>(p->height), c.height);
    DeleteEffectParticle(id);
  }
}

// The clock's pass ages the particles as UpdateEffectParticle does each in
// the pool's order: particles of every kind, live and ending, some already
// deleted so that the order is not the ids', by the full world hash.
TEST_F(ParticleAgeing, ThePassIsEachParticleAgedInPoolOrder) {
  uint64_t hashes[2] = {};
  for (int oneByOne = 0; oneByOne < 2; ++oneByOne) {
    TearDown();
    SetUp();
    std::vector<uint32_t> made;
    for (uint32_t n = 0; n < 300; ++n) {
      const uint8_t kind = static_cast<uint8_t>(n % 7 == 0 ? 3 : 1 + n % 2);
      made.push_back(Make(kind, static_cast<uint8_t>(n % 11 == 0 ? 1 : 0), (n * 37) % 5000));
      if (n % 5 == 4) DeleteEffectParticle(made[n - 3]);
    }
    if (oneByOne) {
      for (uint32_t id = PoolFirst(g_EffectParticlePool), next; id; id = next) {
        next = PoolNext(g_EffectParticlePool, id);
        UpdateEffectParticle(id);
      }
    } else {
      UpdateAllEffectParticles();
    }
    hashes[oneByOne] = cdv_test::WorldFullHash();
  }
  EXPECT_EQ(hashes[0], hashes[1]);
}

TEST_F(ParticleAgeing, WithoutTheSmokeSetEveryParticleGoes) {
  g_SharedImages[1].images = nullptr;
  const uint32_t id = Make(1, 0, 0);
  UpdateEffectParticle(id);
  EXPECT_FALSE(EffectParticleIsLive(id));
  UpdateEffectParticle(id);  // a stale id is left alone
}

// Creating a particle is placing, listing and ageing it, by the full world
// hash; one that ends at once leaves only what a particle made and deleted
// leaves (the pools' hints, links and growth, the cell's refreshed flags).
TEST_F(ParticleAgeing, CreatingIsPlacingListingAndAgeing) {
  enum Prepare { kNothing, kNoSmokeSet, kStaleNode, kBuildingFlag, kFullPool };
  struct Case {
    const char* what;
    uint8_t image;
    uint32_t age;
    Prepare prepare;
    bool lives;
  };
  const Case cases[] = {
      {"it lives", 0, 0, kNothing, true},
      {"its animation has run out", 0, 4320, kNothing, false},
      {"its image has no frames", 1, 0, kNothing, false},
      {"there is no smoke set", 0, 0, kNoSmokeSet, false},
      {"a stale node of its id is listed first", 1, 0, kStaleNode, false},
      {"the cell claims a building it does not list", 1, 0, kBuildingFlag, false},
      {"the pools must grow", 1, 0, kFullPool, false},
      {"the pools must grow and it lives", 0, 0, kFullPool, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint64_t hashes[2] = {};
    for (int fast = 0; fast < 2; ++fast) {
      WorldClear();
      SetRandomSeed(12345);
      ASSERT_TRUE(WorldNew(50, 50));
      g_GameState.clock = 100000;
      g_SharedImages[1].images = c.prepare == kNoSmokeSet ? nullptr : &set_;
      MapCell& cell = *MapCellAt(7, 9);
      CellObjectInsert(cell, kCellObjectStation, 3);
      if (c.prepare == kStaleNode) CellObjectInsert(cell, kCellObjectParticle, 1);
      if (c.prepare == kBuildingFlag) cell.b2 |= kCellBuilding;
      if (c.prepare == kFullPool) {
        const EffectParticle still{};  // kind 0: never aged
        while (g_EffectParticlePool->usedCount + 1 < g_EffectParticlePool->capacity)
          PoolAlloc(g_EffectParticlePool, &still);
        while (g_CellObjectPool->usedCount + 1 < g_CellObjectPool->capacity)
          CellObjectInsert(*MapCellAt(1, 1), kCellObjectTrainUnit, 9);
      }
      const uint32_t id = Make(1, c.image, c.age, fast != 0);
      EXPECT_EQ(id != 0, c.lives);
      hashes[fast] = cdv_test::WorldFullHash();
    }
    EXPECT_EQ(hashes[0], hashes[1]);
  }
}

// Particles that end at once, made by the batch on a cell, leave what
// making them one at a time leaves, by the full world hash: with and without
// a particle already listed there (then the ids matter to the list), with a
// cell that claims a building it does not list or lists one it does not
// claim, and with pools that must grow on the way.
TEST_F(ParticleAgeing, EndingAtOnceByTheBatchIsEndingOneAtATime) {
  enum Prepare { kNothing, kParticleListed, kStaleNode, kBuildingFlag, kBuildingUnflagged, kFullPool };
  const Prepare cases[] = {kNothing, kParticleListed, kStaleNode, kBuildingFlag, kBuildingUnflagged, kFullPool};
  for (const Prepare prepare : cases) {
    for (uint32_t count : {1u, 3u, 60u}) {
      SCOPED_TRACE(testing::Message() << "case " << prepare << ", count " << count);
      uint64_t hashes[2] = {};
      for (int batch = 0; batch < 2; ++batch) {
        WorldClear();
        SetRandomSeed(12345);
        ASSERT_TRUE(WorldNew(50, 50));
        g_GameState.clock = 100000;
        g_SharedImages[1].images = nullptr;
        MapCell& cell = *MapCellAt(7, 9);
        CellObjectInsert(cell, kCellObjectStation, 3);
        if (prepare == kParticleListed) {
          g_SharedImages[1].images = &set_;
          ASSERT_NE(Make(1, 0, 0, true), 0u);  // one that lives
          g_SharedImages[1].images = nullptr;
        }
        if (prepare == kStaleNode) CellObjectInsert(cell, kCellObjectParticle, 2);
        if (prepare == kBuildingFlag) cell.b2 |= kCellBuilding;
        if (prepare == kBuildingUnflagged) {
          CellObjectInsert(cell, kCellObjectBuilding, 4);
          cell.b2 &= static_cast<uint8_t>(~kCellBuilding);
        }
        if (prepare == kFullPool) {
          const EffectParticle still{};  // kind 0: never aged
          while (g_EffectParticlePool->usedCount + 1 < g_EffectParticlePool->capacity)
            PoolAlloc(g_EffectParticlePool, &still);
          while (g_CellObjectPool->usedCount + 1 < g_CellObjectPool->capacity)
            CellObjectInsert(*MapCellAt(1, 1), kCellObjectTrainUnit, 9);
        }
        if (batch) {
          EffectParticlesEndAtOnceOn(7, 9, count);
        } else {
          for (uint32_t n = 0; n < count; ++n) ASSERT_EQ(Make(1, 0, 0, true), 0u);
        }
        hashes[batch] = cdv_test::WorldFullHash();
      }
      EXPECT_EQ(hashes[0], hashes[1]);
    }
  }
}

}  // namespace

// The ageing's float truncation against the double one it stands for, at
// the edges of the int range and the values that have no int.
TEST(SaturateFloatToInt, EqualsSaturateToIntEverywhere) {
  const float inf = std::numeric_limits<float>::infinity();
  const float cases[] = {0.0f,          -0.0f,         0.99f,        -0.99f,         63.5f,         -63.5f,
                         2147483520.0f, 2147483648.0f, 4.0e9f,       -2147483520.0f, -2147483648.0f,
                         -2147483904.0f, -4.0e9f,      inf,          -inf,           std::nanf(""),
                         -std::nanf(""), 1.0e-40f,     16777217.0f,  -1.5f};
  for (float v : cases) EXPECT_EQ(SaturateFloatToInt(v), SaturateToInt(v)) << v;
  // Every exponent, both signs, a few mantissas.
  for (uint32_t e = 0; e < 256; ++e)
    for (uint32_t m : {0u, 1u, 0x400000u, 0x7FFFFFu})
      for (uint32_t sign : {0u, 1u}) {
        const uint32_t bits = sign << 31 | e << 23 | m;
        float v;
        std::memcpy(&v, &bits, sizeof v);
        EXPECT_EQ(SaturateFloatToInt(v), SaturateToInt(v)) << std::hex << bits;
      }
}
