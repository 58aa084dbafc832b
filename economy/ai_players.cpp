#include "economy/ai_players.h"

#include "economy/player.h"
#include "platform/core/random.h"
#include "world/state/calendar.h"

uint32_t g_AiCompanyId = 0;
int32_t g_AiActingCounter = 0;

// Does nothing until the computer players' decisions are built.
void AiMonthlyTick() {}

int32_t PlayerScheduleDecision(Player* player) {
  int32_t days = Random(60, 450);
  player->next_decision_minute = static_cast<uint32_t>(days) * kMinutesPerDay;
  return days;
}
