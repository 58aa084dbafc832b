// The kit's plain colour table item, kept apart from the display's headers.
#include <string>

#include "tools/lib/art_canvas.h"
#include "tools/lib/colour_table_writer.h"

std::string ColourTableItemForTest() { return ColourTableItem(ArtMasterColours(), ColourTableStyle::kPlain); }

#include "engine/display/pixel_format.h"
#include "tools/lib/palette_writer.h"

void UseKitPaletteForTest() {
  const std::vector<PaletteRgb> palette = PaletteMake(1);
  const std::string rgb = PaletteEncode(palette), cube = InverseCubeEncode(palette);
  PaletteSet(reinterpret_cast<const uint8_t*>(rgb.data()), reinterpret_cast<const uint8_t*>(cube.data()), 98);
}
