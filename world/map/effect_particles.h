// The ageing of smoke and fire particles.
#pragma once
#include <cstdint>

// Advances one particle to the current game time: its frame and position are
// a function of its age. Deletes it when its animation has run out, or when
// its image is not in the smoke image set.
void UpdateEffectParticle(uint32_t particle);
