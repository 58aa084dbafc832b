// The looping ambient sounds of the visible map area and the engine sounds of
// the trains near the main view.
#pragma once
#include <cstdint>

// State of the ambient-sound recomputation, cleared at start-up.
extern int32_t g_AmbientSoundWords[6];

// What the recomputation found around the main view's centre, read by the
// one-shot ambient sounds.
struct AmbientSoundStateData {
  int32_t update_pending;  // an update was asked for too early; the world step retries it
  int32_t roost_volume;
  int32_t jungle_volume;
  int32_t flyby_near;
};
extern AmbientSoundStateData AmbientSoundState;

// Recomputes the ambient loops and building sounds when due or forced (stop:
// the map is left or the world released).
void UpdateAmbientSounds(int force, int stop);
// Keeps, every 750 ms, the engine sounds of the trains nearest the view centre.
void UpdateTrainSounds(int force, int stop);
