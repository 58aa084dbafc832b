// Only the bits are added: the improvement buttons, the purchase sound and
// the dissolve come with the station screen's window.
#include "screens/station_screen.h"

#include "sim/stations/station.h"
#include "world/state/selections.h"

uint32_t PendingStationBuilding = 0;

void AddStationBuilding(uint32_t bits) {
  if (Station* station = SelectedStation()) station->improvements |= bits;
}
