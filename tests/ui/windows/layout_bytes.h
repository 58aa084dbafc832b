// Layout bytes written by hand from the format: tags, the 65-byte header,
// counted strings and the class records.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace ui_test {

struct LayoutBytes {
  std::vector<uint8_t> b;
  void U8(uint32_t v) { b.push_back(static_cast<uint8_t>(v)); }
  void U16(uint32_t v) {
    U8(v);
    U8(v >> 8);
  }
  void U32(uint32_t v) {
    U16(v);
    U16(v >> 16);
  }
  // Length 0 for a null text; else the bytes and the terminating zero.
  void Text(uint32_t tag, const char* text) {
    U32(tag);
    if (!text) {
      U32(0);
      return;
    }
    const uint32_t n = static_cast<uint32_t>(std::strlen(text)) + 1;
    U32(n);
    b.insert(b.end(), text, text + n);
  }
  // Tag 2000, the header, the background name, tag 2001.
  void Header(int32_t x, int32_t y, int32_t w, int32_t h, int32_t opaque[4], uint32_t draggable, uint32_t statusBar,
              const char* background) {
    U32(2000);
    U8(0);
    const int32_t words[12] = {x, y, w, h, 0, 0, 0, 0, opaque[0], opaque[1], opaque[2], opaque[3]};
    for (int32_t v : words) U32(static_cast<uint32_t>(v));
    U32(draggable);
    U32(statusBar);
    U32(0);
    U32(0);
    Text(3006, background);
    U32(2001);
  }
  // One control: tag, type, help, status, image, the 53 common bytes and the
  // class part (recordBytes in all), the trailing string, tag 2003.
  void Control(uint32_t type, uint32_t recordBytes, uint16_t id, int16_t x, int16_t y, int16_t w, int16_t h,
               int8_t layer, uint32_t style, const char* help, const char* status, const char* trailing,
               uint32_t trailingTag) {
    U32(3005);
    U32(type);
    Text(3007, help);
    Text(3000, status);
    Text(3001, nullptr);
    const size_t start = b.size();
    U16(id);
    U16(type);
    U8(static_cast<uint8_t>(layer));
    U16(id + 1000);  // group
    U16(static_cast<uint16_t>(x));
    U16(static_cast<uint16_t>(y));
    U16(static_cast<uint16_t>(w));
    U16(static_cast<uint16_t>(h));
    U8(0);
    U8(2);      // justify
    U8(1);      // valign
    U16(0x7C00);  // image colour
    U8(0);
    U8(1);
    U8(2);
    U8(3);
    U8(4);  // sounds
    U16(0);
    U16(0);
    U16(0);
    U32(style);
    U8(0);   // font number
    U8(17);  // text colour
    for (int i = 0; i < 16; ++i) U8(0xEE);  // pointer slots, ignored
    while (b.size() < start + recordBytes) U8(0);
    if (trailingTag) Text(trailingTag, trailing);
    U32(2003);
  }
  void End() { U32(2004); }
};

}  // namespace ui_test
