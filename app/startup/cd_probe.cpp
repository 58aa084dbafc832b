// Finding the game CD, and asking for it when a campaign map is missing.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/startup/startup.h"
#include "core/files.h"
#include "engine/core/engine.h"
#include "engine/loose_files.h"
#include "platform/backend/backend_cd.h"
#include "platform/core/file_slot.h"
#include "platform/core/language.h"
#include "platform/core/strutil.h"
#include "platform/core/text_ids.h"
#include "platform/core/textformat.h"
#include "platform/port/jorv_paths.h"
#include "screens/campaign/campaign.h"
#include "screens/dialogs/message_box.h"

namespace {
constexpr size_t kPathSize = 4096;
int g_InsertDiscCancelled = 0;

// The descriptor is closed at once, so this tests only that the file can be opened for reading,
// and nothing stays open between probes.
int CanOpen(const char* path) {
  int fd = PortOpen(path, O_RDONLY, 0);
  if (fd < 0) return 0;
  close(fd);
  return 1;
}
}  // namespace

void ProbeCdDrive() {
  // Cleared before the search, so a probe that finds no disc leaves -1 and not the drive of an
  // earlier probe.
  CdDriveIndex = -1;
  int drives = BackendCdNumDrives();
  for (int i = 0; i < drives; ++i) {
    const char* device = BackendCdName(i);
    if (!device) continue;
    char mount[kPathSize];
    if (jorv_getmountpoint(device, mount, sizeof mount) != 1) continue;
    char relative[64], movie[kPathSize + 64];
    FormatText(relative, sizeof relative, kMovieFileFormat, kDiscMovieName);
    FormatText(movie, sizeof movie, "%s/%s", mount, relative);
    // A mounted disc counts only if the movie file opens on it, so other discs are passed over;
    // the first drive that passes ends the search.
    if (!CanOpen(movie)) continue;
    jorv_set_cd_dir(mount);
    CdDriveIndex = i;
    return;
  }
}

int CampaignMapExists(int n) {
  // The range test comes first, so the table is read only for a valid n, and an entry without a
  // name gives 0 before the null could reach the string.
  if (n < 0 || n >= kCampaignEntries || !g_CampaignMapNames[n]) return 0;
  return GameFileExists(("maps/" + CampaignMapFileName(n, g_CampaignMapNames[n])).c_str()) ? 1 : 0;
}

int EnsureCampaignMap(int n) {
  if (CampaignMapExists(n)) return 1;
  char message[2048];
  FormatText(message, sizeof message, GetText(kTextInsertDisc));
  for (;;) {
    // Each round probes again, because a disc may have gone in while the box was open. The loop
    // ends with 1 once the map is found, or with 0 when the box returns 103.
    ProbeCdDrive();
    if (CampaignMapExists(n)) return 1;
    // A cancel left over from an earlier box would otherwise make the hook rewrite the first
    // message of this one.
    g_InsertDiscCancelled = 0;
    if (ShowMessageBox(message, 7, -1, -1, nullptr, 0, -1, nullptr, InsertDiscMsgHook) == 103) return 0;
  }
}

int InsertDiscMsgHook(Window*, UiMessage* msg) {
  // Cancelling takes two messages: the 203 from control 102 sets the flag and is swallowed with 0,
  // then the next message to arrive here has its code turned into 201 and is let through with 1.
  if (g_InsertDiscCancelled) msg->code = 201;
  if (msg->code == 203 && msg->a == 102) {
    g_InsertDiscCancelled = 1;
    return 0;
  }
  return 1;
}
