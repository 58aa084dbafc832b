/*
 * Builds image structures from pictures and serialises them to bytes. ImbRleFrame and
 * ImbPlainFrame make single frames, ImbStillImage and ImbAnimatedImage group them into sequences,
 * and ImbEncode writes the finished images. Run-length coding happens while the frame is made, row
 * by row through PutRowRuns, so ImbEncode only copies frame data.
 */
#include "tools/lib/imb_writer.h"

#include "tools/lib/byte_out.h"

namespace {

void PutFrame(std::string* out, const ImbFrame& f) {
  PutU8(out, f.flags);
  PutLE32(out, f.level);
  PutLE32(out, f.encoding);
  PutLE32(out, static_cast<uint32_t>(f.x));
  PutLE32(out, static_cast<uint32_t>(f.y));
  PutLE32(out, f.width);
  PutLE32(out, f.height);
  PutLE32(out, 0);
  PutLE32(out, static_cast<uint32_t>(f.data.size()));
  out->append(f.data);
}

// Appends the runs of one row (without its length bytes).
void PutRowRuns(std::string* row, const ImbPicture& p, int y) {
  int x = 0;
  // Cutting the trailing skips first means that a fully clear row is coded as its end byte alone.
  int end = p.width;
  while (end > 0 && p.at(end - 1, y).kind == ImbPixel::kSkip) --end;
  while (x < end) {
    const ImbPixel& first = p.at(x, y);
    int n = 1;
    // A remap run stores its table once, in the code, so all its pixels must share it. Literal and
    // tint runs store a value for each pixel and need only the same kind.
    auto same = [&](int i) {
      const ImbPixel& q = p.at(i, y);
      if (q.kind != first.kind) return false;
      return first.kind != ImbPixel::kRemap || q.value == first.value;
    };
    switch (first.kind) {
      case ImbPixel::kSkip:
        while (x + n < end && n < 63 && same(x + n)) ++n;
        // n is at least 1, so this never yields a bare 0xC0, which would end the picture.
        PutU8(row, 0xC0 | n);
        break;
      case ImbPixel::kIndex:
        while (x + n < end && n < 127 && same(x + n)) ++n;
        // A count of 1 to 127 stays clear of both the row end 0x00 and the codes from 0x80 up. 200
        // literal pixels become runs of 127 and 73.
        PutU8(row, n);
        for (int i = 0; i < n; ++i) PutU8(row, p.at(x + i, y).value);
        break;
      case ImbPixel::kRemap: {
        while (x + n < end && n < 255 && same(x + n)) ++n;
        const uint32_t code = 0x80 | ((first.value & 3u) << 3);
        // Three bits hold a count up to 7; a longer run leaves them 0 and adds a count byte, so 9
        // pixels of table 1 are 88 09.
        if (n <= 7) {
          PutU8(row, code | n);
        } else {
          PutU8(row, code);
          PutU8(row, n);
        }
        break;
      }
      case ImbPixel::kTint:
        while (x + n < end && n < 255 && same(x + n)) ++n;
        // The same scheme with five bits: 31 pixels fit in the code BF, and 40 start with A0 28.
        // The alphas follow in both forms.
        if (n <= 31) {
          PutU8(row, 0xA0 | n);
        } else {
          PutU8(row, 0xA0);
          PutU8(row, n);
        }
        for (int i = 0; i < n; ++i) PutU8(row, p.at(x + i, y).value);
        break;
    }
    x += n;
  }
  PutU8(row, 0x00);
}

}  // namespace

std::string ImbEncode(const std::vector<ImbImage>& images) {
  std::string out;
  PutLE32(&out, static_cast<uint32_t>(images.size()));
  for (const ImbImage& im : images) {
    PutLE32(&out, im.layerFlags);
    PutLE32(&out, im.palette);
    PutLE32(&out, 0);
    for (int level = 0; level < 6; ++level)
      for (int layer = 0; layer < 2; ++layer) PutLE32(&out, static_cast<uint32_t>(im.sequenceIndex[level][layer]));
    PutLE32(&out, 0);
    PutLE32(&out, static_cast<uint32_t>(im.sequences.size()));
    for (const ImbSequence& s : im.sequences) {
      PutLE32(&out, s.length);
      PutLE16(&out, static_cast<uint32_t>(s.frames.size()));
      // The reader expects exactly length order bytes, so an order that is too short is filled up
      // with frame 0.
      if (s.length >= 2)
        for (uint32_t t = 0; t < s.length; ++t) PutU8(&out, t < s.order.size() ? s.order[t] : 0);
      for (const ImbFrame& f : s.frames) PutFrame(&out, f);
    }
  }
  return out;
}

std::string ImbRleEncode(const ImbPicture& picture) {
  std::string out;
  for (int y = 0; y < picture.height; ++y) {
    std::string runs;
    PutRowRuns(&runs, picture, y);
    // The length includes its own byte. 126 bytes of runs still take the short form with 127; 127
    // bytes need the long form, with length 129 written as 80 81.
    const size_t shortLength = runs.size() + 1;
    if (shortLength < 128) {
      PutU8(&out, static_cast<uint32_t>(shortLength));
    } else {
      const size_t length = runs.size() + 2;
      // 16384 >> 8 is 0x40, which would turn the first length byte into 0xC0, the mark that no row
      // follows.
      if (length >= 16384) return {};
      PutU8(&out, 0x80 | static_cast<uint32_t>(length >> 8));
      PutU8(&out, static_cast<uint32_t>(length & 0xFF));
    }
    out += runs;
  }
  PutU8(&out, 0x01);
  PutU8(&out, 0xC0);
  return out;
}

ImbFrame ImbRleFrame(const ImbPicture& picture, uint32_t level, int32_t x, int32_t y) {
  ImbFrame f;
  f.flags = kImbFlag8Bit;
  f.level = level;
  f.encoding = kImbEncodingRle;
  f.x = x;
  f.y = y;
  f.width = static_cast<uint32_t>(picture.width);
  f.height = static_cast<uint32_t>(picture.height);
  f.data = ImbRleEncode(picture);
  return f;
}

ImbFrame ImbPlainFrame(const std::vector<uint8_t>& indices, int width, int height, uint32_t level, int32_t x,
                       int32_t y, bool zeroClear) {
  ImbFrame f;
  f.flags = kImbFlag8Bit | (zeroClear ? kImbFlagZeroClear : 0);
  f.level = level;
  f.encoding = kImbEncodingPlain;
  f.x = x;
  f.y = y;
  f.width = static_cast<uint32_t>(width);
  f.height = static_cast<uint32_t>(height);
  f.data.assign(indices.begin(), indices.end());
  return f;
}

// Each frame becomes a one-tick sequence of its own, first those of layer 0 and then those of
// layer 1; the index table maps the levels onto them.
ImbImage ImbStillImage(uint32_t palette, const std::vector<ImbFrame>& frames, const std::vector<uint8_t>& levels,
                       const std::vector<ImbFrame>& layer1) {
  ImbImage im;
  im.palette = palette;
  im.layerFlags = layer1.empty() ? 1u : 3u;
  for (int layer = 0; layer < (layer1.empty() ? 1 : 2); ++layer) {
    const std::vector<ImbFrame>& set = layer == 0 ? frames : layer1;
    const int base = static_cast<int>(im.sequences.size());
    for (const ImbFrame& f : set) {
      ImbSequence s;
      s.frames.push_back(f);
      im.sequences.push_back(s);
    }
    for (int level = 0; level < 6; ++level) {
      im.sequenceIndex[level][layer] = base;
      // There is no early exit, so where masks overlap the last frame wins. Masks 0x03 and 0x3C
      // give levels 0-1 the first frame and levels 2-5 the second.
      for (size_t i = 0; i < set.size() && i < levels.size(); ++i)
        if (levels[i] & (1u << level)) im.sequenceIndex[level][layer] = base + static_cast<int>(i);
    }
  }
  // A layer that is absent points at sequence 0, which every reader accepts.
  return im;
}

ImbImage ImbAnimatedImage(uint32_t palette, const std::vector<ImbFrame>& frames, int ticksPer) {
  ImbImage im;
  im.palette = palette;
  ImbSequence s;
  s.frames = frames;
  // A single frame keeps length 1 and no order. Three frames at 4 ticks give 12 order bytes, 0 0 0
  // 0 1 1 1 1 2 2 2 2. Frames are named by one byte, so an order can reach 256 of them.
  if (frames.size() > 1) {
    for (size_t i = 0; i < frames.size(); ++i)
      for (int t = 0; t < ticksPer; ++t) s.order.push_back(static_cast<uint8_t>(i));
    s.length = static_cast<uint32_t>(s.order.size());
  }
  im.sequences.push_back(s);
  return im;
}
