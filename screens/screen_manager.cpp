// The mode is recorded, the ambient sounds' quiet time restarts and the
// game's command state follows the mode; screen windows come with the
// screens themselves.
#include "screens/screen_manager.h"

#include "net/net_session.h"
#include "screens/ambient_sound.h"
#include "sim/commands/command_batch.h"
#include "sim/commands/command_queue.h"
#include "world/state/rosters.h"

int g_CurrentScreenMode = 0;

void SetScreen(int mode, int) {
  if (mode >= 0) g_CurrentScreenMode = mode;
  AmbientSoundResetTimer();
  if (mode < 0) return;
  if (mode == 11) {
    // The set-up screen is the lobby: any network game ends and the pump
    // runs lobby commands again.
    NetClose();
    BatchSendEnabled = 0;
    InGameFlag = 0;
    ImmediateSpeedCommands = 0;
    CommandClearBatchHistory();
  } else if (NetPlayerCount() <= 1) {
    InGameFlag = 1;
  }
}

bool ScreenWindowsDestroy() { return false; }
