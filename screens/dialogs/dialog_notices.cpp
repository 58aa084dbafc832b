#include "screens/dialogs/dialog_notices.h"

#include "screens/dialogs/hiscore_window.h"
#include "screens/dialogs/merger_offer_box.h"
#include "screens/dialogs/message_box.h"
#include "screens/dialogs/win_lose_window.h"
#include "screens/editor/territory_box.h"
#include "world/state/view_notify.h"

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
}
