// No music plays until CD audio is written; pauses and resumes already nest.
#include "engine/cd_music.h"

namespace {
int g_pauseDepth = 0;
}

void CdMusicOpen() {}
void CdMusicClose() { g_pauseDepth = 0; }
void CdMusicPlayCategory(int) {}
void CdMusicPause() { ++g_pauseDepth; }
void CdMusicResume() {
  if (g_pauseDepth > 0) --g_pauseDepth;
}
void CdMusicUpdate() {}
