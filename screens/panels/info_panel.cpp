#include "screens/panels/info_panel.h"

#include <cstdio>
#include <cstring>

#include "engine/core/engine.h"
#include "platform/backend/backend.h"
#include "platform/core/language.h"
#include "platform/core/pack.h"
#include "platform/core/resource_cache.h"
#include "platform/core/textformat.h"
#include "render/map_view.h"
#include "render/views/map_view_list.h"
#include "scenario/settings.h"
#include "screens/main/camera.h"
#include "screens/panels/info_panel_paint.h"
#include "screens/panels/ticker.h"
#include "sim/stations/station.h"
#include "sim/trains/train.h"
#include "sim/trains/train_commands.h"
#include "sim/trains/train_life.h"
#include "ui/control.h"
#include "ui/movie/movie_control.h"
#include "ui/ui_manager.h"
#include "ui/ui_messages.h"
#include "ui/ui_repaint.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "economy/company.h"
#include "economy/player.h"

int32_t InfoPanelPage = 0;
int32_t g_InfoPanelObjectId = 0;
uint32_t InfoPanelShownAt = 0;
ImageList* InfoPanelMessagePicture = nullptr;

namespace {

constexpr int kSettingPanelMovies = 26;
constexpr int32_t kMovieControl = 251, kSmallView = 254, kLockButton = 270, kCaption = 355, kDrawArea = 265;
constexpr int32_t kTextFollowHover = 241, kTextUnnamedTrain = 200;
constexpr int32_t kTickerZoom = 7;
// The panel's box on the screen (inclusive corners).
constexpr int32_t kPanelX0 = 12, kPanelY0 = 520, kPanelX1 = 311, kPanelY1 = 733;

// The control group that carries each page.
int32_t PageControl(int32_t page) {
  switch (page) {
    case 1: return 273;
    case 2: case 3: return 271;
    case 6: case 7: return 272;
    default: return 275;
  }
}

void Route(uint32_t code, int32_t a, uintptr_t b) {
  UiMessage m{};
  m.code = code;
  m.a = static_cast<uint32_t>(a);
  m.b = b;
  UiRouteMessage(&m);
}

bool MessageShown() { return TickerEntryKind(TickerCurrent) == static_cast<int32_t>(kTickerMessageKind); }

// The ticker's message captions the page of the train it is about; a
// station or another train picked while it is current is no part of it.
bool MessageAbout(int32_t page, int32_t id) {
  return page == 2 && MessageShown() && static_cast<int32_t>(TickerShownMessage.train) == id;
}

// "brlogo07.imb", "brplyr12.imb": the number in two digits or more.
void PictureName(char* out, size_t size, const char* stem, uint32_t n) {
  std::snprintf(out, size, "%s%s%u.imb", stem, n < 10 ? "0" : "", n);
}

// The logo of a named company, else the portrait of a named player counted
// down to the first that the pack holds.
ImageList* LoadMessagePicture(const TickerMessage& m) {
  char name[32];
  if (m.company >= 1) {
    const Company* c = LiveCompany(m.company);
    if (!c) return nullptr;
    PictureName(name, sizeof name, "brlogo", c->logo_slot);
    return PackHasItemNamed(name) ? ResLoadImage(name) : nullptr;
  }
  if (m.player > 0) {
    const Player* p = LivePlayer(m.player);
    if (!p) return nullptr;
    for (int32_t n = p->portrait; n >= 0; --n) {
      PictureName(name, sizeof name, "brplyr", static_cast<uint32_t>(n));
      if (PackHasItemNamed(name)) return ResLoadImage(name);
    }
  }
  return nullptr;
}

void ShowFollowPage(int32_t page, int32_t id) {
  // Saved with the game; each machine's panel is its own, so no peer and no
  // game rule reads them.
  g_GameState.follow_page = page;
  g_GameState.follow_id = id;
  if (Control* view = UiFindControl(kSmallView)) {
    if (int32_t* data = GameViewData(view)) {
      MapView* small = MapViewOfData(data);
      ZoomViewTo(small, MessageAbout(page, id) ? kTickerZoom : kInfoPanelDefaultZoom);
      if (int32_t* mainData = FindGameViewData()) RotateViewTo(small, MapViewOfData(mainData)->rotation);
    }
  }
  UiPostMessage(111, 271, 3, 0);
  char hover[96] = "", shownName[64] = "";
  if (page == 3) {
    // A name read from a file may fill its field without a terminator.
    if (const Station* s = LiveStation(id))
      std::snprintf(shownName, sizeof shownName, "%.*s", static_cast<int>(strnlen(s->name, sizeof s->name)), s->name);
  } else if (Train* t = LiveTrain(id)) {
    // A train without a name of its own goes by its number, as it is listed.
    const size_t length = strnlen(TrainGetName(t), sizeof t->name);
    if (length < 2) {
      char number[32];
      FormatNumber(number, sizeof number, 1, 10, 1, TrainOrdinal(t) + 1.0);
      FormatText(shownName, sizeof shownName, GetText(kTextUnnamedTrain), number);
    } else {
      std::snprintf(shownName, sizeof shownName, "%.*s", static_cast<int>(length), TrainGetName(t));
    }
  }
  FormatText(hover, sizeof hover, GetText(kTextFollowHover), shownName);
  UiPostTextMessage(112, kSmallView, hover);
  UiPostMessage(110, kLockButton, 2, 0);
  UiPostTextMessage(113, kCaption, MessageAbout(page, id) ? TickerShownMessage.text : "");
  CameraUpdateFollow();
}

}  // namespace

void InfoPanelReleasePicture() {
  if (InfoPanelMessagePicture) ResRelease(InfoPanelMessagePicture);
  InfoPanelMessagePicture = nullptr;
}

void InfoPanelShow(int32_t page, int32_t id, int32_t redraw, int32_t force) {
  if (g_GameState.InfoPanelLock != 0) return;
  if (page == 1 && !GameSettingsWord(kSettingPanelMovies)) return;
  if (page == 2 && !LiveTrain(id)) return;
  if (page == 4 || page == 5) page = 0;
  TickerHeldPriority = 0;
  TickerHoldEnd = 0;
  if (page == InfoPanelPage && id == g_InfoPanelObjectId && !force) return;
  UiAddDirtyRect(kPanelX0, kPanelY0, kPanelX1, kPanelY1, 0);
  g_InfoPanelObjectId = id;
  InfoPanelShownAt = BackendGetTicks();
  if (page != InfoPanelPage || force) {
    for (int32_t u = 0; u <= 7; ++u) {
      if (u == page) continue;
      if (u == 7) InfoPanelReleasePicture();
      // A page that shares its control with the new one keeps it shown.
      if (page >= 0 && PageControl(u) == PageControl(page)) continue;
      UiPostMessage(144, PageControl(u), 3, 0);
    }
    InfoPanelPage = page;
    switch (page) {
      case 0:
      case 1:
        UiPostMessage(111, PageControl(page), 3, 0);
        TickerCurrent = -1;
        break;
      case 2:
      case 3:
        ShowFollowPage(page, id);
        break;
      case 6:
        UiPostMessage(111, 272, 3, 0);
        Route(128, kDrawArea, reinterpret_cast<uintptr_t>(&InfoPanelDrawDelivery));
        break;
      case 7:
        InfoPanelReleasePicture();
        InfoPanelMessagePicture = LoadMessagePicture(TickerShownMessage);
        UiPostMessage(111, 272, 3, 0);
        Route(128, kDrawArea, reinterpret_cast<uintptr_t>(&InfoPanelDrawMessage));
        break;
      default:
        TickerCurrent = -1;
        break;
    }
  } else if (page == 2 || page == 3) {
    // Only the object changed: follow the new one.
    ShowFollowPage(page, id);
  }
  if (redraw) UiUpdateScreen(1, 1);
}

void InfoPanelPlayMovie(int32_t movie) {
  // 8-bit screens play no movie: the panel stays as with panel movies off.
  if (!GameSettingsWord(kSettingPanelMovies) || ColourDepthIndex == 1) return;
  ++RepaintHoldCount;
  InfoPanelShow(1, -1, 0, 0);
  --RepaintHoldCount;
  if (InfoPanelPage == 1) {
    UiMessage m{};
    m.code = 151;
    m.a = kMovieControl;
    m.b = static_cast<uintptr_t>(movie);
    UiRouteMessage(&m);
  }
}

void InfoPanelMovieStopped(int32_t movie) {
  if (InfoPanelPage != 1) return;
  const MovieControl* m = AsMovieControl(UiFindControl(kMovieControl));
  if (m && m->reader && static_cast<int32_t>(m->movie) == movie) InfoPanelShow(5, -1, 0, 0);
}

void OnPanelMovieEnd() { InfoPanelShow(5, -1, 0, 0); }

void InfoPanelCheckSaved() {
  GameState& g = g_GameState;
  const bool live = (g.follow_page == 2 && LiveTrain(g.follow_id)) || (g.follow_page == 3 && LiveStation(g.follow_id));
  if (live) return;
  g.InfoPanelLock = 0;
  g.follow_page = -1;
  g.follow_id = -1;
  if (InfoPanelPage == 2 || InfoPanelPage == 3) InfoPanelShow(0, -1, 0, 1);
}
