/*
 * Turns a packed item into images made of sequences of frames, then answers which frame shows at a
 * tick and how far an image reaches. ImageListLoad fetches the bytes for ImageListDecode, which
 * descends through ReadImage, ReadSequence and ReadFrame with one shared Reader. Sequence indices
 * and tick orders are checked on the way down, so later lookups can index without checking again.
 * A decoding failure leaves a message in the caller's buffer and an empty list. Colour tables are
 * attached only after decoding, and ImageListDestroy gives them back with the memory.
 */
#include "platform/core/image_list.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/core/shade_table.h"
#include "platform/core/byteorder.h"
#include "platform/core/pack.h"
#include "platform/core/resource_cache.h"
#include "platform/core/rle_rows.h"

namespace {

constexpr uint32_t kImageRecordBytes = 68;
constexpr uint32_t kSequenceMinBytes = 6;
constexpr uint32_t kFrameMinBytes = 33;  // the 29-byte header and the data size

// Cursor over the item's bytes. U8, U16 and U32 do not check the range themselves, so a caller
// must first make sure, through Need or a test against Left, that the bytes are there.
struct Reader {
  const uint8_t* data;
  uint32_t size;
  uint32_t pos;
  char* error;
  uint32_t errorSize;
  bool failed;

  // pos must never pass size, or this unsigned difference would wrap to a huge value and every
  // later range test would pass.
  uint32_t Left() const { return size - pos; }
  // Keeps the text of the first failure only, and returns false so that a caller can fail and
  // return in one statement. The format attribute counts the hidden this as argument 1, hence 2
  // and 3.
  bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    if (!failed) {
      va_list args;
      va_start(args, format);
      std::vsnprintf(error, errorSize, format, args);
      va_end(args);
    }
    failed = true;
    return false;
  }
  bool Need(uint32_t n, const char* what, uint32_t image) {
    if (Left() >= n) return true;
    return Fail("image %u: the item ends inside %s", image, what);
  }
  uint8_t U8() { return data[pos++]; }
  uint16_t U16() {
    uint16_t v = cdv::ReadLE16(data + pos);
    pos += 2;
    return v;
  }
  uint32_t U32() {
    uint32_t v = cdv::ReadLE32(data + pos);
    pos += 4;
    return v;
  }
};

// Walks the run-length rows of an 8-bit frame once: every row has a length
// that is not 0 and lies inside the data, codes that stay inside the row,
// runs that stay inside the width, and the rows end with a terminator; rows
// past the height may not draw.
bool CheckRleRows(const uint8_t* d, uint32_t size, uint32_t width, uint32_t height, const char** why) {
  uint32_t pos = 0, rows = 0;
  for (;;) {
    if (pos >= size) return *why = "run-length rows without an end", false;
    uint32_t length = 0, lengthBytes = 0;
    const RleHead head = RleReadRowHead(d, pos, size, &length, &lengthBytes);
    if (head == RleHead::kFrameEnd) return true;
    if (head == RleHead::kCutOff) return *why = "a run-length row length cut off", false;
    if (length == 0) return *why = "a run-length row of length 0", false;
    // A row's length counts its own length bytes, so a smaller value would place the row's end
    // before its first code.
    if (length < lengthBytes || length > size - pos) return *why = "a run-length row past the data", false;
    const uint32_t end = pos + length;
    uint32_t c = pos + lengthBytes;
    uint32_t x = 0;
    bool draws = false, done = false;
    while (c < end && !done) {
      RleRun run;
      if (!RleReadRun(d, &c, end, &run)) {
        *why = run.kind == RleCode::kRemap ? "a remap run's count past its row" : "a tint run's count past its row";
        return false;
      }
      // Either end code closes just this row; the frame itself ends only at a row head, and bytes
      // left in the row are passed over.
      if (run.kind == RleCode::kRowEnd || run.kind == RleCode::kFrameEnd) {
        done = true;
        continue;
      }
      if (run.bytes > end - c) return *why = "a run's data past its row", false;
      c += run.bytes;
      // x never exceeds width, so the subtraction cannot wrap: at x = 7 in a row of 10, a run of 4
      // is refused because only 3 pixels are left.
      if (run.n > width - x) return *why = "a run-length row wider than the frame", false;
      x += run.n;
      if (run.kind != RleCode::kSkip && run.n > 0) draws = true;
    }
    if (rows >= height && draws) return *why = "run-length rows below the frame's height", false;
    ++rows;
    pos = end;
  }
}

// Also takes half-read images: the counts are set before their arrays exist, so the loops test the
// array pointers too. Pixel blocks come from malloc and the arrays from new[], and each must go
// back the same way.
void FreeImages(Image* images, uint32_t count) {
  if (!images) return;
  for (uint32_t i = 0; i < count; ++i) {
    Image& im = images[i];
    for (uint32_t s = 0; im.sequences && s < im.sequenceCount; ++s) {
      ImageSequence& seq = im.sequences[s];
      for (uint32_t f = 0; seq.frames && f < seq.frameCount; ++f) {
        std::free(seq.frames[f].pixels);
        std::free(seq.frames[f].coverage);
      }
      delete[] seq.frames;
      delete[] seq.order;
    }
    delete[] im.sequences;
    ResRelease(im.colourTable);
  }
  delete[] images;
}

bool ReadFrame(Reader& r, ImageFrame* f, uint32_t image) {
  if (!r.Need(kFrameMinBytes, "a frame header", image)) return false;
  f->flags = r.U8();
  f->level = r.U32();
  f->encoding = r.U32();
  f->x = static_cast<int32_t>(r.U32());
  f->y = static_cast<int32_t>(r.U32());
  f->width = r.U32();
  f->height = r.U32();
  // This word is not kept, but it must be read to stay in step with the data size that follows.
  r.U32();
  const uint32_t size = r.U32();
  if (f->level > 5) return r.Fail("image %u: a frame of zoom level %u (at most 5)", image, f->level);
  if (f->width > kMaxFrameSide || f->height > kMaxFrameSide)
    return r.Fail("image %u: a frame of %u x %u pixels", image, f->width, f->height);
  if (size > r.Left()) return r.Fail("image %u: a frame's %u data bytes run past the item", image, size);
  const bool eight = (f->flags & kBitmap8Bit) != 0;
  if (f->encoding == kEncodingPlain) {
    // The product is taken in 64 bits so that it cannot wrap. A plain 100 x 50 frame needs 5000
    // bytes at 8 bits and 10000 at 16; surplus bytes are accepted and kept.
    const uint64_t need = static_cast<uint64_t>(f->width) * f->height * (eight ? 1 : 2);
    if (size < need)
      return r.Fail("image %u: a plain %u x %u frame with %u data bytes", image, f->width, f->height, size);
  } else if (eight) {
    const char* why = nullptr;
    if (!CheckRleRows(r.data + r.pos, size, f->width, f->height, &why)) return r.Fail("image %u: %s", image, why);
  }
  f->dataSize = size;
  // malloc(0) may return null, so an empty frame asks for one byte.
  f->pixels = std::malloc(size ? size : 1);
  std::memcpy(f->pixels, r.data + r.pos, size);
  if (!eight) {
    uint16_t* words = static_cast<uint16_t*>(f->pixels);
    // The words are stored little-endian and are put into the machine's order here. With an odd
    // size, the last byte stays as memcpy left it.
    for (uint32_t i = 0; i < size / 2; ++i) words[i] = cdv::ReadLE16(r.data + r.pos + 2 * i);
  }
  r.pos += size;
  return true;
}

bool ReadSequence(Reader& r, ImageSequence* s, uint32_t image) {
  if (!r.Need(kSequenceMinBytes, "a sequence", image)) return false;
  s->length = r.U32();
  s->frameCount = r.U16();
  // A length of 0 or 1 has no order bytes in the item; order then stays null and ImageGetFrame
  // shows frame 0. With a longer order and no frames, the first entry already fails the check
  // below.
  if (s->length >= 2) {
    if (s->length > r.Left()) return r.Fail("image %u: a tick order of %u entries runs past the item", image, s->length);
    s->order = new uint8_t[s->length];
    std::memcpy(s->order, r.data + r.pos, s->length);
    r.pos += s->length;
    for (uint32_t t = 0; t < s->length; ++t)
      if (s->order[t] >= s->frameCount)
        return r.Fail("image %u: tick order entry %u names frame %u of %u", image, t, s->order[t], s->frameCount);
  }
  // Tested before allocating, so a damaged count cannot ask for more frames than the remaining
  // bytes could describe.
  if (static_cast<uint64_t>(s->frameCount) * kFrameMinBytes > r.Left())
    return r.Fail("image %u: %u frames cannot fit the rest of the item", image, s->frameCount);
  if (s->frameCount) s->frames = new ImageFrame[s->frameCount]();
  for (uint32_t f = 0; f < s->frameCount; ++f)
    if (!ReadFrame(r, &s->frames[f], image)) return false;
  return true;
}

bool ReadImage(Reader& r, Image* im, uint32_t image) {
  if (!r.Need(kImageRecordBytes, "an image record", image)) return false;
  // Words 2 and 15 are not used. Words 3 to 14 hold the sequence indices, two layers for each of
  // six levels: level 2, layer 1 is word 3 + 4 + 1 = 8.
  uint32_t words[17];
  for (uint32_t& w : words) w = r.U32();
  im->layerFlags = words[0];
  im->paletteNumber = words[1];
  im->sequenceCount = words[16];
  for (int level = 0; level < 6; ++level)
    for (int layer = 0; layer < 2; ++layer) {
      const int32_t index = static_cast<int32_t>(words[3 + 2 * level + layer]);
      // Negative indices pass and are stored as they are; the others must lie below the sequence
      // count.
      if (index >= 0 && static_cast<uint32_t>(index) >= im->sequenceCount)
        return r.Fail("image %u: level %d layer %d names sequence %d of %u", image, level, layer, index,
                      im->sequenceCount);
      im->sequenceIndex[level][layer] = index;
    }
  // In 32 bits, a count of 715827883 times 6 would wrap to 2 and pass.
  if (static_cast<uint64_t>(im->sequenceCount) * kSequenceMinBytes > r.Left())
    return r.Fail("image %u: %u sequences cannot fit the rest of the item", image, im->sequenceCount);
  // The trailing () zeroes the array, which FreeImages relies on when reading stops partway.
  if (im->sequenceCount) im->sequences = new ImageSequence[im->sequenceCount]();
  for (uint32_t s = 0; s < im->sequenceCount; ++s)
    if (!ReadSequence(r, &im->sequences[s], image)) return false;
  return true;
}

}  // namespace

// Fills the list only once every image has been read; on failure it stays empty and error holds
// the reason.
bool ImageListDecode(const uint8_t* data, uint32_t size, ImageList* list, char* error, uint32_t errorSize) {
  list->imageCount = 0;
  list->images = nullptr;
  Reader r{data, size, 0, error, errorSize, false};
  if (size < 4) return r.Fail("shorter than its image count");
  // Only the low 16 bits are the count: 0x00010002 means 2 images.
  const uint32_t count = r.U32() & 0xFFFF;
  if (static_cast<uint64_t>(count) * kImageRecordBytes > r.Left())
    return r.Fail("%u images cannot fit the item's %u bytes", count, size);
  Image* images = count ? new Image[count]() : nullptr;
  for (uint32_t i = 0; i < count; ++i)
    if (!ReadImage(r, &images[i], i)) {
      FreeImages(images, count);
      return false;
    }
  list->imageCount = count;
  list->images = images;
  return true;
}

ImageList* ImageListLoad(ImageList* list, uint32_t itemId) {
  list->itemId = itemId;
  list->imageCount = 0;
  list->images = nullptr;
  PackSeekItem(itemId);
  const uint32_t size = PackItemRemaining();
  uint8_t* bytes = static_cast<uint8_t*>(std::malloc(size ? size : 1));
  PackRead(bytes, size);
  char error[200];
  const bool ok = ImageListDecode(bytes, size, list, error, sizeof error);
  // The decoder copied all it keeps, so the item's bytes can go before the result is looked at.
  std::free(bytes);
  if (!ok) {
    PackItemBad(error);
    return list;
  }
  // 8-bit images draw through their colour table. A set's images mostly
  // share one: the one taken for the image before gets one more use.
  const Image* previous = nullptr;
  for (uint32_t i = 0; i < list->imageCount; ++i) {
    Image* im = &list->images[i];
    // The first frame of level 0, layer 0 decides for the whole image; without a frame there, no
    // table is loaded.
    const ImageFrame* first = ImageGetFrame(im, 0, 0, 0);
    if (!first || !(first->flags & kBitmap8Bit)) continue;
    // previous is the last 8-bit image, so 16-bit ones in between do not break the sharing.
    // Palettes 3, 4, 3 do: the third image loads by name again. Each image holds a use of its own
    // because FreeImages releases once per image.
    if (previous && previous->colourTable && previous->paletteNumber == im->paletteNumber) {
      im->colourTable = previous->colourTable;
      ResAddUse(im->colourTable);
    } else {
      char name[32];
      std::snprintf(name, sizeof name, "PALT%04u.PAL", im->paletteNumber);
      im->colourTable = ResLoadShadeTable(name);
    }
    previous = im;
  }
  return list;
}

// Bit 0 of flags also deletes the list object, which must then have come from new. Without it the
// emptied list remains and may be destroyed again.
void ImageListDestroy(ImageList* list, int flags) {
  FreeImages(list->images, list->imageCount);
  list->images = nullptr;
  list->imageCount = 0;
  if (flags & 1) delete list;
}

// Null when there is no sequence or it has no frames. The tick wraps around the order: with order
// 0, 0, 1, tick 5 takes entry 5 % 3 = 2, which is frame 1.
ImageFrame* ImageGetFrame(Image* image, int level, int layer, uint32_t tick) {
  ImageSequence* s = ImageGetSequence(image, level, layer);
  if (!s || s->frameCount == 0) return nullptr;
  if (s->length > 1) return &s->frames[s->order[tick % s->length]];
  return &s->frames[0];
}

// Writes x, y, width and height of the box around all frames of one sequence, taking layer 0 if
// its flag is set, else layer 1. Without a layer, sequence or frame, out is left untouched, so
// callers must set it beforehand.
void ImageFrameBounds(int32_t out[4], Image* image, int level) {
  if (!image) return;
  const int layer = (image->layerFlags & 1) ? 0 : (image->layerFlags & 2) ? 1 : -1;
  if (layer < 0) return;
  const ImageSequence* s = ImageGetSequence(image, level, layer);
  if (!s) return;
  int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (uint32_t f = 0; f < s->frameCount; ++f) {
    const ImageFrame& fr = s->frames[f];
    // The cast keeps the sign: x = -5 with width 3 ends at -2, where 32-bit unsigned arithmetic
    // would give 4294967294.
    const int64_t fx1 = static_cast<int64_t>(fr.x) + fr.width, fy1 = static_cast<int64_t>(fr.y) + fr.height;
    // The first frame sets the box; starting from zeros would stretch it to the origin.
    if (f == 0) {
      x0 = fr.x, y0 = fr.y, x1 = fx1, y1 = fy1;
      continue;
    }
    if (fr.x < x0) x0 = fr.x;
    if (fr.y < y0) y0 = fr.y;
    if (fx1 > x1) x1 = fx1;
    if (fy1 > y1) y1 = fy1;
  }
  if (s->frameCount == 0) return;
  out[0] = static_cast<int32_t>(x0);
  out[1] = static_cast<int32_t>(y0);
  out[2] = static_cast<int32_t>(x1 - x0);
  out[3] = static_cast<int32_t>(y1 - y0);
}

// Gives the right edge measured from the origin, not the box's width: frames at x = -5, width 20
// and x = 3, width 30 give a box 38 wide, but the result is -5 + 38 = 33. It is 0 when there are
// no bounds.
int ImageWidth(Image* image, int level) {
  int32_t r[4] = {0, 0, 0, 0};
  ImageFrameBounds(r, image, level);
  return r[0] + r[2];
}

// The bottom edge in the same way: a single frame at y = 4 with height 10 gives 14.
int ImageHeight(Image* image, int level) {
  int32_t r[4] = {0, 0, 0, 0};
  ImageFrameBounds(r, image, level);
  return r[1] + r[3];
}

// Changes the tables themselves, so images sharing a table are affected together, and a shared one
// is passed once for each of them.
void ImageListClearColourZero(ImageList* list) {
  if (!list) return;
  for (uint32_t i = 0; i < list->imageCount; ++i) ShadeTableClearEntryZero(list->images[i].colourTable);
}
