#include "world/map/effect_particles.h"

#include <cstddef>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "platform/core/image_list.h"
#include "platform/core/pool.h"
#include "platform/core/strutil.h"
#include "world/map/cell_object.h"
#include "world/map/map_grid.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/shared_images.h"

namespace {

constexpr int kSmokeImages = 1;   // "SMOKE.imb" among the shared images
constexpr float kMinutesPerAgeUnit = 2160.0f;

// The length of the image's first animation; -1 when the set is not loaded
// or the image number (read from a file) lies outside it.
int64_t SmokeFrameCount(uint8_t image) {
  ImageList* set = g_SharedImages[kSmokeImages].images;
  if (!set) return -1;
  const ImageSequence* sequence = ImageGetSequence(ImageListGet(set, image), 0, 0);
  return sequence ? static_cast<int64_t>(sequence->length) : -1;
}

// The frame counts by image number for one ageing pass, asked of the set once
// per image: nothing changes the images while the particles age.
struct FrameCounts {
  static constexpr int64_t kUnknown = -2;
  int64_t count[256];
  FrameCounts() {
    for (int64_t& c : count) c = kUnknown;
  }
  int64_t operator()(uint8_t image) {
    int64_t& c = count[image];
    if (c == kUnknown) c = SmokeFrameCount(image);
    return c;
  }
};

}  // namespace

int SaturateFloatToInt(float v) {
#if defined(__SSE__)
  // The truncating convert gives INT32_MIN for NaN and for values outside
  // the int range alone; every other value is already the answer.
  const int t = _mm_cvtt_ss2si(_mm_set_ss(v));
  if (t != INT32_MIN) return t;
#endif
  return SaturateToInt(v);
}

namespace {

// The particle's frame now, given the frame count of its image; false when
// it has ended (no such image, or the animation has run out).
bool ParticleFrameNow(const EffectParticle& p, int64_t frames, float* age, int* frame) {
  // Without the smoke images (headless runs) every puff ends here: the count
  // is asked before the age is worked out.
  if (frames < 0) return false;
  *age = static_cast<float>(g_GameState.clock - p.made_minute) / kMinutesPerAgeUnit;
  *frame = SaturateFloatToInt(p.rate_frames * *age);
  return *frame < frames;
}

// Only kinds 1 and 2 are animated.
bool Animated(const EffectParticle& p) { return p.kind == 1 || p.kind == 2; }

// The frame and position of a particle still showing at that age.
inline void Show(EffectParticle& p, float age, int frame) {
  p.frame = static_cast<uint8_t>(frame);
  p.sub_x = static_cast<uint8_t>(SaturateFloatToInt(p.start_sub_x + p.rate_x * age));
  p.sub_y = static_cast<uint8_t>(SaturateFloatToInt(p.start_sub_y + p.rate_y * age));
  p.height = static_cast<int16_t>(SaturateFloatToInt(p.start_height + p.rate_height * age));
}

// Ages an animated particle; false when it has ended, for its caller to
// delete.
template <class Counts>
inline bool AgeAnimated(EffectParticle& p, Counts& counts) {
  float age = 0.0f;
  int frame = 0;
  if (!ParticleFrameNow(p, counts(p.image), &age, &frame)) return false;
  Show(p, age, frame);
  return true;
}

}  // namespace

void UpdateEffectParticle(uint32_t particle) {
  if (!EffectParticleIsLive(particle)) return;
  EffectParticle& p = *GetEffectParticle(particle);
  if (Animated(p) && !AgeAnimated(p, SmokeFrameCount)) DeleteEffectParticle(particle);
}

void UpdateAllEffectParticles() {
  RecordPool* const pool = g_EffectParticlePool;
  if (!pool) return;
  FrameCounts counts;
  // The pool's order holds live particles only, and ageing one deletes at
  // most itself, after the next was looked up: no liveness test is needed.
  // The storage is held in locals, which the records' byte stores cannot
  // change as they could the pool's fields; a deletion moves none of it,
  // but they are read again after one all the same.
  uint8_t* records = pool->records;
  const uint16_t* links = pool->next;
  const size_t size = pool->recordSize;
  for (uint32_t id = pool->head, next; id; id = next) {
    next = links[id];
    EffectParticle& p = *reinterpret_cast<EffectParticle*>(records + id * size);
    if (!Animated(p) || AgeAnimated(p, counts)) continue;
    DeleteEffectParticle(id);
    records = pool->records;
    links = pool->next;
  }
}

bool EffectParticlesEndAtOnce() { return g_SharedImages[kSmokeImages].images == nullptr; }

namespace {
void EndsAtOnceOn(MapCell& cell) {
  // Made and deleted by its first update: only the pools' and the cell
  // flag's traces of that remain.
  const uint32_t id = PoolAllocAndFree(g_EffectParticlePool);
  if (id) CellObjectInsertAndRemove(cell, kCellObjectParticle, id);
}
}  // namespace

void EffectParticlesEndAtOnceOn(int32_t x, int32_t y, uint32_t count) {
  MapCell* cell = MapCellOnMap(x, y);
  if (!cell) return;
  if (!CellObjectFind(*cell, kCellObjectParticle)) {
    // No particle is listed there (none is, without smoke images), so none
    // of theirs can be: the ids do not matter to the list, and the pools'
    // round trips come in one go each (the two pools are apart).
    CellObjectInsertAndRemoveUnlisted(*cell, PoolAllocAndFreeTimes(g_EffectParticlePool, count));
    return;
  }
  for (uint32_t n = 0; n < count; ++n) EndsAtOnceOn(*cell);
}

uint32_t EffectParticleCreate(const EffectParticle& particle) { return EffectParticleCreate(particle, nullptr); }

uint32_t EffectParticleCreate(const EffectParticle& particle, CellObjectRun* run) {
  MapCell* cell = MapCellOnMap(particle.x, particle.y);
  float age = 0.0f;
  int frame = 0;
  const bool animated = Animated(particle);
  const bool lives = animated && ParticleFrameNow(particle, SmokeFrameCount(particle.image), &age, &frame);
  if (lives) {
    // Its first update finds what was just worked out: the record goes in
    // as that update leaves it.
    EffectParticle shown = particle;
    Show(shown, age, frame);
    const uint32_t id = PoolAlloc(g_EffectParticlePool, &shown);
    if (id && cell) CellObjectInsert(*cell, kCellObjectParticle, id, run);
    return id;
  }
  // The ways below may leave a list changed otherwise than by an insert.
  if (run) run->cell = nullptr;
  if (animated && cell) {
    EndsAtOnceOn(*cell);
    return 0;
  }
  // Not animated, or ending at once off the map: the plain way.
  const uint32_t id = PoolAlloc(g_EffectParticlePool, &particle);
  if (!id) return 0;
  if (cell) CellObjectInsert(*cell, kCellObjectParticle, id);
  UpdateEffectParticle(id);
  return EffectParticleIsLive(id) ? id : 0;
}
