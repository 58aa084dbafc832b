/*
 * Sounds are kept in step with the map view by two update functions. UpdateAmbientSounds handles
 * buildings and landscape loops when the view has changed or a restart is forced, and first calls
 * UpdateTrainSounds, which runs on a period of its own. Volumes of buildings and trains fall off
 * with distance from the view centre, and a Nearest list limits each group to four. Voice handles
 * are kept in the buildings, the trains and AmbientSoundState, and belong to one epoch of the
 * effects device; when that changes they are dropped and the sounds start again.
 */
#include "render/sound/ambient_sounds.h"

#include <cstdlib>

#include "engine/sound/sfx.h"
#include "engine/sound/sound_clock.h"
#include "platform/core/strutil.h"
#include "render/map_view.h"
#include "render/sound/positional_sound.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/train.h"
#include "sim/trains/train_incidents.h"
#include "sim/trains/vehicle_type.h"
#include "ui/ui_manager.h"
#include "world/buildings/building.h"
#include "world/buildings/building_kind_table.h"
#include "world/buildings/building_production.h"
#include "world/map/map_cell.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/state/view_notify.h"
#include "world/terrain/terrain_class.h"

// Remembers the view of the last full update through the kAmbientKey slots; kAmbientStoppedZoom in
// the zoom slot marks the sounds as stopped.
int32_t g_AmbientSoundWords[6];
AmbientSoundStateData AmbientSoundState;

namespace {

constexpr int kMapScreen = 1;
constexpr int kNearest = 4;
constexpr int kTrainInfoPage = 2;
constexpr int kBuildingKindFlyBy = 47;

// Ground-feature weights of the birds loop by feature kind (14 and 15 none).
const float kFeatureWeight[16] = {0, 1.0f, 0.85f, 0.3f, 0.3f, 0, 0, 0, 0.3f, 0.3f, 0.7f, 0.5f, 0.2f, 0, 0, 0};

// The four nearest by distance; a newcomer goes after equal distances.
struct Nearest {
  // Entries 0 to count - 1 are kept in ascending order of distance.
  uint32_t id[kNearest];
  int32_t d[kNearest];
  int count = 0;
  // Adds (id, d); the id pushed off the end, or id itself when it does
  // not fit; 0 when nothing drops out.
  uint32_t Add(uint32_t newId, int32_t newD) {
    int at = 0;
    while (at < count && d[at] <= newD) ++at;
    // Four entries are at least as near, so the newcomer itself is handed back for the caller to
    // stop.
    if (at == kNearest) return newId;
    // With distances 3, 5, 5, 9 a new 5 goes to place 3 and the id at 9 drops out. In a list not
    // yet full nothing drops out.
    uint32_t dropped = count == kNearest ? id[kNearest - 1] : 0;
    const int last = count == kNearest ? kNearest - 1 : count;
    // Moves from the end downwards so that no entry is overwritten before it has been copied.
    for (int i = last; i > at; --i) {
      id[i] = id[i - 1];
      d[i] = d[i - 1];
    }
    id[at] = newId;
    d[at] = newD;
    if (count < kNearest) ++count;
    return dropped;
  }
};

// Linear fall-off: v = 80 at distance 10 of 40 gives 60. Callers have already dropped d >= range,
// and as d is not negative, a range of 0 never reaches the division.
int32_t Scaled(int32_t v, int32_t d, int32_t range) {
  return static_cast<int32_t>(static_cast<float>(v) * (1.0f - static_cast<float>(d) / static_cast<float>(range)));
}

// The effects device's epoch that the kept handles belong to, and whether the
// buildings and loops still wait to be started again after it changed.
uint32_t g_HandlesEpoch = 0;
bool g_RestartPending = false;

// When the device closed or opened since the handles were taken (a movie, the
// effects volume set to 0 and back), every voice behind them is gone: forget
// them so that the next updates start the sounds afresh instead of changing
// the volume of nothing. True when that happened.
bool ForgetLostVoices() {
  // The change is reported once, as the epoch is stored right away. UpdateAmbientSounds therefore
  // passes it on to the trains through force, and g_RestartPending carries it the other way when
  // UpdateTrainSounds notices first.
  if (SfxDeviceEpoch() == g_HandlesEpoch) return false;
  g_HandlesEpoch = SfxDeviceEpoch();
  if (g_BuildingPool) {
    for (uint32_t id = 1; id < g_BuildingPool->capacity; ++id)
      if (!PoolSlotIsEmpty(g_BuildingPool, id)) StopBuildingSound(GetBuilding(id));
  }
  // Zeroed directly, as AmbientLoopStop would hand the lost handle back to the effects player.
  for (int i = 0; i < kAmbientLoops; ++i) AmbientSoundState.loop_voices[i] = 0;
  // Only the handle goes: a crashed or broken-down train keeps its incident
  // mark and gets its incident loop again.
  ForEachInPoolOrder(g_TrainPool, [](uint32_t id) { GetTrain(id)->voice = 0; });
  g_RestartPending = true;
  AmbientSoundState.update_pending = 1;  // the view's idle update restarts the landscape
  return true;
}

bool QuietOrEarly(uint32_t now) {
  // The signed difference keeps working when the clock wraps: now = 5 against 0xFFFFFFF0 gives 21,
  // which counts as due.
  return SfxQuietCount > 0 || static_cast<int32_t>(now - AmbientNextUpdate) < 0;
}

// Walks the whole pool, stopping what is out of earshot or pushed off the list, and starts sounds
// only afterwards, since a building listed midway may still be displaced by a nearer one.
void UpdateBuildings(int32_t cx, int32_t cy, int32_t range, int32_t v) {
  AmbientSoundState.roost_volume = 0;
  AmbientSoundState.jungle_volume = 0;
  AmbientSoundState.flyby_near = 0;
  if (!g_BuildingPool) return;
  Nearest list;
  for (uint32_t id = 1; id < g_BuildingPool->capacity; ++id) {
    if (PoolSlotIsEmpty(g_BuildingPool, id)) continue;
    Building* b = GetBuilding(id);
    if (b->destroyed) continue;
    const int32_t d = std::abs(b->x - cx) + std::abs(b->y - cy);
    // Kinds from 53 up share row 52 of the table.
    const int kind = b->kind < 53 ? b->kind : 52;
    // Tested before the range check, so the mark does not depend on how far the view hears.
    if (d < 100 && b->kind == kBuildingKindFlyBy) AmbientSoundState.flyby_near = 1;
    if (d >= range || BuildingKindTable[kind].sound == 0 || b->preview != 0) {
      StopBuildingSound(b);
      continue;
    }
    if (b->kind == 11 || b->kind == 16) {
      // The loudest building of these two kinds counts, even if it does not end up among the four
      // nearest.
      const int32_t roost = Scaled(v, d, range);
      if (roost > AmbientSoundState.roost_volume) AmbientSoundState.roost_volume = roost;
    }
    // The dropped id may be this building or one listed earlier; either way it has to fall silent.
    if (const uint32_t dropped = list.Add(id, d)) StopBuildingSound(GetBuilding(dropped));
  }
  for (int i = 0; i < list.count; ++i) PlayBuildingSound(GetBuilding(list.id[i]), Scaled(v, list.d[i], range));
}

}  // namespace

// Samples twelve cells, four directions at three distances, and gives each loop the share of the
// weight that speaks for it. Cells off the map add nothing to the total, so near an edge the
// shares refer to the cells that exist; with all twelve on the map the total is 4 * (32 + 24 + 16)
// = 288.
void AmbientLoopVolumes(int32_t cx, int32_t cy, int32_t zoom, int32_t v, int32_t volumes[kAmbientLoops]) {
  int32_t s[kAmbientLoops] = {};
  int32_t total = 0;
  bool jungle = false;
  // The samples spread out as the zoom number falls: offsets 1, 2, 3 at zoom 8 and 64, 128, 192 at
  // zoom 2. Other zooms use the widest spacing.
  const int shift = zoom >= 2 && zoom <= 8 ? 8 - zoom : 6;
  static const int32_t kWeights[3] = {32, 24, 16};
  for (int k = 1; k <= 3; ++k) {
    const int32_t o = k << shift;
    const int32_t w = kWeights[k - 1];
    const int32_t at[4][2] = {{cx - o, cy}, {cx, cy + o}, {cx + o, cy}, {cx, cy - o}};
    for (const auto& p : at) {
      const MapCell* c = MapCellOnMap(p[0], p[1]);
      if (!c) continue;
      total += w;
      if (c->b6 & 4) {
        const int kind = c->b2 & 15;
        s[0] = static_cast<int32_t>(static_cast<float>(s[0]) + static_cast<float>(w) * kFeatureWeight[kind]);
        if (kind == 8) {
          s[5] += w;
          jungle = true;
        } else if (kind == 9) {
          s[5] += static_cast<int32_t>(static_cast<float>(w) * 0.5f);
        }
      }
      switch (TerrainClassOfType(MapCellTerrain(*c))) {
        // Counted double, so this share can exceed 1; the cap on the volume below takes care of
        // that.
        case 8: s[4] += 2 * w; break;
        case 12: s[4] += w / 2; break;
        case 7: s[2] += w; break;
        case 18: s[1] += w; break;
        default: break;
      }
    }
  }
  // Kind 9 adds half its weight but does not suffice alone: without at least one sample of kind 8
  // the loop stays silent.
  if (!jungle) s[5] = 0;
  // The margin of five cells keeps the diagonal probes, up to four cells away, on the map.
  if (cx >= 5 && cx <= g_MapWidth - 6 && cy >= 5 && cy <= g_MapHeight - 6) {
    static const float kRiverShare[4] = {1.0f, 0.8f, 0.6f, 0.4f};
    for (int d = 1; d <= 4; ++d) {
      const int32_t at[4][2] = {{cx - d, cy - d}, {cx + d, cy - d}, {cx - d, cy + d}, {cx + d, cy + d}};
      bool river = false;
      for (const auto& p : at) {
        const MapCell* c = MapCellOnMap(p[0], p[1]);
        if (c && (c->b1 & 1)) river = true;
      }
      // The nearest distance with a hit decides: at d = 2 the share is 0.8, so a total of 288
      // gives 230.
      if (river) {
        s[3] = static_cast<int32_t>(kRiverShare[d - 1] * static_cast<float>(total));
        break;
      }
    }
  }
  for (int i = 0; i < kAmbientLoops; ++i) volumes[i] = 0;
  // No sample was on the map; the volumes are already 0 and the divisions below need a total.
  if (total == 0) return;
  // A strong loop 5 silences loop 2 and is raised by half: 144 of 288 becomes 216, a share of
  // 0.75.
  if (static_cast<float>(s[5]) / static_cast<float>(total) > 0.3f) {
    s[2] = 0;
    s[5] = static_cast<int32_t>(static_cast<float>(s[5]) * 1.5f);
  }
  for (int i = 0; i < kAmbientLoops; ++i) {
    const float ratio = static_cast<float>(s[i]) / static_cast<float>(total);
    if (ratio <= 0.3f) continue;
    // Shares from 0.3 to 1 are stretched over 0 to v: 0.75 with v = 80 gives 51. The lower limit
    // of 1 matters because UpdateAmbientSounds takes 0 as a stop.
    int32_t vol = static_cast<int32_t>(static_cast<float>(v) * (ratio - 0.3f) / 0.7f);
    volumes[i] = vol < 1 ? 1 : vol > 100 ? 100 : vol;
  }
}

int32_t TrainSoundRate(int32_t speed, int32_t topSpeed) {
  // A model without a top speed plays at the sound's own rate.
  if (topSpeed == 0) return 11025;
  // Speed carries 16 fraction bits and topSpeed none, hence the shift. Standing still gives 0.5
  // and a rate of 5512, half the top speed 11025, and the top speed 16537; ratios within 0.03 of 1
  // are played at the plain rate.
  const double f = static_cast<double>(speed) / static_cast<double>(static_cast<int64_t>(topSpeed) << 16) + 0.5;
  if (f < 0.97 || f > 1.03) {
    const double rate = f * 11025.0;
    if (rate <= 0) return 0;
    return rate >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(rate);
  }
  return 11025;
}

void AmbientLoopPlay(int i, int volume) {
  if (i < 0 || i >= kAmbientLoops) return;
  uint32_t& voice = AmbientSoundState.loop_voices[i];
  // A running loop just changes volume, so it does not start over whenever the view moves.
  if (voice) {
    SfxSetVolumeByHandle(static_cast<int32_t>(voice), volume);
    return;
  }
  const int32_t handle = SfxPlay(&g_SoundDescs[kAmbientLoopFirstRow + i], 1, volume, -1, 0);
  // A failed start is kept as 0, so the next call tries again.
  voice = handle > 0 ? static_cast<uint32_t>(handle) : 0;
}

void AmbientLoopStop(int i) {
  if (i < 0 || i >= kAmbientLoops) return;
  uint32_t& voice = AmbientSoundState.loop_voices[i];
  if (voice) SfxStopByHandle(static_cast<int32_t>(voice));
  voice = 0;
}

void StopAmbientSounds() {
  if (g_BuildingPool) {
    for (uint32_t id = 1; id < g_BuildingPool->capacity; ++id)
      if (!PoolSlotIsEmpty(g_BuildingPool, id)) StopBuildingSound(GetBuilding(id));
  }
  for (int i = 0; i < kAmbientLoops; ++i) AmbientLoopStop(i);
}

void StopAllTrainSounds() {
  // The mark saves walking the pool on repeated calls; UpdateTrainSounds clears it once a train is
  // to be heard.
  if (AmbientSoundState.trains_stopped) return;
  AmbientSoundState.trains_stopped = 1;
  ForEachInPoolOrder(g_TrainPool, [](uint32_t id) { TrainStopSound(GetTrain(id)); });
}

void UpdateTrainSounds(int force, int stop) {
  const uint32_t now = SoundNow();
  if (QuietOrEarly(now)) return;
  if (ForgetLostVoices()) force = 1;
  // Both force and stop bypass the period, but not the quiet check above.
  if (!force && !stop && static_cast<int32_t>(now - AmbientSoundState.train_update_due) < 0) return;
  if (g_ViewNotify.CurrentScreenMode() != kMapScreen || stop) {
    StopAllTrainSounds();
    return;
  }
  // Set only on the map screen, so time spent on another screen does not push the next update
  // back.
  AmbientSoundState.train_update_due = now + kTrainSoundPeriodMs;
  int32_t cx, cy, range, maxVolume;
  if (!ViewCentreTile(&cx, &cy, &range, &maxVolume)) {
    StopAllTrainSounds();
    return;
  }
  if (maxVolume == 0 || !g_TrainPool) return;
  const bool panelOnTrain = g_ViewNotify.InfoPanelPage() == kTrainInfoPage;
  const int32_t panelId = panelOnTrain ? g_ViewNotify.InfoPanelObjectId() : -1;
  Nearest list;
  ForEachInPoolOrder(g_TrainPool, [&](uint32_t id) {
    Train* t = GetTrain(id);
    int32_t d = 999;
    if (!t->deleted) {
      const TrainUnit* lead = t->lead_unit ? GetTrainUnit(t->lead_unit) : nullptr;
      d = lead ? static_cast<int32_t>(DistanceF(static_cast<float>(cx), static_cast<float>(cy),
                                                static_cast<float>(lead->x), static_cast<float>(lead->y)))
               : 999;
      // A crashed or broken-down train shown in the info panel counts as being at the view centre,
      // so it is heard at full volume wherever it is.
      if (panelOnTrain && panelId == static_cast<int32_t>(id) && (t->crashed || t->broken_down)) d = 0;
    }
    if (d >= range) {
      TrainStopSound(t);
      return;
    }
    if (const uint32_t dropped = list.Add(id, d)) TrainStopSound(GetTrain(dropped));
  });
  if (list.count == 0) return;
  AmbientSoundState.trains_stopped = 0;
  for (int i = 0; i < list.count; ++i) {
    Train* t = GetTrain(list.id[i]);
    const int32_t model = TrainGetEngineModel(t);
    // An unknown model gets top speed 0, which TrainSoundRate turns into the plain rate.
    const int32_t top = model >= 0 && model < kEngineModelCount ? g_EngineModels[model].topSpeed : 0;
    TrainUpdateSound(t, Scaled(maxVolume, list.d[i], range), TrainSoundRate(t->speed, top));
  }
}

void UpdateAmbientSounds(int force, int stop) {
  const uint32_t now = SoundNow();
  if (SfxQuietCount > 0) return;
  if (static_cast<int32_t>(now - AmbientNextUpdate) < 0) {
    // Leaves a mark that an update was asked for too early and is still owed.
    AmbientSoundState.update_pending = 1;
    return;
  }
  if (ForgetLostVoices()) force = 1;
  // Comes before the comparison of views, because trains move while the view stands still.
  UpdateTrainSounds(force, stop);
  AmbientSoundState.update_pending = 0;
  if (g_RestartPending) force = 1;
  int32_t* key = g_AmbientSoundWords;
  const int32_t* data = FindGameViewData();
  if (g_ViewNotify.CurrentScreenMode() != kMapScreen || stop || !data) {
    // The marker makes the stop run once, and when the map returns it differs from the view's
    // zoom, so a full update follows.
    if (key[kAmbientKeyZoom] != kAmbientStoppedZoom) {
      key[kAmbientKeyZoom] = kAmbientStoppedZoom;
      StopAmbientSounds();
    }
    return;
  }
  const MapView* view = MapViewOfData(const_cast<int32_t*>(data));
  if (!force && key[kAmbientKeyX] == view->origin_x && key[kAmbientKeyY] == view->origin_y &&
      key[kAmbientKeyZoom] == view->zoom && key[kAmbientKeyRotation] == view->rotation)
    return;
  // Cleared only past the early returns, so a restart noticed off the map screen waits until the
  // map is shown.
  g_RestartPending = false;
  key[kAmbientKeyX] = view->origin_x;
  key[kAmbientKeyY] = view->origin_y;
  key[kAmbientKeyZoom] = view->zoom;
  key[kAmbientKeyRotation] = view->rotation;
  int32_t cx, cy, range, maxVolume;
  ViewCentreTile(&cx, &cy, &range, &maxVolume);
  // Buildings and landscape get four fifths of the volume used for trains: 100 becomes 80.
  // Truncation can make this 0, which silences both.
  const int32_t v = static_cast<int32_t>(static_cast<float>(maxVolume) * 0.8f);
  if (v == 0) {
    StopAmbientSounds();
    return;
  }
  UpdateBuildings(cx, cy, range, v);
  int32_t volumes[kAmbientLoops];
  AmbientLoopVolumes(cx, cy, view->zoom, v, volumes);
  for (int i = 0; i < kAmbientLoops; ++i) {
    if (volumes[i] == 0) AmbientLoopStop(i); else AmbientLoopPlay(i, volumes[i]);
  }
  // Has to follow UpdateBuildings, which sets this field to 0.
  AmbientSoundState.jungle_volume = volumes[5];
}
