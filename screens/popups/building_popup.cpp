/*
 * Opens a message box about one building, showing its picture, trading figures and cargo recipes,
 * or its control settings in the map editor. OpenBuildingPopup fills g_State, acquires the images
 * and shows the box. The box then uses BuildingPopupBuild to create the controls,
 * BuildingPopupDraw to paint and BuildingPopupFilter to handle messages. These three look the
 * building up again through g_State, because it can vanish while the box is open. The state is
 * saved on opening and restored on closing, so one popup can open over another.
 */
#include "screens/popups/building_popup.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "economy/company.h"
#include "economy/territory/territory_rights.h"
#include "platform/core/language.h"
#include "platform/core/resource_cache.h"
#include "platform/core/textformat.h"
#include "screens/dialogs/message_box.h"
#include "screens/popups/info_popup.h"
#include "screens/popups/popup_draw.h"
#include "sim/trains/vehicle_type.h"
#include "ui/controls/control_base.h"
#include "ui/controls/picture.h"
#include "ui/controls/button.h"
#include "ui/controls/text_edit.h"
#include "ui/controls/toggle_button.h"
#include "ui/windows/window.h"
#include "world/buildings/building.h"
#include "world/buildings/building_production.h"
#include "world/buildings/building_type.h"
#include "world/buildings/cargo_query.h"
#include "world/buildings/production_table.h"
#include "world/state/game_data_access.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/state/shared_images.h"

namespace {

constexpr int kSideLarge = 6, kSideSmall = 5, kEagled = 27;  // shared image entries
constexpr uint16_t kPicture = 107, kBuy = 129, kSell = 130, kSwitch = 135, kAllowance = 136;
// Marks an unused output or input in a production slot.
constexpr uint8_t kNoCargo = 127;

BuildingPopupState g_State{-1, 0, false, false, false, 0};
// Loaded by the outermost popup and shared by those opened over it.
Font* g_TitleFont = nullptr;

ImageList* Shared(int entry) { return g_SharedImages[entry].images; }

// Looked up on each call rather than stored, so a building that has gone gives null.
Building* Subject() { return g_State.subject > 0 ? LiveBuilding(g_State.subject) : nullptr; }

// The names lie in two separate text ranges: kind 37 is text 957 and kind 38 is text 3010.
int NameText(int kind) { return kind < 38 ? 920 + kind : 3010 + kind - 38; }

int CargoNameText(int cargo) {
  // Three text ranges in turn: cargo 31 is text 879, 32 is 3290, 43 is 3301 and 44 is 880.
  return cargo < 32 ? 848 + cargo : cargo < 44 ? 3290 + cargo - 32 : 880 + cargo - 44;
}

bool MapOptionAllCargo() { return FileHeaderBlock()[kHeaderMapOption1] != 0; }

void AddPictureAt(Window* w, uint16_t id, int x, int y, const char* set, int frame) {
  AddPicture(w, id, x, y, 0, 0, set, frame, 2);
}

void AddTradeButton(Window* w, uint16_t id, int x, int y, int caption, int hover) {
  ButtonDesc d{};
  d.id = id;
  d.type = kControlButton;
  d.layer = 3;
  d.x = static_cast<int16_t>(x);
  d.y = static_cast<int16_t>(y);
  d.w = 110;
  d.h = 30;
  d.imageColour = kImageColourNone;
  d.fontNumber = 2;
  d.textColour = 1;
  d.imageName = const_cast<char*>("eagled.imb");
  // The box's own button faces.
  d.normalFrame = 3;
  d.pressedFrame = 4;
  d.caption = GetText(caption);
  d.statusText = const_cast<char*>(GetText(hover));
  d.helpText = const_cast<char*>(GetText(hover));
  d.pressSound = 1;
  d.releaseSound = 2;
  if (Button* b = ButtonCreate(nullptr, &d)) WindowAddControl(w, b);
}

// The slots of the building's kind in effect this year.
const ProductionSlot* Slot(const Building* b, int i) { return &ProductionRowOf(b->kind).slots[i]; }

}  // namespace

const BuildingPopupState& BuildingPopupNow() { return g_State; }

// Reads at most three digits after leading spaces and caps the result at 127, the most that fits
// the upper seven bits of the control byte. " 45x" gives 45 and "999" gives 127; null or text
// without a leading digit gives 0.
int BuildingAllowanceFromText(const char* text) {
  if (!text) return 0;
  while (*text == ' ') ++text;
  int value = 0, digits = 0;
  for (; digits < 3 && std::isdigit(static_cast<unsigned char>(text[digits])); ++digits)
    value = value * 10 + (text[digits] - '0');
  if (digits == 0) return 0;
  return value > 127 ? 127 : value;
}

// Six texts in steps of 25: levels up to 74 give 2466, 75 gives 2467, 120 gives 2468, and 175 or
// more gives 2471.
int BuildingLevelText(int level) {
  int r = (level - 50) / 25;
  if (level < 50) r = 0;
  return 2466 + (r > 5 ? 5 : r < 0 ? 0 : r);
}

// Shows a decimal only when the fraction is clearly between whole numbers: 2.5 keeps it, while
// 2.05 is written as 2.
void BuildingAmountText(float amount, char* out, unsigned size) {
  const float whole = std::trunc(amount), fraction = amount - whole;
  if (fraction > 0.1f && fraction < 0.9f)
    FormatNumber(out, size, 3, 20, 1, amount);
  else
    FormatNumber(out, size, 1, 20, 1, whole);
}

// Rounds a part load up to a whole car: 2.3 becomes 3.29 and gives 3, while 2.0 becomes 2.99 and
// stays 2.
int BuildingAmountCars(float amount) { return static_cast<int>(amount + 0.99f); }

namespace {
// How far a stack sits below its row's top: centred in rows taller than 58.
int BuildingStackOffset(int rowHeight) { return (rowHeight - (rowHeight < 58 ? rowHeight : 58)) / 2; }
}  // namespace

// Draws one large car for the first unit and a small one for each further unit. With a count below
// 1 or no car type for the cargo, only the name appears.
void DrawCargoStack(int cargo, int count, int x, int y, int w, int h) {
  const int type = CarTypeForCargo(cargo);
  const int o = BuildingStackOffset(h);
  if (count >= 1 && type >= 0) {
    const int lw = PopupFrameWidth(Shared(kSideLarge), type);
    PopupDrawFrame(Shared(kSideLarge), type, x + (w - lw) / 2, y - 7 + o, x, y, w, h);
    const int small = VehicleListPicture(type);  // the small set is numbered by list picture
    const int sw = PopupFrameWidth(Shared(kSideSmall), small, 1);
    for (int i = 1; i < count; ++i) {
      // Small cars fill left then right, and each pair sits 9 pixels above the last. A count of 5
      // gives four small cars, in two pairs at y + 11 and y + 2.
      const int column = (i - 1) % 2, pair = (i - 1) / 2;
      const int cx = column == 0 ? x + w / 2 - 3 - sw : x + w / 2 + 3;
      PopupDrawFrame(Shared(kSideSmall), small, cx, y + 11 - 9 * pair, x, y, w, h, 16, 1);
    }
  }
  char name[64];
  PopupCapitalised(GetText(CargoNameText(cargo)), name, sizeof name);
  PopupDrawText(1, name, x - 5, y + 50 + o, w + 10, 8, 0, 0);
}

void BuildingPopupDraw(int, int, int, int, int x, int y, int w, int h, int) {
  const Building* b = Subject();
  if (!b) return;  // gone while the box was open
  char text[1024];
  PopupCapitalised(GetText(NameText(b->kind)), text, sizeof text);
  // The lowest line drawn so far: the recipes keep clear of it.
  int above = y + 7 + PopupDrawText(5, text, x, y + 7, w, 64, 1, 0);
  int top = y + 28;
  if (g_State.offered) {
    const Company* current = CurrentCompany();
    const Company* owner = b->owner ? LiveCompany(b->owner) : nullptr;
    char ownerLine[128], year[32] = "", figure[64], price[64];
    if (!owner)
      std::snprintf(ownerLine, sizeof ownerLine, "%s", GetText(2332));
    else
      std::snprintf(ownerLine, sizeof ownerLine, "%s:\n%s", GetText(2631), owner->name);
    if (owner) {
      char n[16];
      FormatNumber(n, sizeof n, 7, 10, 0, g_GameState.date.year - 1);
      std::snprintf(year, sizeof year, "%s ", n);
    }
    // Only the owner sees the profit as a sum of money; everyone else gets a word for the
    // building's rating.
    if (owner && current && owner == current)
      FormatMoney(figure, sizeof figure, 2, 11, b->profit * 1000.0);
    else
      std::snprintf(figure, sizeof figure, "%s", GetText(BuildingLevelText(b->rating)));
    FormatMoney(price, sizeof price, 2, 11, BuildingValue(b->id, current ? static_cast<int32_t>(current->id) : -1));
    std::snprintf(text, sizeof text, "%s\n\n{[HJL]%s%s:}{[HJR]%s}\n{[HJL]%s:}{[HJR]%s}", ownerLine, year,
                  GetText(2333), figure, GetText(2334), price);
    int taken = 0;
    // The text takes the full width in help mode, leaves 118 pixels for the trade button when
    // there is one, and otherwise sits in a column inset by 55 on both sides.
    if (g_State.help)
      taken = PopupDrawText(2, text, x, top, w, 70, 0, 0);
    else if (g_State.canBuy || g_State.canSell)
      taken = PopupDrawText(2, text, x, top, w - 118, 70, 0, 0);
    else
      taken = PopupDrawText(2, text, x + 55, top, w - 110, 70, 0, 0);
    // The text box is 70 high, so a longer measured height must not push the recipes further down.
    above = top + std::min(taken, 70);
    top = y + 107;
  }
  // The slots in effect, producers and their products first.
  int list[4], k = 0;
  // groupA is indexed by position in the drawing list, but taken by slot number, so the two must
  // not be mixed up.
  bool groupA[4] = {}, taken[4] = {}, anyA = false, anyB = false, converterOrSecond = false;
  // The first pass takes slots with an output and those with a second input. The second pass picks
  // up what is left, so consumers with a single input come last.
  for (int i = 0; i < 4; ++i) {
    const ProductionSlot* s = Slot(b, i);
    if (!CargoAvailableInYear(s)) continue;
    // When a producing slot also involves an input, the primary rows move to the left edge;
    // otherwise they are centred.
    if (s->output != kNoCargo && (!s->primary || s->inputs[0].cargo != kNoCargo)) converterOrSecond = true;
    if (s->output != kNoCargo) {
      groupA[k] = true;
      anyA = true;
      taken[i] = true;
      list[k++] = i;
    } else if (s->inputs[1].cargo != kNoCargo) {
      anyB = true;
      taken[i] = true;
      list[k++] = i;
    }
  }
  for (int i = 0; i < 4; ++i) {
    const ProductionSlot* s = Slot(b, i);
    if (taken[i] || !CargoAvailableInYear(s)) continue;
    // A slot with neither output nor input is left out of the list altogether.
    if (s->inputs[0].cargo != kNoCargo || s->inputs[1].cargo != kNoCargo) {
      anyB = true;
      list[k++] = i;
    }
  }
  // Rows shrink as their number grows: with the 5-pixel gap, two rows take 130 pixels, three take
  // 174 and four take 204.
  const int rowH = k <= 2 ? 60 : k == 3 ? 53 : 46;
  // Four rows start higher, but not so high that the first heading runs
  // into the title or the trading lines over it.
  constexpr int kGapAbove = 4;
  // With top at y + 107 and the text ending at y + 92, four rows start at y + 96. Text ending at y
  // + 60 would allow y + 64, but the start is never raised more than 13, so it is y + 94.
  int cy = k == 4 ? std::max(top - 13, std::min(top, above + kGapAbove)) : top;
  bool headA = false, headB = false;
  for (int n = 0; n < k; ++n) {
    const ProductionSlot* s = Slot(b, list[n]);
    if (groupA[n] && !headA) {
      headA = true;
      PopupDrawText(2, GetText(195), x, cy, w, 12, 1, 0);
      cy += k == 4 ? 6 : 15;
    } else if (!groupA[n] && !headB) {
      headB = true;
      // The gap parts the consumers from the producers above them, so it is left out when there
      // are none.
      if (anyA) cy += k <= 2 ? 35 : 21;
      PopupDrawText(2, GetText(196), x, cy, w, 12, 1, 0);
      cy += k == 4 ? 6 : 15;
    }
    const uint8_t c1 = s->output, c2 = s->inputs[0].cargo, c3 = s->inputs[1].cargo;
    if (!s->primary) {
      // Centres the recipe by its rough width: 245 with two inputs, 160 with one, and 65 when
      // there is no output.
      int rx = c1 != kNoCargo ? x + (w - (c3 != kNoCargo ? 245 : 160)) / 2 : x + (w - 65) / 2;
      if (c2 != kNoCargo) DrawCargoStack(c2, s->inputs[0].unitsPerBatch, rx, cy, 62, rowH);
      // Follows the right edge of the last input drawn, so the arrow and the product come after
      // one or two inputs alike.
      int last = rx + 62;
      if (c3 != kNoCargo) {
        const int ph = PopupFrameHeight(Shared(kEagled), 17);
        PopupDrawFrame(Shared(kEagled), 17, rx + 70, cy + (rowH - ph) / 2 + 5, x, y, w, h);
        DrawCargoStack(c3, s->inputs[1].unitsPerBatch, rx + 85, cy, 62, rowH);
        last = rx + 85 + 62;
      }
      if (c1 != kNoCargo) {
        const int ah = PopupFrameHeight(Shared(kEagled), 16);
        PopupDrawFrame(Shared(kEagled), 16, last + 6, cy + (rowH - ah) / 2, x, y, w, h);
        const int aw = PopupFrameWidth(Shared(kEagled), 16);
        DrawCargoStack(c1, static_cast<int>(s->rate), last + 6 + aw + 30, cy, 62, rowH);
      }
    } else {
      const int rx = converterOrSecond ? x : x + (w - 95) / 2 + 7;
      // A primary rate is rounded up to whole cars, and the text beside the stack gives the amount
      // itself.
      DrawCargoStack(c1, BuildingAmountCars(s->rate), rx, cy, 62, rowH);
      char amount[32], line[128];
      BuildingAmountText(s->rate, amount, sizeof amount);
      FormatText(line, sizeof line, GetText(FileHeaderBlock()[kHeaderEconomyFreeze] ? 3410 : 197), amount);
      // Beside the stack's top: it moves with the stack, which shorter rows
      // do not raise (they only stop centring it).
      const int shift = BuildingStackOffset(rowH) - BuildingStackOffset(60);
      // The amount rises with the stack: a rate of 3 puts it 9 pixels down, a rate of 7 level with
      // the row.
      PopupDrawText(1, line, rx + 65, cy + static_cast<int>((7 - s->rate) * 0.5f * 4.5f) + shift, 30, 20, 0, 2);
      // A primary slot's input is not required but boosts it, so it is named in a text with the
      // percentage instead of being drawn as a stack.
      if (c2 != kNoCargo) {
        char percent[32];
        FormatNumber(percent, sizeof percent, 4, 20, 1, s->inputs[0].boost);
        if (c3 != kNoCargo)
          FormatText(line, sizeof line, GetText(198), GetText(CargoNameText(c2)), GetText(CargoNameText(c3)), percent);
        else
          FormatText(line, sizeof line, GetText(199), GetText(CargoNameText(c2)), percent);
        PopupDrawText(1, line, rx + 103, cy - 11, x + w - (rx + 103), 40, 0, 2);
      }
    }
    cy += rowH + 5;
  }
  (void)anyB;
}

void BuildingPopupBuild(Window* w, int x, int y, int width, int h) {
  const Building* b = Subject();
  if (!b) return;
  const int px = x + (width - 176) / 2;
  AddPictureAt(w, 0, px, y, "eagled.imb", 15);
  AddPictureAt(w, 0, px + 8, y + 7, "bpbuildi.imb", g_BuildingTypes[b->type].picture);
  // The editor controls replace the painted recipes and trade buttons, and need both the editor
  // and the map option.
  if (g_MapEditorFlag && MapOptionAllCargo()) {
    ToggleDesc d{};
    ControlDescPlace(&d, kSwitch, kControlToggleButton, 3, x + 65, y + 128, 223, 31);
    d.justify = 2;
    d.fontNumber = 2;
    d.textColour = 1;
    d.imageName = const_cast<char*>("trainbuy.imb");
    d.uncheckedFrame = 9;
    d.checkedFrame = 10;
    d.caption = GetText(3327);
    d.textLeft = 33;
    d.textW = 190;
    d.textH = 31;
    // The control byte holds two values: bit 0 is the switch and the upper seven bits the
    // allowance. A byte of 91 means switched on with an allowance of 45.
    d.checked = b->control & 1;
    if (ToggleButton* t = ToggleCreate(nullptr, &d)) WindowAddControl(w, t);
    AddPictureAt(w, 0, x + 65, y + 173, "trainbuy.imb", 20);
    char number[8];
    std::snprintf(number, sizeof number, "%d", b->control >> 1);
    // The first pass makes the fixed caption, the second the editable number under the id the
    // filter reads.
    for (int field = 0; field < 2; ++field) {
      TextEditDesc e{};
      ControlDescPlace(&e, field ? kAllowance : 0, kControlTextEdit, 3, field ? x + 65 : x + 107, y + 173,
                       field ? 68 : 223, 33);
      e.justify = field ? 0 : 2;
      e.fontNumber = 2;
      e.textColour = 1;
      e.editable = field;
      e.keepText = 1;
      e.maxLength = field ? 3 : 60;
      e.text = field ? number : GetText(3328);
      if (TextEdit* t = EditCreate(nullptr, &e)) WindowAddControl(w, t);
    }
    return;
  }
  AddPaintedPicture(w, kPicture, x, y + 105, width, h - 105, &BuildingPopupDraw, 2);
  if (g_State.canBuy) AddTradeButton(w, kBuy, x + width - 102, y + 124, 2335, 2336);
  if (g_State.canSell) AddTradeButton(w, kSell, x + width - 102, y + 124, 2337, 2338);
}

int BuildingPopupFilter(Window* w, UiMessage* msg) {
  Building* b = Subject();
  if (msg->code == 202 && b && g_MapEditorFlag) {
    // Changes bit 0 alone, so the allowance in the other bits is kept.
    if (msg->a == kSwitch) b->control = static_cast<uint8_t>((b->control & ~1u) | (msg->b ? 1u : 0u));
    // The reverse case: the switch bit is kept while the number is replaced. The cap of 127 makes
    // the largest shifted value 254, which still fits the byte.
    if (msg->a == kAllowance)
      b->control =
          static_cast<uint8_t>((b->control & 1u) | (BuildingAllowanceFromText(EditFieldText(w, kAllowance)) << 1));
    return 1;
  }
  if (msg->code == 203 && (msg->a == kBuy || msg->a == kSell)) {
    Company* current = CurrentCompany();
    // Only a live building is traded; the executor checks the deal again.
    if (!b || !current) return 0;
    const bool ok = msg->a == kBuy ? CompanyBuyIndustryRequest(current, b->id) : CompanySellIndustryRequest(current, b->id);
    // A refused request ends here, and the message is not passed on.
    if (!ok) return 0;
    // After a successful request the click is rewritten as message 201 and passed on, so the box
    // handles that instead of a button id it does not know.
    msg->code = 201;
    msg->a = 0;
    return 1;
  }
  return 1;
}

void OpenBuildingPopup(int32_t x, int32_t y, int32_t building, int32_t help, const char* text, int32_t allowTrade) {
  const Building* b = building > 0 ? LiveBuilding(building) : nullptr;
  if (!b) return;
  // A building of kind 0 stands for a station, so the station popup is opened in its place and
  // none of the state here is touched.
  if (b->kind == 0) {
    // The caller's words stay: the announcement of the first station has
    // nothing else to show while the station holds no cargo.
    OpenStationPopup(x, y, b->station, help, text);
    return;
  }
  // Taken before any change, so closing this popup gives the one beneath its own subject and flags
  // back.
  const BuildingPopupState saved = g_State;
  if (++g_State.nesting == 1) g_TitleFont = ControlLoadFont(5);
  g_State.help = help;
  // Acquired at every nesting level and released as the same set after the box closes, so the two
  // loops must stay in step.
  for (int entry : {kSideLarge, kSideSmall, kEagled}) AcquireSharedImage(entry);
  g_State.subject = building;
  // These still hold the values of the popup beneath, so they are cleared before this building's
  // are worked out.
  g_State.offered = g_State.canBuy = g_State.canSell = false;
  if (allowTrade && BuildingTradeOffered(static_cast<uint32_t>(building))) {
    g_State.offered = true;
    // In help mode the trading figures are shown but no buttons. Otherwise an unowned building can
    // be bought and the current company's own one sold; another company's offers neither.
    if (!help)
      if (const Company* current = CurrentCompany()) {
        g_State.canSell = b->owner == current->id;
        g_State.canBuy = b->owner == 0;
      }
  }
  int n = 0;
  bool withOutput = false, withoutOutput = false;
  for (int i = 0; i < 4; ++i) {
    const ProductionSlot* s = Slot(b, i);
    if (!CargoAvailableInYear(s)) continue;
    ++n;
    (s->output == kNoCargo ? withoutOutput : withOutput) = true;
  }
  // Two slots, one producing and one consuming, with trading on offer, give 126 + 210 + 75 = 411.
  // The larger base leaves room for the second heading.
  int height = n * 63 + (withOutput && withoutOutput ? 210 : 167) + (g_State.offered ? 75 : 0);
  ShowMessageBox(text ? text : "", help ? 4 : 1, x, y, nullptr, 0, height, BuildingPopupBuild, BuildingPopupFilter,
                 x != -1, NetPlayerCount() > 1 ? 8000 : 0);
  for (int entry : {kSideLarge, kSideSmall, kEagled}) ReleaseSharedImage(entry);
  // Only the outermost popup releases the font, because those beneath a nested one still draw with
  // it.
  if (g_State.nesting == 1 && g_TitleFont) {
    ResRelease(g_TitleFont);
    g_TitleFont = nullptr;
  }
  const int nesting = g_State.nesting - 1;
  g_State = saved;
  g_State.nesting = nesting;
}
