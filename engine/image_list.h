// Image sets: the images of one ".imb" pack item, loaded and shared through the
// resource cache.
#pragma once
#include <cstdint>

struct ShadeTable;

struct Image {
  ShadeTable* colourTable;  // held through the resource cache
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
// Makes colour 0 of every image's colour table read as 0 (null list: nothing).
void ImageListClearColourZero(ImageList* list);
