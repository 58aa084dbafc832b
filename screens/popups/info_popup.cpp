/*
 * Shows message boxes that describe a game object or a manager row. For stations, trains,
 * companies, persons and managers, the opener checks its id, then Run stores it in the matching
 * global, acquires the images and shows a box whose build callback adds a painted picture. The
 * picture's painter looks the subject up from that global each time it paints, so the global has
 * to keep its value as long as the box is open. Cities and territories need no global, because
 * their text is finished before the box opens. The body texts are put together from marked-up
 * lines, mostly through Line.
 */
#include "screens/popups/info_popup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/manager_table.h"
#include "economy/market/holdings.h"
#include "economy/player.h"
#include "economy/territory/territory_rights.h"
#include "platform/core/language.h"
#include "platform/core/textformat.h"
#include "screens/dialogs/message_box.h"
#include "screens/editor/event_effect_text.h"
#include "screens/popups/popup_draw.h"
#include "screens/stations/station_cargo_painter.h"
#include "sim/stations/station.h"
#include "sim/trains/train.h"
#include "sim/trains/train_commands.h"
#include "sim/trains/train_query.h"
#include "sim/trains/train_status.h"
#include "sim/trains/train_unit.h"
#include "sim/trains/vehicle_type.h"
#include "sim/trains/train_unload.h"
#include "ui/controls/control_base.h"
#include "ui/controls/picture.h"
#include "ui/windows/window.h"
#include "world/state/game_data_access.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/state/shared_images.h"
#include "world/towns/city.h"
#include "world/towns/city_growth.h"
#include "world/towns/territory.h"

// Row 0 is a real manager, so here only a negative value means none; the subjects below are pool
// ids, which the painters test with > 0.
int32_t g_ManagerPopupSubject = -1;
int32_t g_StationPopupSubject = -1, g_TrainPopupSubject = -1, g_CompanyPopupSubject = -1, g_PersonPopupSubject = -1;

namespace {

// The separator between groups: the line break that language text 1 holds
// in the screens' texts; the kit gives id 1 to the track preview's bridge
// mark, so the pop-ups write the break themselves.
constexpr const char* kBreak = "\n";

// Slots of g_SharedImages. A painter may read only the slots its opener hands to Run. No painter
// here reads kSideSmall, kSideLarge or kTallyIcons itself; they are acquired for the station box.
constexpr int kSideTrain = 4, kSideSmall = 5, kSideLarge = 6, kTallyIcons = 10, kLogos = 11, kPortraits = 13,
              kManagers = 22;
// The station pop-up's content: its two sections of 160 pixels from 30 down,
// then the revenue tallies, whose icons stand up to 67 pixels below their top.
constexpr int kStationPopupHeight = 420;

// A label and its value on one line; a label that holds its value's place
// ("Salary: %1", as the company book shares it) is filled in instead.
std::string Line(int label, const std::string& value) {
  char out[512];
  const char* text = GetText(label);
  // With the value 5, a label "Salary: %1" gives {[HJL]Salary: 5} and a label "Cash" gives
  // {[HJL]Cash:}{[HJR]5}. The colon is added in the second form only, so a label with %1 must
  // bring its own.
  if (std::strstr(text, "%1")) {
    char filled[384];
    FormatText(filled, sizeof filled, text, value.c_str());
    std::snprintf(out, sizeof out, "{[HJL]%s}\n", filled);
  } else {
    std::snprintf(out, sizeof out, "{[HJL]%s:}{[HJR]%s}\n", text, value.c_str());
  }
  return out;
}
// The result becomes a std::string before the local buffer goes out of scope, so several calls can
// stand in one expression. Number and Filled work the same way.
std::string Money(double v, int style = 1) {
  char out[64];
  return FormatMoney(out, sizeof out, style, 11, v);
}
std::string Number(double v, int style = 1) {
  char out[64];
  return FormatNumber(out, sizeof out, style, 20, 1, v);
}
std::string Filled(int text, const std::string& a) {
  char out[256];
  return FormatText(out, sizeof out, GetText(text), a.c_str());
}
// Stops at the terminator or at the field's size, whichever comes first, so a name that fills its
// whole field is not read past its end.
std::string Name(const char* s, size_t n) { return std::string(s, strnlen(s, n)); }

// The bound is tested before the table is indexed, so a type at or above kVehicleTypeCount counts
// as no car.
bool IsCar(const TrainUnit* u) {
  return u->vehicle_type < kVehicleTypeCount && g_VehicleTypes[u->vehicle_type].cargo != 127;
}
// Follows the next links from the lead unit until id 0, or until a unit that is no longer live, in
// which case the cars counted so far are returned. Units whose type has cargo 127 are passed over.
int CarCount(const Train* t) {
  int n = 0;
  for (uint32_t u = t->lead_unit; u; u = GetTrainUnit(u)->next) {
    const TrainUnit* unit = LiveTrainUnit(u);
    if (!unit) break;
    n += IsCar(unit) ? 1 : 0;
  }
  return n;
}

// Opens the box with the subject held in *slot and the sets acquired; the
// subject goes back to what it was (-1 outside nesting) after.
void Run(int32_t* slot, uint32_t subject, std::initializer_list<int> sets, const char* text, int help, int x, int y,
         int height, MessageBoxBuildProc build, int timeout) {
  // Keeps the outer subject when a box of the same kind opens over another: with station 5 showing
  // and station 9 opened above it, the slot goes 5, 9, 5, and the lower box paints its own station
  // again.
  const int32_t saved = *slot;
  *slot = static_cast<int32_t>(subject);
  // The painters read these images while the box is up, so the sets are acquired before it opens
  // and released after it closes. Both loops must run over the same list to stay balanced.
  for (int s : sets) AcquireSharedImage(s);
  // The help style passes a time-out of 0, whatever the caller asked for. An x of -1 also clears
  // the flag that says a position was given.
  ShowMessageBox(text ? text : "", help ? 4 : 1, x, y, nullptr, 0, height, build, nullptr, x != -1, help ? 0 : timeout);
  for (int s : sets) ReleaseSharedImage(s);
  *slot = saved;
}

// Painted directly, not through the list rows' callback: that one stands in
// the station screen's selected station, and a pop-up opened over that
// screen (an announcement) would show the wrong station.
void StationPopupDraw(int, int, int, int, int x, int y, int w, int h, int) {
  // Tested before the cast, since -1 would turn into a very large unsigned id.
  if (g_StationPopupSubject <= 0) return;
  // The painter gets a rectangle 10 pixels wider on either side and 5 taller above and below than
  // the picture: x 20 and w 200 become 10 and 220.
  PaintStationCargo(LiveStation(static_cast<uint32_t>(g_StationPopupSubject)), StationCargoLayout::kPopup, false,
                    x - 10, y - 5, w + 20, h + 10);
}

void TrainPopupDraw(int, int, int, int, int x, int y, int w, int h, int) {
  Train* t = g_TrainPopupSubject > 0 ? LiveTrain(g_TrainPopupSubject) : nullptr;
  if (!t) return;
  PopupDrawText(2, TrainPopupTitle(t->id).c_str(), x, y, w, 12, 1, 0);
  // The consist stands on one line, centred in its band of 46 rows: side
  // views shorter than the band would otherwise run into the title.
  ImageList* set = g_SharedImages[kSideTrain].images;
  constexpr int kBandTop = 5, kBand = 46;
  // A first pass over the units finds the tallest side view, because the common base line must be
  // known before the first one is drawn.
  int tallest = 0;
  for (uint32_t u = t->lead_unit; u; u = GetTrainUnit(u)->next) {
    const TrainUnit* unit = LiveTrainUnit(u);
    if (!unit) break;
    tallest = std::max(tallest, PopupFrameHeight(set, unit->vehicle_type));
  }
  // The row on which the units stand. With a tallest view of 30 it is y + 5 + 38 = y + 43, leaving
  // 8 rows free above and below in the band. Views of 46 or more put it at y + 51, the band's
  // lower edge, and lose their top to the clip.
  const int base = y + kBandTop + (kBand + std::min(tallest, kBand)) / 2;
  int cx = x + 3;
  for (uint32_t u = t->lead_unit; u && cx < x + w; u = GetTrainUnit(u)->next) {
    const TrainUnit* unit = LiveTrainUnit(u);
    if (!unit) break;
    // Only a car can be empty: a unit with cargo 127 keeps colour table 3 even when its cargo_lot
    // is 0.
    const bool emptyCar = IsCar(unit) && unit->cargo_lot == 0;
    PopupDrawFrame(set, unit->vehicle_type, cx, base - PopupFrameHeight(set, unit->vehicle_type), x, y + kBandTop, w,
                   kBand, emptyCar ? 7 : 3);
    cx += PopupFrameWidth(set, unit->vehicle_type) + 1;
  }
  std::string body;
  const Station* s = TrainCurrentStation(t);
  body += Line(2339, s ? Name(s->name, sizeof s->name) : GetText(188));
  // The whole part of the speed lies above the low 16 bits: 3932160 >> 16 shows as 60.
  body += Line(202, Filled(203, Number(t->speed >> 16)));
  body += Line(204, Money(TrainEstimateStopRevenue(t, 1)));
  body += Line(206, Filled(208, Number(CarCount(t))));
  // The text starts at row 51, where the band ends (5 + 46); change these together.
  PopupDrawText(2, body.c_str(), x, y + 51, w, h - 51, 0, 0);
}

// Centres the frame across w and within the 110 rows that start at y + 10: a frame 90 by 100 in a
// width of 246 lands at x + 78, y + 15. The company and person texts start at y + 120, where those
// rows end.
void Portrait(ImageList* set, int frame, int x, int y, int w) {
  const int fw = PopupFrameWidth(set, frame), fh = PopupFrameHeight(set, frame);
  PopupDrawFrame(set, frame, x + (w - fw) / 2, y + 10 + (110 - fh) / 2, x, y, w, 130);
}

void CompanyPopupDraw(int, int, int, int, int x, int y, int w, int h, int) {
  const Company* k = g_CompanyPopupSubject > 0 ? LiveCompany(g_CompanyPopupSubject) : nullptr;
  if (!k) return;
  PopupDrawText(2, Name(k->name, sizeof k->name).c_str(), x, y, w, 16, 1, 0);
  Portrait(g_SharedImages[kLogos].images, k->logo_slot, x, y, w);
  PopupDrawText(2, CompanyPopupBody(k->id).c_str(), x, y + 120, w, h - 120, 0, 0);
}

void PersonPopupDraw(int, int, int, int, int x, int y, int w, int h, int) {
  const Player* p = g_PersonPopupSubject > 0 ? LivePlayer(g_PersonPopupSubject) : nullptr;
  if (!p) return;
  PopupDrawText(2, Name(p->name, sizeof p->name).c_str(), x, y, w, 16, 1, 0);
  Portrait(g_SharedImages[kPortraits].images, p->portrait, x, y, w);
  PopupDrawText(2, PersonPopupBody(p->id).c_str(), x, y + 120, w, h - 120, 0, 0);
}

void ManagerPopupDraw(int, int, int, int, int x, int y, int w, int h, int) {
  const int m = g_ManagerPopupSubject;
  // The subject indexes the table directly, so both ends are tested here, and row 0 passes.
  if (m < 0 || m >= kManagerCount) return;
  const ManagerRow& row = g_ManagerTable[m];
  ImageList* set = g_SharedImages[kManagers].images;
  const int fw = PopupFrameWidth(set, row.portrait), fh = PopupFrameHeight(set, row.portrait);
  PopupDrawFrame(set, row.portrait, x + (w - fw) / 2, y + (90 - fh) / 2, x, y, w, 90);
  std::string head = std::string(GetText(row.name_text)) + "\n";
  head += Line(113, Money(row.salary, 2)) + kBreak;
  // The division comes before the cast, so an integer salary gives half of it rounded down to
  // whole thousands: 25500 / 2000 is 12, shown as 12000 rather than 12750.
  head += Line(224, Money(static_cast<double>(row.salary / 2000) * 1000, 2));
  PopupDrawText(2, head.c_str(), x, y + 105, w, 55, 0, 0);
  // The body is laid out for the same width it is drawn in; with another w, the choice of which
  // bonuses take two lines would not fit the picture.
  const std::string body = ManagerPopupBody(static_cast<uint32_t>(m), w);
  PopupDrawText(2, body.c_str(), x, y + 165, w, h - 166, 0, 0);
}

// The painter's parameters carry no subject, which is why it goes through the global. The builders
// below differ only in control id and painter.
void StationBuild(Window* w, int x, int y, int width, int h) {
  AddPaintedPicture(w, 107, x, y, width, h, StationPopupDraw, 2);
}
void TrainBuild(Window* w, int x, int y, int width, int h) {
  AddPaintedPicture(w, 114, x, y, width, h, TrainPopupDraw, 2);
}
void CompanyBuild(Window* w, int x, int y, int width, int h) {
  AddPaintedPicture(w, 113, x, y, width, h, CompanyPopupDraw, 2);
}
void ManagerBuild(Window* w, int x, int y, int width, int h) {
  AddPaintedPicture(w, 126, x, y, width, h, ManagerPopupDraw, 2);
}
void PersonBuild(Window* w, int x, int y, int width, int h) {
  AddPaintedPicture(w, 112, x, y, width, h, PersonPopupDraw, 2);
}

}  // namespace

std::string TrainPopupTitle(uint32_t id) {
  Train* t = LiveTrain(id);
  if (!t) return "";
  std::string title = Name(t->name, sizeof t->name);
  // A name of no or one character counts as unnamed, and the title is made from the train's
  // ordinal, which is raised by one for display: ordinal 4 shows as 5.
  if (title.size() < 2) title = Filled(200, Number(TrainOrdinal(t) + 1));
  char status[512] = "";
  TrainAppendStatusText(t, status, sizeof status);
  return title + status;
}

std::string CompanyPopupBody(uint32_t id) {
  const Company* k = LiveCompany(id);
  if (!k) return "";
  const Player* chairman = k->chairman ? LivePlayer(k->chairman) : nullptr;
  const int year = g_GameState.date.year;
  std::string s = Line(213, Number(k->founding_year, 7));
  char name[80];
  // The temporary string behind c_str() lives until the end of this statement, long enough for
  // snprintf; keeping the pointer for later would leave it dangling.
  std::snprintf(name, sizeof name, "\n\n%s\n\n", chairman ? Name(chairman->name, sizeof chairman->name).c_str() : GetText(114));
  s += name;
  s += Line(33, Money(CompanyIncomeThisYear(k, 14)));
  s += Line(36, Money(CompanyIncomeThisYear(k, 13)));
  s += kBreak;
  s += Line(31, Money(CompanyBalanceItem(k, 0)));
  s += Line(32, Money(CompanyBalanceItem(k, 6)));
  s += kBreak;
  s += Line(214, Number(CompanyStatisticByYear(k, year, 10)));
  s += Line(215, Filled(203, Number(CompanyStatisticByYear(k, year, 11))));
  s += kBreak;
  return s;
}

std::string PersonPopupBody(uint32_t id) {
  const Player* p = LivePlayer(id);
  if (!p) return "";
  const Company* chaired = nullptr;
  // Takes the first company in pool order whose chairman is this person, and steps over positions
  // where CompanyNth gives null.
  for (uint32_t i = 0; (chaired == nullptr) && i < PoolUsedCount(g_CompanyPool); ++i)
    if (const Company* c = CompanyNth(i))
      if (c->chairman == p->id) chaired = c;
  // Computed once, so the holdings line and the total below (cash + holdings) rest on the same
  // figure.
  const double holdings = static_cast<double>(static_cast<int64_t>(PlayerHoldingsValue(p, 0)));
  std::string s = "{[HJC]";
  s += GetText(105);
  s += "}\n";
  // Text 212 names the chaired company; without one text 106 stands alone.
  s += chaired ? Line(212, Name(chaired->name, sizeof chaired->name)) : std::string("{[HJL]") + GetText(106) + "}\n";
  s += std::string(kBreak) + kBreak + kBreak + GetText(107) + kBreak;
  s += Line(31, Money(p->cash));
  char u[256];
  // Written out by hand because the value carries a [U1] code and a trailing space, which Line
  // does not produce.
  std::snprintf(u, sizeof u, "{[HJL]%s:}{[U1][HJR]%s }\n", GetText(42), Money(holdings).c_str());
  s += u;
  s += Line(139, Money(p->cash + holdings));
  s += std::string(kBreak) + GetText(108) + kBreak;
  s += "{[HJC]" + Name(p->biography, sizeof p->biography) + "}";
  return s;
}

std::string ManagerPopupBody(uint32_t m, int width) {
  if (m >= kManagerCount) return "";
  const ManagerRow& row = g_ManagerTable[m];
  char out[1024];
  std::snprintf(out, sizeof out, "\n%s\n\n\n{[HJC]%s}\n", GetText(row.biography_text), GetText(109));
  std::string s = out;
  for (const ManagerBonus& b : row.bonuses) {
    // An entry with modifier 0 is skipped rather than ending the list, so bonuses after a gap
    // still show.
    if (b.modifier == 0) continue;
    char value[128], joined[320];
    EventEffectValueText(value, sizeof value, b.modifier, b.percent);
    const char* name = EventEffectName(b.modifier);
    // This joined text is only measured, never shown. If it needs two lines at this width, the
    // break goes between the name and the value in the line that is really added.
    std::snprintf(joined, sizeof joined, "%s:  %s", name ? name : "", value);
    // A name and value too long for one line put the value on the next.
    const bool wraps = PopupTextLines(2, joined, width) >= 2;
    std::snprintf(out, sizeof out, "{[HJL]%s:}%s{[HJR]%s}\n", name ? name : "", wraps ? kBreak : "", value);
    s += out;
  }
  return s;
}

// The row is checked before Run, so a bad one neither touches the subject nor acquires images.
void OpenManagerPopup(int32_t x, int32_t y, uint32_t manager, int32_t help, const char* text) {
  if (manager >= kManagerCount) return;
  Run(&g_ManagerPopupSubject, manager, {kManagers}, text, help, x, y, 370, ManagerBuild, 4000);
}

std::string CityPopupText(uint32_t id) {
  City* c = LiveCity(id);
  if (!c) return "";
  // Unlike Line, this leaves an empty line after each pair and does not look for %1 in the label.
  auto pair = [](int label, const std::string& v) {
    char out[512];
    std::snprintf(out, sizeof out, "{[HJL]%s:}{[HJR]%s}\n\n", GetText(label), v.c_str());
    return std::string(out);
  };
  std::string s;
  // Kinds 0 and 1 get the full list under heading 147 or 148, kind 2 only its name under 149, and
  // a higher kind gives an empty text.
  if (c->kind <= 1) {
    s = std::string(GetText(c->kind == 0 ? 147 : 148)) + "\n\n";
    int32_t hs = 0, bs = 0, ws = 0;
    CityIndustryProduction(c, &hs, &bs, &ws);
    s += pair(216, Name(c->name, sizeof c->name));
    s += pair(2341, Number(c->id));
    s += pair(217, Number(static_cast<int32_t>(c->growth_percent)));
    s += pair(218, Number(hs));
    s += pair(219, Number(bs));
    s += pair(220, Number(ws));
    s += pair(221, Number(c->deliveries_in));
    s += pair(222, Number(c->deliveries_out));
  } else if (c->kind == 2) {
    s = std::string(GetText(149)) + "\n\n" + Line(223, Name(c->name, sizeof c->name));
  }
  return s;
}

// 4500 gives 2493, and 12000 is held at 2498. Division rounds toward zero, so negative standings
// are set to step 0 explicitly; -3000 would otherwise give 2486.
int TerritoryStandingText(int32_t standing) {
  int32_t k = standing / 1000;
  if (standing < 0) k = 0;
  return 2489 + (k > 9 ? 9 : k);
}

std::string TerritoryPopupText(uint32_t id) {
  const Territory* t = LiveTerritory(id);
  if (!t) return "";
  const Company* k = SelectedCompany();
  std::string s = std::string(GetText(2351)) + "\n\n" + Name(t->name, sizeof t->name) + "\n\n";
  // Standing, access and prices belong to a company: without a live one
  // there is nothing to show of them.
  if (!k || t->id >= 32) return s;
  char line[512];
  std::snprintf(line, sizeof line, "{[HJL]%s:}{[HJR]%s}\n\n", GetText(2352),
                GetText(TerritoryStandingText(CompanyTerritoryStanding(k, static_cast<int32_t>(t->id)))));
  s += line;
  const uint8_t access = k->territories[t->id].access;
  // A restricted territory shows two rights, from access bits 0 and 1, each with its own label;
  // another shows bit 0 alone. With access 2, a restricted one reads 453 and then 452.
  for (int bit = 0; bit < (t->restricted ? 2 : 1); ++bit) {
    const int label = t->restricted ? (bit == 0 ? 2452 : 2453) : 2353;
    std::snprintf(line, sizeof line, "{[HJL]%s:}{[HJR]%s}\n", GetText(label), GetText(access & (1 << bit) ? 452 : 453));
    s += line;
  }
  auto price = [&](int text, int bit) {
    char money[64], out[256];
    // The price in dollars, as the rights box quotes it and the purchase charges it.
    FormatMoney(money, sizeof money, 2, 11, TerritoryAccessPrice(k, static_cast<int32_t>(t->id), bit));
    s += kBreak;
    s += FormatText(out, sizeof out, GetText(text), money);
  };
  // Offers only rights that are for sale and not yet held, bit 1 before bit 0: with access 1 and
  // both for sale, only text 2460 appears. An unrestricted territory shows its price only while
  // the low four access bits are all clear.
  if (t->restricted) {
    for (int bit = 1; bit >= 0; --bit)
      if (!(access & (1 << bit)) && t->for_sale[bit]) price(bit ? 2460 : 2459, bit);
  } else if ((access & 15) == 0 && t->for_sale[0]) {
    price(2349, 0);
  }
  // The territory's first two variables are listed only when this byte of the file header is
  // non-zero.
  if (FileHeaderBlock()[kHeaderSilenceByte]) {
    std::snprintf(line, sizeof line, "\n{[HJL]%s:}{[HJR]%s}\n{[HJL]%s:}{[HJR]%s}\n\n", GetText(3346),
                  Number(t->variables[0]).c_str(), GetText(3347), Number(t->variables[1]).c_str());
    s += line;
  }
  return s;
}

void OpenStationPopup(int32_t x, int32_t y, uint32_t station, int32_t help, const char* text) {
  if (!LiveStation(station)) return;
  Run(&g_StationPopupSubject, station, {kSideSmall, kSideLarge, kTallyIcons}, text, help, x, y, kStationPopupHeight,
      StationBuild, 4000);
}

// Stays up for 6000 where the other openers here pass 4000.
void OpenTrainPopup(int32_t x, int32_t y, uint32_t train, int32_t help, const char* text) {
  if (!LiveTrain(train)) return;
  Run(&g_TrainPopupSubject, train, {kSideTrain}, text, help, x, y, 103, TrainBuild, 6000);
}

void OpenCompanyPopup(int32_t x, int32_t y, uint32_t company, int32_t help, const char* text) {
  if (!LiveCompany(company)) return;
  Run(&g_CompanyPopupSubject, company, {kLogos}, text, help, x, y, 290, CompanyBuild, 4000);
}

void OpenPersonPopup(int32_t x, int32_t y, uint32_t player, int32_t help, const char* text) {
  const Player* p = LivePlayer(player);
  if (!p) return;
  // The height follows the biography, measured at a width of 246, plus 265 for the rest: a
  // biography 60 high gives 325.
  const int height = PopupTextHeight(2, Name(p->biography, sizeof p->biography).c_str(), 246) + 265;
  Run(&g_PersonPopupSubject, player, {kPortraits}, text, help, x, y, height, PersonBuild, 4000);
}

void OpenCityLabelPopup(int32_t x, int32_t y, uint32_t city, int32_t help, const char* text) {
  if (!LiveCity(city)) return;
  // The caller's text goes in front of the city's in a single string. No build callback is passed,
  // so figures that change while the box is up are not followed.
  const std::string s = std::string(text ? text : "") + CityPopupText(city);
  ShowMessageBox(s.c_str(), help ? 4 : 1, x, y, nullptr, 0, -1, nullptr, nullptr, x != -1, help ? 0 : 4000);
}

void OpenTerritoryPopup(int32_t x, int32_t y, uint32_t territory, int32_t help) {
  if (!LiveTerritory(territory)) return;
  const std::string s = TerritoryPopupText(territory);
  ShowMessageBox(s.c_str(), help ? 4 : 1, x, y, nullptr, 0, -1, nullptr, nullptr, x != -1, help ? 0 : 4000);
}
