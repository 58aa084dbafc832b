// Every list's scroll bar and every slider in the kit's layouts is drawn at
// its place: a bar takes its size from its pictures, so the set a layout
// names must be made to the list's height or the slider's width.
#include <gtest/gtest.h>
#include <strings.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/byteorder.h"
#include "tools/lib/datagen.h"
#include "tools/lib/imb_decoder.h"
#include "ui/windows/win_layout.h"

namespace {

struct BarPlace {
  std::string layout, image;
  uint16_t id = 0, type = 0;
  int w = 0, h = 0;
  uint32_t barY = 0, dropDown = 0, horizontal = 0;
};

class Reader {
 public:
  explicit Reader(const std::string& b) : b_(b) {}
  bool Has(size_t n) const { return at_ + n <= b_.size(); }
  uint32_t U32() {
    const uint32_t v = cdv::ReadLE32(Bytes());
    at_ += 4;
    return v;
  }
  std::string Counted() {
    U32();  // the tag
    const uint32_t n = U32();
    std::string s = n && Has(n) ? b_.substr(at_, n - 1) : "";
    at_ += n;
    return s;
  }
  const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(b_.data() + at_); }
  void Skip(size_t n) { at_ += n; }

 private:
  const std::string& b_;
  size_t at_ = 0;
};

// The list boxes and scroll bars of a layout's bytes, walked record by
// record with the class sizes the game reads them with.
std::vector<BarPlace> BarPlaces(const std::string& layout, const std::string& bytes) {
  std::vector<BarPlace> out;
  Reader r(bytes);
  r.Skip(4 + 1 + 16 * 4);
  r.Counted();  // the background
  r.U32();      // 2001
  while (r.Has(8) && r.U32() == 2002) {
    const uint32_t type = r.U32();
    r.Counted();
    r.Counted();
    BarPlace p;
    p.layout = layout;
    p.image = r.Counted();
    const ControlClassLayout* cls = ControlClassLayoutOf(type);
    if (!cls || !r.Has(cls->recordBytes)) {
      ADD_FAILURE() << layout << ": a record the game does not read";
      break;
    }
    const uint8_t* d = r.Bytes();
    p.id = cdv::ReadLE16(d);
    p.type = static_cast<uint16_t>(type);
    p.w = static_cast<int16_t>(cdv::ReadLE16(d + 11));
    p.h = static_cast<int16_t>(cdv::ReadLE16(d + 13));
    if (type == 8) {
      p.barY = cdv::ReadLE32(d + 53 + 4 * 10);
      p.dropDown = cdv::ReadLE32(d + 53 + 4 * 21);
    }
    if (type == 512) p.horizontal = cdv::ReadLE32(d + 53 + 8);
    if ((type == 8 && !p.dropDown) || type == 512) out.push_back(p);
    r.Skip(cls->recordBytes);
    if (cls->trailingTag) r.Counted();
    r.U32();  // 2003
  }
  return out;
}

int Extent(const std::vector<ImbImage>& set, size_t n, bool across) {
  if (n >= set.size() || set[n].sequences.empty() || set[n].sequences[0].frames.empty()) return 0;
  const ImbFrame& f = set[n].sequences[0].frames[0];
  return across ? f.x + static_cast<int>(f.width) : f.y + static_cast<int>(f.height);
}

TEST(KitListBars, EveryListsBarIsAsHighAsItsListAndEverySliderAsWideAsItsBox) {
  std::vector<BarPlace> places;
  std::map<std::string, std::string> sets;  // lower-cased name -> bytes
  const std::vector<DatagenEntry> catalogue = DatagenCatalogue();
  for (const DatagenEntry& e : catalogue)
    if (e.kind == DatagenKind::kLayout) {
      std::vector<BarPlace> p = BarPlaces(e.name, e.build());
      places.insert(places.end(), p.begin(), p.end());
    }
  std::set<std::string> named;
  for (const BarPlace& p : places) named.insert(p.image);
  for (const DatagenEntry& e : catalogue)
    for (const std::string& n : named)
      if (e.kind == DatagenKind::kImageSet && strcasecmp(n.c_str(), e.name.c_str()) == 0) sets[n] = e.build();

  std::set<uint16_t> seen;
  for (const BarPlace& p : places) {
    SCOPED_TRACE(p.layout + " control " + std::to_string(p.id) + " " + p.image);
    ASSERT_TRUE(sets.count(p.image)) << "the bar's set is not in the kit";
    std::vector<ImbImage> set;
    std::string error;
    ASSERT_TRUE(ImbDecode(sets[p.image], &set, &error)) << error;
    ASSERT_GE(set.size(), 6u);
    if (p.type == 8 || !p.horizontal) {
      // Arrows and track make the bar's height.
      const int bar = Extent(set, 0, false) + Extent(set, 4, false) + Extent(set, 2, false);
      if (p.type == 8 || p.h) {
        EXPECT_EQ(bar, p.h - static_cast<int>(p.barY));
      }
    } else if (p.w) {
      EXPECT_EQ(Extent(set, 0, true) + Extent(set, 4, true) + Extent(set, 2, true), p.w);
      EXPECT_EQ(Extent(set, 0, false), p.h);
      // The thumb has room to travel.
      EXPECT_LT(Extent(set, 5, true), Extent(set, 4, true));
    }
    seen.insert(p.id);
  }
  // Every kind of list: files and set-up, chat and sessions, companies and
  // players, stations and their buildings, trains, stops and engines, the
  // side panel's tall and short lists, the editor's and the place dialog's;
  // the handicap sliders.
  for (uint16_t id : {401, 3216, 3217, 3223, 34913, 1401,  1501,  1201, 3301, 1301,
                      730, 1701, 313,  339,  3501,  33801, 33836, 3401, 3248, 3250})
    EXPECT_TRUE(seen.count(id)) << "no list or bar " << id;
}

}  // namespace
