// The company book's political, management and editor actions: the manager
// box, the chair, the shareholders' vote, bankruptcy, the merger offer, and
// the map editor's direct edits. Game actions go as commands whose executor
// runs the same checks on every peer.
#include "screens/company/company_chair_actions.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/manager_table.h"
#include "economy/ownership/board_limits.h"
#include "economy/player.h"
#include "economy/player_edits.h"
#include "economy/votes/vote_slots.h"
#include "economy/votes/votes.h"
#include "engine/text/text_layout.h"
#include "platform/core/language.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "scenario/game_file_header.h"
#include "screens/company/company_pages.h"
#include "screens/company/company_screen.h"
#include "screens/dialogs/message_box.h"
#include "screens/manager/screen_manager.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_record.h"
#include "ui/controls/button.h"
#include "ui/controls/picture.h"
#include "ui/controls/text_edit.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/state/game_data_access.h"
#include "world/state/game_data_init.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"

int32_t ManagerHireCost[2] = {0, 0};

namespace {

// The candidates the manager box shows, and whether one of them was taken
// while it was open.
int32_t g_ManagerBoxRows[2] = {-1, -1};
bool g_ManagerBoxStale = false;

constexpr int32_t kTextCompanyGone = 4350, kTextNoLongerChairman = 4351;
constexpr uint16_t kHireButton = 1681;
// The kit's hiring plate in "eagled.imb", up and pressed.
constexpr uint16_t kHireFrame = 27;
constexpr int kEditLength = 30;

std::string T(int32_t id) { return GetText(id); }
std::string Money(double value, int style) {
  char b[48];
  return FormatMoney(b, sizeof b, style, 20, value);
}
std::string Fill(int32_t id, const std::string& a, const std::string& b = std::string()) {
  char out[512];
  return FormatText(out, sizeof out, GetText(id), a.c_str(), b.c_str());
}
void Notice(const std::string& text) { ShowMessageBox(text.c_str(), 1); }
bool Yes(int32_t text) { return ShowMessageBox(GetText(text), 3) == 102; }

void AddText(Window* w, int x, int y, int width, int height, const std::string& text) {
  TextEditDesc d{};
  ControlDescPlace(&d, 0, kControlTextEdit, 3, x, y, width, height);
  d.fontNumber = 2;
  d.textColour = 1;
  d.maxLength = 1023;
  d.text = text.c_str();
  if (TextEdit* t = EditCreate(nullptr, &d)) WindowAddControl(w, t);
}

// The manager's bonuses, then his biography.
std::string BonusesAndBiography(const ManagerRow& m, int width) {
  return ManagerBonusText(m, g_GameDataFonts[1], width) + "\n" + T(m.biography_text);
}

// Reads a whole decimal number typed into an input box: false for anything
// else, or for one past 32 bits.
bool WholeNumber(const char* text, int32_t* out) {
  while (*text == ' ') ++text;
  if (!*text) return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  while (end && *end == ' ') ++end;
  if (errno != 0 || !end || *end || v < INT32_MIN || v > INT32_MAX) return false;
  *out = static_cast<int32_t>(v);
  return true;
}

// An input box on a figure; the typed figure, or false when cancelled or
// not a whole number.
bool TypedFigure(int64_t now, int32_t* typed) {
  char buf[kEditLength + 1];
  std::snprintf(buf, sizeof buf, "%" PRId64, now);
  if (!ShowInputBox(GetText(230), 5, buf, kEditLength)) return false;
  return WholeNumber(buf, typed);
}

int32_t LocalPlayerId() { return g_CurrentPlayerId; }

void SendResign(uint32_t company) {
  CmdChairmanResign c{};
  CommandInit(&c, kCmdChairmanResign);
  c.player = static_cast<int8_t>(LocalPlayerId());
  c.company = static_cast<int8_t>(company);
  CommandSubmit(&c.header);
}

void SendNewChairman(uint32_t company) {
  CmdNewChairman c{};
  CommandInit(&c, kCmdNewChairman);
  c.player = static_cast<int8_t>(LocalPlayerId());
  c.company = static_cast<int8_t>(company);
  CommandSubmit(&c.header);
}

void SendBankruptcy(uint32_t company) {
  CmdDeclareBankruptcy c{};
  CommandInit(&c, kCmdDeclareBankruptcy);
  c.company = static_cast<int8_t>(company);
  CommandSubmit(&c.header);
}

// The bankruptcy link's refusal, told in full: empty when it stands.
std::string BankruptcyRefusalText(const Company* company) {
  const int32_t refusal = CompanyBankruptcyRefusal(company);
  if (refusal <= 0) return std::string();
  RefusalValues values;
  CompanyBankruptcyRefusalValues(company, refusal, &values);
  char out[512];
  return FormatRefusal(out, sizeof out, GetText(refusal), values);
}

// Why a chair link the page offered no longer stands for the player, in
// the words the executor gives a sender whose command it refuses.
std::string ChairLinkGone(const Company* company, const Player* player) {
  const int32_t refusal = ChairLinkGoneRefusal(company, player);
  RefusalValues values;
  ChairLinkRefusalValues(company, player, refusal, &values);
  char out[512];
  return FormatRefusal(out, sizeof out, GetText(refusal), values);
}

// What now stops the chair or bankruptcy action of a link: empty when the
// command would be carried out. The same checks as the command's executor,
// asked before the question and again at its Yes, since the game runs on
// under the box (network games, or the run-under-dialogs setting): a stock
// issue, the year's turn or another player's move can overtake the answer.
std::string ChairActionRefusal(int32_t link, uint32_t id) {
  const Company* company = LiveCompany(static_cast<int32_t>(id));
  if (!CompanyInPlay(company)) return T(kTextCompanyGone);
  const int32_t playerId = LocalPlayerId();
  const Player* player = LivePlayer(playerId);
  switch (link) {
    case 2708:
      // The chairman's link; the command names no player, so the screen
      // alone can see that the chair changed hands under the question.
      if (!player || company->chairman != player->id) return T(kTextNoLongerChairman);
      return BankruptcyRefusalText(company);
    case 2709:
      if (!player) return T(kTextRuleOff);
      if (CompanyResignRefusal(company, playerId) == 0) return std::string();
      return company->chairman == player->id ? T(kTextRuleOff) : T(kTextNoLongerChairman);
    case 2710:
      if (CompanyChairLink(company, player) == kLinkTakeTheChair) return std::string();
      return ChairLinkGone(company, player);
    case 2717: {
      if (!player) return T(kTextRuleOff);
      const int32_t refusal = ChairmanRequestRefusal(company, player);
      if (refusal == 0) return std::string();
      return refusal > 0 ? T(refusal) : ChairLinkGone(company, player);
    }
    default:
      return T(kTextRuleOff);
  }
}

// A chair or bankruptcy link: refused, told why; else the question, and on
// its Yes the command, unless the game moved under the box, when the player
// is told what stops it and nothing is sent. A refusal brings the pages up
// to date, so the links show what stands now.
int ChairQuestion(int32_t link, int32_t question, uint32_t id, int refusedResult) {
  std::string refusal = ChairActionRefusal(link, id);
  if (refusal.empty()) {
    if (!Yes(question)) return 1;
    refusal = ChairActionRefusal(link, id);
    if (refusal.empty()) {
      switch (link) {
        case 2708:
          SendBankruptcy(id);
          break;
        case 2709:
          SendResign(id);
          break;
        case 2710:
          SendNewChairman(id);
          break;
        default:
          VoteRequestPost(static_cast<int32_t>(id), LocalPlayerId());
          break;
      }
      return 1;
    }
    refusedResult = 1;
  }
  Notice(refusal);
  if (LiveCompany(static_cast<int32_t>(id))) CompanyScreenFinanceChanged(id, 1);
  return refusedResult;
}

void SetCash(Company* company) {
  const double cash = CompanyBalanceItem(company, kBalanceCash);
  const uint32_t id = company->id;
  int32_t typed = 0;
  if (!TypedFigure(static_cast<int64_t>(cash), &typed)) return;
  company = LiveCompany(static_cast<int32_t>(id));
  if (!company) return;
  // The change as the command carries it: 32 bits, saturated.
  const double change = static_cast<double>(typed) - CompanyBalanceItem(company, kBalanceCash);
  CmdAdjustCompanyCash c{};
  CommandInit(&c, kCmdAdjustCompanyCash);
  c.company = static_cast<int8_t>(id);
  c.amount = SaturateToInt(change);
  CommandSubmit(&c.header);
  CompanyScreenClearControls();
}

void SetTrackAllowance(Company* company) {
  const uint32_t id = company->id;
  int32_t typed = 0;
  if (!TypedFigure(company->track_cells_remaining, &typed)) return;
  company = LiveCompany(static_cast<int32_t>(id));
  if (!company) return;
  company->track_cells_remaining = typed;
  CompanyScreenClearControls();
}

}  // namespace

void ShowManagerBox() {
  const Company* company = SelectedCompany();
  const uint32_t id = company ? company->id : 0;
  CompanyScreenManagerBoxOpen = 1;
  // A candidate taken under the box (the game runs on) closes it; it opens
  // again with the candidates now on offer.
  do {
    g_ManagerBoxStale = false;
    ShowMessageBox("", 1, -1, -1, nullptr, 0, 450, ManagerBoxBuild, ManagerBoxFilter);
  } while (g_ManagerBoxStale && SelectedCompany() && SelectedCompany()->id == id);
  CompanyScreenManagerBoxOpen = 0;
  // A manager hired under the box left the pages as they were, but for the
  // part the box lay over: they are rebuilt whole now it has gone.
  if (id) CompanyScreenFinanceChanged(id, 1);
}

void ManagerBoxBuild(Window* window, int x, int y, int w, int) {
  const Company* company = SelectedCompany();
  if (!company) return;
  for (int k = 0; k < 2; ++k) {
    ManagerHireCost[k] = 0;
    const int32_t row = company->candidate_manager[k];
    g_ManagerBoxRows[k] = row;
    // No candidate: no row and nothing to hire.
    if (row < 0 || row >= kManagerCount) continue;
    const ManagerRow& m = g_ManagerTable[row];
    const int top = y + 14 + 220 * k;
    AddImageButton(window, static_cast<uint16_t>(kHireButton + k), x + w - 106, top - 1, 110, 54, "eagled.imb",
                   kHireFrame, kHireFrame + 1, GetText(458));
    const int32_t salary = CompanyManagerSalary(company, row);
    ManagerHireCost[k] = CompanyManagerHireCost(company, row);
    AddText(window, x, top - 20, 260 - x, 100,
            T(m.name_text) + "\n" + Fill(113, Money(salary, 2)) + "\n" + Fill(224, Money(ManagerHireCost[k], 2)));
    AddText(window, x + 10, top + 70, w - 20, 132, BonusesAndBiography(m, w - 20));
    AddPicture(window, 0, 268, top - 10, 100, 100, "portmang.imb", m.portrait, 3, 0);
  }
}

int ManagerBoxFilter(Window*, UiMessage* msg) {
  if (msg->code != 203 || (msg->a != kHireButton && msg->a != kHireButton + 1)) return 1;
  Company* company = SelectedCompany();
  if (!company) return 1;
  const int k = static_cast<int>(msg->a - kHireButton);
  const int32_t row = g_ManagerBoxRows[k];
  // Only the manager shown is hired: one taken meanwhile is replaced by a
  // candidate the player has not seen, so the box is shown again.
  if (row != company->candidate_manager[k]) {
    g_ManagerBoxStale = true;
    msg->code = 201;
    return 1;
  }
  const int32_t refusal = CompanyHireManagerRefusal(company, row);
  if (refusal > 0) {
    Notice(T(refusal));
    return 1;
  }
  if (refusal != 0) return 1;
  CmdHireManager c{};
  CommandInit(&c, kCmdHireManager);
  c.company = static_cast<int8_t>(company->id);
  c.manager = static_cast<int16_t>(row);
  CommandSubmit(&c.header);
  msg->code = 201;  // the box closes
  return 1;
}

int CompanyChairAction(int32_t link) {
  Company* company = SelectedCompany();
  if (!company) return 1;
  const uint32_t id = company->id;
  switch (link) {
    case 2702:
      // The editor draws fresh candidates on every visit.
      if (g_MapEditorFlag) {
        company->candidate_manager[0] = CompanyPickManager(company, -1);
        company->candidate_manager[1] = CompanyPickManager(company, -1);
      }
      ShowManagerBox();
      return 1;
    case 2704:
      MergerStartOffer(static_cast<int32_t>(id));
      return 0;
    case 2708:
    case 2709:
    case 2710:
      return ChairQuestion(link, link == 2708 ? 366 : link == 2709 ? 362 : 363, id, 1);
    case 2717:
      // A refusal before the question leaves the page as it is.
      return ChairQuestion(link, 365, id, 0);
    case 2711:
      if (CompanyEditorEditsOffered()) SetCash(company);
      return 1;
    case 2718:
      if (CompanyEditorEditsOffered() && g_GameFileHeader.map_options[3] != 0) SetTrackAllowance(company);
      return 1;
    case 2713:
      if (!CompanyEditorEditsOffered()) return 1;
      {
        RepaintHold hold;
        CompanyLiquidate(company, 0);
        SetScreen(1, 1);
      }
      UiUpdateScreen(1, 0);
      return 0;
    default:
      return 1;
  }
}
