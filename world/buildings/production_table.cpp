/*
 * Holds what each building kind takes in and puts out, as two built-in tables of 53 rows, one for
 * the normal and one for the alternate economy. The built-in rows are constant; a reset copies
 * both into a writable table, which the scenario set-up and the yearly update then change in
 * place. Readers get a reference to the live row of the economy in force, with the kind number
 * clamped to the table. A separate check decides whether one slot can run, from the game year, the
 * flags of cargos in use, the common version and a scenario option.
 */
#include "world/buildings/production_table.h"

#include <cstring>

#include "platform/core/random.h"  // NetGetCommonVersion
#include "world/state/game_data_access.h"
#include "world/state/game_state.h"

namespace {

// Cargo 127 is what marks an input as absent; the zeros beside it carry no meaning of their own.
// An input of nothing but zeros would not be absent, because 0 is a real cargo number, the output
// of three of the slots in normal row 18. The stock index is 0 throughout the tables below as a
// start value, and the yearly update sets it for inputs that name a cargo.
#define kNoInput \
  { 127, 0, 0.0f, 0, 0.0f }
// An unused slot has to be written out in full. Left out of the initializer, it would be filled
// with zeros and so name cargo 0 as its output and as both inputs. Here the output and both inputs
// are 127, which makes CargoAvailableInYear answer 0 at its first test, and the years 0 to 0 keep
// the slot out of the yearly stock list in the years the game uses.
#define kEmptySlot \
  { 0, 0, 0, 127, 0.0f, {kNoInput, kNoInput} }

// Slots as {first year, last year, primary, output, rate, inputs}; an input as
// {cargo, units per batch, boost, stock index, demand}.
const ProductionRow kNormalRows[kProductionKinds] = {
    {{kEmptySlot,
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 0
    {{{1800, 9999, 0, 20, 1.0f, {{29, 1, 0.0f, 0, 5.0f}, kNoInput}},
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 1
    {{{1800, 9999, 0, 8, 3.0f, {{6, 2, 0.0f, 0, 5.0f}, {22, 1, 2.5f, 0, 0.0f}}},
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 2
    {{{1800, 9999, 0, 10, 1.0f, {{19, 1, 0.0f, 0, 2.0f}, kNoInput}},
      {1800, 9999, 0, 10, 1.0f, {{23, 1, 0.0f, 0, 2.0f}, kNoInput}},
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 3
    {{{1800, 9999, 1, 29, 2.0f, {kNoInput, kNoInput}},
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 4
    {{{1800, 1930, 0, 10, 2.0f, {{21, 1, 0.0f, 0, 3.0f}, {6, 1, 1.0f, 0, 0.0f}}},
      {1800, 1930, 0, 10, 2.0f, {{28, 1, 0.0f, 0, 3.0f}, {6, 1, 1.0f, 0, 0.0f}}},
      {1910, 9999, 0, 10, 2.0f, {{21, 1, 0.0f, 0, 3.0f}, {20, 1, 1.0f, 0, 0.0f}}},
      {1910, 9999, 0, 10, 2.0f, {{28, 1, 0.0f, 0, 3.0f}, {20, 1, 1.0f, 0, 0.0f}}}}, {}, {}},  // 5
    {{{1800, 9999, 1, 5, 3.0f, {{19, 1, 0.5f, 0, 1.0f}, kNoInput}},
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 6
    {{{1800, 9999, 0, 9, 1.0f, {{26, 1, 0.0f, 0, 5.0f}, kNoInput}},
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 7
    {{{1800, 9999, 1, 15, 2.0f, {kNoInput, kNoInput}},
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 8
    {{{1800, 9999, 1, 18, 2.0f, {kNoInput, kNoInput}},
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 9
    {{{1800, 1904, 1, 21, 2.0f, {kNoInput, kNoInput}},
      {1905, 9999, 1, 21, 2.0f, {{16, 1, 0.5f, 0, 1.0f}, kNoInput}},
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 10
    {{{1800, 1904, 1, 11, 2.0f, {kNoInput, kNoInput}},
      {1905, 9999, 1, 11, 2.0f, {{16, 1, 0.5f, 0, 1.0f}, kNoInput}},
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 11
    {{{1800, 9999, 1, 4, 2.0f, {{19, 1, 0.5f, 0, 2.0f}, kNoInput}},
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 12
    {{{1800, 9999, 0, 10, 1.0f, {{4, 1, 0.0f, 0, 4.0f}, kNoInput}},
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 13
    {{{1960, 9999, 0, 17, 1.0f, {{18, 3, 0.0f, 0, 4.0f}, kNoInput}},
      {1960, 9999, 0, 17, 1.0f, {{30, 3, 0.0f, 0, 4.0f}, kNoInput}},
      {1800, 1959, 0, 127, 0.0f, {{18, 1, 0.0f, 0, 4.0f}, kNoInput}},
      {1800, 1959, 0, 127, 0.0f, {{30, 1, 0.0f, 0, 4.0f}, kNoInput}}}, {}, {}},  // 14
    {{{1800, 9999, 0, 16, 1.0f, {{15, 1, 0.0f, 0, 6.0f}, kNoInput}},
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 15
    {{{1800, 1904, 1, 19, 2.0f, {kNoInput, kNoInput}},
      {1905, 9999, 1, 19, 2.0f, {{16, 1, 0.5f, 0, 1.0f}, kNoInput}},
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 16
    {{{1800, 9999, 1, 26, 2.0f, {kNoInput, kNoInput}},
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 17
    {{{1800, 1919, 1, 0, 0.5f, {kNoInput, kNoInput}},
      {1800, 9999, 1, 1, 0.2f, {kNoInput, kNoInput}},
      {1920, 1957, 1, 0, 0.4f, {kNoInput, kNoInput}},
      {1958, 9999, 1, 0, 0.2f, {kNoInput, kNoInput}}}, {}, {}},  // 18
    {{{1800, 9999, 1, 27, 2.0f, {kNoInput, kNoInput}},
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 19
    {{{1800, 9999, 0, 127, 0.0f, {{17, 1, 0.0f, 0, 4.0f}, kNoInput}},
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 20
    {{{1800, 9999, 1, 3, 2.0f, {kNoInput, kNoInput}},
      {1800, 9999, 1, 25, 1.0f, {kNoInput, kNoInput}},
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 21
    {{{1800, 9999, 0, 2, 1.0f, {{3, 1, 0.0f, 0, 3.0f}, kNoInput}},
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 22
    {{{1800, 9999, 0, 10, 1.0f, {{5, 1, 0.0f, 0, 5.0f}, kNoInput}},
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 23
    {{{1800, 9999, 0, 17, 2.0f, {{24, 1, 0.0f, 0, 2.0f}, kNoInput}},
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 24
    {{{1800, 9999, 0, 30, 1.0f, {{14, 1, 0.0f, 0, 5.0f}, kNoInput}},
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 25
    {{{1800, 9999, 1, 14, 3.0f, {kNoInput, kNoInput}},
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 26
    {{{1800, 9999, 0, 13, 1.0f, {{25, 1, 0.0f, 0, 4.0f}, kNoInput}},
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 27
    {{{1800, 9999, 0, 7, 1.0f, {{11, 1, 0.0f, 0, 3.0f}, kNoInput}},
      {1800, 9999, 0, 7, 1.0f, {{12, 1, 0.0f, 0, 3.0f}, kNoInput}},
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 28
    {{{1800, 1904, 1, 28, 2.0f, {kNoInput, kNoInput}},
      {1905, 9999, 1, 28, 2.0f, {{16, 1, 0.25f, 0, 0.5f}, kNoInput}},
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 29
    {{{1800, 1904, 1, 31, 2.0f, {kNoInput, kNoInput}},
      {1905, 9999, 1, 31, 2.0f, {{16, 1, 0.25f, 0, 0.5f}, kNoInput}},
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 30
    {{{1800, 9999, 1, 12, 2.0f, {{19, 1, 0.5f, 0, 1.0f}, kNoInput}},
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 31
    {{{1800, 9999, 0, 6, 2.0f, {{18, 1, 0.0f, 0, 4.0f}, {27, 1, 0.0f, 0, 4.0f}}},
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 32
    {{{1800, 1904, 1, 23, 3.0f, {kNoInput, kNoInput}},
      {1905, 9999, 1, 23, 3.0f, {{16, 1, 0.25f, 0, 0.5f}, kNoInput}},
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 33
    {{{1800, 9999, 0, 7, 1.0f, {{11, 1, 0.0f, 0, 3.0f}, kNoInput}},
      {1800, 9999, 0, 7, 1.0f, {{12, 1, 0.0f, 0, 3.0f}, kNoInput}},
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 34
    {{{1800, 9999, 0, 22, 1.0f, {{31, 1, 0.0f, 0, 4.0f}, kNoInput}},
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 35
    {{{1800, 1876, 0, 7, 1.0f, {{27, 1, 0.0f, 0, 3.0f}, kNoInput}},
      {1800, 9999, 0, 7, 1.0f, {{6, 1, 0.0f, 0, 3.0f}, kNoInput}},
      {1800, 9999, 0, 7, 1.0f, {{20, 1, 0.0f, 0, 3.0f}, kNoInput}},
      kEmptySlot}, {}, {}},  // 36
    {{{1800, 9999, 1, 24, 2.0f, {kNoInput, kNoInput}},
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 37
    {{{1800, 9999, 0, 17, 1.0f, {{15, 1, 0.0f, 0, 6.0f}, kNoInput}},
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 38
    {{{1800, 1919, 1, 0, 1.0f, {kNoInput, kNoInput}},
      {1800, 9999, 1, 1, 0.4f, {kNoInput, kNoInput}},
      {1920, 1957, 1, 0, 0.8f, {kNoInput, kNoInput}},
      {1958, 9999, 1, 0, 0.4f, {kNoInput, kNoInput}}}, {}, {}},  // 39
    {{{1800, 9999, 0, 38, 1.0f, {{36, 1, 1.0f, 0, 0.0f}, kNoInput}},
      {1800, 9999, 1, 40, 1.0f, {kNoInput, kNoInput}},
      {0, 0, 0, 127, 0.0f, {{41, 1, 2.0f, 0, 2.0f}, kNoInput}},
      kEmptySlot}, {}, {}},  // 40
    {{{1800, 9999, 0, 38, 1.0f, {{36, 1, 1.0f, 0, 0.0f}, kNoInput}},
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 41
    {{{1800, 9999, 0, 35, 1.0f, {{19, 1, 0.0f, 0, 2.5f}, kNoInput}},
      {1800, 9999, 0, 35, 1.0f, {{23, 1, 0.0f, 0, 2.5f}, kNoInput}},
      {1800, 9999, 0, 35, 1.0f, {{28, 1, 0.0f, 0, 2.5f}, kNoInput}},
      kEmptySlot}, {}, {}},  // 42
    {{{1800, 9999, 1, 32, 1.0f, {kNoInput, kNoInput}},
      {1800, 9999, 0, 127, 0.0f, {{35, 1, 0.0f, 0, 2.0f}, kNoInput}},
      {1800, 9999, 0, 127, 0.0f, {{10, 1, 0.0f, 0, 2.0f}, kNoInput}},
      {1800, 9999, 0, 127, 0.0f, {{32, 1, 0.0f, 0, 4.0f}, kNoInput}}}, {}, {}},  // 43
    {{{1800, 9999, 0, 127, 0.0f, {{30, 1, 0.0f, 0, 2.0f}, kNoInput}},
      {1800, 9999, 0, 127, 0.0f, {{34, 1, 0.0f, 0, 3.0f}, kNoInput}},
      {1800, 9999, 0, 127, 0.0f, {{33, 1, 0.0f, 0, 3.0f}, kNoInput}},
      kEmptySlot}, {}, {}},  // 44
    {{{1905, 9999, 0, 33, 2.0f, {{6, 1, 0.0f, 0, 3.0f}, {15, 1, 3.0f, 0, 0.0f}}},
      {1910, 9999, 0, 33, 2.0f, {{20, 1, 0.0f, 0, 3.0f}, {15, 1, 3.0f, 0, 0.0f}}},
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 45
    {{{1905, 9999, 0, 34, 4.0f, {{6, 3, 0.0f, 0, 4.0f}, {31, 1, 1.5f, 0, 0.0f}}},
      {1910, 9999, 0, 34, 3.0f, {{20, 2, 0.0f, 0, 2.0f}, {31, 1, 0.5f, 0, 0.0f}}},
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 46
    {{{1800, 9999, 0, 38, 1.0f, {{39, 1, 0.0f, 0, 9999.0f}, kNoInput}},
      {1800, 9999, 0, 41, 1.0f, {{40, 1, 0.0f, 0, 9999.0f}, kNoInput}},
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 47
    {{{1800, 9999, 0, 127, 0.0f, {kNoInput, kNoInput}},
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 48
    {{{1800, 9999, 1, 24, 2.0f, {kNoInput, kNoInput}},
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 49
    {{{1800, 9999, 1, 24, 2.0f, {kNoInput, kNoInput}},
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 50
    {{{1800, 9999, 1, 24, 2.0f, {kNoInput, kNoInput}},
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 51
    {{{1800, 9999, 1, 24, 2.0f, {kNoInput, kNoInput}},
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 52
};

// Rows 1 to 17, 19 to 38 and 42 to 46 each have a slot that turns cargo 37 into cargo 38. Rows 18
// and 39 close the circle: they put out 37, 36 and 39 and take 38, with row 39 at twice the rates
// and demand of row 18. Many rows that need inputs also gain a primary slot giving the same output
// without any. A row holds four slots, so not all normal ones remain: row 5 has no slots for 1800
// to 1930, and row 43 takes no cargo 10.
const ProductionRow kAlternateRows[kProductionKinds] = {
    {{kEmptySlot,
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 0
    {{{1800, 9999, 0, 20, 1.0f, {{29, 1, 0.0f, 0, 5.0f}, kNoInput}},
      {1800, 9999, 1, 20, 2.0f, {kNoInput, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}},
      kEmptySlot}, {}, {}},  // 1
    {{{1800, 9999, 0, 8, 3.0f, {{6, 2, 0.0f, 0, 5.0f}, {22, 1, 2.5f, 0, 0.0f}}},
      {1800, 9999, 1, 8, 3.0f, {kNoInput, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}},
      kEmptySlot}, {}, {}},  // 2
    {{{1800, 9999, 0, 10, 1.0f, {{19, 1, 0.0f, 0, 2.0f}, kNoInput}},
      {1800, 9999, 0, 10, 1.0f, {{23, 1, 0.0f, 0, 2.0f}, kNoInput}},
      {1800, 9999, 1, 10, 2.0f, {kNoInput, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}}}, {}, {}},  // 3
    {{{1800, 9999, 1, 29, 2.0f, {kNoInput, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}},
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 4
    {{{1910, 9999, 0, 10, 2.0f, {{21, 1, 0.0f, 0, 3.0f}, {20, 1, 1.0f, 0, 0.0f}}},
      {1910, 9999, 0, 10, 2.0f, {{28, 1, 0.0f, 0, 3.0f}, {20, 1, 1.0f, 0, 0.0f}}},
      {1910, 9999, 1, 10, 2.0f, {kNoInput, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}}}, {}, {}},  // 5
    {{{1800, 9999, 1, 5, 3.0f, {{19, 1, 0.5f, 0, 1.0f}, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}},
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 6
    {{{1800, 9999, 0, 9, 1.0f, {{26, 1, 0.0f, 0, 5.0f}, kNoInput}},
      {1800, 9999, 1, 9, 2.0f, {kNoInput, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}},
      kEmptySlot}, {}, {}},  // 7
    {{{1800, 9999, 1, 15, 2.0f, {kNoInput, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}},
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 8
    {{{1800, 9999, 1, 18, 2.0f, {kNoInput, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}},
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 9
    {{{1800, 1904, 1, 21, 2.0f, {kNoInput, kNoInput}},
      {1905, 9999, 1, 21, 2.0f, {{16, 1, 0.5f, 0, 1.0f}, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}},
      kEmptySlot}, {}, {}},  // 10
    {{{1800, 1904, 1, 11, 2.0f, {kNoInput, kNoInput}},
      {1905, 9999, 1, 11, 2.0f, {{16, 1, 0.5f, 0, 1.0f}, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}},
      kEmptySlot}, {}, {}},  // 11
    {{{1800, 9999, 1, 4, 2.0f, {{19, 1, 0.5f, 0, 2.0f}, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}},
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 12
    {{{1800, 9999, 0, 10, 1.0f, {{4, 1, 0.0f, 0, 4.0f}, kNoInput}},
      {1800, 9999, 1, 10, 2.0f, {kNoInput, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}},
      kEmptySlot}, {}, {}},  // 13
    {{{1960, 9999, 0, 17, 1.0f, {{18, 3, 0.0f, 0, 4.0f}, kNoInput}},
      {1960, 9999, 0, 17, 1.0f, {{30, 3, 0.0f, 0, 4.0f}, kNoInput}},
      {1960, 9999, 1, 17, 1.0f, {kNoInput, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}}}, {}, {}},  // 14
    {{{1800, 9999, 0, 16, 1.0f, {{15, 1, 0.0f, 0, 6.0f}, kNoInput}},
      {1800, 9999, 1, 16, 2.0f, {kNoInput, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}},
      kEmptySlot}, {}, {}},  // 15
    {{{1800, 1904, 1, 19, 2.0f, {kNoInput, kNoInput}},
      {1905, 9999, 1, 19, 2.0f, {{16, 1, 0.5f, 0, 1.0f}, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}},
      kEmptySlot}, {}, {}},  // 16
    {{{1800, 9999, 1, 26, 2.0f, {kNoInput, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}},
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 17
    {{{1800, 9999, 1, 37, 0.2f, {kNoInput, kNoInput}},
      {1800, 9999, 1, 36, 0.2f, {kNoInput, kNoInput}},
      {1800, 9999, 1, 39, 0.05f, {kNoInput, kNoInput}},
      {1800, 9999, 0, 127, 0.0f, {{38, 1, 1.0f, 0, 2.0f}, kNoInput}}}, {}, {}},  // 18
    {{{1800, 9999, 1, 27, 2.0f, {kNoInput, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}},
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 19
    {{{1800, 9999, 0, 127, 0.0f, {{17, 1, 0.0f, 0, 4.0f}, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}},
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 20
    {{{1800, 9999, 1, 3, 2.0f, {kNoInput, kNoInput}},
      {1800, 9999, 1, 25, 1.0f, {kNoInput, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}},
      kEmptySlot}, {}, {}},  // 21
    {{{1800, 9999, 0, 2, 1.0f, {{3, 1, 0.0f, 0, 3.0f}, kNoInput}},
      {1800, 9999, 1, 2, 2.0f, {kNoInput, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}},
      kEmptySlot}, {}, {}},  // 22
    {{{1800, 9999, 0, 10, 1.0f, {{5, 1, 0.0f, 0, 5.0f}, kNoInput}},
      {1800, 9999, 1, 10, 2.0f, {kNoInput, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}},
      kEmptySlot}, {}, {}},  // 23
    {{{1800, 9999, 0, 17, 2.0f, {{24, 1, 0.0f, 0, 2.0f}, kNoInput}},
      {1800, 9999, 1, 17, 2.0f, {kNoInput, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}},
      kEmptySlot}, {}, {}},  // 24
    {{{1800, 9999, 0, 30, 1.0f, {{14, 1, 0.0f, 0, 5.0f}, kNoInput}},
      {1800, 9999, 1, 30, 2.0f, {kNoInput, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}},
      kEmptySlot}, {}, {}},  // 25
    {{{1800, 9999, 1, 14, 3.0f, {kNoInput, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}},
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 26
    {{{1800, 9999, 0, 13, 1.0f, {{25, 1, 0.0f, 0, 4.0f}, kNoInput}},
      {1800, 9999, 1, 13, 2.0f, {kNoInput, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}},
      kEmptySlot}, {}, {}},  // 27
    {{{1800, 9999, 0, 7, 1.0f, {{11, 1, 0.0f, 0, 3.0f}, kNoInput}},
      {1800, 9999, 0, 7, 1.0f, {{12, 1, 0.0f, 0, 3.0f}, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}},
      kEmptySlot}, {}, {}},  // 28
    {{{1800, 1904, 1, 28, 2.0f, {kNoInput, kNoInput}},
      {1905, 9999, 1, 28, 2.0f, {{16, 1, 0.25f, 0, 0.5f}, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}},
      kEmptySlot}, {}, {}},  // 29
    {{{1800, 1904, 1, 31, 2.0f, {kNoInput, kNoInput}},
      {1905, 9999, 1, 31, 2.0f, {{16, 1, 0.25f, 0, 0.5f}, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}},
      kEmptySlot}, {}, {}},  // 30
    {{{1800, 9999, 1, 12, 2.0f, {{19, 1, 0.5f, 0, 1.0f}, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}},
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 31
    {{{1800, 9999, 0, 6, 2.0f, {{18, 1, 0.0f, 0, 4.0f}, {27, 1, 0.0f, 0, 4.0f}}},
      {1800, 9999, 1, 6, 4.0f, {kNoInput, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 3.0f}, kNoInput}},
      kEmptySlot}, {}, {}},  // 32
    {{{1800, 1904, 1, 23, 3.0f, {kNoInput, kNoInput}},
      {1905, 9999, 1, 23, 3.0f, {{16, 1, 0.25f, 0, 0.5f}, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}},
      kEmptySlot}, {}, {}},  // 33
    {{{1800, 9999, 0, 7, 1.0f, {{11, 1, 0.0f, 0, 3.0f}, kNoInput}},
      {1800, 9999, 0, 7, 1.0f, {{12, 1, 0.0f, 0, 3.0f}, kNoInput}},
      {1800, 9999, 1, 7, 1.0f, {kNoInput, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}}}, {}, {}},  // 34
    {{{1800, 9999, 0, 22, 1.0f, {{31, 1, 0.0f, 0, 4.0f}, kNoInput}},
      {1800, 9999, 1, 22, 2.0f, {kNoInput, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}},
      kEmptySlot}, {}, {}},  // 35
    {{{1800, 9999, 0, 7, 1.0f, {{6, 1, 0.0f, 0, 3.0f}, kNoInput}},
      {1800, 9999, 0, 7, 1.0f, {{20, 1, 0.0f, 0, 3.0f}, kNoInput}},
      {1800, 9999, 1, 7, 2.0f, {kNoInput, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}}}, {}, {}},  // 36
    {{{1800, 9999, 1, 24, 2.0f, {kNoInput, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}},
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 37
    {{{1800, 9999, 0, 17, 1.0f, {{15, 1, 0.0f, 0, 6.0f}, kNoInput}},
      {1800, 9999, 1, 17, 2.0f, {kNoInput, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 3.0f}, kNoInput}},
      kEmptySlot}, {}, {}},  // 38
    {{{1800, 9999, 1, 37, 0.4f, {kNoInput, kNoInput}},
      {1800, 9999, 1, 36, 0.4f, {kNoInput, kNoInput}},
      {1800, 9999, 1, 39, 0.1f, {kNoInput, kNoInput}},
      {1800, 9999, 0, 127, 0.0f, {{38, 1, 1.0f, 0, 4.0f}, kNoInput}}}, {}, {}},  // 39
    {{{1800, 9999, 0, 38, 1.0f, {{36, 1, 0.0f, 0, 1.0f}, kNoInput}},
      {1800, 9999, 1, 40, 0.4f, {kNoInput, kNoInput}},
      {1800, 9999, 0, 127, 0.0f, {{41, 1, 1.0f, 0, 1.0f}, kNoInput}},
      kEmptySlot}, {}, {}},  // 40
    {{{1800, 9999, 0, 38, 1.0f, {{36, 1, 0.0f, 0, 0.5f}, kNoInput}},
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 41
    {{{1800, 9999, 0, 35, 1.0f, {{19, 1, 0.0f, 0, 2.5f}, kNoInput}},
      {1800, 9999, 0, 35, 1.0f, {{23, 1, 0.0f, 0, 2.5f}, kNoInput}},
      {1800, 9999, 1, 35, 2.0f, {kNoInput, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}}}, {}, {}},  // 42
    {{{1800, 9999, 1, 32, 1.0f, {kNoInput, kNoInput}},
      {1800, 9999, 0, 127, 0.0f, {{35, 1, 0.0f, 0, 2.0f}, kNoInput}},
      {1800, 9999, 0, 127, 0.0f, {{32, 1, 0.0f, 0, 4.0f}, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}}}, {}, {}},  // 43
    {{{1800, 9999, 0, 127, 0.0f, {{30, 1, 0.0f, 0, 2.0f}, kNoInput}},
      {1800, 9999, 0, 127, 0.0f, {{34, 1, 0.0f, 0, 3.0f}, kNoInput}},
      {1800, 9999, 0, 127, 0.0f, {{33, 1, 0.0f, 0, 3.0f}, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 1.0f}, kNoInput}}}, {}, {}},  // 44
    {{{1905, 9999, 0, 33, 2.0f, {{6, 1, 0.0f, 0, 3.0f}, {15, 1, 3.0f, 0, 0.0f}}},
      {1910, 9999, 0, 33, 2.0f, {{20, 1, 0.0f, 0, 3.0f}, {15, 1, 3.0f, 0, 0.0f}}},
      {1910, 9999, 1, 33, 2.0f, {kNoInput, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 2.0f}, kNoInput}}}, {}, {}},  // 45
    {{{1905, 9999, 0, 34, 4.0f, {{6, 3, 0.0f, 0, 4.0f}, {31, 1, 1.5f, 0, 0.0f}}},
      {1910, 9999, 0, 34, 3.0f, {{20, 2, 0.0f, 0, 2.0f}, {31, 1, 0.5f, 0, 0.0f}}},
      {1910, 9999, 1, 34, 2.0f, {kNoInput, kNoInput}},
      {1800, 9999, 0, 38, 1.0f, {{37, 1, 0.0f, 0, 2.0f}, kNoInput}}}, {}, {}},  // 46
    {{{1800, 9999, 0, 38, 1.0f, {{39, 1, 0.0f, 0, 9999.0f}, kNoInput}},
      {1800, 9999, 0, 41, 1.0f, {{40, 1, 0.0f, 0, 9999.0f}, kNoInput}},
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 47
    {{{1800, 9999, 0, 127, 0.0f, {kNoInput, kNoInput}},
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 48
    {{{1800, 9999, 1, 24, 2.0f, {kNoInput, kNoInput}},
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 49
    {{{1800, 9999, 1, 24, 2.0f, {kNoInput, kNoInput}},
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 50
    {{{1800, 9999, 1, 24, 2.0f, {kNoInput, kNoInput}},
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 51
    {{{1800, 9999, 1, 24, 2.0f, {kNoInput, kNoInput}},
      kEmptySlot,
      kEmptySlot,
      kEmptySlot}, {}, {}},  // 52
};

#undef kNoInput
#undef kEmptySlot

}  // namespace

// The live table, indexed by economy variant and then by kind. It is all zeros until
// ProductionTableReset has run, and zeros read as cargo 0, not as no cargo, so the reset must come
// before any use. Both halves stay filled at the same time, so a change of economy needs no
// copying. The halves are separate: what IndustryTablesInit writes into the normal half for kinds
// 18 and 28 does not reach the alternate one.
ProductionRow g_ProductionTable[2][kProductionKinds];

// Has to run before IndustryTablesInit, since it overwrites the whole table and would wipe out the
// scenario's rates and its row for kind 28. It also sets the stock cargos and demands back to
// zero, where a zero stock cargo reads as cargo 0. IndustryTypeYearUpdate must therefore run for
// each kind whose stock list is going to be read; IndustryTablesInit does that for kind 28 alone.
// The base price of electrifying track lies outside the table and keeps its value.
void ProductionTableReset() {
  std::memcpy(g_ProductionTable[0], kNormalRows, sizeof kNormalRows);
  std::memcpy(g_ProductionTable[1], kAlternateRows, sizeof kAlternateRows);
}

// The result is the first index of g_ProductionTable, so it must agree with the order in which
// ProductionTableReset copies the two tables: 0 for normal, 1 for alternate. The setting is asked
// for at each call and not remembered, so a row fetched after a change of economy already comes
// from the other half.
int ProductionVariant() { return AlternateEconomy() ? 1 : 0; }

// Gives out the live row itself, so a write through the reference changes the table for all later
// readers until the next reset. The reference stays with the half chosen at the time of the call;
// code that holds one across a change of economy has to fetch it again.
ProductionRow& ProductionRowOf(int kind) {
  // A negative kind ends at row 0, whose four slots are empty in both built-in tables, so by
  // default it neither makes nor takes anything.
  if (kind < 0) kind = 0;
  // Kinds past the end share the last row, which is not an empty one: kind 60 becomes 52, a
  // primary slot giving cargo 24 at rate 2.0. A caller that wants nothing for such a kind must
  // test the range first. IndustryTypeYearUpdate differs here, as it returns without touching a
  // row when the kind is out of range.
  if (kind >= kProductionKinds) kind = kProductionKinds - 1;
  return g_ProductionTable[ProductionVariant()][kind];
}

namespace {
// The same 127 that the built-in rows use for no cargo. It has to be tested before InUse is asked,
// because InUse answers false for it, and an absent input would then look like a cargo that is
// missing from the game and close the slot.
constexpr uint8_t kNoCargo = 127;

// The bound keeps the index inside cargo numbers 0 to 45, as a slot's bytes may hold larger
// values. Anything from 46 up, including 127, counts as not in use and reads no flag.
bool InUse(uint8_t cargo) { return cargo < 46 && g_GameState.cargo_in_use[cargo] != 0; }
}  // namespace

// Returns 1 if the slot can run in the current year and 0 if not. Year and output are strict
// conditions; a missing input can be excused by its boost or by the scenario option. Rate, demand
// and the primary mark play no part, so a 1 does not say that goods are being made or that stock
// has arrived. The slot pointer is read at once and must not be null.
int32_t CargoAvailableInYear(const ProductionSlot* slot) {
  const int32_t year = g_GameState.date.year;
  const uint8_t c1 = slot->output, c2 = slot->inputs[0].cargo, c3 = slot->inputs[1].cargo;
  // A slot counts as empty when it has neither an output nor a first input; the second input is
  // not looked at, so an input on its own belongs in the first place. Kind 48 ends here although
  // its slot is dated 1800 to 9999. A slot that only consumes goes on, such as the one of kind 20,
  // which takes cargo 17 and has output 127.
  if (c1 == kNoCargo && c2 == kNoCargo) return 0;
  // Both years belong to the period, so neighbouring slots meet without a gap or an overlap when
  // one ends the year before the next begins. In kind 10 the slot without an input ends in 1904
  // and the one taking cargo 16 starts in 1905: in 1904 only the first passes, in 1905 only the
  // second.
  if (year < slot->firstYear || year > slot->lastYear) return 0;
  // Nothing excuses an output that is not in use, neither boost nor the scenario option. When only
  // cargos 36 to 42 are flagged, the alternate slot of kind 1 that makes cargo 20 stops here,
  // while its slot turning 37 into 38 passes. A slot without an output skips this test and depends
  // on its inputs.
  if (c1 != kNoCargo && !InUse(c1)) return 0;
  // The comparison is strict, so version 9010 still follows the older rule and 9011 is the first
  // with the newer one. Under the older rule a boosting input that is not in use closes the slot
  // like any other input. The answer thus depends on the common version as well as on the game
  // data.
  const bool lateRules = NetGetCommonVersion() > 9010;
  // Scenario option 1 lets a slot run without its inputs.
  const bool withoutInputs = FileHeaderBlock()[kHeaderMapOption1] != 0;
  // An input with a boost only adds to the slot, so from version 9011 on its absence does not
  // close it; the 0.01 limit treats tiny values as no boost. With cargo 16 not in use, the slot of
  // kind 10 from 1905 still runs, since that input has boost 0.5. The slot of kind 13 needs cargo
  // 4, whose boost is 0, and closes without it unless the scenario option is set.
  if (c2 != kNoCargo && !InUse(c2) && !((slot->inputs[0].boost > 0.01f && lateRules) || withoutInputs)) return 0;
  // The first input has passed by now, so the second decides. In normal kind 2, cargo 6 has no
  // boost and cargo 22 has 2.5: with 6 in use and 22 not, the result is 1 for version 9011. Kind
  // 32 takes 18 and 27, both without boost, so both must be in use.
  if (c3 == kNoCargo || InUse(c3) || (slot->inputs[1].boost > 0.01f && lateRules)) return 1;
  // Reached only when the second input names a cargo that is not in use and its boost did not
  // excuse it. In the example of kind 2 this is the case for version 9010, where the slot runs
  // only with the scenario option set.
  return withoutInputs ? 1 : 0;
}
