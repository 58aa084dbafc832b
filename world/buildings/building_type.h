// Building types: the built-in table of the 122 types of station buildings,
// houses, town buildings and industries, with their footprints.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

constexpr int kBuildingTypeCount = 122;
constexpr int kBuildingKindCount = 53;  // kinds with a production row; 49..52 have no type
constexpr int kBuildingEffectPointCount = 33;

// Footprint cell bits.
enum : uint16_t {
  kCellSolidLand = 0x001,
  kCellSolidWater = 0x002,
  kCellPlatformA = 0x004,
  kCellPlatformB = 0x008,
  kCellAnchor = 0x010,
  kCellHouse = 0x020,
  kCellField = 0x040,
  kCellFieldBorder = 0x080,
  kCellWaterBorder = 0x100,
  kCellFrontage = 0x200,
};

#pragma pack(push, 1)
struct BuildingType {
  char name[6];
  uint8_t picture;
  uint32_t cost;
  uint32_t secondValue;
  uint8_t orderByte;
  uint8_t kind;
  int8_t stationSize;  // -1 for other types
  int8_t orientation;  // -1 for other types
  uint8_t width;       // derived
  uint8_t height;      // derived
  uint8_t mainCellI;   // derived: 9 minus the main cell's column
  uint8_t mainCellJ;   // derived: 9 minus the main cell's row
  uint16_t footprint[10][10];  // [row][column], aligned to the bottom-right corner
  uint8_t dockOverlay;
  uint16_t imageRefs[6];       // run time
  uint32_t images[4][6];       // run time: resource handles per rotation and style
  uint32_t emitterCount;       // derived
  uint8_t emitters[4];         // derived
};
#pragma pack(pop)
CDV_RECORD_SIZE(BuildingType, 340);
CDV_FIELD_AT(BuildingType, picture, 6);
CDV_FIELD_AT(BuildingType, cost, 7);
CDV_FIELD_AT(BuildingType, secondValue, 11);
CDV_FIELD_AT(BuildingType, orderByte, 15);
CDV_FIELD_AT(BuildingType, kind, 16);
CDV_FIELD_AT(BuildingType, stationSize, 17);
CDV_FIELD_AT(BuildingType, orientation, 18);
CDV_FIELD_AT(BuildingType, width, 19);
CDV_FIELD_AT(BuildingType, height, 20);
CDV_FIELD_AT(BuildingType, mainCellI, 21);
CDV_FIELD_AT(BuildingType, mainCellJ, 22);
CDV_FIELD_AT(BuildingType, footprint, 23);
CDV_FIELD_AT(BuildingType, dockOverlay, 223);
CDV_FIELD_AT(BuildingType, imageRefs, 224);
CDV_FIELD_AT(BuildingType, images, 236);
CDV_FIELD_AT(BuildingType, emitterCount, 332);
CDV_FIELD_AT(BuildingType, emitters, 336);

#pragma pack(push, 1)
// A smoke and decoration point of the map renderer; the first byte names the
// building type it belongs to.
struct BuildingEffectPoint {
  uint8_t type;
  uint8_t data[18];
};
#pragma pack(pop)
CDV_RECORD_SIZE(BuildingEffectPoint, 19);

extern BuildingType g_BuildingTypes[kBuildingTypeCount];

struct ImageList;
// The loaded image set of each type per view rotation and style, or null;
// kept beside the table because a handle does not fit the row's 32-bit slots.
extern ImageList* g_BuildingTypeImageSets[kBuildingTypeCount][4][6];
// Data bytes filled at start-up (world/buildings/building_sprites.h).
extern BuildingEffectPoint g_BuildingEffectPoints[kBuildingEffectPointCount];

// Restores the compiled-in rows (derived and run-time columns 0).
void BuildingTypesReset();
// The start-up set-up: compiled rows, derived footprint columns, run-time
// columns cleared, emitter lists filled.
void BuildingTypesInit();
// Type numbers from files and peers are clamped to the table before use.
int ClampBuildingType(int type);

int FootprintCornerX(int type, int x);
int FootprintCornerY(int type, int y);
int BuildingOriginX(int type, int cornerX);
int BuildingOriginY(int type, int cornerY);
// The same with the type taken from a building record.
struct Building;
int BuildingCornerX(const Building* building, int x);
int BuildingCornerY(const Building* building, int y);
int BuildingOriginXOf(const Building* building, int cornerX);
int BuildingOriginYOf(const Building* building, int cornerY);
bool FootprintFitsMap(int x, int y, int type);
void FindFootprintAnchor(int type, int x, int y, int* cornerX, int* cornerY);
void StationAnchorFromCorner(int orientation, int size, int cornerX, int cornerY, int* x, int* y);
void FindStationAnchor(int orientation, int size, int x, int y, int* ax, int* ay);
// A type of the kind; with vary set, kinds of several types pick one with the
// game generator.
int BuildingTypeOfKind(int kind, int vary);
