// The English texts of the network transports: the refusals of the kinds
// without a backend and the status text of a session search.
#pragma once
#include <vector>

#include "tools/lib/lng_writer.h"

std::vector<LngEntry> KitTransportTexts();
