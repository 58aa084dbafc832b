#include "screens/company/company_founding_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "economy/company.h"
#include "economy/company_founding.h"
#include "economy/player.h"
#include "platform/core/language.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "screens/dialogs/message_box.h"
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
    if (ShowMessageBox(GetText(kTextRename), 2, -1, -1, name, kNameLength) != 102) return 0;
    // The game ran under the box: the company may be gone.
    Company* renamed = LiveCompany(static_cast<int32_t>(id));
    if (!renamed) return 0;
    CmdRenameCompany c{};
    CommandInit(&c, kCmdRenameCompany);
    c.company = static_cast<uint8_t>(id);
    CopyBounded(c.name, name, kNameLength);
    c.logo = renamed->logo_slot;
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
  if (ShowMessageBox(GetText(kTextFound), 2, -1, -1, name, kNameLength) != 102) return 0;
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
  c.logo = static_cast<uint8_t>(CompanyPickFreeSlot() > 0 ? CompanyPickFreeSlotFrom(1) : kLogoSlots);
  c.investment[0] = static_cast<uint32_t>(investment + outside);
  c.investment[1] = static_cast<uint32_t>(investment);
  CommandSubmit(&c.header);
  return 1;
}
