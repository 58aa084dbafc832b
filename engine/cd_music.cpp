// No music plays until CD audio is written; pauses and resumes already nest.
#include "engine/cd_music.h"

namespace {
int g_PauseDepth = 0;
}

void CdMusicOpen() {}
void CdMusicClose() { g_PauseDepth = 0; }
void CdMusicPlayCategory(int) {}
void CdMusicPause() { ++g_PauseDepth; }
void CdMusicResume() {
  if (g_PauseDepth > 0) --g_PauseDepth;
}
void CdMusicUpdate() {}

int MixerGetCdVolume(int) { return -1; }
