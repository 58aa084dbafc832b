/*
 * Keeps the image sets of the four view rotations in step with the rotations in use.
 * LoadRotationImageSets compares use with the loaded flags and loads or unloads a rotation only
 * when the two differ. The sets sit in global slots where null means not loaded, so a filled slot
 * is skipped on loading and an empty one on release. Building sets go through
 * LoadBuildingImageSet, which picks the file by what the pack holds.
 */
#include "world/map/rotation_images.h"

#include <cstring>

#include "platform/core/pack.h"
#include "platform/core/resource_cache.h"
#include "platform/core/textformat.h"
#include "sim/trains/vehicle_type.h"
#include "world/buildings/building_type.h"
#include "world/state/game_data_access.h"
#include "world/state/shared_images.h"
#include "world/state/view_notify.h"

ImageList* g_GroundFeatureImageSets[4][14];
bool g_RotationImagesLoaded[4];

namespace {

// The families of shared images with one member per rotation.
const int kRotationSharedImages[5] = {18, 28, 39, 50, 54};
constexpr int kKeepImagesSetting = 28 * 4;

void Load(ImageList** slot, const char* format, const char* rotation, const char* name) {
  if (*slot) return;
  char file[64];
  FormatText(file, sizeof file, format, rotation, name);
  *slot = ResLoadImage(file);
}

// Nulls the slot, so that a second release does nothing and a later load fills it again.
void Release(ImageList** slot) {
  if (!*slot) return;
  ResRelease(*slot);
  *slot = nullptr;
}

void LoadRotation(int r) {
  char number[16];
  FormatNumber(number, sizeof number, 1, 15, 0, r + 1);
  // A family's four images have consecutive numbers: 18 to 21 for the first one.
  for (int family : kRotationSharedImages) AcquireSharedImage(family + r);
  for (int k = 1; k < 14; ++k) Load(&g_GroundFeatureImageSets[r][k], "%s%s.imb", kGroundFeatureImageNames[k], number);
  for (int t = 0; t < kBuildingTypeCount; ++t) {
    const BuildingType& type = g_BuildingTypes[t];
    for (int style = 0; style < 6; ++style) {
      // Skips styles without references and sets that are already there, such as those kept by the
      // setting when the rotation was last unloaded.
      if (type.imageRefs[style] == 0 || g_BuildingTypeImageSets[t][r][style]) continue;
      g_BuildingTypeImageSets[t][r][style] = LoadBuildingImageSet(t, r, style);
    }
  }
  for (int v = 0; v < kVehicleTypeCount; ++v)
    if (g_VehicleTypes[v].imageUsers != 0 && !g_VehicleTypeImageSets[v][r]) {
      char file[32];
      VehicleImageFileName(file, sizeof file, v, r);
      g_VehicleTypeImageSets[v][r] = ResLoadImage(file);
    }
}

void UnloadRotation(int r) {
  // Shared images are released before the setting is looked at, because LoadRotation acquires them
  // anew each time; returning earlier would leave one acquisition too many per round.
  for (int family : kRotationSharedImages) ReleaseSharedImage(family + r);
  if (GameSettingsWordAt(kKeepImagesSetting) != 0) return;
  for (int k = 0; k < 14; ++k) Release(&g_GroundFeatureImageSets[r][k]);
  for (int t = 0; t < kBuildingTypeCount; ++t)
    for (int style = 0; style < 6; ++style) Release(&g_BuildingTypeImageSets[t][r][style]);
  for (int v = 0; v < kVehicleTypeCount; ++v) Release(&g_VehicleTypeImageSets[v][r]);
  if (g_ViewNotify.RenderBuffersExist(r)) {
    g_ViewNotify.RenderBuffersFree(r);
    g_ViewNotify.InvalidateRotationRect(0, 0, MapWidth() - 1, MapHeight() - 1, r);
  }
}

}  // namespace

void LoadRotationImageSets() {
  for (int r = 0; r < 4; ++r) {
    const bool used = RotationImagesInUse(r);
    if (used && !g_RotationImagesLoaded[r]) {
      // The flag changes together with the load, which keeps the shared images' acquire and
      // release calls paired.
      g_RotationImagesLoaded[r] = true;
      LoadRotation(r);
    } else if (!used && g_RotationImagesLoaded[r]) {
      g_RotationImagesLoaded[r] = false;
      UnloadRotation(r);
    }
  }
}

// The loaded flags stay as they are, so LoadRotationImageSets does not refill these slots for a
// rotation still marked as loaded.
void ReleaseGroundFeatureImageSets() {
  for (auto& rotation : g_GroundFeatureImageSets)
    for (ImageList*& set : rotation) Release(&set);
}

void BuildingImageFileName(char* out, size_t size, int type, int rotation, int style, bool lowDetail) {
  char number[16];
  FormatNumber(number, sizeof number, 1, 15, 0, rotation + 1);
  const BuildingType& t = g_BuildingTypes[ClampBuildingType(type)];
  FormatText(out, size, lowDetail ? "bl%s%s.imb" : "bn%s%s.imb", number, t.name);
  // Index 5 is the third letter of the type name, after "bn" and the digit: "bn1xyz.imb" becomes
  // "bn1xyC.imb" for style 1 and "bn1xyV.imb" for the others. The length test keeps the write off
  // the terminator of a shorter name.
  if (t.kind == 0 && std::strlen(out) > 5) out[5] = kStationStyleLetters[style == 1 ? 1 : 0];
}

ImageList* LoadBuildingImageSet(int type, int rotation, int style) {
  char file[64];
  BuildingImageFileName(file, sizeof file, type, rotation, style, LowDetailBuildingImages());
  // The full and low-detail names differ only in the second character, so changing it turns "bn"
  // into "bl".
  if (!LowDetailBuildingImages() && !PackHasItemNamed(file)) file[1] = 'l';
  // A missing set is drawn as nothing rather than stopping the game.
  return PackHasItemNamed(file) ? ResLoadImage(file) : nullptr;
}

// No settings word selects the low-detail sets yet: the full sets are asked
// for, with the low-detail file as the fallback when a pack lacks them.
bool LowDetailBuildingImages() { return false; }
