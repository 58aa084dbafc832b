// Only the bits are added: the improvement buttons, the purchase sound and
// the dissolve come with the station screen's window.
#include "screens/stations/station_screen.h"

#include "sim/stations/station.h"
#include "world/state/selections.h"


void AddStationBuilding(uint32_t bits) {
  if (Station* station = SelectedStation()) station->improvements |= bits;
}
