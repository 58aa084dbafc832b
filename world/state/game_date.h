// Moving a world to a new start date.
#pragma once

struct DateRecord;

// Makes the date the current and the start date and starts every
// date-dependent value over from it: the clock, the economy, the price level,
// the figures of companies, players, trains, buildings, cities and track,
// and which industry kinds and locomotive models exist in that year.
void SetGameDate(const DateRecord& date);
