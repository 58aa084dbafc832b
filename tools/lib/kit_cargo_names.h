// The English names of the 46 cargo kinds the data kit writes into the
// language file, full and short, under the text numbers the cargo table
// gives each kind.
#pragma once

// The name of kind 0..45 (null outside): the full one, or the short one that
// fits the map's small boxes.
const char* KitCargoName(int kind, bool shortName);
