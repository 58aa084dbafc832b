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
#include "screens/dialogs/message_box.h"
#include "ui/controls/button.h"
#include "ui/controls/picture.h"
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

void LogoPickerBuild(Window* window, int x, int y, int w, int) {
  static char logos[] = "clogo_56.imb";
  PictureDesc d{};
  d.id = kLogoPicture;
  d.type = kControlPicture;
  d.layer = 3;
  d.x = static_cast<int16_t>(x + w / 2 - 28);  // the kit's logos are 56 wide
  d.y = static_cast<int16_t>(y);
  d.w = 100;
  d.h = 100;
  d.imageColour = kImageColourNone;
  d.imageName = logos;
  d.frame = static_cast<int16_t>(ChosenLogo());
  if (Picture* picture = PictureCreate(nullptr, &d)) WindowAddControl(window, picture);
  // The kit's page arrows of the box's image set.
  LogoButton(window, kLogoPrevious, x + w / 2 - 62, y + 16, 5, 6);
  LogoButton(window, kLogoNext, x + w / 2 + 38, y + 16, 7, 8);
}

int LogoPickerFilter(Window* window, UiMessage* m) {
  if (m->code != 203 || (m->a != kLogoPrevious && m->a != kLogoNext)) return 1;
  const int32_t count = static_cast<int32_t>(FreeLogoSlots().size());
  if (count > 0) g_LogoChoice = (g_LogoChoice + (m->a == kLogoNext ? 1 : count - 1)) % count;
  ShowChosenLogo(window);
  return 0;
}

// Opens the box on the name and logo; 102 when confirmed.
int NameAndLogoBox(int32_t text, char* name, int32_t ownSlot) {
  const std::vector<int32_t> free = FreeLogoSlots();
  g_LogoChoice = 0;
  for (size_t i = 0; i < free.size(); ++i)
    if (free[i] == ownSlot) g_LogoChoice = static_cast<int32_t>(i);
  return ShowMessageBox(GetText(text), 2, -1, -1, name, kNameLength, kLogoContentHeight, LogoPickerBuild,
                        LogoPickerFilter);
}

void RefusalBox(int32_t text) {
  char buf[512];
  char arg[64];
  if (text == kTextFoundRosterFull) {
    std::snprintf(arg, sizeof arg, "%u", kMaxCompaniesInPlay);
    FormatText(buf, sizeof buf, GetText(text), arg);
  } else if (text == kTextFoundNoMoney || text == kTextFoundNoMoneyMargin) {
    FormatMoney(arg, sizeof arg, 2, sizeof arg - 1, kFoundingMinimumMoney);
    FormatText(buf, sizeof buf, GetText(text), arg);
  } else {
    CopyBounded(buf, GetText(text), sizeof buf - 1);
  }
  ShowMessageBox(buf, 1);
}
}  // namespace

FoundingCapitalRange FoundingCapitalRangeFor(int32_t investment, float skillFactor) {
  const double product = static_cast<double>(investment) * skillFactor;
  int64_t limit = product >= 1e9 ? 1000000000 : static_cast<int64_t>(product);
  if (limit < 200000 - static_cast<int64_t>(investment)) limit = 200000 - static_cast<int64_t>(investment);
  if (limit < 50000) limit = 50000;
  if (limit > 4000000) limit = 4000000;
  FoundingCapitalRange r{};
  r.step = limit <= 99999 ? 1000 : limit <= 999999 ? 10000 : 100000;
  int64_t minimum = std::min<int64_t>(500000 - static_cast<int64_t>(investment), limit / 2);
  if (minimum < 0) minimum = 0;
  minimum = (minimum + r.step - 1) / r.step * r.step;
  r.minimum = static_cast<int32_t>(minimum);
  r.maximum = static_cast<int32_t>(std::max<int64_t>(limit / r.step * r.step, minimum + r.step));
  r.positions = (r.maximum - r.minimum) / r.step + 1;
  if (r.positions < 3) r.positions = 3;
  return r;
}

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
    // The game ran under the box: the company may be gone.
    if (!LiveCompany(static_cast<int32_t>(id))) return 0;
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
    RefusalBox(text);
    return 0;
  }
  // The default name is read here; the executor moves the counter on every peer.
  CopyBounded(name, GetText(kCompanyDefaultNameText + static_cast<int32_t>(g_GameState.founding_counter %
                                                                          kCompanyDefaultNames)),
              kNameLength);
  g_RenamedCompany = 0;
  if (NameAndLogoBox(kTextFound, name, -1) != 102) return 0;
  const int32_t logo = ChosenLogo();
  player = LivePlayer(playerId);
  if (!player) return 0;

  // The sliders' starting places: both at their middle positions.
  const FoundingInvestmentRange inv = FoundingInvestmentRangeFor(FoundingAvailableMoney(player));
  const int32_t investment = AmountAt(inv.minimum, inv.maximum, inv.positions, (inv.positions - 1) / 2);
  const FoundingCapitalRange cap = FoundingCapitalRangeFor(investment, PlayerSkillFactor(player));
  const int32_t outside = AmountAt(cap.minimum, cap.maximum, cap.positions, (cap.positions - 1) / 2);
  if (int32_t text = FoundCompanyRefusal(player, investment, outside)) {
    if (text > 0) RefusalBox(text);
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
