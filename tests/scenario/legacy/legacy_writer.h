// Makes the file of an older version from a file of the current one, with
// its own rows (new range -> old range) read from the rules for older files:
// the writer the project's old files would have come from. Events are
// written in the current form from 9025 on and left out before.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/byteorder.h"
#include "world/terrain/terrain_class.h"

namespace cdv_test {

struct LegacyFile {
  std::vector<uint8_t> bytes;
  std::vector<size_t> starts;  // header, options (or view), ..., each pool, train arrays, events
};

namespace legacy_writer {

inline void Put(std::vector<uint8_t>& to, size_t toAt, const std::vector<uint8_t>& from, size_t fromAt, size_t n) {
  std::memcpy(&to[toAt], &from[fromAt], n);
}

// First old terrain type of each class (-1: the class did not exist).
inline int32_t OldFirstType(uint32_t version, int32_t cls) {
  static const int32_t before9021[19] = {0, 27, 49, 71, 108, 142, 179, 216, 251, 272, 303, 334, 365, -1, -1, -1, -1, -1, 389};
  static const int32_t before9026[19] = {0, 31, 57, 83, 124, 162, 203, 244, 283, 308, 343, 378, 413, 441, 465, 489, 513, -1, 537};
  const int32_t t = version < 9021 ? before9021[cls] : before9026[cls];
  return t < 0 ? 0 : t;
}

// The stored record size of pool p in a file of the version, and its old
// image from the current one.
inline std::vector<uint8_t> OldRecord(int p, uint32_t v, const uint8_t* cur, uint32_t size) {
  std::vector<uint8_t> c(cur, cur + size);
  switch (p) {
    case 1:  // station: 923 bytes before 9022, the territory word kept at 897
      if (v < 9022) {
        std::vector<uint8_t> o(923, 0);
        Put(o, 0, c, 0, 97);
        Put(o, 897, c, 1197, 15);
        return o;
      }
      return c;
    case 2:  // player: 1244 bytes before 9025, without modifiers 273..349
      if (v < 9025) {
        std::vector<uint8_t> o(1244, 0);
        Put(o, 0, c, 0, 1165);
        Put(o, 1165, c, 1319, 79);
        return o;
      }
      return c;
    case 3: {  // company: 19948 bytes before 9025, 6508 before 9022
      if (v >= 9025) return c;
      std::vector<uint8_t> m(19948, 0);
      Put(m, 0, c, 0, 976);
      Put(m, 976, c, 1130, 18972);
      if (v >= 9022) return m;
      std::vector<uint8_t> o(6508, 0);
      Put(o, 0, m, 0, 991);
      for (size_t k = 0; k < 32; ++k) Put(o, 991 + 73 * k, m, 991 + 493 * k, 5);
      Put(o, 3327, m, 16767, 3181);
      return o;
    }
    case 8:  // cargo lot: 17 bytes before 9028
      if (v < 9028) c.resize(17);
      return c;
    case 11:  // train: 323 bytes before 9030
      if (v < 9030) c.resize(323);
      return c;
    case 12:  // city: 150 bytes before 9025
      if (v < 9025) c.resize(150);
      return c;
    case 13:  // territory: 634 bytes before 9025
      if (v < 9025) c.resize(634);
      return c;
    default:
      return c;
  }
}

}  // namespace legacy_writer

// cur: a current file of a w x h map whose trains have their stops and
// rings as the current layout stores them.
inline LegacyFile WriteLegacyFile(const std::vector<uint8_t>& cur, uint32_t v, int32_t w, int32_t h) {
  using namespace legacy_writer;
  LegacyFile f;
  std::vector<uint8_t>& out = f.bytes;
  size_t at = 0;
  auto take = [&](size_t n) {
    std::vector<uint8_t> b(cur.begin() + static_cast<long>(at), cur.begin() + static_cast<long>(at + n));
    at += n;
    return b;
  };
  auto emit = [&](const std::vector<uint8_t>& b) {
    f.starts.push_back(out.size());
    out.insert(out.end(), b.begin(), b.end());
  };

  // Header: 34707 bytes before 9025, the 38 industry types at 34197.
  std::vector<uint8_t> header = take(35214);
  if (v < 9025) {
    std::vector<uint8_t> old(header.begin(), header.begin() + 34707);
    Put(old, 34197, header, 34707, 38 * 9);
    header = old;
  }
  cdv::WriteLE32(&header[0], v);
  emit(header);
  std::vector<uint8_t> options = take(134);
  if (v >= 9013) emit(options);  // no options block before 9013
  emit(take(64));

  // Game state: current -> T (before 9031) -> M (before 9025) -> S (before 9023).
  std::vector<uint8_t> g = take(14964);
  if (v < 9031) {
    std::vector<uint8_t> t = g;
    Put(t, 174, g, 222, 14678);
    g = t;
  }
  if (v < 9025) {
    std::vector<uint8_t> m(14795, 0);
    Put(m, 0, g, 0, 273);
    Put(m, 273, g, 288, 944);
    Put(m, 1217, g, 1386, 13578);
    g = m;
  }
  if (v < 9023) {
    std::vector<uint8_t> s(g.begin(), g.begin() + 10696);
    Put(s, 223, g, 235, 207);
    Put(s, 462, g, 486, 10098);
    g = s;
  }
  emit(g);
  emit(take(182));

  std::vector<uint8_t> cells = take(static_cast<size_t>(w) * h * 10);
  if (v < 9026) {
    for (size_t i = 0; i < cells.size(); i += 10) {
      const uint16_t word = cdv::ReadLE16(&cells[i]);
      const int32_t type = OldFirstType(v, TerrainClassOfType(word >> 6));
      cdv::WriteLE16(&cells[i], static_cast<uint16_t>(type << 6 | (word & 0x3F)));
    }
  }
  emit(cells);
  emit(take(static_cast<size_t>(w + 1) * (h + 1) * 2));

  // Pools; the train records are kept for the train arrays.
  std::vector<std::vector<uint8_t>> trainRecords;
  for (int p = 0; p < 15; ++p) {
    std::vector<uint8_t> head = take(36);
    const uint32_t capacity = cdv::ReadLE32(&head[0]), size = cdv::ReadLE32(&head[4]), linked = cdv::ReadLE32(&head[8]);
    const std::vector<uint8_t> bits = take((capacity + 8) / 8);
    std::vector<uint8_t> block;
    std::vector<std::vector<uint8_t>> records;
    std::vector<uint32_t> used;
    for (uint32_t i = 1; i < capacity; ++i) {
      if ((bits[i >> 3] >> (i & 7)) & 1) continue;
      const std::vector<uint8_t> record = take(size);
      if (p == 11) trainRecords.push_back(record);
      records.push_back(OldRecord(p, v, record.data(), size));
      used.push_back(i);
    }
    cdv::WriteLE32(&head[4], static_cast<uint32_t>(records.empty() ? OldRecord(p, v, std::vector<uint8_t>(size).data(), size).size() : records[0].size()));
    block.insert(block.end(), head.begin(), head.end());
    block.insert(block.end(), bits.begin(), bits.end());
    for (const auto& r : records) block.insert(block.end(), r.begin(), r.end());
    if (linked) {
      const std::vector<uint8_t> links = take(4u * capacity);
      block.insert(block.end(), links.begin(), links.end());
      // The train arrays follow the linked order.
      if (p == 11) {
        std::vector<std::vector<uint8_t>> ordered;
        uint32_t index = cdv::ReadLE16(&head[32]);
        for (size_t n = 0; n < used.size() && index; ++n) {
          for (size_t k = 0; k < used.size(); ++k)
            if (used[k] == index) ordered.push_back(trainRecords[k]);
          index = cdv::ReadLE16(&links[2 * index]);
        }
        trainRecords = ordered;
      }
    }
    emit(block);
  }

  // Train arrays: stops of 10 bytes before 9031, the fifth ring array a byte
  // each before 9032 (written as 0xEE: the reader must not take it).
  std::vector<uint8_t> arrays;
  for (const std::vector<uint8_t>& train : trainRecords) {
    const uint8_t stops = train[59];
    const uint32_t length = cdv::ReadLE32(&train[89]), inUse = cdv::ReadLE32(&train[101]);
    for (uint8_t s = 0; s < stops; ++s) {
      std::vector<uint8_t> stop = take(14);
      if (v < 9021)
        for (int k = 4; k < 10; ++k) {
          if (stop[k] == 44) stop[k] = 32;
          if (stop[k] == 45) stop[k] = 33;
        }
      if (v < 9031) stop.resize(10);
      arrays.insert(arrays.end(), stop.begin(), stop.end());
    }
    if (!length || !inUse) continue;
    const std::vector<uint8_t> rings = take(6u * length);
    arrays.insert(arrays.end(), rings.begin(), rings.end());
    take(2u * length);
    arrays.insert(arrays.end(), v < 9032 ? length : 2u * length, 0xEE);
  }
  emit(arrays);
  std::vector<uint8_t> events(cur.begin() + static_cast<long>(at), cur.end());
  if (v < 9025) events.assign(4, 0);  // the old event form is not written
  emit(events);
  return f;
}

}  // namespace cdv_test
