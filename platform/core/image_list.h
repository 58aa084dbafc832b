// Image sets: the images of one ".imb" pack item, loaded and shared through the
// resource cache.
#pragma once
#include <cstdint>

struct ShadeTable;
struct ImageFrame;

// One animation of an image at one zoom level and layer.
struct ImageSequence {
  uint32_t length;  // in ticks; the frame count of a one-shot animation
  uint16_t frameCount;
  uint8_t* order;   // length frame indexes, when length >= 2
  ImageFrame* frames;
};

struct Image {
  ShadeTable* colourTable;  // held through the resource cache
  int32_t sequenceIndex[6][2];  // [zoom level][layer] into sequences
  ImageSequence* sequences;
  uint32_t sequenceCount;
};

struct ImageList {
  uint32_t itemId;  // the pack item it was loaded from
  uint32_t imageCount;
  Image* images;
};

// Reads the image-set item into list and returns it; a missing item is the
// fatal stop of the packs.
ImageList* ImageListLoad(ImageList* list, uint32_t itemId);
// Frees the set's contents; flags bit 0 also deletes the object.
void ImageListDestroy(ImageList* list, int flags);
// Image n of the set; null past its end.
Image* ImageListGet(ImageList* list, uint32_t n);
// The image's sequence for a zoom level 0..5 and layer 0..1; null when the
// image has none there.
ImageSequence* ImageGetSequence(Image* image, int level, int layer);
// Makes colour 0 of every image's colour table read as 0 (null list: nothing).
void ImageListClearColourZero(ImageList* list);
