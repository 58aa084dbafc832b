// Writes data packs (".pk2"): a u32 item count, a directory of 12-byte entries
// {id, offset from the end of the directory, size}, then the items' bytes, all
// little-endian. Items are stored in the order given.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct PackWriterItem {
  uint32_t id;
  std::string bytes;
};

// An item stored under the first id of its file name, or the second with alt.
PackWriterItem PackWriterNamed(const std::string& name, std::string bytes, bool alt = false);

// The whole pack as bytes.
std::string PackWriterBuild(const std::vector<PackWriterItem>& items);

// Writes the pack to path, making its folder when missing (nothing above it:
// that folder's parent must exist). The file is
// written under a temporary name and renamed, so a failed write leaves any
// older pack intact. Returns false on failure.
bool PackWriterSave(const std::string& path, const std::vector<PackWriterItem>& items);
