// Showing the game messages queued during the world step, and the calendar's
// announcements: the year-end report, new station improvements, era stories
// and new locomotives.
#pragma once
#include <cstdint>

struct Company;
struct GameMessage;

// Set when every locomotive model that became available must be announced
// (a new world, a scenario event changing the models); the next run of the
// queue does it once.
extern int32_t LocoCheckFlag;

// Shows every queued message in order, opens the newspaper on unread
// stories, then walks the months since the last run making their
// announcements. Does nothing while dialogs, drags, repaint holds, the editor
// or the set-up and campaign screens forbid it, and never nests.
void GameMessageQueueRun();
// Shows one message by its kind; 0 when the record is done with at once (a
// naming dialog), 1 when it is kept as the last one shown.
int GameMessageDispatch(GameMessage* message);
// The last message shown, kept for the repeat key; null when none.
extern GameMessage* g_LastShown;
// The message box announcing that a station improvement is now offered.
void StationImprovementAnnounce(int row);
// The engine information pop-up of a newly offered locomotive model.
void NewLocomotiveMessage(int model);
// Queues a new-locomotive message for each model newly available to the
// current company and marks it announced.
void NewLocomotiveAnnouncements();
// Proposes a name for the current company's train that made a record run
// (named after the town nearest the station) and lets the player edit it;
// the company's record figure becomes the number. The current company, or
// null.
Company* TrainNamingDialog(int32_t number, int32_t train, int32_t station);
