// The spine of the process: start-up, the main loop, the CD probe and the
// game's shutdown hook.
#pragma once
#include "ui/ui_message.h"

// Calls of GameInit not yet matched by GameShutdown.
extern int g_GameStartCount;
// Set once the main data pack has been found at start-up.
extern bool MainPackFound;

// Never returns: start-up, then the main loop until ShutDown ends the process.
void GameWinMain();
void GameInit();
void GameShutdown();
void ProbeCdDrive();
int CampaignMapExists(int n);
int EnsureCampaignMap(int n);
int InsertDiscMsgHook(Window* window, UiMessage* msg);
