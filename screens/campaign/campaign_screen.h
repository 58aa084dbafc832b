// The campaign screen (screen mode 12, "campaign.win"): a campaign's
// scenarios in three columns of six along a panorama wider than the screen,
// scrolled sideways. Each column shows its chosen scenario's map, start year
// and three goals, with a link that starts it; pressing a row twice starts
// it too. The campaign's host plays short animations while the screen is
// idle, and in the first campaign a hidden picture is uncovered piece by
// piece.
#pragma once
#include <cstdint>

#include "ui/ui_message.h"

struct GameFileHeader;

constexpr int kCampaignColumns = 3;
constexpr int32_t kCampaignScrollMax = 2047;

// The screen table's steps.
void CampaignScreenBuild();
int CampaignScreenProc(UiMessage* msg);
void CampaignScreenLeave();

// Column 0-2 shows scenario index (-1 none): its map's header is read, its
// goals and start year written.
void CampaignSelectScenario(int column, int32_t index);
// The panorama's offset, held within 0-2047; the column controls are made
// again for the part in view.
void CampaignSetScroll(int32_t offset);
void CampaignScrollBy(int32_t delta);
// Starts scenario index: its introduction first unless movies are skipped.
// A scenario whose map is missing is answered with a message.
void CampaignPlayScenario(int32_t index);
// The end of the introduction: the pending scenario's map is started.
void CampaignStartScenario();
// Any key or press: the idle animations count from now, and a dozing host
// wakes.
void CampaignNoteActivity();

// The controls' callbacks.
void CampaignPreviewDraw(int id, int a, int b, int c, int x, int y, int w, int h, int d);
void CampaignRowDraw(int id, int a, int b, int c, int x, int y, int w, int h, int d);
void CampaignStripDraw(int id, int a, int b, int c, int x, int y, int w, int h, int d);
void CampaignLinkHover(int id, int wasHovered, int entering, int x, int y, int, int);
void CampaignScrollButton(int action, int direction, int count);
// A map's preview in the rectangle: its colour thumbnail scaled, or with
// hidden set its schematic drawn as it stands; no header clears it.
void DrawScaledMapPreview(const GameFileHeader* header, int x, int y, int w, int h, int hidden);

// What the screen shows: a column's scenario (-1 none) and marked goal, and
// the scenario waiting for its introduction to end (-1 none).
int32_t CampaignColumnScenario(int column);
int32_t CampaignColumnGoal(int column);
int32_t CampaignPendingScenario();
