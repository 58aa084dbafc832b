#include "screens/trains/train_buy.h"

#include <algorithm>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "engine/draw/bitmap.h"
#include "engine/images/image_blit.h"
#include "engine/sound/sfx.h"
#include "engine/text/text_layout.h"
#include "platform/core/image_list.h"
#include "platform/core/language.h"
#include "platform/core/resource_cache.h"
#include "screens/dialogs/message_box.h"
#include "screens/manager/screen_manager.h"
#include "screens/popups/engine_panel.h"
#include "screens/tools/build_tools.h"
#include "screens/trains/train_screen.h"
#include "sim/clock/game_tick.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_record.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/train.h"
#include "sim/trains/train_purchase.h"
#include "sim/trains/vehicle_type.h"
#include "ui/controls/button.h"
#include "ui/controls/control_base.h"
#include "ui/controls/list_box.h"
#include "ui/input/input_queue.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/state/shared_images.h"

int32_t TrainBuyChosen = -1;
int32_t TrainBuyHighlighted = -1;
int32_t g_TrainBuyEngineClass = 0;

namespace {

constexpr const char* kLayout = "trainbuy.win";
constexpr int kSideViews = 8;  // shared set "side11_8.imb"
constexpr int kListFont = 2;
constexpr int kMaxRowsWithoutFiller = 7;
constexpr uint32_t kMotionEvent = 6;

Window* g_BuyWindow = nullptr;
uint32_t g_BuyTrain = 0;  // the train that gets a new engine, 0 for a new train
bool g_Listed[kEngineModelCount] = {};  // the models the list shows

Company* LocalCompany() {
  if (g_CurrentCompanyId <= 0 || !CompanyIsLive(static_cast<uint32_t>(g_CurrentCompanyId))) return nullptr;
  return GetCompany(static_cast<uint32_t>(g_CurrentCompanyId));
}

void OkBox(int32_t text) { ShowMessageBox(GetText(text), 1); }

void LoadButton(Window* w, uint32_t id, int y, uint16_t normal, uint16_t pressed) {
  AddImageButton(w, static_cast<uint16_t>(id), 616, y, 17, 9, "trainbuy.imb", normal, pressed, nullptr, 4);
}

// The offered models, the oldest vehicle first, equal years in model order.
int FillList(Window* w, const Company& company) {
  bool* listed = g_Listed;
  std::fill(listed, listed + kEngineModelCount, false);
  int rows = 0;
  for (;;) {
    int best = -1;
    for (int n = 0; n < kEngineModelCount; ++n) {
      if (listed[n] || !TrainModelOffered(n, company)) continue;
      const int year = g_VehicleTypes[ClampVehicleType(g_EngineModels[n].engineVehicleType)].firstYear;
      if (best < 0 || year < g_VehicleTypes[ClampVehicleType(g_EngineModels[best].engineVehicleType)].firstYear) best = n;
    }
    if (best < 0) break;
    listed[best] = true;
    WindowSendMessage(w, 146, kTrainBuyList, reinterpret_cast<uintptr_t>(""), static_cast<uint32_t>(best));
    ++rows;
  }
  // A filler row keeps the last model clear of the list's edge.
  if (rows > kMaxRowsWithoutFiller) WindowSendMessage(w, 146, kTrainBuyList, reinterpret_cast<uintptr_t>(""), static_cast<uint32_t>(-1));
  return rows;
}

// Whether the models offered now are other than the list shows: a model's
// last year passed or a new one came while the window was open.
bool OfferChanged(const Company& company) {
  for (int n = 0; n < kEngineModelCount; ++n)
    if (g_Listed[n] != TrainModelOffered(n, company)) return true;
  return false;
}

// The list filled again with the models offered now. The highlighted model
// stays highlighted while it is offered; one withdrawn leaves no row chosen
// and the sheet empty, so that Buy takes only a model the player picked.
// False when no model is left.
bool RefreshList(Window* w, const Company& company) {
  const int32_t kept =
      TrainBuyHighlighted >= 0 && TrainModelOffered(TrainBuyHighlighted, company) ? TrainBuyHighlighted : -1;
  TrainBuyHighlighted = -1;
  WindowSendMessage(w, 149, kTrainBuyList, 0, 0);
  if (FillList(w, company) == 0) return false;
  if (kept >= 0) {
    ++SfxQuietCount;
    WindowSendMessage(w, 109, kTrainBuyList, static_cast<uintptr_t>(kept), 0);
    --SfxQuietCount;
  } else {
    EnginePanelRelease();
    WindowSendMessage(w, 150, kTrainBuyPanel, 0, 0);
  }
  return true;
}

// Buy pressed: the window closes with the highlighted model, or stays open
// with the reason the command would be refused for.
bool Choose() {
  Company* company = LocalCompany();
  if (!company) return true;
  const int32_t model = TrainBuyHighlighted;
  if (model < 0) return false;
  const int32_t refusal = TrainPurchaseRefusal(*company, model, LiveTrain(g_BuyTrain));
  if (refusal == kTextTrainCashShort) {
    OkBox(kTextTrainCashShort);
    return false;
  }
  if (refusal == kTrainPurchaseNotOffered && g_BuyWindow && RefreshList(g_BuyWindow, *company)) return false;
  if (refusal != 0) {
    // The world changed under the window: say why and close without a choice.
    if (refusal > 0) OkBox(refusal);
    TrainBuyChosen = -1;
    return true;
  }
  TrainBuyChosen = model;
  return true;
}

Train* OwnLiveTrain(uint32_t id) {
  if (!id || !TrainIsLive(id)) return nullptr;
  Train* t = GetTrain(id);
  if (t->deleted || g_CurrentCompanyId <= 0 || t->owner != static_cast<uint32_t>(g_CurrentCompanyId)) return nullptr;
  return t;
}

// The window proper, for a new train or a new engine of the train; the
// chosen model or -1.
int32_t RunWindow(Company* company, uint32_t train) {
  TrainBuyChosen = -1;
  TrainBuyHighlighted = -1;
  // The sheet and the money check price what the command will charge.
  g_BuyTrain = train;
  EnginePanelSetPriceTrain(train);
  Window* w = new Window;
  WindowInit(w);
  WindowLoad(w, 130, 98, kLayout);
  g_BuyWindow = w;
  FillList(w, *company);
  WindowSendMessage(w, 128, kTrainBuyList, reinterpret_cast<uintptr_t>(&TrainBuyRowDraw), 0);
  WindowSendMessage(w, 127, kTrainBuyList, reinterpret_cast<uintptr_t>(&TrainBuySelect), 0);
  ++SfxQuietCount;
  WindowSendMessage(w, 102, kTrainBuyList, 0, 0);
  --SfxQuietCount;
  WindowSendMessage(w, 128, kTrainBuyPanel, reinterpret_cast<uintptr_t>(&EngineInfoPanelDraw), 0);
  EnginePanelLoadByYear();
  LoadButton(w, kTrainBuyLoadUp, 358, 25, 26);
  LoadButton(w, kTrainBuyLoadDown, 369, 27, 28);
  UiDoModal(w, TrainBuyProc, 1, 0, 1, 0);
  UiRemoveWindow(w);
  WindowDestroy(w, 1);
  g_BuyWindow = nullptr;
  g_BuyTrain = 0;
  EnginePanelSetPriceTrain(0);
  TrainBuyHighlighted = -1;
  EnginePanelRelease();
  return TrainBuyChosen;
}

}  // namespace

int32_t TrainBuyDialog(uint32_t train, int32_t routeSource) {
  Company* company = LocalCompany();
  if (!company) return 0;
  const int32_t companyId = static_cast<int32_t>(company->id);
  if (TrainPurchaseMoneyChecked() && CompanyBalanceItem(company, kBalanceCash) <= 0) {
    OkBox(kTextTrainNoCash);
    return 0;
  }
  AcquireSharedImage(kSideViews);
  struct Release {
    ~Release() { ReleaseSharedImage(kSideViews); }
  } release;
  if (g_CurrentScreenMode == 1) SetBuildTool(0, 0, -1, -1, -1, -1);
  if (!g_StationPool || PoolUsedCount(g_StationPool) < 2) {
    OkBox(kTextTrainTooFewStations);
    return 0;
  }
  if (!TrainAnyModelOffered(*company)) {
    OkBox(kTextTrainNoModel);
    return 0;
  }
  const int32_t chosen = RunWindow(company, train);
  if (chosen < 0) return 0;
  // The world ran under the window: the company and the train are looked up
  // again, and only what they still are gets a command.
  company = LocalCompany();
  if (!company || static_cast<int32_t>(company->id) != companyId) return 0;
  if (train == 0) {
    CmdCreateTrain c{};
    CommandInit(&c, kCmdCreateTrain);
    c.company = static_cast<int8_t>(companyId);
    c.unused = 0;
    c.engine_model = static_cast<uint8_t>(chosen);
    int32_t source = routeSource;
    if (source == 0) source = g_SelectedTrainId > 0 ? g_SelectedTrainId : 0;
    // A selection left from before names another company's train by now.
    if (!TrainRouteSourceAccepted(static_cast<uint32_t>(source), companyId)) source = 0;
    c.source_train = static_cast<uint16_t>(source);
    g_TrainBuyEngineClass = g_EngineModels[chosen].engineClass;
    CommandSubmit(&c.header);
    return 1;
  }
  if (!OwnLiveTrain(train)) return 0;
  CmdReplaceEngine c{};
  CommandInit(&c, kCmdReplaceEngine);
  c.train = static_cast<uint16_t>(train);
  c.engine_model = static_cast<uint8_t>(chosen);
  CommandSubmit(&c.header);
  return 1;
}

int TrainBuyProc(Window*, UiMessage* m) {
  GameTick();
  if (Company* company = LocalCompany();
      company && g_BuyWindow && OfferChanged(*company) && !RefreshList(g_BuyWindow, *company)) {
    // The last model went out of service under the window.
    OkBox(kTextTrainNoModel);
    TrainBuyChosen = -1;
    m->code = 201;
    m->a = 0;
    return 1;
  }
  if (m->code == 203 && m->a == kTrainBuyLoadUp) {
    EnginePanelSetLoad(EnginePanelNow().load + 5 > 100 ? 100 : EnginePanelNow().load + 5);
    return 0;
  }
  if (m->code == 203 && m->a == kTrainBuyLoadDown) {
    EnginePanelSetLoad(EnginePanelNow().load < 10 ? 5 : EnginePanelNow().load - 5);
    return 0;
  }
  if (m->code == 203 && m->a == kTrainBuyButtonCancel) {
    TrainBuyChosen = -1;
    m->code = 201;
    m->a = 0;
    return 1;
  }
  const bool buy = (m->code == 203 && m->a == kTrainBuyButtonBuy) || (m->code == 202 && m->a == kTrainBuyList);
  if (buy) {
    if (!Choose()) return 0;
    m->code = 201;
    m->a = TrainBuyChosen >= 0;
    return 1;
  }
  return 1;
}

void TrainBuyRowDraw(int, int, const char*, int item, int x, int y, int w, int h, int) {
  if (item < 0 || item >= kEngineModelCount) return;
  ImageList* set = g_SharedImages[kSideViews].images;
  const int type = ClampVehicleType(g_EngineModels[item].engineVehicleType);
  if (Image* image = set ? ImageListGet(set, static_cast<uint32_t>(type)) : nullptr)
    DrawImageFrame(image, &ScreenBitmap, x + 7, y - 39, 1, x, y, x + w - 1, y + h - 1, 16, 0, 3, kNoTint);
  Font* font = ControlLoadFont(kListFont);
  if (!font) return;
  DrawText(font, &ScreenBitmap, GetText(EngineModelNameTexts[item]), x + 10, y + 41, w - 20, 12, 0, 2, 1, 1, x, y,
           x + w - 1, y + h - 1, 0);
  ResRelease(font);
}

void TrainBuySelect(int, int item) {
  if (!g_BuyWindow) return;
  if (item < 0 || item >= kEngineModelCount) {
    // The filler row cannot be chosen: back to the model highlighted before.
    InputQueueRemoveType(kMotionEvent);
    if (TrainBuyHighlighted >= 0)
      WindowSendMessage(g_BuyWindow, 109, kTrainBuyList, static_cast<uintptr_t>(TrainBuyHighlighted), 0);
    return;
  }
  TrainBuyHighlighted = item;
  EnginePanelRelease();
  EnginePanelSetType(static_cast<uint32_t>(g_EngineModels[item].engineVehicleType));
  WindowSendMessage(g_BuyWindow, 150, kTrainBuyPanel, 0, 0);
}
