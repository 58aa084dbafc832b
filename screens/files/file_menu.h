// The in-game file menu "fileopt.win": load, save, leave to the start menu,
// quit, resume, restart the scenario (in a campaign: back to the campaign
// screen) and the briefing again; and loading and saving a game from the
// main screen's keys.
#pragma once

struct UiMessage;
struct Window;

// Buttons of "fileopt.win".
constexpr unsigned kFileMenuLoad = 501, kFileMenuSave = 502, kFileMenuLeave = 503, kFileMenuQuit = 504,
                   kFileMenuResume = 505, kFileMenuRestart = 506, kFileMenuBriefing = 507;

// Runs the menu and carries out the chosen action.
void OpenFileOptions();
// The menu's modal procedure: a click on 501-507 ends it with that id.
int FileOptionsProc(Window* window, UiMessage* msg);
// Ctrl+L and Ctrl+S on the main screen, and the menu's first two buttons; in
// the map editor they load and save maps.
void MenuLoadGame();
void MenuSaveGame();
