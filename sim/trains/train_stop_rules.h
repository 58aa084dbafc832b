// What the route stop editor may ask of a route: one check per limit, called
// by the train screen before it sends a command and by the command executor
// when the command runs, on every peer alike.
#pragma once
#include <cstdint>

struct RouteStop;
struct Train;

// Car kinds 44 and 45 each appear at most once in a stop's car list.
constexpr int kSingleCarKindA = 44;
constexpr int kSingleCarKindB = 45;

// Whether a route may gain a stop there: a live station, or for a waypoint a
// map cell inside the map that carries track (the route map offers only track
// as a waypoint, and a route drops a waypoint whose track is gone).
bool RouteStopTargetAccepted(uint32_t station, bool waypoint, int32_t x, int32_t y);
// The last place the stop list offers a new stop: after the route's last
// stop (a drop below the last row goes there). Places 0 (before the first
// stop) up to it are offered, no place past it.
int32_t RouteStopLastPlace(const Train& train);
// Whether a six-entry car list is one the editor makes: cargo kinds, then no
// car (255) in the rest, kinds 44 and 45 at most once each.
bool StopCarListAccepted(const uint8_t (&kinds)[6]);
// Whether the stop editor offers cars of a cargo kind: one in use by this
// year, and in the alternate economy one shown as itself.
bool CarKindOffered(int kind);
// Whether the editor could send that car list for a train's stop (or for
// every stop): it adds only offered kinds, and keeps the cars of the station
// stop it was opened on, kinds it does not offer among them, each at most as
// often as the stop holds it.
bool StopCarKindsOffered(Train* train, uint8_t stop, const uint8_t (&kinds)[6]);
// A waypoint carries no cars: the stop editor opens only on a station stop,
// and a car list is set for one stop only there.
bool RouteStopTakesCars(const RouteStop& stop);
// A stop's option A takes 3 values and option B 4; the stop list's buttons
// step through them in turn.
constexpr uint8_t kStopOptionAValues = 3;
constexpr uint8_t kStopOptionBValues = 4;
bool StopOptionValueAccepted(bool optionA, uint8_t value);
// The route-lock rule: stop options A and car lists stay as they are.
bool RouteLocked();
