// Checks a record's byte-order routine against the list of its multi-byte
// fields in the file format, written as "u32 0; 2 u16 4-7; 12 RouteStop 54-221"
// (count, type, first byte and optional last byte of each run). On the
// big-endian build exactly those fields must be reversed and every other byte
// left alone, so a field missing from a routine, or one too many, fails; on a
// little-endian host the routine must change nothing.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/byteorder.h"

namespace cdv_test {

struct ByteSpan {
  size_t at, size;
};

// Appends the spans of `text` to `out`; false with a message on a malformed run.
inline bool ParseSpans(const std::string& text, std::vector<ByteSpan>* out, std::string* error) {
  std::stringstream runs(text);
  std::string run;
  while (std::getline(runs, run, ';')) {
    std::stringstream words(run);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    if (w.size() < 2 || w.size() > 3) {
      *error = "bad run \"" + run + "\"";
      return false;
    }
    size_t count = w.size() == 3 ? std::stoul(w[0]) : 1;
    const std::string& type = w[w.size() - 2];
    const std::string& range = w.back();
    // Each type: its size and the scalar fields inside one element.
    std::vector<ByteSpan> element;
    size_t size = 0;
    if (type == "u16" || type == "i16") {
      size = 2, element = {{0, 2}};
    } else if (type == "u32" || type == "i32" || type == "f32") {
      size = 4, element = {{0, 4}};
    } else if (type == "f64") {
      size = 8, element = {{0, 8}};
    } else if (type == "DateRecord") {
      size = 6, element = {{0, 2}};
    } else if (type == "RouteStop") {
      size = 14, element = {{0, 2}, {10, 2}, {12, 2}};
    } else {
      *error = "unknown type in \"" + run + "\"";
      return false;
    }
    size_t dash = range.find('-');
    size_t first = std::stoul(range.substr(0, dash));
    if (dash != std::string::npos && std::stoul(range.substr(dash + 1)) != first + count * size - 1) {
      *error = "run \"" + run + "\" does not end where its fields do";
      return false;
    }
    for (size_t k = 0; k < count; ++k)
      for (const ByteSpan& e : element) out->push_back({first + k * size + e.at, e.size});
  }
  return true;
}

// `bytes` sets single bytes of the record before the swap (offset, value),
// for routines whose fields depend on a byte of the record.
template <class T>
::testing::AssertionResult SwapsExactly(const std::string& text, std::vector<ByteSpan> spans = {},
                                        const std::vector<std::pair<size_t, uint8_t>>& bytes = {}) {
  std::string error;
  if (!ParseSpans(text, &spans, &error)) return ::testing::AssertionFailure() << error;
  std::sort(spans.begin(), spans.end(), [](const ByteSpan& a, const ByteSpan& b) { return a.at < b.at; });
  for (size_t i = 0; i < spans.size(); ++i) {
    bool overlaps = i > 0 && spans[i - 1].at + spans[i - 1].size > spans[i].at;
    if (overlaps || spans[i].at + spans[i].size > sizeof(T))
      return ::testing::AssertionFailure() << "field at " << spans[i].at << " overlaps or lies outside the record";
  }
  // Neighbouring bytes differ, so every reversal shows.
  std::vector<uint8_t> before(sizeof(T)), want(sizeof(T)), got(sizeof(T));
  for (size_t i = 0; i < before.size(); ++i) before[i] = static_cast<uint8_t>(i * 131 + 7);
  for (const auto& b : bytes)
    if (b.first < before.size()) before[b.first] = b.second;
  want = before;
  if (cdv::kHostBigEndian)
    for (const ByteSpan& s : spans) std::reverse(want.begin() + s.at, want.begin() + s.at + s.size);
  std::unique_ptr<T> rec(new T);
  std::memcpy(rec.get(), before.data(), sizeof(T));
  SwapRecord(*rec);
  std::memcpy(got.data(), rec.get(), sizeof(T));
  for (size_t i = 0; i < got.size(); ++i)
    if (got[i] != want[i])
      return ::testing::AssertionFailure() << "byte " << i << (got[i] == before[i] ? " was left alone" : " was moved");
  return ::testing::AssertionSuccess();
}

}  // namespace cdv_test
