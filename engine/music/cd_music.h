// Music from the audio tracks of the game CD, played by the drive itself;
// its loudness is the CD channel of the mixer device. Title music loops; game
// music is shuffled; a change of category fades the old track out.
#pragma once
#include <cstdint>

constexpr int kCdTrackCount = 99;

enum CdMusicCategory : int8_t { kCdMusicNone = -1, kCdMusicTitle = 0, kCdMusicGame = 1 };

// Row n is track index n - 1 of the disc.
struct CdTrack {
  uint8_t continueFlag;  // starts again when it ends
  char name[15];         // empty in every row; read only by the fade
  int8_t category;
  uint32_t orderKey;     // drawn at run time for the shuffle
  uint32_t volume;       // percent
};
extern CdTrack g_CdTracks[kCdTrackCount];

// The drive to play from, -1 when none holds the game CD (set at start-up).
extern int CdMusicDrive;

void CdMusicOpen();
void CdMusicClose();
// master 0..100 (settings word 12), track and fade percent; -1 keeps a value.
void CdMusicSetVolume(int master, int trackPercent, int fadePercent);
// Category 0 title, 1 game, -2 the current one, else the last requested, else game.
void CdMusicPlayCategory(int category);
void CdMusicStop();
// Pauses nest; the first remembers whether a track played, the last resumes.
void CdMusicPause();
void CdMusicResume();
// The music pump: notices track ends, runs fades, starts pending tracks.
void CdMusicUpdate();

// The left side of the mixer's CD channel, 0..100; 0 when it cannot be read.
int MixerGetCdVolume();

// What tests look at.
struct CdMusicStatus {
  int open;
  int unavailable;
  int trackCount;
  int currentTrack;     // -1 none
  int currentCategory;  // -1 none
  int lastCategory;
  int pendingTrack;     // -2 none
  int fadePercent;
  int pauseDepth;
};
CdMusicStatus CdMusicGetStatus();
// Forgets everything, as at a new start (the unavailable flag too).
void CdMusicReset();
