// The map paint's draw list: sprites and labels queued during the tile walk,
// reordered locally so that neighbours overlap correctly, then drawn in three
// passes (shadows, images, labels). The same flush answers the map pick.
#pragma once
#include <cstdint>
#include <cstdlib>

struct Bitmap;
struct Font;
struct ImageList;

constexpr int kDrawListCapacity = 2000;

enum DrawItemKind : uint8_t { kDrawItemImage = 1, kDrawItemText = 2 };

// What the map pick reports for an item.
enum DrawObjectKind : uint8_t {
  kDrawObjectNone = 0,
  kDrawObjectBuilding = 1,
  kDrawObjectTrainUnit = 2,
  kDrawObjectCitySymbol = 3,
  kDrawObjectGroundFeature = 4,
  kDrawObjectEffect = 5,
  kDrawObjectMast = 6,
  kDrawObjectBridgePart = 7,
};

// Depth keys: a bridge part or mast behind its neighbours, or in front.
constexpr uint32_t kDepthKeyBack = 4278190079u;
constexpr uint32_t kDepthKeyFront = 1;

struct DrawItem {
  int16_t x, y;
  uint8_t kind;
  char* text;  // owned heap copy (labels)
  Font* font;
  uint8_t text_colour;
  uint8_t shadow;
  ImageList* image_list;
  uint8_t image_index;
  uint32_t animation_tick;
  uint8_t shade;
  uint16_t tile_x, tile_y;
  uint32_t depth_key;
  uint8_t layer_bits;
  uint8_t object_kind;
  uint32_t object_id;
  uint32_t colour;
};

struct DrawList {
  DrawItem* items;  // kDrawListCapacity, owned by the paint
  int32_t count;
};
extern DrawList g_DrawList;

// The map pick: the probe pixel in the screen bitmap, its colour, and the
// object drawn last over it.
struct MapPickState {
  int32_t x, y;
  uint32_t colour;
  uint8_t kind;
  uint32_t id;
};
extern MapPickState g_MapPick;

// The probe colour of the current screen format: a value no map image
// produces (16-bit: the shade tag bit; 8-bit: an index the art keeps free).
uint32_t MapPickProbeColour(bool is8Bit);

// The label pass draws each label centred over its anchor (a 400 x 100 box
// whose top lies the font's glyph height + 50 above it) in its own font,
// outlined and clipped, into the paint's bitmap. A label without a font is
// freed undrawn.

// The paint's list: allocated at its start, flushed and freed at its end.
bool DrawQueueBegin();
void DrawQueueEnd();

// The image pass leaves out what items drawn after would cover wholly; set,
// it draws every item (the plain form the tests hold it to).
extern bool g_DrawQueueDrawsHidden;
void DrawQueueFlush();

// Appends one item (flushing first when the list is full). text is taken over
// by the list (freed at the flush) for kind 2. (Inline: a forest queues tens
// of thousands a paint.)
inline void DrawQueueAdd(uint8_t kind, Font* font, char* text, uint8_t textColour, uint8_t imageIndex,
                         uint32_t animationTick, int32_t x, int32_t y, uint8_t shade, ImageList* imageList,
                         uint8_t shadow, uint16_t tileX, uint16_t tileY, uint32_t depthKey, uint8_t layerBits,
                         uint8_t objectKind, uint32_t objectId, uint32_t colour) {
  if (!g_DrawList.items) {
    std::free(text);
    return;
  }
  if (g_DrawList.count >= kDrawListCapacity) DrawQueueFlush();
  DrawItem& it = g_DrawList.items[g_DrawList.count++];
  it.x = static_cast<int16_t>(x), it.y = static_cast<int16_t>(y);
  it.kind = kind;
  it.text = kind == kDrawItemText ? text : nullptr;
  if (kind != kDrawItemText && text) std::free(text);
  it.font = font;
  it.text_colour = textColour;
  it.shadow = shadow;
  it.image_list = imageList;
  it.image_index = imageIndex;
  it.animation_tick = animationTick;
  it.shade = shade;
  it.tile_x = tileX, it.tile_y = tileY;
  it.depth_key = depthKey;
  it.layer_bits = layerBits;
  it.object_kind = objectKind;
  it.object_id = objectId;
  it.colour = colour;
}

// The two bounded local reorderings of the flush.
void DrawQueueSortByKey(DrawItem* items, int32_t count);
// The same, each item's later neighbours found by passing every later item
// (what a short list does): the long list's indexed form is checked with it.
void DrawQueueSortByKeyPlain(DrawItem* items, int32_t count);
void DrawQueueSortMovers(DrawItem* items, int32_t count, int rotation);
