// An image set finds its pack item but decodes nothing, so it holds no images
// until the image decoder is written.
#include "platform/core/image_list.h"

#include "platform/core/shade_table.h"
#include "platform/core/pack.h"

ImageList* ImageListLoad(ImageList* list, uint32_t itemId) {
  list->itemId = itemId;
  list->imageCount = 0;
  list->images = nullptr;
  PackSeekItem(itemId);
  return list;
}

void ImageListDestroy(ImageList* list, int flags) {
  delete[] list->images;
  list->images = nullptr;
  list->imageCount = 0;
  if (flags & 1) delete list;
}

Image* ImageListGet(ImageList* list, uint32_t n) { return n < list->imageCount ? &list->images[n] : nullptr; }

ImageSequence* ImageGetSequence(Image* image, int level, int layer) {
  if (!image || level < 0 || level > 5 || layer < 0 || layer > 1 || !image->sequences) return nullptr;
  const int32_t index = image->sequenceIndex[level][layer];
  return index >= 0 && static_cast<uint32_t>(index) < image->sequenceCount ? &image->sequences[index] : nullptr;
}

void ImageListClearColourZero(ImageList* list) {
  if (!list) return;
  for (uint32_t i = 0; i < list->imageCount; ++i) ShadeTableClearEntryZero(list->images[i].colourTable);
}
