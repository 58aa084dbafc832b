// The English texts of the eras: the newspaper stories of February in the
// turning years (a headline and a body each) and the messages of the new
// year that tell what the age brings.
#pragma once
#include <vector>

#include "tools/lib/lng_writer.h"

std::vector<LngEntry> KitEraTexts();
