// Image sets: the images of one ".imb" pack item, loaded and shared through the
// resource cache.
#pragma once
#include <cstdint>

struct ImageList {
  uint32_t itemId;  // the pack item it was loaded from
};

// Reads the image-set item into list and returns it; a missing item is the
// fatal stop of the packs.
ImageList* ImageListLoad(ImageList* list, uint32_t itemId);
// Frees the set's contents; flags bit 0 also deletes the object.
void ImageListDestroy(ImageList* list, int flags);
