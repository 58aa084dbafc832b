/*
 * Parses image sets back into the writer's structures and draws their frames into RGB pictures.
 * ImbDecode walks the bytes with a Reader whose failure flag is sticky, so a group of fields can
 * be read first and checked once afterwards. ImbDrawFrame interprets plain or run-length data and
 * clips each pixel against the target through Put and At. ImbContactSheet lays out a decoded set
 * in cells and calls ImbDrawFrame for each frame shown, with colours that ColourTableRowRgb can
 * supply.
 */
#include "tools/lib/imb_decoder.h"

#include <algorithm>

#include "platform/core/image_list.h"

namespace {

// A cursor over the bytes that never moves past their end. Once a read fails, ok stays false and
// later reads return 0 without advancing.
struct Reader {
  const std::string& b;
  size_t at = 0;
  bool ok = true;
  bool Has(size_t n) {
    // Subtracting keeps the test free of overflow for a huge n, since at never exceeds the size.
    if (b.size() - at < n) ok = false;
    return ok;
  }
  uint32_t U8() {
    if (!Has(1)) return 0;
    return static_cast<uint8_t>(b[at++]);
  }
  uint32_t U16() {
    // The low byte is read in a statement of its own, because the operands of | have no fixed
    // order of evaluation.
    const uint32_t lo = U8();
    return lo | U8() << 8;
  }
  uint32_t U32() {
    const uint32_t lo = U16();
    return lo | U16() << 16;
  }
};

void Put(RgbPicture* t, int64_t x, int64_t y, const uint8_t c[3]) {
  if (x < 0 || y < 0 || x >= t->width || y >= t->height) return;
  uint8_t* p = &t->rgb[(static_cast<size_t>(y) * t->width + x) * 3];
  p[0] = c[0];
  p[1] = c[1];
  p[2] = c[2];
}

// Gives the pixel's three bytes for blending in place, or null outside the picture, so callers
// still consume a run's data for clipped pixels.
uint8_t* At(RgbPicture* t, int64_t x, int64_t y) {
  if (x < 0 || y < 0 || x >= t->width || y >= t->height) return nullptr;
  return &t->rgb[(static_cast<size_t>(y) * t->width + x) * 3];
}

}  // namespace

// On failure the images completed before the bad one stay in the vector, and the error names the
// byte where reading stopped. A short read only breaks out of the loops; the check after them
// reports it.
bool ImbDecode(const std::string& bytes, std::vector<ImbImage>* images, std::string* error) {
  Reader r{bytes};
  images->clear();
  // Only the low 16 bits count as the number of images; the upper half is ignored.
  const uint32_t count = r.U32() & 0xFFFF;
  auto fail = [&](const std::string& why) {
    if (error) *error = why + " at byte " + std::to_string(r.at);
    return false;
  };
  for (uint32_t i = 0; i < count && r.ok; ++i) {
    ImbImage im;
    im.layerFlags = r.U32();
    im.palette = r.U32();
    r.U32();
    for (int level = 0; level < 6; ++level)
      for (int layer = 0; layer < 2; ++layer) im.sequenceIndex[level][layer] = static_cast<int32_t>(r.U32());
    r.U32();
    const uint32_t sequences = r.U32();
    if (!r.ok) break;
    // Each sequence takes at least 6 bytes: a count beyond the bytes left is false.
    if (sequences > (bytes.size() - r.at) / 6) return fail("sequence count " + std::to_string(sequences));
    for (uint32_t s = 0; s < sequences && r.ok; ++s) {
      ImbSequence seq;
      seq.length = r.U32();
      const uint32_t frames = r.U16();
      // A sequence of length 0 or 1 has no order bytes, so the frames follow its frame count at
      // once.
      if (seq.length >= 2) {
        if (!r.Has(seq.length)) break;
        seq.order.assign(bytes.begin() + static_cast<long>(r.at), bytes.begin() + static_cast<long>(r.at + seq.length));
        r.at += seq.length;
        // Checked here so that an order byte can be used as an index into frames later on, as the
        // contact sheet does.
        for (uint8_t o : seq.order)
          if (o >= frames) return fail("tick order names frame " + std::to_string(o));
      }
      for (uint32_t f = 0; f < frames && r.ok; ++f) {
        ImbFrame fr;
        fr.flags = static_cast<uint8_t>(r.U8());
        fr.level = r.U32();
        fr.encoding = r.U32();
        fr.x = static_cast<int32_t>(r.U32());
        fr.y = static_cast<int32_t>(r.U32());
        fr.width = r.U32();
        fr.height = r.U32();
        r.U32();
        const uint32_t size = r.U32();
        if (!r.ok) break;
        // The sides are checked before the data is copied and before their product is formed
        // below.
        if (fr.width > kMaxFrameSide || fr.height > kMaxFrameSide)
          return fail("frame of " + std::to_string(fr.width) + " x " + std::to_string(fr.height) + " pixels");
        if (!r.Has(size)) break;
        fr.data = bytes.substr(r.at, size);
        r.at += size;
        // A plain frame takes one byte a pixel with the 8-bit flag and two without: 10 x 4 must be
        // 40 or 80 bytes. Run-length data is kept unparsed until it is drawn.
        if (fr.encoding == kImbEncodingPlain &&
            static_cast<uint64_t>(fr.width) * fr.height * ((fr.flags & kImbFlag8Bit) ? 1 : 2) != size)
          return fail("plain frame of " + std::to_string(size) + " bytes");
        seq.frames.push_back(fr);
      }
      im.sequences.push_back(seq);
    }
    // Only layers switched on in layerFlags need valid indices. An image without sequences
    // therefore passes only if both layer bits are clear.
    for (int level = 0; level < 6 && r.ok; ++level)
      for (int layer = 0; layer < 2; ++layer)
        if ((im.layerFlags >> layer & 1) &&
            (im.sequenceIndex[level][layer] < 0 || static_cast<uint32_t>(im.sequenceIndex[level][layer]) >= sequences))
          return fail("sequence index out of range");
    images->push_back(im);
  }
  if (!r.ok) return fail("short item");
  if (r.at != bytes.size()) return fail("bytes after the last image");
  return true;
}

// The item starts with a 4-byte table count and 35 map bytes, hence 39, followed by tables of 256
// two-byte colours. The map byte of the row picks the table.
bool ColourTableRowRgb(const std::string& item, int row, std::vector<uint8_t>* rgb) {
  if (item.size() < 39 || row < 0 || row >= 35) return false;
  const uint32_t n = static_cast<uint8_t>(item[0]) | static_cast<uint8_t>(item[1]) << 8 |
                     static_cast<uint32_t>(static_cast<uint8_t>(item[2])) << 16 |
                     static_cast<uint32_t>(static_cast<uint8_t>(item[3])) << 24;
  const uint8_t table = static_cast<uint8_t>(item[4 + row]);
  // A map byte of 255 means that the row has no table; the size test covers all n tables, not just
  // the chosen one.
  if (table == 255 || table >= n || item.size() < 39 + static_cast<size_t>(n) * 512) return false;
  rgb->assign(768, 0);
  for (int i = 0; i < 256; ++i) {
    const size_t o = 39 + (static_cast<size_t>(table) * 256 + i) * 2;
    // Each colour is three 5-bit fields with the first output channel on top. Scaling by 255 / 31
    // takes 31 to 255 and 16 to 131.
    const uint32_t c = static_cast<uint8_t>(item[o]) | static_cast<uint8_t>(item[o + 1]) << 8;
    (*rgb)[i * 3] = static_cast<uint8_t>(((c >> 10) & 31) * 255 / 31);
    (*rgb)[i * 3 + 1] = static_cast<uint8_t>(((c >> 5) & 31) * 255 / 31);
    (*rgb)[i * 3 + 2] = static_cast<uint8_t>((c & 31) * 255 / 31);
  }
  return true;
}

// Pixels are drawn as the data is read, so a false return from a broken run-length stream can
// leave part of the frame in the target.
bool ImbDrawFrame(const ImbFrame& f, const std::vector<uint8_t>& colours, const uint8_t tint[3], int x, int y,
                  RgbPicture* t) {
  // Wide: a frame's own offset may lie anywhere in 32 bits.
  const int64_t left = int64_t{x} + f.x, top = int64_t{y} + f.y;
  if (!(f.flags & kImbFlag8Bit) || colours.size() < 768) return false;
  // As the game's reader: a side beyond its limit is refused, not walked.
  if (f.width > kMaxFrameSide || f.height > kMaxFrameSide) return false;
  if (f.encoding == kImbEncodingPlain) {
    // The loops index the data by width and height, so the size must match exactly.
    if (f.data.size() != static_cast<size_t>(f.width) * f.height) return false;
    for (uint32_t j = 0; j < f.height; ++j)
      for (uint32_t i = 0; i < f.width; ++i) {
        const uint8_t v = static_cast<uint8_t>(f.data[j * f.width + i]);
        if (v == 0 && (f.flags & kImbFlagZeroClear)) continue;
        Put(t, left + i, top + j, &colours[v * 3]);
      }
    return true;
  }
  const std::string& d = f.data;
  size_t p = 0;
  int row = 0;
  auto byte = [&](uint32_t* v) {
    if (p >= d.size()) return false;
    *v = static_cast<uint8_t>(d[p++]);
    return true;
  };
  for (;;) {
    // A row's length counts from its own length byte. Three literal pixels are coded 06 03 a b c
    // 00: six bytes in all, the first holding 6.
    const size_t rowStart = p;
    uint32_t len;
    if (!byte(&len)) return false;
    if (len & 0x80) {
      if ((len & 0xC0) == 0xC0) return true;  // no row follows
      uint32_t lo;
      if (!byte(&lo)) return false;
      // The two-byte form has 14 bits, six from the first byte and eight from the second: 81 05
      // means 261.
      len = (len & 0x3F) << 8 | lo;
    }
    int64_t px = 0;
    for (;;) {
      uint32_t c;
      if (!byte(&c)) return false;
      if (c == 0x00) {
        // The row's length must reach exactly to the next row.
        if (p != rowStart + len) return false;
        break;
      }
      // A skip of zero ends the picture. The writer's closing pair 01 C0 arrives here as a row of
      // length 1, whose length is not checked.
      if (c == 0xC0) return true;
      if (c < 0x80) {
        for (uint32_t k = 0; k < c; ++k, ++px) {
          uint32_t v;
          if (!byte(&v)) return false;
          Put(t, left + px, top + row, &colours[v * 3]);
        }
      } else if (c < 0xA0) {
        // Bits 0-2 are the count and bits 3-4 the table: 0x93 is table 2 for 3 pixels. Count bits
        // of 0 mean that the count is in the next byte.
        uint32_t n = c & 7;
        if (n == 0 && !byte(&n)) return false;
        // A channel of 80 becomes 40 with table 0, 60 with table 1, 189 with table 2 and 142 with
        // table 3; the last two mix in five eighths of 255 or 180.
        const int table = (c >> 3) & 3;
        for (uint32_t k = 0; k < n; ++k, ++px)
          if (uint8_t* q = At(t, left + px, top + row))
            for (int ch = 0; ch < 3; ++ch)
              q[ch] = static_cast<uint8_t>(table == 0 ? q[ch] / 2 : table == 1 ? q[ch] * 3 / 4
                                         : table == 2 ? (q[ch] * 3 + 255 * 5) / 8 : (q[ch] * 3 + 180 * 5) / 8);
      } else if (c < 0xC0) {
        uint32_t n = c & 31;
        if (n == 0 && !byte(&n)) return false;
        for (uint32_t k = 0; k < n; ++k, ++px) {
          uint32_t a;
          // The alpha is read even for a clipped pixel, or the next code would be read from the
          // wrong place.
          if (!byte(&a)) return false;
          // Alpha 0 is a special case that paints the pure tint; otherwise a larger alpha means
          // more tint. With alpha 128, a channel of 100 under a tint of 200 becomes 149.
          if (uint8_t* q = At(t, left + px, top + row))
            for (int ch = 0; ch < 3; ++ch)
              q[ch] = static_cast<uint8_t>(a == 0 ? tint[ch] : (q[ch] * (255 - a) + a * tint[ch]) >> 8);
        }
      } else {
        // Skipped pixels only move the position and leave the target as it was.
        px += c & 63;
      }
    }
    ++row;
    if (row > 65535) return false;
  }
}

RgbPicture ImbContactSheet(const std::vector<ImbImage>& images, const std::vector<std::vector<uint8_t>>& colours) {
  // Cell size: the largest frame of the set plus a margin.
  int cw = 8, ch = 8;
  for (const ImbImage& im : images)
    for (const ImbSequence& s : im.sequences)
      for (const ImbFrame& f : s.frames) {
        // The cap keeps one huge frame from swelling all cells: a cell is at most 406 x 306
        // pixels.
        cw = std::max(cw, static_cast<int>(std::min<uint32_t>(f.width, 400)) + 6);
        ch = std::max(ch, static_cast<int>(std::min<uint32_t>(f.height, 300)) + 6);
      }
  // Columns: six levels of layer 0, six of layer 1 where a set has it, and
  // the further frames of animations.
  int columns = 6;
  for (const ImbImage& im : images) {
    if (im.layerFlags & 2) columns = std::max(columns, 12);
    for (const ImbSequence& s : im.sequences)
      if (s.frames.size() > 1) columns = std::max(columns, 12 + static_cast<int>(std::min<size_t>(s.frames.size(), 9)) - 1);
  }
  const int perBlock = 40;  // images per block of rows; blocks stand side by side
  // Rounded up, and at least one so that an empty set still gives a sheet. 85 images make 3
  // blocks, and image 45 lands in block 1, row 5.
  const int blocks = std::max<int>(1, (static_cast<int>(images.size()) + perBlock - 1) / perBlock);
  const int rows = std::min<int>(perBlock, std::max<int>(1, static_cast<int>(images.size())));
  RgbPicture sheet(blocks * columns * cw, rows * ch);
  static const uint8_t kTint[3] = {255, 220, 60};
  std::vector<uint8_t> grey(768);
  for (int i = 0; i < 768; ++i) grey[i] = static_cast<uint8_t>(i / 3);
  for (size_t n = 0; n < images.size(); ++n) {
    const ImbImage& im = images[n];
    // A palette number past the list, or a colour list of the wrong size, falls back to a ramp
    // where index v draws as grey v.
    const std::vector<uint8_t>& pal = im.palette < colours.size() && colours[im.palette].size() == 768 ? colours[im.palette] : grey;
    const int bx = static_cast<int>(n / perBlock) * columns * cw, by = static_cast<int>(n % perBlock) * ch;
    auto cell = [&](int col, const ImbFrame& f) {
      const int x0 = bx + col * cw, y0 = by;
      // The last row and column of the cell stay unpainted, which leaves black lines between
      // cells.
      for (int y = 0; y < ch - 1; ++y)
        for (int x = 0; x < cw - 1; ++x) {
          const uint8_t v = ((x / 4 + y / 4) % 2) ? 150 : 110;
          const uint8_t c[3] = {v, v, static_cast<uint8_t>(v + 10)};
          Put(&sheet, x0 + x, y0 + y, c);
        }
      // The frame's top-left goes 3 pixels in; the drawing position is
      // marked with a red dot where it falls inside the cell.
      ImbDrawFrame(f, pal, kTint, x0 + 3 - f.x, y0 + 3 - f.y, &sheet);
      const int ax = x0 + 3 - f.x, ay = y0 + 3 - f.y;
      static const uint8_t kRed[3] = {255, 0, 0};
      if (ax >= x0 && ax < x0 + cw - 1 && ay >= y0 && ay < y0 + ch - 1) Put(&sheet, ax, ay, kRed);
    };
    for (int layer = 0; layer < 2; ++layer) {
      if (!(im.layerFlags >> layer & 1)) continue;
      for (int level = 0; level < 6; ++level) {
        const int s = im.sequenceIndex[level][layer];
        // Images built by other callers may not have passed ImbDecode, so the index is checked
        // again; a level without a frame gets no cell.
        if (s < 0 || static_cast<size_t>(s) >= im.sequences.size() || im.sequences[s].frames.empty()) continue;
        const ImbSequence& seq = im.sequences[s];
        // Without a tick order the sequence shows frame 0.
        const ImbFrame& f = seq.frames[seq.length > 1 && !seq.order.empty() ? seq.order[0] : 0];
        cell(layer * 6 + level, f);
      }
    }
    // Further frames of the first animated sequence.
    for (const ImbSequence& seq : im.sequences)
      if (seq.frames.size() > 1) {
        // Frame k goes to column 11 + k, so frames 1 to 8 fill columns 12 to 19, after both
        // layers' levels. The column count above allows for exactly these.
        for (size_t k = 1; k < seq.frames.size() && k <= 8; ++k) cell(11 + static_cast<int>(k), seq.frames[k]);
        break;
      }
  }
  return sheet;
}
