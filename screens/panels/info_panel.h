// The info panel of the main screen: one page at a time, a plain picture, a
// panel movie, a small view following a train or a station, a delivery
// report or a ticker message.
#pragma once
#include <cstdint>

struct ImageList;

// The page shown (-1 none, 0 plain, 1 movie, 2 train, 3 station, 6 delivery
// report, 7 message), the object it shows and the tick it was shown at.
extern int32_t InfoPanelPage;
extern int32_t g_InfoPanelObjectId;
extern uint32_t InfoPanelShownAt;
// The logo or portrait page 7 shows; null when none is loaded.
extern ImageList* InfoPanelMessagePicture;
// The small view's zoom when no ticker message is shown.
constexpr int32_t kInfoPanelDefaultZoom = 5;

// Switches the page; nothing while the panel is locked (InfoPanelLock).
void InfoPanelShow(int32_t page, int32_t id, int32_t redraw, int32_t force);
// Plays panel movie n when panel movies are on and the screen has colours.
void InfoPanelPlayMovie(int32_t movie);
// Back to the plain page when movie n is the one playing.
void InfoPanelMovieStopped(int32_t movie);
// The movie control's end: the plain page.
void OnPanelMovieEnd();
// After a load: a lock, page or id naming no live train or station is
// dropped and the panel opens on its plain page.
void InfoPanelCheckSaved();
// Frees the message picture (program end and tests).
void InfoPanelReleasePicture();
