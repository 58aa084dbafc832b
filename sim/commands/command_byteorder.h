// Byte order of game commands: on the wire the payload fields are
// little-endian, whatever the machine's order.
#pragma once
#include <cstdint>

#include "sim/commands/command_record.h"

// Field codes of the layout table.
enum CommandFieldCode : uint8_t {
  kFieldEnd = 0,
  kFieldByte = 1,
  kFieldWord = 2,
  kFieldLong = 4,
  kFieldFloat = 5,
  kFieldMapBlock = 16,  // 44 bytes: a u16 at 32 and a u32 at 34 inside
  kFieldText = 31,      // 31 bytes
};
constexpr int kCommandLayoutColumns = 32;

// One row per command type (row 0 and the session row 5 empty): the
// payload's fields in order, up to the first kFieldEnd.
extern const uint8_t CommandLayoutTable[kGameCommandTypeCount + 1][kCommandLayoutColumns];

// Payload bytes a field code stands for.
int CommandFieldWidth(uint8_t code);

// Converts a command's payload between memory order and wire order (its own
// inverse). The header is copied as it stands. dest may be null (a scratch
// buffer, valid until the next call, receives the copy) or src itself.
// Returns the converted command; a type outside 1..47 returns src untouched.
// Only fields that lie wholly within the command's size are converted, and
// only its size is copied. A size that does not match the type's layout is
// reported on standard output.
const GameCommand* SwapGameCommand(GameCommand* dest, const GameCommand* src);
