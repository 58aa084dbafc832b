// The pages of the map settings dialog: their builders, refreshes and the
// handlers MapSettingsProc gives their messages to. Each builder takes the
// page area (x, y, w, h); each handler returns true when the message was
// its page's.
#pragma once
#include <cstdint>

struct ScrollBar;
struct UiMessage;

// The header pages: general (0), level and rate (6), options (10), and the
// three-way choices (13, 14).
void MapSettingsGeneralPage(int x, int y, int w, int h);
void MapSettingsLevelPage(int x, int y, int w, int h);
void MapSettingsOptionsPage(int x, int y, int w, int h);
void MapSettingsChoicesPage(int x, int y, int w, int h);
void MapSettingsExtraChoicesPage(int x, int y, int w, int h);
// The change callback of page 6's two sliders; with no slider it only
// refreshes the readouts and the projection.
void MapSettingsRateSliderChanged(ScrollBar* slider, int position);
bool MapSettingsHeaderPagesHandle(UiMessage* msg);

// The events page (2) and the players page (3), with the event list's
// refill and the players page's refresh and list click.
void MapSettingsEventsPage(int x, int y, int w, int h);
void MapSettingsFillEventList();
void MapSettingsPlayersPage(int x, int y, int w, int h);
void MapSettingsRefreshPlayers();
void MapSettingsPage3Select(int index, int item);
bool MapSettingsEventsPlayersHandle(UiMessage* msg);
