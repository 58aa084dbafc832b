// The info panel of the main screen.
#pragma once
#include <cstdint>

// The page shown (0 plain, 1 movie, 2 train, 3 station, 6 delivery report,
// 7 message), the object it shows and the tick it was shown at.
extern int32_t InfoPanelPage;
extern int32_t g_InfoPanelObjectId;
extern uint32_t InfoPanelShownAt;

void InfoPanelShow(int32_t page, int32_t id, int32_t redraw, int32_t force);
// Plays a movie in the panel when panel movies are enabled.
void InfoPanelPlayMovie(int32_t movie);
