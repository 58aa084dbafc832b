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

// The switch lists: engine models (7), characters (4), managers (5) and
// rules (9); each refresh refills its list with refill 1 and always sets the
// toggles and the count line.
void MapSettingsEnginesPage(int x, int y, int w, int h);
void MapSettingsCharactersPage(int x, int y, int w, int h);
void MapSettingsManagersPage(int x, int y, int w, int h);
void MapSettingsRulesPage(int x, int y, int w, int h);
void MapSettingsRefreshEngines(int refill);
void MapSettingsRefreshCharacters(int refill);
void MapSettingsRefreshManagers(int refill);
void MapSettingsRefreshRules(int refill);
bool MapSettingsSwitchListsHandle(UiMessage* msg);

// The building kinds (8), the custom industry's production (11) and the
// outlaws (12).
void MapSettingsBuildingKindsPage(int x, int y, int w, int h);
void MapSettingsPage8Select(int index, int item);
void MapSettingsPage8ListDraw(int list, int index, const char* text, int item, int x, int y, int w, int h,
                              int selected);
void MapSettingsProductionPage(int x, int y, int w, int h);
void MapSettingsRefreshProduction();
void MapSettingsOutlawsPage(int x, int y, int w, int h);
void MapSettingsPage12SliderChanged(ScrollBar* slider, int position);
bool MapSettingsCataloguePagesHandle(UiMessage* msg);
