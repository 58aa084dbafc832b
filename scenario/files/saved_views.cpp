// The twelve remembered places of the main map view.
#include <cstring>

#include "scenario/files/file_notices.h"
#include "scenario/files/saving.h"
#include "world/state/world_life.h"

namespace {
constexpr int32_t kSlots = 12;

struct SavedView {
  bool used;
  MainViewPlace place;
};

SavedView g_SavedViews[kSlots];
bool g_SavedViewsReady = false;
uint32_t g_SavedViewsWorld = 0;  // the world the table belongs to

// A changed world serial makes the whole table count as empty, even if SavedViewsForget was never
// called.
bool TableReady() { return g_SavedViewsReady && g_SavedViewsWorld == g_WorldSerial; }
// The second remainder brings a negative n into range: -1 gives -1, then 11, so it shares slot 11.
int32_t SlotOf(int32_t n) { return ((n % kSlots) + kSlots) % kSlots; }
}  // namespace

void SavedViewsForget() { g_SavedViewsReady = false; }

void SavedViewStore(int32_t n) {
  if (!TableReady()) {
    std::memset(g_SavedViews, 0, sizeof g_SavedViews);
    g_SavedViewsReady = true;
    g_SavedViewsWorld = g_WorldSerial;
  }
  // Filled as a local first, so that a missing or failing getMainView leaves the place stored
  // earlier in the slot.
  MainViewPlace place;
  if (!g_FileNotices.getMainView || !g_FileNotices.getMainView(&place)) return;
  g_SavedViews[SlotOf(n)] = SavedView{true, place};
}

void SavedViewRecall(int32_t n) {
  if (!TableReady() || !g_SavedViews[SlotOf(n)].used || !g_FileNotices.setMainView) return;
  g_FileNotices.setMainView(g_SavedViews[SlotOf(n)].place);
}
