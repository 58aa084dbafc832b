// The computer players: companies without a human chairman and investors.
#pragma once
#include <cstdint>

struct Player;

// The computer company being planned (its monthly turn sets it around its
// decisions, train planning among them); 0 when none. The record is reached
// by id, so no pointer outlives a pool's growth.
extern uint32_t g_AiCompanyId;

// Raised while computer companies act (their monthly turn), restored after.
extern int32_t g_AiActingCounter;

// The month-end turn of every computer investor and computer-run company.
void AiMonthlyTick();
// Sets when a computer investor next considers founding a company: 60 to 450
// days after the game's start date. Returns the days drawn.
int32_t PlayerScheduleDecision(Player* player);
