// Image sets: the images of one ".imb" pack item, loaded and shared through the
// resource cache. Each image offers up to six zoom levels in two layers, each a
// sequence of frames that a tick may animate.
#pragma once
#include <cstdint>

#include "platform/core/bitmap_record.h"

struct ShadeTable;

// A frame is a bitmap whose pixels may be run-length rows (any encoding but
// kEncodingPlain); flags bit 1 marks 8-bit colour indices, bit 0 a plain frame
// whose index 0 is transparent.
struct FrameCoverage;

struct ImageFrame : Bitmap {
  uint32_t dataSize;  // bytes of pixels
  // What the frame's pixels hide, worked out when first asked for (see
  // engine/images/frame_coverage.h): one block, freed with the frame.
  FrameCoverage* coverage;
};

// Frames with a larger side are refused (by the data kit's reader too): no
// picture of the game comes near, and drawing positions then stay far inside
// 32 bits.
constexpr uint32_t kMaxFrameSide = 32768;

// One animation of an image at one zoom level and layer.
struct ImageSequence {
  uint32_t length;  // in ticks
  uint16_t frameCount;
  uint8_t* order;   // length frame indices, when length >= 2
  ImageFrame* frames;
};

struct Image {
  uint32_t layerFlags;     // bit 0: layer 0 present; bit 1: layer 1 present
  uint32_t paletteNumber;  // n of the colour table "PALT<n>.PAL"
  ShadeTable* colourTable; // held through the resource cache; null for 16-bit images
  int32_t sequenceIndex[6][2];  // [zoom level][layer] into sequences; negative: none
  ImageSequence* sequences;
  uint32_t sequenceCount;
};

struct ImageList {
  uint32_t itemId;  // the pack item it was loaded from
  uint32_t imageCount;
  Image* images;
};

// Reads the image-set item into list and returns it. A missing item is the
// fatal stop of the packs; a damaged one stops naming the item, its pack and
// what is wrong.
ImageList* ImageListLoad(ImageList* list, uint32_t itemId);
// Decodes an image set from bytes, checking every count, index and run-length
// row once; on failure leaves list empty and puts the reason into error.
bool ImageListDecode(const uint8_t* data, uint32_t size, ImageList* list, char* error, uint32_t errorSize);
// Frees the set's contents (and releases the colour tables); flags bit 0 also
// deletes the object.
void ImageListDestroy(ImageList* list, int flags);
// Image n of the set; null past its end. Inline, as the next: every smoke
// puff made asks them for its animation's length.
inline Image* ImageListGet(ImageList* list, uint32_t n) {
  return list && n < list->imageCount ? &list->images[n] : nullptr;
}
// The image's sequence for a zoom level 0..5 and layer 0..1; null when the
// image has none there.
inline ImageSequence* ImageGetSequence(Image* image, int level, int layer) {
  if (!image || level < 0 || level > 5 || layer < 0 || layer > 1 || !image->sequences) return nullptr;
  const int32_t index = image->sequenceIndex[level][layer];
  return index >= 0 && static_cast<uint32_t>(index) < image->sequenceCount ? &image->sequences[index] : nullptr;
}
// The frame shown at a tick; null when there is none.
ImageFrame* ImageGetFrame(Image* image, int level, int layer, uint32_t tick);
// {x, y, w, h}: the union of the frames of the first present layer at a level;
// out is left as it was when the image has no present layer.
void ImageFrameBounds(int32_t out[4], Image* image, int level);
// Right and bottom edges of that union seen from the drawing position.
int ImageWidth(Image* image, int level);
int ImageHeight(Image* image, int level);
// Makes colour 0 of every image's colour table read as 0 (null list: nothing).
void ImageListClearColourZero(ImageList* list);
