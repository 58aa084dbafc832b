#include "world/map/effect_particles.h"

#include "platform/core/image_list.h"
#include "platform/core/strutil.h"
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

}  // namespace

void UpdateEffectParticle(uint32_t particle) {
  if (!EffectParticleIsLive(particle)) return;
  EffectParticle* p = GetEffectParticle(particle);
  if (p->kind != 1 && p->kind != 2) return;
  // Without the smoke images (headless runs) every puff ends here: the count
  // is asked before the age is worked out.
  const int64_t frames = SmokeFrameCount(p->image);
  if (frames < 0) {
    DeleteEffectParticle(particle);
    return;
  }
  const float age = static_cast<float>(g_GameState.clock - p->made_minute) / kMinutesPerAgeUnit;
  const int frame = SaturateToInt(p->rate_frames * age);
  if (frame >= frames) {
    DeleteEffectParticle(particle);
    return;
  }
  p->frame = static_cast<uint8_t>(frame);
  p->sub_x = static_cast<uint8_t>(SaturateToInt(p->start_sub_x + p->rate_x * age));
  p->sub_y = static_cast<uint8_t>(SaturateToInt(p->start_sub_y + p->rate_y * age));
  p->height = static_cast<int16_t>(SaturateToInt(p->start_height + p->rate_height * age));
}
