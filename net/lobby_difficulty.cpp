// The game's difficulty percentage from the set-up options: level B picks
// the base (10, 40 or 50), level A scales it (x1, x1.7, x2), each computer
// opponent adds its handicap B, and handicap A (5 neutral) takes or gives 10
// per cent a step. In integers: every product is whole before truncation.
#include "net/lobby.h"
#include "net/session_record.h"

int32_t ComputeLobbyDifficulty() {
  const SessionRecord& s = g_SessionRecord;
  const int32_t levelA = s.options & 7;
  const int32_t levelB = (s.options >> 3) & 7;
  const int32_t base = levelB == 0 ? 10 : levelB == 1 ? 40 : 50;
  int32_t d = levelA == 1 ? base * 17 / 10 : levelA == 2 ? base * 2 : base;
  d += static_cast<int32_t>(s.computer_opponents) * s.handicap_b;
  return d * (15 - static_cast<int32_t>(s.handicap_a)) / 10;
}
