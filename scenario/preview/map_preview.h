// The small picture of its map that every game or map file carries in its
// header, shown by the file requester before a file is opened.
#pragma once
#include <cstdint>

// Colour preview: 117 x 117 x1r5g5b5 pixels. Schematic: 170 x 170 bytes,
// 0 nothing, 1 edge or border, 2 water, 3 land.
constexpr int32_t kColourPreviewSize = 117;
constexpr int32_t kSchematicSize = 170;
constexpr uint32_t kSchematicBytes = kSchematicSize * kSchematicSize;
constexpr uint32_t kColourPreviewBytes = kColourPreviewSize * kColourPreviewSize * 2;

// Fills picture (at least 28900 bytes) with the colour preview (kind 0) or
// the schematic (any other kind). The colour preview is all black while no
// painter is installed or the painter cannot draw.
void RenderMapPreview(uint8_t* picture, int32_t kind);

// The presentation's painter of the colour preview: 117 x 117 x1r5g5b5
// pixels (host order) of what the overview map shows, or false when there is
// nothing to show. Installed at start-up; null in a program without screens.
extern bool (*g_ColourPreviewPainter)(uint16_t* pixels);
