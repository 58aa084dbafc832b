#include "screens/dialogs/dialog_notices.h"

#include "platform/core/language.h"
#include "platform/core/textformat.h"
#include "screens/dialogs/hiscore_window.h"
#include "screens/dialogs/merger_offer_box.h"
#include "screens/dialogs/message_box.h"
#include "screens/dialogs/win_lose_window.h"
#include "screens/editor/territory_box.h"
#include "sim/commands/command_execute.h"
#include "world/state/game_messages.h"
#include "world/state/selections.h"
#include "world/state/view_notify.h"

namespace {

// Whether a text waits for values (%1..%9) that a reason alone cannot give.
bool HasPlaceholder(const char* text) {
  for (const char* p = text; p[0] && p[1]; ++p)
    if (p[0] == '%' && p[1] >= '1' && p[1] <= '9') return true;
  return false;
}

}  // namespace

void TellCommandRefused(uint32_t commandType, int32_t player, int32_t company, int32_t reasonText,
                        const RefusalValues* values) {
  (void)commandType;
  (void)company;
  // Every machine refuses the command; only its sender's player hears why.
  if (player <= 0 || player != g_CurrentPlayerId) return;
  const char* text = reasonText > 0 ? GetText(reasonText) : "";
  // A reason that names what refused it (another company's name, a limit)
  // is filled as the sender's screen fills it.
  char filled[512];
  if (text && HasPlaceholder(text) && values && values->value[0][0]) {
    FormatRefusal(filled, sizeof filled, text, *values);
    text = filled;
  }
  if (!text || !*text || HasPlaceholder(text)) text = GetText(kTextCommandNoLongerApplies);
  // The box opens with the game's other messages, once no dialog, drag or
  // command run is under way; in network play it closes by itself.
  QueueGameMessage(text, 0, 0, 0, 0, 0);
}

int ShowContentBox(const char* text, int style, int contentHeight, int contentKind) {
  switch (contentKind) {
    case kBoxContentMergerOffer:
      return ShowMessageBox(text, style, -1, -1, nullptr, 0, contentHeight, MergerOfferBuild, MergerOfferFilter);
    case kBoxContentTerritoryProperties:
      return ShowMessageBox(text, style, -1, -1, nullptr, 0, contentHeight, TerritoryBoxBuild, TerritoryBoxFilter);
    default:
      return ShowMessageBox(text, style, -1, -1, nullptr, 0, contentHeight < 0 ? -1 : contentHeight);
  }
}

void InstallDialogNotices() {
  g_ViewNotify.ShowContentBox = ShowContentBox;
  g_ViewNotify.WinLoseShow = WinLoseWindowShow;
  g_ViewNotify.HiscoreShow = HiscoreWindowShow;
  g_ViewNotify.CommandRefused = TellCommandRefused;
}
