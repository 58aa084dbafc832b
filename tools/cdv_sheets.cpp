// cdv_sheets: contact sheets of the image sets of a pack, as PNG pictures,
// drawn by the data kit's own decoder (not the engine), for review.
//
//   cdv_sheets PACK OUTDIR [SET...]
//
// Without SET names every image set the program can ask for is drawn. Each
// sheet has a row per image, a column per level (0-5) of layer 0 and then
// layer 1, and the further frames of an animation; the red dot is the
// drawing position.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/files.h"
#include "engine/pack_item_names.h"
#include "platform/core/pack.h"
#include "tools/lib/art_ui.h"
#include "tools/lib/image_file_writer.h"
#include "tools/lib/imb_decoder.h"
#include "tools/lib/kit_names.h"

namespace {

uint32_t Le32(const std::string& b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

// The pack's items by id; false when the directory does not fit the file.
bool ReadPack(const std::string& bytes, std::map<uint32_t, std::string>* items) {
  if (bytes.size() < 4) return false;
  const uint32_t n = Le32(bytes, 0);
  if (n > (bytes.size() - 4) / 12) return false;
  const size_t base = 4 + static_cast<size_t>(n) * 12;
  for (uint32_t i = 0; i < n; ++i) {
    const size_t e = 4 + static_cast<size_t>(i) * 12;
    const uint32_t id = Le32(bytes, e), off = Le32(bytes, e + 4), size = Le32(bytes, e + 8);
    if (off > bytes.size() - base || size > bytes.size() - base - off) return false;
    (*items)[id] = bytes.substr(base + off, size);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s PACK OUTDIR [SET...]\n", argv[0]);
    return 2;
  }
  std::string bytes;
  std::map<uint32_t, std::string> items;
  if (!cdv::ReadRegularFile(argv[1], &bytes) || !ReadPack(bytes, &items)) {
    std::fprintf(stderr, "%s: cannot read the pack %s\n", argv[0], argv[1]);
    return 1;
  }
  const std::string out = argv[2];
  if (!cdv::MakeOwnFolder((out + "/").c_str())) {
    std::fprintf(stderr, "%s: cannot make %s\n", argv[0], out.c_str());
    return 1;
  }
  std::vector<std::string> names;
  for (int i = 3; i < argc; ++i) names.push_back(argv[i]);
  if (names.empty()) {
    KitTablesInit();
    for (const std::string& n : KitAllNames())
      if (n.size() > 4 && n.compare(n.size() - 4, 4, ".imb") == 0) names.push_back(n);
    for (const char* n : kArtControlKitNames) names.push_back(n);
  }
  std::vector<std::vector<uint8_t>> colours(8);
  for (int p = 0; p < 8; ++p) {
    char name[32];
    ColourTableItemName(name, sizeof name, p);
    auto it = items.find(PackHashName(name));
    if (it != items.end()) ColourTableRowRgb(it->second, 16, &colours[p]);
  }
  int failed = 0;
  for (const std::string& name : names) {
    auto it = items.find(PackHashName(name.c_str()));
    std::vector<ImbImage> images;
    std::string error;
    if (it == items.end() || !ImbDecode(it->second, &images, &error)) {
      std::fprintf(stderr, "%s: %s: %s\n", argv[0], name.c_str(), it == items.end() ? "missing" : error.c_str());
      ++failed;
      continue;
    }
    RgbPicture sheet = ImbContactSheet(images, colours);
    if (!cdv::SaveWholeFile(out + "/" + name + ".png", PngEncodeRgb(sheet.rgb, sheet.width, sheet.height))) {
      std::fprintf(stderr, "%s: cannot write %s/%s.png\n", argv[0], out.c_str(), name.c_str());
      return 1;
    }
  }
  return failed ? 1 : 0;
}
