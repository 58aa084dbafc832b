// The kit's plain colour table item, kept apart from the display's headers.
#include <string>

#include "tools/lib/art_canvas.h"
#include "tools/lib/colour_table_writer.h"

std::string KitPlainColourTableItem() { return ColourTableItem(ArtMasterColours(), ColourTableStyle::kPlain); }
