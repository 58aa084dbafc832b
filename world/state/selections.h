// The current player and company of this machine and the objects selected
// on the screens. Not saved; the screens set the ids directly.
#pragma once
#include <cstdint>

struct Company;
struct Player;
struct Station;
struct Train;

extern int32_t g_CurrentPlayerId;   // -1 in a new world
extern int32_t g_CurrentCompanyId;  // -1 in a new world
extern int32_t g_SelectedStationId;
extern int32_t g_SelectedTrainId;
extern int32_t g_SelectedCompanyId;
extern int32_t g_SelectedPlayerId;
// Non-zero while the map editor runs instead of a game.
extern int32_t g_MapEditorFlag;

// The selections of a new world.
void SelectionsReset();

// The records of the ids above; null when an id is below 1.
Player* CurrentPlayer();
Company* CurrentCompany();
Station* SelectedStation();
Train* SelectedTrain();
Company* SelectedCompany();
Player* SelectedPlayer();

// Makes a player current together with the company it chairs (none for an id
// below 1); nothing when the id is already current.
void SetCurrentPlayer(int32_t id);
// Makes a company current (none for an id below 1, which also stops the
// camera following anything); nothing when the id is already current.
void SetCurrentCompany(int32_t id);

// Tells every window that the world changed (its size, or a restored view).
void BroadcastWorldChanged();

// Bracket simulation changes to the map: the tool's previews are taken off
// and the track-building settings set for the simulation, then put back and
// the previews rebuilt at the pointer. Pairs may nest.
void BuildToolSuspend();
void BuildToolResume();
// Suspensions not yet resumed.
int32_t BuildToolSuspendDepth();

// The temporary building that the building and station tools show (0 none):
// a real building of the world, so the world that holds it keeps its id.
extern int32_t PreviewBuilding;
// Makes the preview building (look 1 allowed, 2 allowed with a warning, 3
// refused) in place of any previous one; its id, 0 when none could be made.
int32_t PreviewBuildingCreate(int32_t x, int32_t y, int32_t type, int32_t look, int32_t owner, int32_t style);
// Deletes the preview building, if any, and puts the pools' bookkeeping back
// as it was before it was made: hovering never moves later ids.
void PreviewBuildingRemove();
// Drops the preview and its mark without touching the pools: the world they
// belonged to is gone.
void PreviewBuildingForget();
// A cell of the map; x = -1 for none.
struct ToolCell {
  int32_t x, y;
};
// Where the station tool last put its preview's anchor, and the building
// type of that preview: the catchment of a station preview.
extern ToolCell g_PreviewStationAnchor;
extern int32_t g_PreviewStationType;

// Set by game commands of this machine for its screens: the improvement (a
// station size bit) the station screen offers for a station just built, and
// a new train whose route editing ends with the route-edited command.
extern uint32_t PendingStationBuilding;
extern int32_t RouteEditedFlag;
