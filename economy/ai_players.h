// The computer players: companies without a human chairman and investors.
#pragma once
#include <cstdint>

struct Player;

// Raised while computer companies act (their monthly turn), restored after.
extern int32_t g_AiActingCounter;

// The month-end turn of every computer investor and computer-run company.
void AiMonthlyTick();
// Sets when a computer investor next considers founding a company: 60 to 450
// days after the game's start date. Returns the days drawn.
int32_t PlayerScheduleDecision(Player* player);
