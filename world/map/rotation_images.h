// Image sets loaded per view rotation while some map view shows it.
#pragma once

struct ImageList;

// The ground-feature sets (trees, scrub, city ground) of each rotation; the
// first of every rotation is never loaded.
extern ImageList* g_GroundFeatureImageSets[4][14];
// The name of each ground-feature kind's sets, joined with the rotation
// number 1..4 ("treoak_1.imb"); kind 0 has none.
// Defined here, so that the data generator writes the same names without the
// world library.
inline constexpr const char* kGroundFeatureImageNames[14] = {
    "", "treoak_", "trepine", "scrub__", "trepalm", "trecact", "trebrus",
    "tremesq", "trerfor", "treswam", "treprod", "trerubb", "trecoff", "city__"};
// Whether a rotation's sets are loaded.
extern bool g_RotationImagesLoaded[4];

// Loads the sets of every rotation that some map view shows and that is not
// loaded yet; releases those of the rotations no view shows (only the shared
// ones while the keep-images setting is on).
void LoadRotationImageSets();
// Releases the ground-feature sets of every rotation (shutdown).
void ReleaseGroundFeatureImageSets();

#include <cstddef>

// The image-set file of a building type in rotation r (0..3) and a style:
// "bn" and the rotation number and type name, "bl" for the low-detail sets;
// a station building's sixth character names its style from "VCMTBK" (styles
// above 1 use the first).
inline constexpr char kStationStyleLetters[] = "VCMTBK";
void BuildingImageFileName(char* out, size_t size, int type, int rotation, int style, bool lowDetail);
// Whether the low-detail building sets are asked for.
bool LowDetailBuildingImages();
// The loaded image set of a building type in rotation r and a style, named as
// above (the low-detail set stands in for a missing full one), or null when
// the pack has neither. The same set whether the building came before its
// rotation was shown or after.
ImageList* LoadBuildingImageSet(int type, int rotation, int style);
