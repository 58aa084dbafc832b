// Track building: the settings a build publishes, the track preview of the
// dry run, and laying a company's track along a searched route.
#pragma once
#include <cstddef>
#include <cstdint>

// Read by the route search, its cell prices and track-piece creation.
extern int32_t g_TrackBuildCompany;
extern int32_t g_TrackSingleTrack;
extern int32_t g_TrackElectrified;
extern int32_t g_TrackBridgeType;  // 0-7
extern int32_t g_TrackLineMode;    // set only around a dry run

// The dry run's preview: whether one is shown and its cell rectangle
// (9999, 9999, -1, -1 when none). Its terrain changes stay in the height
// journal until the preview is cleared.
extern int32_t g_TrackPreviewShown;
extern int32_t g_TrackPreviewRect[4];
// Dollar cost of the latest build or dry run that found a route; the track
// tool compares the company's cash with it.
extern int32_t g_TrackLastQuotedCost;

// Flag byte of the build-track command.
constexpr uint8_t kBuildTrackDryRun = 0x01;  // never set in a submitted command
constexpr uint8_t kBuildTrackSingle = 0x02;
constexpr uint8_t kBuildTrackElectrified = 0x04;
constexpr int kBuildTrackBridgeShift = 3;  // bits 3-5
constexpr uint8_t kBuildTrackLineMode = 0x40;
// The flag byte a request submits (the dry-run bit clear).
uint8_t BuildTrackCommandFlags(int32_t singleTrack, int32_t electrified, int32_t bridgeType, int32_t lineMode);

// Lays (or, dry, prices and previews) the company's track from (x0, y0) to
// (x1, y1). startDir fixes the direction a single-cell request (x1 = -1 or
// the start cell again) builds towards, endDir the direction at the end (-1
// any). 1 when a route was found, 0 when none (or the directions are out of
// range, as a command from a file or peer may give them).
int32_t BuildTrack(int32_t company, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t startDir,
                   int32_t endDir, int dryRun, int singleTrack, int electrified, int bridgeType);
// The price a real build with these arguments would pay now (the price its
// dry run quotes: the track and the earthworks of its bed), found without
// laying anything; the heights the bed needs are put back. 1 with the price
// when a route is found, else 0 and a price of 0. Like a build, it publishes
// the build settings and clears the preview.
int32_t TrackBuildPrice(int32_t company, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t startDir,
                        int32_t endDir, int singleTrack, int electrified, int bridgeType, int32_t* price);
// A dry run returns BuildTrack's result with the line mode published around
// it; otherwise the build goes to every peer as a game command and 1 is
// returned.
int32_t RequestBuildTrack(int32_t company, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t startDir,
                          int32_t endDir, int dryRun, int singleTrack, int electrified, int bridgeType,
                          int lineMode);
// Removes the preview: terrain back, preview exits off, tiles rebuilt when
// asked, the screen presented when asked. Nothing when there is none.
void ClearTrackPreview(int redrawScreen, int rebuildTiles);
// The direction the track tool starts a route in from cell (x, y) under the
// screen point: the one nearest the pointer's that the company may build.
struct MapView;
int32_t PickFreeDirection(int32_t company, MapView* view, int32_t x, int32_t y, int32_t screenX, int32_t screenY);

// The status line of a dry run: the cost, with the company's remaining track
// allowance after the route when the scenario limits it, and the drag hint
// while a line is dragged.
char* TrackCostStatusText(char* dest, size_t destSize, int32_t cost, int32_t newCells);
