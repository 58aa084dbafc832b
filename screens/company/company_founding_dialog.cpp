#include "screens/company/company_founding_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>
#include <cstring>

#include "economy/company.h"
#include "economy/company_founding.h"
#include "economy/player.h"
#include "platform/core/language.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "scenario/settings.h"
#include "screens/dialogs/message_box.h"
#include "screens/dialogs/small_dialogs.h"
#include "ui/controls/button.h"
#include "ui/controls/picture.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/text_edit.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_record.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"

namespace {
constexpr int kTextFound = 146;
constexpr int kTextRename = 2318;
constexpr int kNameLength = 30;

// The slider's amount at a position, as the slider reports it.
int32_t AmountAt(int32_t minimum, int32_t maximum, int32_t positions, int32_t position) {
  if (positions < 2) return minimum;
  return minimum + static_cast<int32_t>(static_cast<int64_t>(position) * (maximum - minimum) / (positions - 1));
}

constexpr uint16_t kLogoPicture = 35610, kLogoPrevious = 35611, kLogoNext = 35612;
// The box's OK button (of OK and Cancel).
constexpr uint32_t kBoxOk = 102;
constexpr int kLogoContentHeight = 110;

// The logo picker's state while the box is open.
uint32_t g_RenamedCompany = 0;
int32_t g_LogoChoice = 0;

// Slots no company in play shows; the renamed company's own counts as free.
// Counted here rather than through a flag in the world, which a computer
// company founded under the box would read on this peer alone.
std::vector<int32_t> FreeLogoSlots() {
  std::vector<int32_t> free;
  const Company* renamed = g_RenamedCompany ? LiveCompany(static_cast<int32_t>(g_RenamedCompany)) : nullptr;
  for (int32_t slot = 0; slot < kLogoSlots; ++slot)
    if (!LogoSlotTaken(slot, renamed)) free.push_back(slot);
  return free;
}
int32_t ChosenLogo() {
  const std::vector<int32_t> free = FreeLogoSlots();
  if (free.empty()) return kLogoSlots;  // the executor draws one
  return free[static_cast<size_t>(g_LogoChoice) % free.size()];
}

void ShowChosenLogo(Window* window) {
  if (Control* picture = window ? WindowFindControl(window, kLogoPicture) : nullptr) {
    UiMessage m{};
    m.code = 110;
    m.a = kLogoPicture;
    m.b = static_cast<uintptr_t>(ChosenLogo());
    picture->HandleMessage(&m);
  }
}

void LogoButton(Window* window, uint16_t id, int x, int y, uint16_t normal, uint16_t pressed) {
  AddImageButton(window, id, x, y, 24, 24, "eagled.imb", normal, pressed);
}

// The founding box's two sliders: the player's own investment and the
// outside capital, their ranges and the amounts chosen.
constexpr uint16_t kInvestmentText = 35601, kInvestmentSlider = 35602, kCapitalText = 35605, kCapitalSlider = 35606;
constexpr int32_t kTextInvestment = 541, kTextCapital = 542;
constexpr const char* kSliderArt = "horsb_2.imb";
constexpr int kSlidersHeight = 120;
constexpr int kFoundingHintSeen = 2, kFoundingHint = 3;
struct FoundingSliders {
  Window* window = nullptr;
  int32_t money = 0;
  float skill = 1.0f;
  FoundingInvestmentRange investmentRange{};
  FoundingCapitalRange capitalRange{};
  int32_t investment = 0;
  int32_t outside = -1;  // not chosen yet
};
FoundingSliders g_Found;
bool g_Founding = false;

int32_t SliderPosition(uint16_t id) {
  const Control* c = g_Found.window ? WindowFindControl(g_Found.window, id) : nullptr;
  return c ? static_cast<int32_t>(static_cast<const ScrollBar*>(c)->position) : 0;
}

void SendToBox(uint32_t code, uint16_t id, uintptr_t b) {
  if (g_Found.window) WindowSendMessage(g_Found.window, code, id, b, 0);
}

void FoundDialogSetInvestmentSlider(bool centre) {
  const FoundingInvestmentRange& r = g_Found.investmentRange = FoundingInvestmentRangeFor(g_Found.money);
  SendToBox(119, kInvestmentSlider, static_cast<uintptr_t>(r.positions));
  if (centre) SendToBox(102, kInvestmentSlider, static_cast<uintptr_t>((r.positions - 1) / 2));
}

void FoundDialogSetCapitalSlider(bool recentre) {
  const FoundingCapitalRange& r = g_Found.capitalRange = FoundingCapitalRangeFor(g_Found.investment, g_Found.skill);
  SendToBox(119, kCapitalSlider, static_cast<uintptr_t>(r.positions));
  int32_t position = (r.positions - 1) / 2;
  if (g_Found.outside != -1 && !recentre) {
    // The place nearest below the amount chosen, as far as the new range has it.
    const int64_t per = (static_cast<int64_t>(r.maximum) - r.minimum) / (r.positions - 1);
    const int64_t at = per > 0 ? (static_cast<int64_t>(g_Found.outside) - r.minimum) / per : 0;
    position = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(at, 0), r.positions - 1));
  }
  SendToBox(102, kCapitalSlider, static_cast<uintptr_t>(position));
}

void FoundDialogUpdateAmounts() {
  char money[64];
  FormatMoney(money, sizeof money, 2, sizeof money - 1, g_Found.investment);
  SendToBox(113, kInvestmentText, reinterpret_cast<uintptr_t>(money));
  FormatMoney(money, sizeof money, 2, sizeof money - 1, g_Found.outside < 0 ? 0 : g_Found.outside);
  SendToBox(113, kCapitalText, reinterpret_cast<uintptr_t>(money));
  UiUpdateScreen(1, 0);
}

// Reading the sliders moves them (the capital's range follows the
// investment): their callbacks wait until the amounts are settled.
int g_SettingSliders = 0;

void FoundDialogSlidersChanged(bool investmentMoved) {
  if (!g_Found.window || !WindowFindControl(g_Found.window, kInvestmentSlider)) return;
  RepaintHold hold;
  ++g_SettingSliders;
  const FoundingInvestmentRange& i = g_Found.investmentRange;
  g_Found.investment = AmountAt(i.minimum, i.maximum, i.positions, SliderPosition(kInvestmentSlider));
  if (investmentMoved) FoundDialogSetCapitalSlider(false);
  const FoundingCapitalRange& c = g_Found.capitalRange;
  g_Found.outside = AmountAt(c.minimum, c.maximum, c.positions, SliderPosition(kCapitalSlider));
  FoundDialogSetCapitalSlider(false);
  --g_SettingSliders;
  FoundDialogUpdateAmounts();
}

void StartCompanySliderChanged(ScrollBar* bar, int) {
  if (bar && !g_SettingSliders) FoundDialogSlidersChanged(bar->id == kInvestmentSlider);
}

// Captions and amounts above each slider; the amounts right of the slider's end.
void FoundingSlidersBuild(Window* window, int x, int y, int w) {
  g_Found.window = window;
  g_Found.outside = -1;
  ++g_SettingSliders;
  AddTextLabel(window, 0, x, y + 10, w, 16, GetText(kTextInvestment), 0);
  AddTextLabel(window, kInvestmentText, x, y + 26, w - 5, 28, "", 1);
  AddSlider(window, kInvestmentSlider, x + 6, y + 30, kSliderArt, 1, 1, 4, 6, &StartCompanySliderChanged);
  AddTextLabel(window, 0, x, y + 66, w, 16, GetText(kTextCapital), 0);
  AddTextLabel(window, kCapitalText, x, y + 82, w - 5, 28, "", 1);
  AddSlider(window, kCapitalSlider, x + 6, y + 86, kSliderArt, 1, 1, 4, 6, &StartCompanySliderChanged);
  FoundDialogSetInvestmentSlider(true);
  FoundDialogSetCapitalSlider(true);
  --g_SettingSliders;
  FoundDialogSlidersChanged(false);
  ++g_SettingSliders;
  FoundDialogSetCapitalSlider(true);
  --g_SettingSliders;
  FoundDialogSlidersChanged(false);
}

void LogoPickerBuild(Window* window, int x, int y, int w, int) {
  if (g_Founding) {
    FoundingSlidersBuild(window, x, y, w);
    y += kSlidersHeight;
  }
  // The kit's logos are 56 wide.
  AddPicture(window, kLogoPicture, x + w / 2 - 28, y, 100, 100, "clogo_56.imb", ChosenLogo(), 3, 0);
  // The kit's page arrows of the box's image set.
  LogoButton(window, kLogoPrevious, x + w / 2 - 62, y + 16, 5, 6);
  LogoButton(window, kLogoNext, x + w / 2 + 38, y + 16, 7, 8);
}

// A founding or naming refusal (of a typed name, when one is given), in a
// box of its own over the dialog.
void RefusalBox(int32_t text, const char* name = nullptr, const Company* renamed = nullptr) {
  RefusalValues values;
  FoundingRefusalValues(text, name, renamed, &values);
  char buf[512];
  if (values.value[0][0]) {
    FormatRefusal(buf, sizeof buf, GetText(text), values);
  } else {
    CopyBounded(buf, GetText(text), sizeof buf - 1);
  }
  ShowMessageBox(buf, 1);
}

const Company* RenamedCompany() {
  return g_RenamedCompany ? LiveCompany(static_cast<int32_t>(g_RenamedCompany)) : nullptr;
}

int LogoPickerFilter(Window* window, UiMessage* m) {
  // OK with a name no company may take keeps the box open on it.
  if (m->code == 203 && m->a == kBoxOk) {
    const char* typed = MessageBoxEditText();
    if (int32_t text = CompanyNameRefusal(typed, RenamedCompany())) {
      RefusalBox(text, typed, RenamedCompany());
      return 0;
    }
    return 1;
  }
  if (m->code != 203 || (m->a != kLogoPrevious && m->a != kLogoNext)) return 1;
  const int32_t count = static_cast<int32_t>(FreeLogoSlots().size());
  if (count > 0) g_LogoChoice = (g_LogoChoice + (m->a == kLogoNext ? 1 : count - 1)) % count;
  ShowChosenLogo(window);
  // The logo chosen last is offered first the next time.
  SetSettingsU32(kSettingsLastLogo, static_cast<uint32_t>(ChosenLogo()));
  SaveSettings();
  return 0;
}

// Opens the box on the name and logo (and, founding, the sliders); 102
// when confirmed. The logo offered first is the slot given when it is free.
int NameAndLogoBox(int32_t text, char* name, int32_t ownSlot) {
  const std::vector<int32_t> free = FreeLogoSlots();
  g_LogoChoice = 0;
  for (size_t i = 0; i < free.size(); ++i)
    if (free[i] == ownSlot) g_LogoChoice = static_cast<int32_t>(i);
  const int result = ShowMessageBox(GetText(text), 2, -1, -1, name, kNameLength,
                                    kLogoContentHeight + (g_Founding ? kSlidersHeight : 0), LogoPickerBuild,
                                    LogoPickerFilter);
  g_Found.window = nullptr;
  return result;
}
}  // namespace

int StartCompanyDialog(Company* company) {
  char name[kNameLength + 1] = {};
  if (company) {
    const uint32_t id = company->id;
    CopyBounded(name, company->name, kNameLength);
    g_RenamedCompany = id;
    const int result = NameAndLogoBox(kTextRename, name, company->logo_slot);
    const int32_t logo = ChosenLogo();
    g_RenamedCompany = 0;
    if (result != 102) return 0;
    // The game ran under the box: the company may be gone, or another have
    // taken the name.
    const Company* renamed = LiveCompany(static_cast<int32_t>(id));
    if (!renamed) return 0;
    if (int32_t text = CompanyNameRefusal(name, renamed)) {
      RefusalBox(text, name, renamed);
      return 0;
    }
    CmdRenameCompany c{};
    CommandInit(&c, kCmdRenameCompany);
    c.company = static_cast<uint8_t>(id);
    CopyBounded(c.name, name, kNameLength);
    c.logo = static_cast<uint8_t>(logo);
    CommandSubmit(&c.header);
    return 1;
  }

  const int32_t playerId = g_CurrentPlayerId;
  const Player* player = LivePlayer(playerId);
  if (!player) return 0;
  if (int32_t text = FoundCompanyRefusal(player, -1, -1)) {
    if (text > 0) RefusalBox(text);
    return 0;
  }
  // The default name is read here; the executor moves the counter on every
  // peer. A name typed before, when there is one, comes first, unless a
  // company in play (another player's, founded meanwhile) goes by it.
  const char* remembered = SettingsText(kSettingsLastCompanyName);
  if (std::strlen(remembered) > 1 && CompanyNameRefusal(remembered, nullptr) == 0)
    CopyBounded(name, remembered, kNameLength);
  else
    CopyBounded(name, GetText(kCompanyDefaultNameText + static_cast<int32_t>(g_GameState.founding_counter %
                                                                            kCompanyDefaultNames)),
                kNameLength);
  MarkHintSeen(kFoundingHintSeen);
  ShowTutorialHint(kFoundingHint);
  g_RenamedCompany = 0;
  g_Found = FoundingSliders{};
  g_Found.money = FoundingAvailableMoney(player);
  g_Found.skill = PlayerSkillFactor(player);
  g_Founding = true;
  const int answer = NameAndLogoBox(kTextFound, name, static_cast<int32_t>(SettingsU32(kSettingsLastLogo)));
  g_Founding = false;
  if (answer != 102) return 0;
  const int32_t logo = ChosenLogo();
  player = LivePlayer(playerId);
  if (!player) return 0;
  SetSettingsText(kSettingsLastCompanyName, kNameLength + 1, name);
  SaveSettings();

  const int32_t investment = g_Found.investment, outside = g_Found.outside < 0 ? 0 : g_Found.outside;
  if (int32_t text = FoundCompanyRefusal(player, investment, outside)) {
    if (text > 0) RefusalBox(text);
    return 0;
  }
  if (int32_t text = CompanyNameRefusal(name, nullptr)) {
    RefusalBox(text, name);
    return 0;
  }
  CmdFoundCompany c{};
  CommandInit(&c, kCmdFoundCompany);
  c.player = static_cast<uint8_t>(playerId);
  CopyBounded(c.name, name, kNameLength);
  c.logo = static_cast<uint8_t>(logo);
  c.investment[0] = static_cast<uint32_t>(investment + outside);
  c.investment[1] = static_cast<uint32_t>(investment);
  CommandSubmit(&c.header);
  return 1;
}
