/*
 * Builds a data pack in memory from items keyed by number, then saves it in one piece.
 */
#include "tools/lib/pack_writer.h"

#include <utility>

#include "core/files.h"
#include "platform/core/byteorder.h"
#include "platform/core/pack.h"

PackWriterItem PackWriterNamed(const std::string& name, std::string bytes, bool alt) {
  return PackWriterItem{alt ? PackHashNameAlt(name.c_str()) : PackHashName(name.c_str()), std::move(bytes)};
}

std::string PackWriterBuild(const std::vector<PackWriterItem>& items) {
  std::string out(4 + 12 * items.size(), '\0');
  cdv::WriteLE32(&out[0], static_cast<uint32_t>(items.size()));
  // Offsets count from the end of the directory: items of 5 and 3 bytes get 0 and 5, behind 4 + 12
  // * 2 = 28 bytes.
  uint32_t offset = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    char* e = &out[4 + 12 * i];
    cdv::WriteLE32(e, items[i].id);
    cdv::WriteLE32(e + 4, offset);
    cdv::WriteLE32(e + 8, static_cast<uint32_t>(items[i].bytes.size()));
    offset += static_cast<uint32_t>(items[i].bytes.size());
  }
  // By now offset has grown to the total size of the items.
  out.reserve(out.size() + offset);
  for (const PackWriterItem& item : items) out += item.bytes;
  return out;
}

bool PackWriterSave(const std::string& path, const std::vector<PackWriterItem>& items) {
  return cdv::MakeOwnFolder(path.c_str()) && cdv::SaveWholeFile(path, PackWriterBuild(items));
}
