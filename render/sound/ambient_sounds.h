// The looping ambient sounds of the landscape around the main view's centre
// (birds, waves, swamp, river, blizzard, jungle), the four nearest
// sound-making buildings and the engine sounds of the four nearest trains.
#pragma once
#include <cstdint>

// The view key of the last computation: origin x, origin y, zoom (-10 when
// everything is stopped) and rotation; cleared at start-up.
extern int32_t g_AmbientSoundWords[6];
constexpr int kAmbientKeyX = 0, kAmbientKeyY = 1, kAmbientKeyZoom = 2, kAmbientKeyRotation = 3;
constexpr int32_t kAmbientStoppedZoom = -10;
constexpr int kAmbientLoops = 6;

struct AmbientSoundStateData {
  int32_t update_pending;  // an update was asked for too early; the world step retries it
  int32_t roost_volume;    // loudest roosting building in hearing (read by the one-shot sounds)
  int32_t jungle_volume;
  int32_t flyby_near;
  uint32_t train_update_due;
  int32_t trains_stopped;  // every train sound was stopped since the last audible train
  uint32_t loop_voices[kAmbientLoops];
};
extern AmbientSoundStateData AmbientSoundState;

// The six loops, sound table rows 6..11.
constexpr int kAmbientLoopFirstRow = 6;
// The pace of train-sound updates.
constexpr uint32_t kTrainSoundPeriodMs = 750;

// Recomputes the ambient loops and building sounds (and the trains first)
// when due or forced; stop (or another screen than the map) silences them.
void UpdateAmbientSounds(int force, int stop);
// Keeps, every 750 ms, the engine sounds of the trains nearest the view centre.
void UpdateTrainSounds(int force, int stop);
void StopAmbientSounds();
// Stops every train's engine sound, once until a train is heard again.
void StopAllTrainSounds();
void AmbientLoopPlay(int i, int volume);
void AmbientLoopStop(int i);

// The loops' volumes for a centre tile (0 silent), from the 12 samples of
// three rings around it and the river diagonals; V the view's top volume.
void AmbientLoopVolumes(int32_t cx, int32_t cy, int32_t zoom, int32_t v, int32_t volumes[kAmbientLoops]);
// The engine sound's rate for a speed (16.16) and its model's top speed.
int32_t TrainSoundRate(int32_t speed, int32_t topSpeed);
