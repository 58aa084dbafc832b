// The finance tab's actions: share issue and buy-back, bond issue and
// repayment, the dividend box. Each refuses with the text of the check the
// executor runs again on every peer, asks in a box and sends its command.
#include "screens/company/company_finance_dialogs.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/finance/credit_rating.h"
#include "economy/finance/finance_limits.h"
#include "economy/finance/stock.h"
#include "economy/market/share_price.h"
#include "platform/core/language.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "screens/dialogs/message_box.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_record.h"
#include "ui/controls/button.h"
#include "ui/controls/text_edit.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"

float DividendChoice = 0.0f;

namespace {

constexpr int32_t kTextDividendAtMost = 2370, kTextDividendCut = 2713, kTextDividendSuspended = 2274;
constexpr double kIssueFee = 0.05, kBondFee = 0.02;
constexpr uint16_t kRaise = 1683, kLower = 1684, kChoiceLine = 1685, kTotalLine = 1686;
// The kit's dividend buttons in "eagled.imb": raise, then lower, each up and
// pressed.
constexpr uint16_t kRaiseFrame = 23, kLowerFrame = 25;

std::string T(int32_t id) { return GetText(id); }
std::string Money(double value, int style) {
  char b[48];
  return FormatMoney(b, sizeof b, style, 20, value);
}
std::string Count(double value) {
  char b[48];
  return FormatNumber(b, sizeof b, 1, 20, 1, value);
}
std::string Percent(double value) {
  char b[48];
  return FormatNumber(b, sizeof b, 4, 20, 1, value);
}
std::string Fill(int32_t id, const std::string& a, const std::string& b = std::string()) {
  char out[512];
  return FormatText(out, sizeof out, GetText(id), a.c_str(), b.c_str());
}
std::string Line(int32_t label, const std::string& value) {
  return "{[HJL][ML50]" + T(label) + ":}{[HJR][MR50]" + value + "}\n";
}
std::string Total(int32_t label, const std::string& value) { return "\n" + Line(label, value); }

void Notice(const std::string& text) { ShowMessageBox(text.c_str(), 1); }
bool Confirmed(const std::string& text) { return ShowMessageBox(text.c_str(), 2) == 102; }

// A refusal of the shared checks as its box, filled with the figures the
// executor gives a sender whose command it refuses.
void Refusal(const Company* company, int32_t text) {
  if (text == kActionNotOffered) return;
  RefusalValues values;
  CompanyFinanceRefusalValues(company, text, &values);
  char out[512];
  Notice(FormatRefusal(out, sizeof out, GetText(text), values));
}

// The selected company again after a box, under which the game ran.
Company* Still(uint32_t id) { return LiveCompany(static_cast<int32_t>(id)); }

// Where a bond is among the company's live bonds, -1 when none is the same.
int32_t BondIndexOf(const Company* company, const CompanyBond& bond) {
  for (uint32_t i = 0; i < CompanyLiveBondCount(company); ++i) {
    const CompanyBond& b = company->bonds[i];
    if (b.amount == bond.amount && b.maturity_year == bond.maturity_year && b.interest_rate == bond.interest_rate)
      return static_cast<int32_t>(i);
  }
  return -1;
}

void SetLine(uint16_t id, const std::string& text) {
  if (Window* box = CurrentMessageBox())
    WindowSendMessage(box, 113, id, reinterpret_cast<uintptr_t>(text.c_str()), 0);
}

void AddText(Window* w, uint16_t id, int x, int y, int width, int height, const std::string& text) {
  TextEditDesc d{};
  ControlDescPlace(&d, id, kControlTextEdit, 3, x, y, width, height);
  d.valign = 1;
  d.fontNumber = 2;
  d.textColour = 1;
  d.maxLength = 1023;
  d.text = text.c_str();
  if (TextEdit* t = EditCreate(nullptr, &d)) WindowAddControl(w, t);
}

void AddArrow(Window* w, uint16_t id, int x, int y, uint16_t frame) {
  AddImageButton(w, id, x, y, 34, 18, "eagled.imb", frame, static_cast<uint16_t>(frame + 1));
}

std::string ChoiceText() { return "{[HJL]" + T(294) + ":}{[HJR]" + Money(DividendChoice, 3) + "}"; }
std::string TotalText(const Company* company) {
  const double total = company ? static_cast<double>(company->shares_outstanding) * DividendChoice : 0.0;
  return "{[HJL]" + T(295) + ":}{[HJR]" + Money(total, 1) + "}";
}

}  // namespace

// The game runs under the confirmation box: the price, and with it the
// block, may have moved by OK. The command is sent only for the figures the
// player confirmed; moved, the dialog asks again with those now on offer
// (or refuses, when the move took the offer away).
void IssueStockDialog() {
  Company* company = SelectedCompany();
  if (!company) return;
  const uint32_t id = company->id;
  for (;;) {
    const int32_t block = CompanyStockIssueBlock(company);
    if (int32_t text = CompanyStockIssueRefusal(company, block)) return Refusal(company, text);
    const double price = CompanyStockIssuePrice(company);
    // In double: a large block at a high price passes 32 bits.
    const double proceeds = std::trunc((std::trunc(block * price * (1.0 - kIssueFee)) + 500) / 1000) * 1000;
    const std::string text = T(279) + "\n\n" + Line(280, Count(block)) + Line(281, Money(price, 2)) +
                             Line(282, Percent(kIssueFee)) + Total(283, Money(proceeds, 2)) + "\n" + T(119);
    if (!Confirmed(text) || !(company = Still(id))) return;
    if (CompanyStockIssueBlock(company) != block || CompanyStockIssuePrice(company) != price) continue;
    CmdIssueStock c{};
    CommandInit(&c, kCmdIssueStock);
    c.company = static_cast<int8_t>(id);
    c.count = block;
    CommandSubmit(&c.header);
    return;
  }
}

void BuyBackStockDialog() {
  Company* company = SelectedCompany();
  if (!company) return;
  const uint32_t id = company->id;
  for (;;) {
    const int32_t block = CompanyBuyBackBlock(company);
    if (int32_t text = CompanyBuyBackRefusal(company, block)) return Refusal(company, text);
    const double price = CompanyBuyBackPrice(company);
    const double cost = CompanyBuyBackCost(company);
    const std::string text = T(285) + "\n\n" + Line(280, Count(block)) + Line(281, Money(price, 2)) +
                             Line(286, Percent(g_GameState.share_fee_rate)) +
                             Total(287, Money(std::trunc((cost + 500) / 1000) * 1000, 2)) + "\n" + T(120);
    if (!Confirmed(text) || !(company = Still(id))) return;
    if (CompanyBuyBackBlock(company) != block || CompanyBuyBackPrice(company) != price) continue;
    CmdIssueStock c{};
    CommandInit(&c, kCmdIssueStock);
    c.company = static_cast<int8_t>(id);
    c.count = -block;
    CommandSubmit(&c.header);
    return;
  }
}

void IssueBondDialog() {
  Company* company = SelectedCompany();
  if (!company) return;
  const uint32_t id = company->id;
  // As the share issue: the bond is sold only at the rate confirmed.
  for (;;) {
    if (int32_t text = CompanyBondIssueRefusal(company, kBondOfferAmount, kBondOfferYears))
      return Refusal(company, text);
    const double rate = CompanyNewBondRate(company, kBondOfferAmount, kBondOfferYears);
    const std::string text = T(291) + "\n\n" + Line(292, Money(kBondOfferAmount, 1)) + Line(60, Percent(rate)) +
                             Line(282, Percent(kBondFee)) + "\n" + T(121);
    if (!Confirmed(text) || !(company = Still(id))) return;
    if (CompanyNewBondRate(company, kBondOfferAmount, kBondOfferYears) != rate) continue;
    CmdIssueBond c{};
    CommandInit(&c, kCmdIssueBond);
    c.company = static_cast<int8_t>(id);
    c.amount = kBondOfferAmount;
    c.years = kBondOfferYears;
    CommandSubmit(&c.header);
    return;
  }
}

void RepayBondDialog(int32_t bond) {
  Company* company = SelectedCompany();
  if (!company) return;
  if (int32_t text = CompanyBondRepayRefusal(company, bond)) return Refusal(company, text);
  const uint32_t id = company->id;
  const CompanyBond chosen = company->bonds[bond];
  if (!Confirmed(Fill(288, Percent(kBondFee), Money(chosen.amount, 1))) || !(company = Still(id))) return;
  // The game ran under the box: a bond that fell due meanwhile moved the
  // later ones down. The one confirmed is sent where it is now; gone, none.
  const int32_t now = BondIndexOf(company, chosen);
  if (now < 0) return;
  CmdRepayBond c{};
  CommandInit(&c, kCmdRepayBond);
  c.company = static_cast<int8_t>(id);
  c.bond = static_cast<int16_t>(now);
  CommandSubmit(&c.header);
}

void DividendDialog() {
  Company* company = SelectedCompany();
  if (!company) return;
  // The rule alone: any value the box can reach is within the ceiling.
  if (CompanyDividendRefusal(company, 0.0f) == kTextRuleOff) return Notice(T(kTextRuleOff));
  const uint32_t id = company->id;
  for (;;) {
    const float shown = company->dividend;
    ShowMessageBox("", 1, -1, -1, nullptr, 0, 170, DividendBoxBuild, DividendBoxFilter);
    if (!(company = Still(id))) return;
    // The game ran under the box: the board may have cut the dividend, or the
    // earnings fallen below the one chosen. A value the command would refuse,
    // or the old dividend left as it was (which would undo the board's cut
    // unasked), is not sent: the player is told why and chooses again from
    // the dividend now.
    const int32_t refusal = CompanyDividendRefusal(company, DividendChoice);
    if (refusal == kTextRuleOff) return Notice(T(kTextRuleOff));
    const bool cut = company->dividend < shown;
    if (refusal == 0 && !(cut && DividendChoice == shown)) break;
    if (cut)
      Notice(company->dividend > 0.0f ? Fill(kTextDividendCut, Money(company->dividend, 3))
                                      : T(kTextDividendSuspended));
    else
      Notice(T(kTextDividendAtMost));
  }
  // Sent on every close, the value changed or not.
  CmdSetDividend c{};
  CommandInit(&c, kCmdSetDividend);
  c.company = static_cast<int8_t>(id);
  c.dividend = DividendChoice;
  CommandSubmit(&c.header);
}

void DividendBoxBuild(Window* window, int x, int y, int w, int) {
  const Company* company = SelectedCompany();
  DividendChoice = company ? company->dividend : 0.0f;
  AddText(window, 0, x, y + 20, w, 20, T(296));
  AddText(window, 0, x, y + 77, w - 40, 20,
          "{[HJL]" + T(162) + ":}{[HJR]" + Count(company ? company->shares_outstanding : 0) + "}");
  AddText(window, kChoiceLine, x, y + 107, w - 40, 20, ChoiceText());
  AddArrow(window, kRaise, x + w - 34, y + 92, kRaiseFrame);
  AddArrow(window, kLower, x + w - 34, y + 114, kLowerFrame);
  AddText(window, kTotalLine, x, y + 137, w - 40, 20, TotalText(company));
}

int DividendBoxFilter(Window*, UiMessage* msg) {
  if (msg->code != 203 || (msg->a != kRaise && msg->a != kLower)) return 1;
  const Company* company = SelectedCompany();
  if (!company) return 0;
  // The step grows with the dividend: a sixth of it, in fives of cents.
  int32_t step = 5 * static_cast<int32_t>(std::trunc((DividendChoice * 100.0 / 6 + 2.5) / 5));
  if (step < 5) step = 5;
  if (msg->a == kRaise) {
    const float ceiling = CompanyDividendCeiling(company);
    if (DividendChoice + 0.0099 >= ceiling) {
      Notice(T(kTextDividendAtMost));
      return 0;
    }
    const float raised = static_cast<float>(std::trunc(DividendChoice * 100.0 + step + 0.5) / 100);
    DividendChoice = raised < ceiling ? raised : ceiling;
  } else {
    const float lowered = static_cast<float>(std::trunc(DividendChoice * 100.0 - step + 0.5) / 100);
    DividendChoice = lowered > 0.0f ? lowered : 0.0f;
  }
  DividendBoxUpdateTexts();
  UiUpdateScreen(1, 0);
  return 0;
}

void DividendBoxUpdateTexts() {
  SetLine(kChoiceLine, ChoiceText());
  SetLine(kTotalLine, TotalText(SelectedCompany()));
}
