#include "screens/stations/station_cargo_text.h"

#include "screens/popups/popup_draw.h"
#include "sim/stations/station.h"
#include "world/state/object_pools.h"

int g_StationCargoLayout = 0;

// For now the station's name only; the station screens' painter of supply
// and demand replaces this body.
void PaintStationCargoText(int, int, int, int station, int x, int y, int w, int h, int) {
  const Station* s = station > 0 ? LiveStation(station) : nullptr;
  if (s) PopupDrawText(5, s->name, x, y + 5, w, h - 5, 1, 0);
}
