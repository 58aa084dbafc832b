// Nothing is opened until the pop-ups' boxes are written; each opener only
// leaves a trace of its call for the screens' tests.
#include "screens/popups/object_popups.h"

#include "sim/clock/sim_trace.h"

// Unlike an opener that shows a box, this does not check that the id is live: it is traced as
// given, and the position, help flag and text are ignored.
void OpenStationPopup(int32_t, int32_t, uint32_t station, int32_t, const char*) {
  SimTrace("OpenStationPopup", static_cast<int32_t>(station), 0);
}
void OpenTrainPopup(int32_t, int32_t, uint32_t train, int32_t, const char*) {
  SimTrace("OpenTrainPopup", static_cast<int32_t>(train), 0);
}
void OpenCompanyPopup(int32_t, int32_t, uint32_t company, int32_t, const char*) {
  SimTrace("OpenCompanyPopup", static_cast<int32_t>(company), 0);
}
void OpenPersonPopup(int32_t, int32_t, uint32_t player, int32_t, const char*) {
  SimTrace("OpenPersonPopup", static_cast<int32_t>(player), 0);
}
// The manager is a table row rather than a pool id, so 0 is a meaningful value in this trace.
void OpenManagerPopup(int32_t, int32_t, uint32_t manager, int32_t, const char*) {
  SimTrace("OpenManagerPopup", static_cast<int32_t>(manager), 0);
}
void OpenCityLabelPopup(int32_t, int32_t, uint32_t city, int32_t, const char*) {
  SimTrace("OpenCityLabelPopup", static_cast<int32_t>(city), 0);
}
void OpenTerritoryPopup(int32_t, int32_t, uint32_t territory, int32_t) {
  SimTrace("OpenTerritoryPopup", static_cast<int32_t>(territory), 0);
}
// The traced value is the train unit's id, not its vehicle type; no lookup from one to the other
// happens here.
void OpenEngineInfoPopupForItem(int32_t, int32_t, uint32_t unit, int32_t, const char*) {
  SimTrace("OpenEngineInfoPopupForItem", static_cast<int32_t>(unit), 0);
}
