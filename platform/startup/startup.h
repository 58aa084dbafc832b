// The spine of the process: start-up, the main loop, the event pump, the CD
// probe and the game's shutdown hook.
#pragma once
#include <cstddef>

#include "ui/ui_message.h"

// Calls of GameInit not yet matched by GameShutdown.
extern int g_GameStartCount;
// SDL CD-ROM drive holding the game CD; -1 when none was recognised.
extern int CdDriveIndex;
// Set once the main data pack has been found at start-up.
extern bool MainPackFound;
// Layout file of the set-up screen: "setupo.win", "setup.win" or "set.win".
constexpr size_t kSetupLayoutNameSize = 16;
extern char SetupLayoutName[kSetupLayoutNameSize];

// Never returns: start-up, then the main loop until ShutDown ends the process.
void GameWinMain();
void GameInit();
void GameShutdown();
void PumpSDLEvents();
void ProbeCdDrive();
int CampaignMapExists(int n);
int EnsureCampaignMap(int n);
int InsertDiscMsgHook(Window* window, UiMessage* msg);
int HandleQuitMessage(int value);
