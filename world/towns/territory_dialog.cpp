/*
 * Applies the territory dialog's controls to the live record and undoes them on cancel. Opening
 * copies the whole record to g_Saved, each press then changes the record directly, and closing
 * with any result but 102 copies it back. While the box runs, g_Editing gives its body the record
 * to show.
 */
#include "world/towns/territory_dialog.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/core/language.h"
#include "platform/core/strutil.h"
#include "world/state/object_pools.h"
#include "world/towns/territory.h"
#include "world/state/view_notify.h"

namespace {
constexpr int32_t kTitleText = 2403;
constexpr int32_t kParentOutOfRangeText = 2390;
constexpr int32_t kParentNotMainText = 2391;
constexpr int32_t kFirstStaysMainText = 2392;
constexpr int32_t kHasSubTerritoriesText = 2393;
constexpr int kBodyHeight = 410;

Territory g_Saved;
Territory* g_Editing = nullptr;

// The number typed; anything unreadable counts as 0, and far too large
// numbers saturate instead of wrapping.
long long Typed(const char* text) {
  if (!text) return 0;
  errno = 0;
  const long long v = std::strtoll(text, nullptr, 10);
  // Out-of-range input becomes -1 or 2^62, which the range checks of the callers then clamp or
  // reject.
  return errno == ERANGE ? (v < 0 ? -1 : 1LL << 62) : v;
}

void Toggle(uint8_t& flag) { flag = flag ? 0 : 1; }

int32_t Refuse(int32_t text) {
  g_ViewNotify.ShowMessageBox(GetText(text), 1, 0, 0);
  return text;
}
}  // namespace

// A refused press returns before it writes, so the record keeps its old value. Unknown controls
// change nothing and give 0.
int32_t TerritoryDialogPress(Territory* t, int32_t control, const char* text) {
  if (control == kTerritoryName) {
    CopyBounded(t->name, text ? text : "", sizeof t->name - 1);
  } else if (control == kTerritoryMainToggle) {
    // Both refusals guard only the switch from main to sub-territory; switching back to main is
    // always allowed.
    if (t->main && t->id == 1) return Refuse(kFirstStaysMainText);
    if (t->main && ChildTerritoryCount(t->id) > 0) return Refuse(kHasSubTerritoriesText);
    Toggle(t->main);
  } else if (control == kTerritoryOptionToggle) {
    Toggle(t->sub_option);
  } else if (control >= kTerritoryOpenToggle && control < kTerritoryOpenToggle + 4) {
    Toggle(t->open[control - kTerritoryOpenToggle]);
  } else if (control == kTerritoryRestrictedToggle) {
    Toggle(t->restricted);
  } else if (control >= kTerritoryPriceEdit && control < kTerritoryPriceEdit + 4) {
    // Dollars become whole thousands, rounded down: 75500 is stored as 75 and 999 as 0. The cap of
    // 32000 fits the 16-bit field.
    long long price = Typed(text) / 1000;
    price = price < 0 ? 0 : price > 32000 ? 32000 : price;
    t->access_price[control - kTerritoryPriceEdit] = static_cast<uint16_t>(price);
  } else if (control >= kTerritoryForSaleToggle && control < kTerritoryForSaleToggle + 4) {
    Toggle(t->for_sale[control - kTerritoryForSaleToggle]);
  } else if (control == kTerritoryParentEdit) {
    const long long parent = Typed(text);
    // The upper limit is tested before the cast to 32 bits, so 4294967297 is refused instead of
    // wrapping to parent 1.
    if (parent < 1 || parent > 0xFFFF || !TerritoryParentInRange(static_cast<uint32_t>(parent)))
      return Refuse(kParentOutOfRangeText);
    if (!GetTerritory(static_cast<uint32_t>(parent))->main) return Refuse(kParentNotMainText);
    t->parent = static_cast<uint8_t>(parent);
  } else if (control == kTerritoryStandingEdit) {
    const long long v = Typed(text);
    // Stored in hundredths: 45 becomes 4500, while 0, 101 or unreadable text becomes 0.
    t->starting_standing = static_cast<uint16_t>(v >= 1 && v <= 100 ? 100 * v : 0);
  }
  return 0;
}

bool TerritoryDialogRebuildsAfter(int32_t control) {
  // The second range covers controls 4403 to 4407, the option toggle and the four open toggles.
  const bool quiet = control == kTerritoryName ||
                     (control >= kTerritoryOptionToggle && control < kTerritoryOpenToggle + 4) ||
                     (control >= kTerritoryForSaleToggle && control < kTerritoryForSaleToggle + 4);
  return !quiet;
}

void TerritoryDialogBegin(const Territory* t) { g_Saved = *t; }

void TerritoryDialogEnd(Territory* t, int result) {
  if (result != 102) *t = g_Saved;
}

bool EditTerritoryDialog(Territory* t) {
  TerritoryDialogBegin(t);
  Territory* const outer = g_Editing;
  g_Editing = t;
  const int result = g_ViewNotify.ShowContentBox(GetText(kTitleText), 2, kBodyHeight, kBoxContentTerritoryProperties);
  g_Editing = outer;
  TerritoryDialogEnd(t, result);
  return result == 102;
}

Territory* TerritoryDialogRecord() { return g_Editing; }
