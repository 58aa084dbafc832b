/*
 * Plays tracks of an audio CD by category and fades between them through the mixer's CD level.
 * CdMusicPlayCategory picks a track and files a request; CdMusicUpdate, which must be called over
 * and over, carries it out by fading down, switching the track and bringing the level back. Volume
 * 0 closes the drive, and raising it opens the drive again and restarts the last category. The
 * state is plain globals, so the calls belong on one thread.
 */
#include "engine/music/cd_music.h"

#include "engine/sound/sound_clock.h"
#include "platform/backend/backend_audio.h"
#include "platform/core/engine_settings.h"
#include "platform/core/random.h"
#include "platform/port/jorv_config.h"

int CdMusicDrive = -1;

namespace {

CdTrack MakeRow(int n) {
  CdTrack t{};
  if (n < 2) {
    t.category = kCdMusicNone;
    t.volume = 100;
  } else if (n == 2) {
    t.continueFlag = 1;
    t.category = kCdMusicTitle;
    t.volume = 88;
  } else if (n <= 47) {
    t.category = kCdMusicGame;
    t.volume = 65;
  } else {
    t.category = kCdMusicTitle;
    t.volume = 0;
  }
  return t;
}

// Fills the table at program start. g_TableInit is defined after g_CdTracks so that the array's
// own initialisation comes first.
struct TableInit {
  TableInit() {
    for (int n = 0; n < kCdTrackCount; ++n) g_CdTracks[n] = MakeRow(n);
  }
};

bool g_MixerOpen = false;
int g_MixerSaved = 0;
BackendCd* g_Cd = nullptr;
bool g_Open = false;
bool g_Unavailable = false;
int g_TrackCount = 0;
int g_Current = -1;
int g_CurrentCategory = -1;
int g_LastCategory = -1;
// -2: nothing asked for; -1: stop; otherwise the track to change to.
int g_Pending = -2;
// Tick at which the fade-down ends; the level comes back after it.
uint32_t g_FadeEnd = 0;
uint32_t g_LastFadeStep = 0;
uint32_t g_UpdateCalls = 0;
// Above 0 while CdMusicUpdate carries out a fade step, which keeps StartTrack and CdMusicStop from
// clearing the fade and category it is working with.
int g_FadeDepth = 0;
// Starts above the 0 to 1000 keys CdMusicOpen deals out, so a picked track ranks over unpicked
// ones.
uint32_t g_OrderCounter = 2000;
int g_PauseDepth = 0;
bool g_PlayedAtPause = false;
int g_TrackPercent = 100;
int g_FadePercent = 100;

int Master() {
  return g_EngineSettings ? static_cast<int32_t>(g_EngineSettings->word[kEngineSettingMusicVolume]) : 0;
}

void MixerOpen() {
  if (g_MixerOpen || BackendMixerOpen() != 0) return;
  g_MixerOpen = true;
  const int v = BackendMixerReadCd();
  g_MixerSaved = v < 0 ? 0 : v;
}
void MixerClose() {
  if (!g_MixerOpen) return;
  BackendMixerWriteCd(g_MixerSaved);
  BackendMixerClose();
  g_MixerOpen = false;
}
void MixerWrite(int v) {
  if (g_MixerOpen) BackendMixerWriteCd(v);
}

void RefreshTrackCount() {
  int count = 0;
  if (!g_Cd || BackendCdStatus(g_Cd, &count) <= 0) count = 0;
  g_TrackCount = count < kCdTrackCount ? count : kCdTrackCount;
}

// Picks at random, leaving out up to three tracks with the highest order keys, which picking
// raises. With 6 tracks in the category 3 are left out and r is drawn from 0 to 2; with 1 none is
// left out. -1 if the category has no track.
int PickFresh(int category) {
  int m = 0;
  for (int n = 0; n < g_TrackCount; ++n)
    if (g_CdTracks[n].category == category) ++m;
  if (m == 0) return -1;
  const int k = m - 1 < 3 ? m - 1 : 3;
  bool excluded[kCdTrackCount] = {};
  for (int j = 0; j < k; ++j) {
    int best = -1;
    for (int n = 0; n < g_TrackCount; ++n)
      if (g_CdTracks[n].category == category && !excluded[n] &&
          (best < 0 || g_CdTracks[n].orderKey > g_CdTracks[best].orderKey))
        best = n;
    excluded[best] = true;
  }
  int r = RandomRangeLibc(0, m - k - 1);
  for (int n = 0; n < g_TrackCount; ++n) {
    if (g_CdTracks[n].category != category || excluded[n]) continue;
    if (r-- == 0) {
      g_CdTracks[n].orderKey = g_OrderCounter;
      g_OrderCounter += 1000;
      return n;
    }
  }
  return -1;
}

// Takes the highest order key, so going back to a category brings its latest picked track again
// rather than a new one.
int PickTrack(int category) {
  int best = -1;
  for (int n = 0; n < g_TrackCount; ++n)
    if (g_CdTracks[n].category == category && (best < 0 || g_CdTracks[n].orderKey > g_CdTracks[best].orderKey))
      best = n;
  return best >= 0 ? best : PickFresh(category);
}

void ApplyVolume() {
  if (!g_Open) return;
  // Master 80, track 100 and fade 50 give 40; a track volume of 65 makes it 26.
  float level = static_cast<float>(Master()) * static_cast<float>(g_TrackPercent) * static_cast<float>(g_FadePercent) /
                10000.0f;
  if (g_Current >= 0) level = level * static_cast<float>(g_CdTracks[g_Current].volume) / 100.0f;
  if (level < 0.0f) level = 0.0f;
  if (level > 100.0f) level = 100.0f;
  MixerWrite(static_cast<int>(level));
}

void StartTrack(int track, int force) {
  RefreshTrackCount();
  if (g_TrackCount <= 1 || !g_Open) return;
  if (track == -1) {
    CdMusicStop();
    return;
  }
  if (track < 0 || track >= g_TrackCount) return;
  if (track == g_Current && !force) return;
  BackendCdPlayTracks(g_Cd, track - 1 < 0 ? 0 : track - 1, 1);
  g_Current = track;
  if (g_FadeDepth == 0) {
    g_Pending = -2;
    g_FadeEnd = 0;
    g_FadePercent = 100;
  }
}

void Request(int track) {
  if (track == g_Pending) return;
  g_Pending = track;
  g_FadeEnd = SoundNow() + (g_Current < 0 ? 0 : 500);
  if (g_FadeEnd == 0) g_FadeEnd = 1;  // 0 means no fade
  CdMusicUpdate();
}

void TrackEnded() {
  if (g_FadeEnd == 0 && g_Current >= 0 && g_CdTracks[g_Current].continueFlag) {
    StartTrack(g_Current, 1);
  } else if (g_CurrentCategory >= 0) {
    StartTrack(PickFresh(g_CurrentCategory), 0);
  } else {
    g_Current = -1;
    g_CurrentCategory = -1;
  }
}

}  // namespace

CdTrack g_CdTracks[kCdTrackCount];
static TableInit g_TableInit;

void CdMusicOpen() {
  // Volume 0 isn't remembered as a failure, so a later raise can still open the drive;
  // g_Unavailable stays set until CdMusicReset.
  if (g_Unavailable || g_Open || Master() == 0) return;
  if (CdMusicDrive < 0) {
    g_Unavailable = true;
    return;
  }
  for (CdTrack& t : g_CdTracks) t.orderKey = static_cast<uint32_t>(RandomRangeLibc(0, 1000));
  if (!jorv_get_config_bool("nocdrom")) g_Cd = BackendCdOpen(CdMusicDrive);
  if (!g_Cd) {
    g_Unavailable = true;
    return;
  }
  g_Open = true;
  MixerOpen();
  g_TrackPercent = 100;
  g_FadePercent = 100;
  CdMusicSetVolume(-1, -1, -1);
}

void CdMusicClose() {
  if (!g_Open) return;
  BackendCdStop(g_Cd);
  BackendCdClose(g_Cd);
  g_Cd = nullptr;
  g_CurrentCategory = -1;
  g_Current = -1;
  g_PauseDepth = 0;
  g_Open = false;
  MixerClose();
}

// A negative argument leaves that value as it is.
void CdMusicSetVolume(int master, int track, int fade) {
  if (master >= 0) {
    if (!g_EngineSettings) InitSettings();
    g_EngineSettings->word[kEngineSettingMusicVolume] = static_cast<uint32_t>(master > 100 ? 100 : master);
  }
  if (track >= 0) g_TrackPercent = track;
  if (fade >= 0) g_FadePercent = fade;
  bool openedHere = false;
  if (!g_Open && master > 0) {
    CdMusicOpen();
    openedHere = g_Open;
  }
  if (!g_Open) return;
  if (Master() <= 0) {
    CdMusicClose();
    return;
  }
  ApplyVolume();
  if (openedHere && g_LastCategory >= 0) {
    // PickTrack looks only at tracks below g_TrackCount, so the count must be read first.
    RefreshTrackCount();
    StartTrack(PickTrack(g_LastCategory), 0);
    ApplyVolume();  // with the started track's own volume
  }
}

void CdMusicPlayCategory(int category) {
  RefreshTrackCount();
  if (g_TrackCount <= 1 || g_PauseDepth > 0) return;
  // -2 asks to carry on: the current category, else the last one, else 1.
  if (category == -2) category = g_CurrentCategory >= 0 ? g_CurrentCategory : g_LastCategory >= 0 ? g_LastCategory : 1;
  if (category == g_CurrentCategory) return;
  Request(PickTrack(category));
  g_CurrentCategory = category;
  g_LastCategory = category;
}

void CdMusicStop() {
  if (!g_Open || g_Current < 0) return;
  BackendCdStop(g_Cd);
  g_Current = -1;
  if (g_FadeDepth == 0) {
    g_CurrentCategory = -1;
    g_Pending = -2;
    g_FadeEnd = 0;
    g_FadePercent = 100;
  }
}

void CdMusicPause() {
  // Pauses nest: only the first stops the music, and only the resume that brings the depth to 0
  // restarts it.
  if (g_PauseDepth == 0) {
    g_PlayedAtPause = g_Current >= 0;
    CdMusicStop();
  }
  ++g_PauseDepth;
}

void CdMusicResume() {
  if (g_PauseDepth > 0) --g_PauseDepth;
  if (g_PauseDepth == 0 && g_PlayedAtPause) {
    g_PlayedAtPause = false;
    // CdMusicStop cleared g_CurrentCategory, so this isn't turned away as already playing.
    CdMusicPlayCategory(g_LastCategory);
  }
}

void CdMusicUpdate() {
  if (g_TrackCount <= 1) return;
  if ((++g_UpdateCalls & 1023) == 0 && g_Current >= 0 && BackendCdStatus(g_Cd, nullptr) == 1) TrackEnded();
  if (g_FadeEnd == 0) return;
  const uint32_t now = SoundNow();
  if (now - g_LastFadeStep <= 14) return;
  g_LastFadeStep = now;
  ++g_FadeDepth;
  // Goes below 0 once the fade-down is over: 300 ms left gives 60 percent, 200 ms past the end
  // gives 40.
  const int32_t remaining = static_cast<int32_t>(g_FadeEnd - now);
  if (remaining >= 1) {
    g_FadePercent = remaining / 5;
  } else {
    const bool change = g_Pending != -2 && g_Pending != g_Current;
    if (change) CdMusicStop();
    // A track whose name has fewer than two characters comes in at full level at once.
    const bool shortName = g_Pending >= 0 && g_CdTracks[g_Pending].name[0] == 0 ? true
                           : g_Pending >= 0 && g_CdTracks[g_Pending].name[1] == 0;
    if (remaining <= -500 || g_Pending == -1 || shortName) {
      g_FadeEnd = 0;
      g_FadePercent = 100;
    } else {
      g_FadePercent = -remaining / 5;
    }
    if (change) {
      StartTrack(g_Pending, 0);
      // StartTrack leaves the request in place during a fade step, so it is cleared here.
      g_Pending = -2;
    }
  }
  ApplyVolume();
  --g_FadeDepth;
}

int MixerGetCdVolume() {
  if (g_MixerOpen) {
    const int v = BackendMixerReadCd();
    return v < 0 ? 0 : v;
  }
  if (BackendMixerOpen() != 0) return 0;
  const int v = BackendMixerReadCd();
  BackendMixerClose();
  return v < 0 ? 0 : v;
}

CdMusicStatus CdMusicGetStatus() {
  return {g_Open, g_Unavailable, g_TrackCount, g_Current, g_CurrentCategory, g_LastCategory, g_Pending,
          g_FadePercent, g_PauseDepth};
}

void CdMusicReset() {
  // Comes first, while g_Open still tells whether there is a drive to stop and a mixer level to
  // put back.
  CdMusicClose();
  g_Unavailable = false;
  g_TrackCount = 0;
  g_Current = -1;
  g_CurrentCategory = -1;
  g_LastCategory = -1;
  g_Pending = -2;
  g_FadeEnd = 0;
  g_LastFadeStep = 0;
  g_UpdateCalls = 0;
  g_FadeDepth = 0;
  g_OrderCounter = 2000;
  g_PauseDepth = 0;
  g_PlayedAtPause = false;
  g_TrackPercent = 100;
  g_FadePercent = 100;
}
