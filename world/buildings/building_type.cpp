/*
 * Compiles the table of building types into g_BuildingTypes and answers questions about how a
 * type's footprint lies on the map. Start-up runs BuildingTypesInit, which copies the rows,
 * unpacks their footprint text into 10 x 10 grids, derives size and main cell, hands out effect
 * points and then fills the sprite data. The lookups after it read that shared table, so they need
 * the start-up pass first. Positions are given in two ways, by a building's origin tile or by the
 * map tile under the grid's bottom-right cell, called the corner, and small functions convert
 * between the two.
 */
#include "world/buildings/building_type.h"

#include "world/buildings/building_sprites.h"

#include <cstdlib>
#include <cstring>

#include "platform/core/random.h"
#include "world/buildings/building.h"
#include "world/buildings/building_sprites.h"
#include "world/state/game_data_access.h"

namespace {

// One compiled row: the footprint is written as its used rows from top to
// bottom ('/' between rows), cells as hexadecimal flags and '.' for empty, and
// is placed against the bottom-right corner of the 10 x 10 grid.
struct TypeSource {
  // Several rows may share one name, as the four "grain" rows do, so a name does not identify a
  // type; the row number does.
  const char* name;
  uint8_t picture;
  uint32_t cost;
  uint32_t secondValue;
  // Equal to the row's own index throughout this table, so a row that is moved or inserted needs
  // it changed as well.
  uint8_t orderByte;
  // What BuildingTypeOfKind searches by. Each kind from 0 to 48 needs at least one row, because
  // that search has no other way to end.
  uint8_t kind;
  // -1 for types that are not stations. The 24 station rows come first and are ordered so that the
  // row number is stationSize * 8 + orientation, which StationAnchorFromCorner relies on: size 2
  // with orientation 3 is row 19, "sta33".
  int8_t stationSize;
  int8_t orientation;
  // 1 to 4 on the four "port_" rows, one value for each of their footprints, and 0 on the other
  // rows.
  uint8_t dockOverlay;
  // Columns are separated by blanks. A row may be written shorter than the widest one; the cells
  // missing at its right end count as empty.
  const char* footprint;
};

// name, picture, cost, second value, order byte, kind, station size,
// orientation, dock overlay, footprint
const TypeSource kTypeRows[kBuildingTypeCount] = {
    {"sta10", 0, 50000, 0, 0, 0, 0, 0, 0, "00c 021 004 00c / . 010 . ."},  // 0
    {"sta11", 0, 50000, 0, 1, 0, 0, 1, 0, "00c 00c . / 004 021 00c / 010 004 004"},  // 1
    {"sta12", 0, 50000, 0, 2, 0, 0, 2, 0, ". 00c / 010 021 / . 004 / . 00c"},  // 2
    {"sta13", 0, 50000, 0, 3, 0, 0, 3, 0, "010 004 00c / 004 021 00c / 004 00c ."},  // 3
    {"sta14", 0, 50000, 0, 4, 0, 0, 4, 0, ". . 010 . / 00c 004 021 00c"},  // 4
    {"sta15", 0, 50000, 0, 5, 0, 0, 5, 0, "004 004 010 / 00c 021 004 / . 00c 00c"},  // 5
    {"sta16", 0, 50000, 0, 6, 0, 0, 6, 0, "00c . / 004 . / 021 010 / 00c ."},  // 6
    {"sta17", 0, 50000, 0, 7, 0, 0, 7, 0, ". 00c 004 / 00c 021 004 / 00c 004 010"},  // 7
    {"sta20", 0, 100000, 0, 8, 0, 1, 0, 0, "008 021 001 008 / . 010 . ."},  // 8
    {"sta21", 0, 100000, 0, 9, 0, 1, 1, 0, "008 008 . / 001 021 008 / 010 001 001"},  // 9
    {"sta22", 0, 100000, 0, 10, 0, 1, 2, 0, ". 008 / 010 021 / . 001 / . 008"},  // 10
    {"sta23", 0, 100000, 0, 11, 0, 1, 3, 0, "010 001 008 / 001 021 008 / 001 008 ."},  // 11
    {"sta24", 0, 100000, 0, 12, 0, 1, 4, 0, ". . 010 . / 008 001 021 008"},  // 12
    {"sta25", 0, 100000, 0, 13, 0, 1, 5, 0, "001 001 010 / 008 021 001 / . 008 008"},  // 13
    {"sta26", 0, 100000, 0, 14, 0, 1, 6, 0, "008 . / 001 . / 021 010 / 008 ."},  // 14
    {"sta27", 0, 100000, 0, 15, 0, 1, 7, 0, ". 008 001 / 008 021 001 / 008 001 010"},  // 15
    {"sta30", 0, 200000, 0, 16, 0, 2, 0, 0, "001 021 001 001 / . 010 . ."},  // 16
    {"sta31", 0, 200000, 0, 17, 0, 2, 1, 0, "001 001 . / 001 021 001 / 010 001 001"},  // 17
    {"sta32", 0, 200000, 0, 18, 0, 2, 2, 0, ". 001 / 010 021 / . 001 / . 001"},  // 18
    {"sta33", 0, 200000, 0, 19, 0, 2, 3, 0, "010 001 001 / 001 021 001 / 001 001 ."},  // 19
    {"sta34", 0, 200000, 0, 20, 0, 2, 4, 0, ". . 010 . / 001 001 021 001"},  // 20
    {"sta35", 0, 200000, 0, 21, 0, 2, 5, 0, "001 001 010 / 001 021 001 / . 001 001"},  // 21
    {"sta36", 0, 200000, 0, 22, 0, 2, 6, 0, "001 . / 001 . / 021 010 / 001 ."},  // 22
    {"sta37", 0, 200000, 0, 23, 0, 2, 7, 0, ". 001 001 / 001 021 001 / 001 001 010"},  // 23
    {"lumbr", 23, 200000, 30, 24, 22, -1, -1, 0, "001 001"},  // 24
    {"housa", 19, 100000, 0, 25, 18, -1, -1, 0, "001"},  // 25
    {"housb", 19, 100000, 0, 26, 18, -1, -1, 0, "001"},  // 26
    {"housc", 19, 100000, 0, 27, 18, -1, -1, 0, "001"},  // 27
    {"housd", 19, 100000, 0, 28, 18, -1, -1, 0, "001"},  // 28
    {"house", 19, 100000, 0, 29, 18, -1, -1, 0, "001"},  // 29
    {"housf", 19, 100000, 0, 30, 18, -1, -1, 0, "001"},  // 30
    {"housg", 19, 100000, 0, 31, 18, -1, -1, 0, "001"},  // 31
    {"housh", 19, 100000, 0, 32, 18, -1, -1, 0, "001"},  // 32
    {"grain", 15, 250000, 0, 33, 16, -1, -1, 0, ". 080 080 080 . . / 080 040 040 040 080 . / 080 040 040 040 040 080 / 080 040 040 080 . . / 080 040 080 . 001 . / 080 040 080 001 001 . / . 080 . . . ."},  // 33
    {"grain", 15, 250000, 0, 34, 16, -1, -1, 0, "080 080 080 080 080 080 / 080 040 040 040 040 080 / 080 040 040 040 040 080 / 080 040 040 040 040 080 / 080 040 040 001 001 080 / 080 080 080 080 080 080"},  // 34
    {"grain", 15, 250000, 0, 35, 16, -1, -1, 0, "080 080 080 080 080 080 / 080 040 040 040 040 080 / 080 040 040 040 040 080 / 080 040 040 040 040 080 / 080 040 040 040 040 080 / 080 040 040 001 001 080 / 080 080 080 080 080 080"},  // 35
    {"grain", 15, 250000, 0, 36, 16, -1, -1, 0, "080 080 080 080 080 080 / 080 040 040 040 040 080 / 080 040 040 040 040 080 / 080 040 040 040 040 080 / 080 040 040 040 040 080 / 080 040 040 001 001 080 / 080 080 080 080 080 080"},  // 36
    {"auto_", 1, 600000, 0, 37, 2, -1, -1, 0, "001 001 / 001 001 / 001 001 / 001 001"},  // 37
    {"textl", 35, 400000, 0, 38, 34, -1, -1, 0, "001 001 / 001 001"},  // 38
    {"sheep", 32, 200000, 0, 39, 31, -1, -1, 0, "001 001 / 001 001"},  // 39
    {"paper", 28, 300000, 0, 40, 27, -1, -1, 0, "001 001 001 / 001 001 001"},  // 40
    {"oilrf", 26, 500000, 0, 41, 25, -1, -1, 0, "001 001 001 / 001 001 001"},  // 41
    {"nuker", 25, 1000000, 0, 42, 24, -1, -1, 0, "001 001 001 001 / 001 001 001 001 / 001 001 001 001 / 001 001 001 001 / 001 001 001 001"},  // 42
    {"fertl", 14, 300000, 0, 43, 15, -1, -1, 0, "001 001 001 / 001 001 001 / 001 001 001"},  // 43
    {"dproc", 12, 300000, 0, 44, 13, -1, -1, 0, "001 001 001 / 001 001 001"},  // 44
    {"dfarm", 11, 200000, 0, 45, 12, -1, -1, 0, "001 / 001"},  // 45
    {"meatp", 24, 400000, 0, 46, 23, -1, -1, 0, "001 001 / 001 001 / 001 001"},  // 46
    {"gravl", 16, 200000, 0, 47, 17, -1, -1, 0, "001 001 001 / 001 001 001 / 001 001 001"},  // 47
    {"cottn", 10, 200000, 0, 48, 11, -1, -1, 0, "080 080 080 080 080 080 / 080 040 040 040 040 080 / 080 040 040 040 040 080 / 080 040 040 040 040 080 / 080 040 040 040 040 080 / 080 040 040 001 001 080 / 080 080 080 080 080 080"},  // 48
    {"cottn", 10, 200000, 0, 49, 11, -1, -1, 0, "080 080 080 080 080 080 / 080 040 040 040 040 080 / 080 040 040 040 040 080 / 080 040 040 040 040 080 / 080 040 040 001 001 080 / 080 080 080 080 080 080"},  // 49
    {"cottn", 10, 200000, 0, 50, 11, -1, -1, 0, "080 080 080 080 080 080 / 080 040 040 040 040 080 / 080 040 040 040 040 080 / 080 040 040 040 040 080 / 080 040 040 040 040 080 / 080 040 040 001 001 080 / 080 080 080 080 080 080"},  // 50
    {"cottn", 10, 200000, 0, 51, 11, -1, -1, 0, "080 080 080 080 080 080 / 080 040 040 040 040 080 / 080 040 040 040 040 080 / 080 040 040 040 040 080 / 080 040 040 040 040 080 / 080 040 040 001 001 080 / 080 080 080 080 080 080"},  // 51
    {"cmine", 8, 300000, 0, 52, 9, -1, -1, 0, "001 / 001"},  // 52
    {"chem_", 7, 300000, 0, 53, 8, -1, -1, 0, "001 001 001 / 001 001 001 / 001 001 001 / 001 001 001"},  // 53
    {"cemnt", 6, 400000, 0, 54, 7, -1, -1, 0, "001"},  // 54
    {"caner", 4, 250000, 0, 55, 5, -1, -1, 0, "001 001 / 001 001"},  // 55
    {"baker", 2, 300000, 0, 56, 3, -1, -1, 0, "001 001"},  // 56
    {"steel", 33, 800000, 0, 57, 32, -1, -1, 0, "001 001 001 / 001 001 001 / 001 001 001 / 001 001 001 / 001 001 001"},  // 57
    {"tiref", 36, 300000, 0, 58, 35, -1, -1, 0, "001 001 001"},  // 58
    {"toold", 38, 200000, 0, 59, 36, -1, -1, 0, "001 001"},  // 59
    {"alum_", 0, 500000, 160, 60, 1, -1, -1, 0, "001 001 001 / 001 001 001 / 001 001 001"},  // 60
    {"cattl", 5, 150000, 0, 61, 6, -1, -1, 0, "001 001 / 001 001 / 001 001"},  // 61
    {"coffe", 9, 150000, 0, 62, 10, -1, -1, 0, "080 080 080 080 / 080 040 040 080 / 080 040 040 080 / 080 001 001 080 / 080 080 080 080"},  // 62
    {"coffe", 9, 150000, 0, 63, 10, -1, -1, 0, "080 080 080 080 / 080 040 040 080 / 080 040 040 080 / 080 040 040 080 / 080 001 001 080 / 080 080 080 080"},  // 63
    {"coffe", 9, 150000, 0, 64, 10, -1, -1, 0, "080 080 080 080 080 / 080 040 040 040 080 / 080 040 040 040 080 / 080 040 001 001 080 / 080 080 080 080 080"},  // 64
    {"coffe", 9, 150000, 0, 65, 10, -1, -1, 0, "080 080 080 080 080 / 080 040 040 040 080 / 080 040 040 040 080 / 080 040 001 001 080 / 080 080 080 080 080"},  // 65
    {"elect", 13, 400000, 0, 66, 14, -1, -1, 0, "001 001 001 001 / 001 001 001 001"},  // 66
    {"landf", 21, 300000, 0, 67, 20, -1, -1, 0, "001 001 001 001 / 001 001 001 001 / 001 001 001 001 / 001 001 001 001"},  // 67
    {"loggi", 22, 150000, 0, 68, 21, -1, -1, 0, "001 001 / 001 001 / 001 001"},  // 68
    {"oilwl", 27, 200000, 0, 69, 26, -1, -1, 0, "001"},  // 69
    {"prodc", 30, 200000, 0, 70, 29, -1, -1, 0, "080 080 080 080 / 080 040 040 080 / 080 040 040 080 / 080 001 001 080 / 080 080 080 080"},  // 70
    {"prodc", 30, 200000, 0, 71, 29, -1, -1, 0, "080 080 080 080 / 080 040 040 080 / 080 040 040 080 / 080 040 040 080 / 080 001 001 080 / 080 080 080 080"},  // 71
    {"prodc", 30, 200000, 0, 72, 29, -1, -1, 0, "080 080 080 080 080 / 080 040 040 040 080 / 080 040 040 040 080 / 080 040 001 001 080 / 080 080 080 080 080"},  // 72
    {"prodc", 30, 200000, 0, 73, 29, -1, -1, 0, "080 080 080 080 080 / 080 040 040 040 080 / 080 040 040 040 080 / 080 040 001 001 080 / 080 080 080 080 080"},  // 73
    {"rubbr", 31, 150000, 0, 74, 30, -1, -1, 0, "080 080 080 080 / 080 040 040 080 / 080 040 040 080 / 080 001 001 080 / 080 080 080 080"},  // 74
    {"rubbr", 31, 150000, 0, 75, 30, -1, -1, 0, "080 080 080 080 / 080 040 040 080 / 080 040 040 080 / 080 040 040 080 / 080 001 001 080 / 080 080 080 080"},  // 75
    {"rubbr", 31, 150000, 0, 76, 30, -1, -1, 0, "080 080 080 080 080 / 080 040 040 040 080 / 080 040 040 040 080 / 080 040 001 001 080 / 080 080 080 080 080"},  // 76
    {"rubbr", 31, 150000, 0, 77, 30, -1, -1, 0, "080 080 080 080 080 / 080 040 040 040 080 / 080 040 040 040 080 / 080 040 001 001 080 / 080 080 080 080 080"},  // 77
    {"uran_", 37, 600000, 0, 78, 37, -1, -1, 0, "001 001 / 001 001 / 001 001 / 001 001"},  // 78
    {"sugar", 34, 200000, 0, 79, 33, -1, -1, 0, "080 080 080 080 080 080 / 080 040 040 040 040 080 / 080 040 040 040 040 080 / 080 040 040 040 040 080 / 080 040 040 040 040 080 / 080 040 040 001 001 080 / 080 080 080 080 080 080"},  // 79
    {"sugar", 34, 200000, 0, 80, 33, -1, -1, 0, "080 080 080 080 080 080 / 080 040 040 040 040 080 / 080 040 040 040 040 080 / 080 040 040 040 040 080 / 080 040 040 001 001 080 / 080 080 080 080 080 080"},  // 80
    {"sugar", 34, 200000, 0, 81, 33, -1, -1, 0, "080 080 080 080 080 080 / 080 040 040 040 040 080 / 080 040 040 040 040 080 / 080 040 040 040 040 080 / 080 040 040 040 040 080 / 080 040 040 001 001 080 / 080 080 080 080 080 080"},  // 81
    {"sugar", 34, 200000, 0, 82, 33, -1, -1, 0, "080 080 080 080 080 080 / 080 040 040 040 040 080 / 080 040 040 040 040 080 / 080 040 040 040 040 080 / 080 040 040 040 040 080 / 080 040 040 001 001 080 / 080 080 080 080 080 080"},  // 82
    {"baux_", 3, 150000, 0, 83, 4, -1, -1, 0, "001"},  // 83
    {"port_", 29, 300000, 0, 84, 28, -1, -1, 1, ". . 001 . / . . 002 . / 100 002 002 100 / 100 002 002 100 / 100 100 100 100"},  // 84
    {"port_", 29, 300000, 0, 85, 28, -1, -1, 2, "100 100 100 . . / 100 002 002 . . / 100 002 002 002 001 / 100 100 100 . ."},  // 85
    {"port_", 29, 300000, 0, 86, 28, -1, -1, 3, "100 100 100 100 / 100 002 002 100 / 100 002 002 100 / . 002 . . / . 001 . ."},  // 86
    {"port_", 29, 300000, 0, 87, 28, -1, -1, 4, ". . 100 100 100 / 001 002 002 002 100 / . . 002 002 100 / . . 100 100 100"},  // 87
    {"imine", 20, 200000, 0, 88, 19, -1, -1, 0, "001 001 / 001 001"},  // 88
    {"geoc_", 49, 2000000, 0, 89, 38, -1, -1, 0, "001 001 001 001 001 001 001 001 001 001 / 001 001 001 001 001 001 001 001 001 001 / 001 001 001 001 001 001 001 001 001 001 / 001 001 001 001 001 001 001 001 001 001 / 001 001 001 001 001 001 001 001 001 001 / 001 001 001 001 001 001 001 001 001 001 / 001 001 001 001 001 001 001 001 001 001 / 001 001 001 001 001 001 001 001 001 001"},  // 89
    {"th1ab", 53, 120000, 0, 90, 39, -1, -1, 0, "001 200"},  // 90
    {"th1ac", 53, 120000, 0, 91, 39, -1, -1, 0, "001 200"},  // 91
    {"th2ca", 53, 120000, 0, 92, 39, -1, -1, 0, "001 / 200"},  // 92
    {"th2cb", 53, 120000, 0, 93, 39, -1, -1, 0, "001 / 200"},  // 93
    {"th3ab", 53, 120000, 0, 94, 39, -1, -1, 0, "200 001"},  // 94
    {"th3ac", 53, 120000, 0, 95, 39, -1, -1, 0, "200 001"},  // 95
    {"th4ba", 53, 120000, 0, 96, 39, -1, -1, 0, "200 / 001"},  // 96
    {"th4bc", 53, 120000, 0, 97, 39, -1, -1, 0, "200 / 001"},  // 97
    {"com1a", 40, 300000, 0, 98, 40, -1, -1, 0, "001 001 / 001 001 / 200 ."},  // 98
    {"com1b", 40, 300000, 0, 99, 40, -1, -1, 0, "001 001 / 001 001 / 200 ."},  // 99
    {"com2b", 42, 300000, 35, 100, 40, -1, -1, 0, "001 001 001 / 001 001 001 / 200 . ."},  // 100
    {"com2c", 42, 300000, 0, 101, 40, -1, -1, 0, "001 001 001 / 001 001 001 / 200 . ."},  // 101
    {"com3a", 44, 300000, 0, 102, 40, -1, -1, 0, "001 001 001 / 200 . ."},  // 102
    {"com3b", 44, 300000, 0, 103, 40, -1, -1, 0, "001 001 001 / 200 . ."},  // 103
    {"com4a", 45, 300000, 0, 104, 40, -1, -1, 0, "200 001 001 / . 001 001 / . 001 001"},  // 104
    {"com4c", 46, 300000, 0, 105, 40, -1, -1, 0, "200 001 001 / . 001 001 / . 001 001"},  // 105
    {"ret1a", 52, 150000, 0, 106, 41, -1, -1, 0, "001 001 / 200 ."},  // 106
    {"ret1b", 52, 150000, 0, 107, 41, -1, -1, 0, "001 001 / 200 ."},  // 107
    {"ret2b", 52, 150000, 0, 108, 41, -1, -1, 0, "001 001 / 200 ."},  // 108
    {"ret2c", 52, 150000, 0, 109, 41, -1, -1, 0, "001 001 / 200 ."},  // 109
    {"ret3a", 52, 150000, 0, 110, 41, -1, -1, 0, "001 001 / 200 ."},  // 110
    {"ret3b", 52, 150000, 0, 111, 41, -1, -1, 0, "001 001 / 200 ."},  // 111
    {"ret4a", 52, 150000, 0, 112, 41, -1, -1, 0, "001 001 / 200 ."},  // 112
    {"ret4c", 52, 150000, 0, 113, 41, -1, -1, 0, "001 001 / 200 ."},  // 113
    {"distl", 48, 400000, 0, 114, 42, -1, -1, 0, "001 001 / 001 001"},  // 114
    {"barrk", 39, 250000, 0, 115, 43, -1, -1, 0, "001 001 / 001 001"},  // 115
    {"depot", 50, 200000, 0, 116, 44, -1, -1, 0, "001 001 001 / 001 001 001 / 001 001 001 / 001 001 001"},  // 116
    {"munit", 51, 700000, 0, 117, 45, -1, -1, 0, "001 001 001 001 / 001 001 001 001 / 001 001 001 001"},  // 117
    {"weapf", 54, 500000, 0, 118, 46, -1, -1, 0, "001 001 001 001 / 001 001 001 001 / 001 001 001 001 / 001 001 001 001"},  // 118
    {"airpt", 55, 10000000, 0, 119, 47, -1, -1, 0, "001 001 001 / 001 001 001 / 001 001 001 / 001 001 001 / 001 001 001 / 001 001 001"},  // 119
    {"airpn", 56, 10000000, 0, 120, 48, -1, -1, 0, "001 001 001 001 001 001 001 001 / 001 001 001 001 001 001 001 001 / 001 001 001 001 001 001 001 001 / 001 001 001 001 001 001 001 001 / 001 001 001 001 001 001 001 001 / 001 001 001 001 001 001 001 001 / 001 001 001 001 001 001 001 001 / 001 001 001 001 001 001 001 001 / 001 001 001 001 001 001 001 001 / 001 001 001 001 001 001 001 001"},  // 120
    {"airps", 56, 10000000, 0, 121, 48, -1, -1, 0, "001 001 001 001 001 001 001 001 / 001 001 001 001 001 001 001 001 / 001 001 001 001 001 001 001 001 / 001 001 001 001 001 001 001 001 / 001 001 001 001 001 001 001 001 / 001 001 001 001 001 001 001 001 / 001 001 001 001 001 001 001 001 / 001 001 001 001 001 001 001 001 / 001 001 001 001 001 001 001 001 / 001 001 001 001 001 001 001 001"},  // 121
};

// Reads the text into a scratch grid from the top left, since the number of rows and columns is
// known only at the end, and then shifts the used block into the bottom-right corner. For "00c 021
// 004 00c / . 010 . ." it finds 2 rows and 4 columns, so the block covers grid rows 8-9 and
// columns 6-9, with 021 at [8][7] and 010 at [9][7].
void PlaceFootprint(const char* text, uint16_t grid[10][10]) {
  uint16_t cells[10][10] = {};
  int rows = 0, cols = 0, c = 0;
  for (const char* p = text; *p && rows < 10;) {
    if (*p == ' ') {
      ++p;
    } else if (*p == '/') {
      ++rows;
      c = 0;
      ++p;
    } else if (*p == '.') {
      // An empty cell still advances the column, which keeps the cells after it in place. Cells
      // past the tenth in a row are dropped.
      if (c < 10) cells[rows][c++] = 0;
      ++p;
    } else {
      char* end = nullptr;
      // strtoul stops at the first character that is not a hexadecimal digit and reports it in
      // end, so reading goes on right behind the cell whatever its number of digits.
      unsigned long v = std::strtoul(p, &end, 16);
      if (c < 10) cells[rows][c++] = static_cast<uint16_t>(v);
      p = end;
    }
    // The widest row sets the width of the block, and every row is shifted by that same amount, so
    // columns stay aligned between rows of different length.
    if (c > cols) cols = c;
  }
  // So far rows has counted the separators; the last row has none after it.
  ++rows;
  // grid is a pointer here, as array parameters are, so sizeof grid would give the size of a
  // pointer; the 100 cells are spelled out instead.
  std::memset(grid, 0, sizeof(uint16_t) * 100);
  // Row r lands on 10 - rows + r, so the last row read falls on grid row 9 and the last column on
  // grid column 9.
  for (int r = 0; r < rows; ++r)
    for (int k = 0; k < cols; ++k) grid[10 - rows + r][10 - cols + k] = cells[r][k];
}

// Cell (i, j) counts from the bottom-right corner: i = 9 - column, j = 9 - row.
uint16_t CellIJ(const BuildingType& t, int i, int j) { return t.footprint[9 - j][9 - i]; }

// Works out the extent and the main cell from the flags in the grid. The extent counts every cell
// that is not empty, while the main cell is sought only within the box of the solid cells, so a
// field or an entrance cell can widen the type without pulling its main cell aside. Cells are
// counted leftward and upward from the bottom-right corner, as the map positions are.
void DeriveFootprint(BuildingType& t) {
  int maxI = -1, maxJ = -1;
  int i0 = 10, i1 = -1, j0 = 10, j1 = -1;
  for (int j = 0; j < 10; ++j)
    for (int i = 0; i < 10; ++i) {
      uint16_t v = CellIJ(t, i, j);
      // An empty cell counts for neither box.
      if (v == 0) continue;
      if (i > maxI) maxI = i;
      if (j > maxJ) maxJ = j;
      if (v & (kCellSolidLand | kCellSolidWater)) {
        if (i < i0) i0 = i;
        if (i > i1) i1 = i;
        if (j < j0) j0 = j;
        if (j > j1) j1 = j;
      }
    }
  // The extent is measured from the grid's corner, so it is the largest index plus one. Type 0,
  // with its 4 by 2 block, gets width 4 and height 2.
  t.width = static_cast<uint8_t>(maxI + 1);
  t.height = static_cast<uint8_t>(maxJ + 1);
  // These zeros stand for the corner cell and remain in force for a type without solid cells.
  t.mainCellI = 0;
  t.mainCellJ = 0;
  if (i1 < 0) return;  // no solid cell: no main cell to find
  const int w = i1 - i0 + 1, h = j1 - j0 + 1;
  // Declared outside the loops so that the last candidate tried survives them and can serve as the
  // fallback below.
  int ci = 0, cj = 0;
  // Tries the middle of the solid box. With r = 0 all four candidates are the same cell; with r =
  // 1 an even side also offers its other middle cell, while an odd side gives the same one again.
  // A 2 x 2 box at the corner yields (1, 1) first and then (1, 1), (0, 1), (1, 0) and (0, 0). The
  // first solid candidate wins, so a filled 4 x 2 box gets (2, 1), which is grid column 7, row 8.
  for (int r = 0; r <= 1; ++r) {
    const int cand[4][2] = {{i0 + w / 2, j0 + h / 2},
                            {i0 + (w - r) / 2, j0 + h / 2},
                            {i0 + w / 2, j0 + (h - r) / 2},
                            {i0 + (w - r) / 2, j0 + (h - r) / 2}};
    for (const auto& c : cand) {
      ci = c[0];
      cj = c[1];
      if (CellIJ(t, ci, cj) & (kCellSolidLand | kCellSolidWater)) {
        t.mainCellI = static_cast<uint8_t>(ci);
        t.mainCellJ = static_cast<uint8_t>(cj);
        return;
      }
    }
  }
  // None of the middle cells is solid, as can happen with a hollow or bent shape. The last
  // candidate is kept anyway, so here the main cell is a cell without a solid flag.
  t.mainCellI = static_cast<uint8_t>(ci);
  t.mainCellJ = static_cast<uint8_t>(cj);
}

}  // namespace

// Indexed by type number. Until BuildingTypesInit has run all entries are zero, which reads as
// kind 0 with an empty footprint.
BuildingType g_BuildingTypes[kBuildingTypeCount];

// Chimneys and decorations of the industries and a few town buildings; the
// data bytes (image, colour, offsets) are filled at start-up.
BuildingEffectPoint g_BuildingEffectPoints[kBuildingEffectPointCount] = {
    {57, {}},  {57, {}},  {57, {}},  {53, {}},  {53, {}},  {41, {}},  {41, {}},  {40, {}},  {40, {}},
    {54, {}},  {42, {}},  {42, {}},  {66, {}},  {66, {}},  {38, {}},  {37, {}},  {37, {}},  {60, {}},
    {60, {}},  {46, {}},  {56, {}},  {114, {}}, {117, {}}, {118, {}}, {118, {}}, {58, {}},  {59, {}},
    {44, {}},  {43, {}},  {24, {}},  {55, {}},  {88, {}},  {25, {}},
};

// Null until something is stored here; the reset clears the pointers without freeing what they
// point to.
ImageList* g_BuildingTypeImageSets[kBuildingTypeCount][4][6];

// Copies the compiled rows only. Width, height, main cell and the emitter list stay zero
// afterwards, so a caller that needs positions or effect points wants BuildingTypesInit instead.
void BuildingTypesReset() {
  // Clearing first does more than tidy up: it ends the copied names with a zero byte and sets
  // emitterCount back to 0, so that a repeated start-up does not append the same effect points
  // again.
  std::memset(g_BuildingTypes, 0, sizeof g_BuildingTypes);
  std::memset(g_BuildingTypeImageSets, 0, sizeof g_BuildingTypeImageSets);
  for (int n = 0; n < kBuildingTypeCount; ++n) {
    const TypeSource& s = kTypeRows[n];
    BuildingType& t = g_BuildingTypes[n];
    // Copies at most one character less than the field holds; the last byte keeps its zero from
    // the clearing above, so a long name is cut but still terminated.
    std::strncpy(t.name, s.name, sizeof t.name - 1);
    t.picture = s.picture;
    t.cost = s.cost;
    t.secondValue = s.secondValue;
    t.orderByte = s.orderByte;
    t.kind = s.kind;
    t.stationSize = s.stationSize;
    t.orientation = s.orientation;
    t.dockOverlay = s.dockOverlay;
    uint16_t grid[10][10];
    PlaceFootprint(s.footprint, grid);
    std::memcpy(t.footprint, grid, sizeof grid);
  }
}

// The order matters. The footprints must be in place before their extents are derived, and
// BuildingSpritesInit comes last because it measures from the solid cells and the main cell.
void BuildingTypesInit() {
  BuildingTypesReset();
  for (BuildingType& t : g_BuildingTypes) DeriveFootprint(t);
  for (int e = 0; e < kBuildingEffectPointCount; ++e) {
    BuildingType& t = g_BuildingTypes[ClampBuildingType(g_BuildingEffectPoints[e].type)];
    // Each type takes its first four effect points in list order, and further ones are passed
    // over. Type 57 stands at indexes 0, 1 and 2 of the list, so its emitters become 0, 1, 2 and
    // emitterCount ends at 3. The indexes are stored as bytes, so the list may not grow beyond 256
    // points.
    if (t.emitterCount < 4) t.emitters[t.emitterCount++] = static_cast<uint8_t>(e);
  }
  BuildingSpritesInit();
}

// Brings any number into the table's range: negative ones become type 0, and those past the end
// the last type. The result is a valid index, though not necessarily the type that was meant.
int ClampBuildingType(int type) {
  if (type < 0) return 0;
  return type < kBuildingTypeCount ? type : kBuildingTypeCount - 1;
}

// From a building's origin tile to the tile under the bottom-right grid cell. Halves round down,
// so a 4 by 2 type at (20, 30) has its corner at (22, 31) and covers x 19-22 and y 30-31. Where
// the solid cells fill the whole extent, the origin is the tile of the main cell. The type is used
// as an index unchecked and must be valid.
int FootprintCornerX(int type, int x) { return x + g_BuildingTypes[type].width / 2; }
int FootprintCornerY(int type, int y) { return y + g_BuildingTypes[type].height / 2; }
// Exact inverse of FootprintCornerX: the same rounded half is taken off again, so converting there
// and back loses nothing for odd sizes either. Change the rounding in both or in neither.
int BuildingOriginX(int type, int cornerX) { return cornerX - g_BuildingTypes[type].width / 2; }
int BuildingOriginY(int type, int cornerY) { return cornerY - g_BuildingTypes[type].height / 2; }

// The variants taking a building clamp its type first, so a type number out of range gives the
// position for a neighbouring table end instead of reading outside the table.
int BuildingCornerX(const Building* building, int x) { return FootprintCornerX(ClampBuildingType(building->type), x); }
int BuildingCornerY(const Building* building, int y) { return FootprintCornerY(ClampBuildingType(building->type), y); }
int BuildingOriginXOf(const Building* building, int cornerX) {
  return BuildingOriginX(ClampBuildingType(building->type), cornerX);
}
int BuildingOriginYOf(const Building* building, int cornerY) {
  return BuildingOriginY(ClampBuildingType(building->type), cornerY);
}

// Tests cell by cell whether a type with its origin at (x, y) lies on the map. Only solid and
// field cells have to; a cell carrying nothing but other flags may hang over the edge. A type
// without such cells fits anywhere. The type must be a valid index.
bool FootprintFitsMap(int x, int y, int type) {
  const BuildingType& t = g_BuildingTypes[type];
  const int cx = FootprintCornerX(type, x), cy = FootprintCornerY(type, y);
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 10; ++c) {
      if (!(t.footprint[r][c] & (kCellSolidLand | kCellSolidWater | kCellField))) continue;
      // Grid column 9 and row 9 lie on the corner tile and the rest to its left and above, so with
      // cx = 22 column 6 falls on x = 19.
      const int mx = cx - 9 + c, my = cy - 9 + r;
      if (mx < 0 || mx >= MapWidth() || my < 0 || my >= MapHeight()) return false;
    }
  return true;
}

// Finds where the corner must be for the type's anchor cell to lie on the tile (x, y). With the
// anchor at grid row 8, column 7, the tile (20, 30) gives the corner (22, 31). If the type has no
// anchor cell the outputs are left as they were, so the caller has to set them beforehand.
void FindFootprintAnchor(int type, int x, int y, int* cornerX, int* cornerY) {
  const BuildingType& t = g_BuildingTypes[type];
  for (int r = 9; r >= 0; --r)
    for (int c = 9; c >= 0; --c)
      if (t.footprint[r][c] & kCellAnchor) {
        *cornerX = x + 9 - c;
        *cornerY = y + 9 - r;
        return;
      }
}

// The opposite direction of FindFootprintAnchor: from the corner to the tile of the anchor cell.
// The corner (22, 31) with the anchor at row 8, column 7 gives 22 - 9 + 7 = 20 and 31 - 9 + 8 =
// 30. This scan goes column by column and the other row by row, so the two are sure to agree only
// while a footprint has a single anchor. Without one, the outputs stay untouched.
void StationAnchorFromCorner(int orientation, int size, int cornerX, int cornerY, int* x, int* y) {
  const BuildingType& t = g_BuildingTypes[ClampBuildingType(size * 8 + orientation)];
  for (int c = 9; c >= 0; --c)
    for (int r = 9; r >= 0; --r)
      if (t.footprint[r][c] & kCellAnchor) {
        *x = cornerX - 9 + c;
        *y = cornerY - 9 + r;
        return;
      }
}

// Goes by way of the corner, because anchor cells are located relative to the corner and not to
// the origin tile.
void FindStationAnchor(int orientation, int size, int x, int y, int* ax, int* ay) {
  const int type = ClampBuildingType(size * 8 + orientation);
  StationAnchorFromCorner(orientation, size, FootprintCornerX(type, x), FootprintCornerY(type, y), ax, ay);
}

// Returns the n-th type of the kind, going round the table as often as needed; n is 1 unless vary
// is set and the kind is one with several shapes to choose from.
int BuildingTypeOfKind(int kind, int vary) {
  // Kinds without a type of their own (and bytes from outside that name no
  // kind) are served with houses.
  const int k = kind >= 0 && kind < 49 ? kind : 18;
  int n = 1;
  if (vary) {
    switch (k) {
      case 10: case 11: case 16: case 18: case 28: case 29: case 30: case 33: case 39: case 40: case 41:
        // The kinds listed have 4 or 8 types each, and 24 is a multiple of both, so the counts 1
        // to 24 reach each type equally often. For houses, types 25 to 32, a count of 1 gives 25,
        // 8 gives 32 and 9 wraps round to 25 again.
        n = Random(1, 24);
        break;
      default:
        break;
    }
  }
  // The step comes before the test, so type 1 is looked at first and type 0 last: kind 0 with n =
  // 1 returns type 1. The inner loop ends only on a match, so the table must be filled before this
  // is called.
  int t = 0;
  for (int step = 0; step < n; ++step) {
    do {
      t = (t + 1) % kBuildingTypeCount;
    } while (g_BuildingTypes[t].kind != k);
  }
  return t;
}
