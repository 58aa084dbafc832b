// Music from the tracks of the game CD.
#pragma once

void CdMusicOpen();
void CdMusicClose();
// Category 0 title music, 1 game music, -2 the last one.
void CdMusicPlayCategory(int category);
void CdMusicPause();
void CdMusicResume();
void CdMusicUpdate();

// The volume (0..100) the mixer device is set to (1 the CD); -1 until the CD
// music reaches the sound mixer.
int MixerGetCdVolume(int device);
