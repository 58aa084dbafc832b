// The ageing of smoke and fire particles.
#pragma once
#include <cstdint>

struct EffectParticle;
struct CellObjectRun;

// Advances one particle to the current game time: its frame and position are
// a function of its age. Deletes it when its animation has run out, or when
// its image is not in the smoke image set.
void UpdateEffectParticle(uint32_t particle);
// The clock's pass: every particle in pool order, the next looked up first.
void UpdateAllEffectParticles();

// SaturateToInt of a single-precision value, which the ageing works in: the
// same result for every input, NaN and infinities included, in fewer steps.
int SaturateFloatToInt(float v);

// Places a new particle on its cell (a kind-1 node in the cell's list) and
// runs its first update. Returns its id, or 0 when it ended at that update or
// the pools were full. A particle that ends at once (no images, or an
// animation already run out) leaves the pools and the list as a particle
// made and deleted would, without the round trip.
uint32_t EffectParticleCreate(const EffectParticle& particle);
// The same for one of particles made one after another, which list their
// nodes through `run` (see CellObjectRun); every other way of making one
// clears it.
uint32_t EffectParticleCreate(const EffectParticle& particle, CellObjectRun* run);

// Whether every animated particle ends at its first update, whatever its
// image, age and rates: no smoke image set is loaded (headless play).
bool EffectParticlesEndAtOnce();
// What EffectParticleCreate leaves for `count` animated particles made one
// after another on cell (x, y) (on the map) that end at their first update:
// the particle pool's and the cell list's traces of particles made and
// deleted, and the cell's refreshed flag. Their makers may call it instead,
// with no records to fill.
void EffectParticlesEndAtOnceOn(int32_t x, int32_t y, uint32_t count);
