// The texts the map shows over objects: what an industry makes and needs and
// what a station's town asks for (the overview tool's industry mode), and a
// city's label. Each is a heap string sized to its text (freed by the draw
// list), or null when there is nothing to show.
#pragma once
#include <cstdint>

struct Building;
struct City;
struct Station;

// Each lists the cargo in use that the overview panel shows, underlining
// the one whose button is held; short cargo names at low zoom.
char* IndustryOverviewText(const Building* building, bool shortNames);
char* StationOverviewText(const Station* station, bool shortNames);
// The city's name, with the value offered for linking it when there is one;
// with mark set the station mark text follows.
char* CityLabelText(const City* city, bool mark);
