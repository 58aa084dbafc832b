// Least form until image sets are built: the item is located, nothing decoded,
// so a set holds no images.
#include "engine/image_list.h"

#include "engine/shade_table.h"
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

void ImageListClearColourZero(ImageList* list) {
  if (!list) return;
  for (uint32_t i = 0; i < list->imageCount; ++i) ShadeTableClearEntryZero(list->images[i].colourTable);
}
