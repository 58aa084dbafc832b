// Least form until image sets are built: the item is located, nothing decoded.
#include "engine/image_list.h"

#include "platform/pack.h"

ImageList* ImageListLoad(ImageList* list, uint32_t itemId) {
  list->itemId = itemId;
  PackSeekItem(itemId);
  return list;
}

void ImageListDestroy(ImageList* list, int flags) {
  if (flags & 1) delete list;
}
