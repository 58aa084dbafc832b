// The one clock of sound, music and movies: fades, delayed starts, movie
// chunk timing, the splash wait and the train-sound pace all read it, so a
// test can replace it and step time by hand.
#pragma once
#include <cstdint>

struct SoundClock {
  uint32_t (*now)();          // milliseconds
  void (*sleep)(uint32_t ms);
};

// The backend's ticks and delay unless replaced.
extern SoundClock g_SoundClock;
inline uint32_t SoundNow() { return g_SoundClock.now(); }
inline void SoundSleep(uint32_t ms) { g_SoundClock.sleep(ms); }
// Puts the backend's clock back.
void SoundClockReset();
