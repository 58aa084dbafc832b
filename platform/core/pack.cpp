/*
 * Opens pack files, finds items by id and reads the selected item's bytes in order. Opening a pack
 * checks its directory and builds a sorted index, which lookups search pack by pack. Seeking turns
 * a directory entry into a start and end offset in shared state, and the read functions advance
 * through that range, so a seek must come before a read. Fatal stops can return during shutdown,
 * so code after one still leaves usable values behind.
 */
#include "platform/core/pack.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/files.h"
#include "platform/core/fatal_stop.h"
#include "platform/core/file_slot.h"
#include "platform/core/language.h"
#include "platform/core/resource_cache.h"
#include "platform/core/strutil.h"
#include "platform/core/text_ids.h"
#include "platform/core/textformat.h"
#include "platform/port/jorv_paths.h"

void SwapRecord(PackDirEntry& e) {
  CDV_SWAP(e, id);
  CDV_SWAP(e, offset);
  CDV_SWAP(e, size);
}

namespace {

struct PackPosition {
  uint64_t offset;
  uint64_t itemEnd;
  // An index into g_Packs, or -1 when no item was selected at the time of the save.
  int pack;
  PackPosition* next;
};

PackFile g_Packs[kPackMaxOpen];
// Each open pack's directory by id: (id << 32 | entry index), sorted, so that a
// lookup is a binary search and still finds the first entry of an id.
std::vector<uint64_t> g_PackIndex[kPackMaxOpen];
// Where each open pack was found, for errors that name it.
std::string g_PackPaths[kPackMaxOpen];
int g_PackCount = 0;
// The current item: its pack, the read position and the end, as file offsets.
int g_PackCurrent = -1;
// Kept so that PackItemBad can name the item.
uint32_t g_PackCurrentId = 0;
uint64_t g_PackPos = 0;
uint64_t g_PackItemEnd = 0;
PackPosition* g_PackStack = nullptr;

// The message pairs the id with the name hashed last, so callers looking up by name must hash it
// first.
void PackMissingItem(uint32_t id) {
  char idText[32];
  FormatNumber(idText, sizeof idText, 7, 0, 0, static_cast<double>(id));
  char message[1024];
  FormatText(message, sizeof message, GetText(kTextPackItemMissing), PackLastHashedName(), idText);
  ShutDown(message);
}

void PackShortRead() { ShutDown(GetText(kTextPackShortRead)); }

// The directory is a 4-byte count and 12 bytes per entry: with 3 entries, data starts at byte 40.
// The arithmetic is 64-bit so that no count can wrap it.
uint64_t DataStart(const PackFile& p) { return 4 + 12ull * p.count; }

// Loops because pread may deliver fewer bytes than asked or be interrupted. End of file counts as
// failure, and dest may then be partly written.
bool ReadAt(int fd, void* dest, uint64_t n, uint64_t at) {
  uint8_t* p = static_cast<uint8_t*>(dest);
  while (n > 0) {
    ssize_t got = pread(fd, p, n, static_cast<off_t>(at));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    at += static_cast<uint64_t>(got);
    n -= static_cast<uint64_t>(got);
  }
  return true;
}

// Reads the directory and checks it against the file: a pack comes from
// outside, so every entry must lie inside the file.
bool LoadDirectory(int fd, PackFile* out) {
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  uint64_t fileSize = static_cast<uint64_t>(st.st_size);
  uint8_t head[4];
  if (fileSize < 4 || !ReadAt(fd, head, 4, 0)) return false;
  uint32_t count = cdv::ReadLE32(head);
  uint64_t dataStart = 4 + 12ull * count;
  // Bounded before anything is allocated: a sparse file can claim any size.
  if (count > kPackMaxItems || dataStart > fileSize) return false;
  // An empty directory still asks for one byte, so a null result can only mean that allocation
  // failed.
  cdv::MallocPtr<PackDirEntry> dir(static_cast<PackDirEntry*>(std::malloc(count ? 12ull * count : 1)));
  if (!dir) return false;
  if (count && !ReadAt(fd, dir.get(), 12ull * count, 4)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    PackDirEntry& e = dir.get()[i];
    SwapRecord(e);
    // The sum is 64-bit, so large 32-bit offsets and sizes cannot wrap round and pass the check.
    if (dataStart + e.offset + e.size > fileSize) return false;
  }
  out->fd = fd;
  out->dir = dir.release();
  out->count = count;
  return true;
}

// In a pack of 3 items, an entry with offset 100 and size 20 gives a read position of 140 and an
// end of 160.
void SetCurrentItem(int pack, int entry) {
  const PackFile& p = g_Packs[pack];
  g_PackCurrent = pack;
  g_PackCurrentId = p.dir[entry].id;
  g_PackPos = DataStart(p) + p.dir[entry].offset;
  g_PackItemEnd = g_PackPos + p.dir[entry].size;
}

void ClearCurrentItem() {
  // With no pack selected PackItemRemaining returns 0, which keeps PackRead from indexing g_Packs
  // with -1.
  g_PackCurrent = -1;
  g_PackPos = g_PackItemEnd = 0;
}

// The pack names in dir's "data" folder: "*.pk2" (case-sensitive), hidden
// names left out as a shell pattern would. The folder is listed, never used as
// a pattern, so any characters in its path are taken as they are.
void ListPacks(const char* dir, std::vector<std::string>* names) {
  static const char kSuffix[] = ".pk2";
  const size_t suffixLength = sizeof kSuffix - 1;
  for (const std::string& name : cdv::ListDirectory(std::string(dir) + "/./data")) {
    if (name[0] == '.' || name.size() < suffixLength) continue;
    if (name.compare(name.size() - suffixLength, suffixLength, kSuffix) == 0) names->push_back(name);
  }
}

}  // namespace

void PackOpenAll() {
  ResCacheGrow();
  std::vector<std::string> names;
  ListPacks(jorv_prefs_dir(), &names);
  ListPacks(jorv_data_dir(), &names);
  if (jorv_has_cd_dir()) ListPacks(jorv_cd_dir(), &names);
  // Each round opens the greatest name strictly below the previous one, ignoring case. A name
  // found in several folders is therefore opened once, and PackOpen's path search decides which
  // copy is used.
  std::string upper = "ZZZZZZZZ";
  while (g_PackCount < kPackMaxOpen) {
    const std::string* best = nullptr;
    for (const std::string& n : names)
      if (strcasecmp(n.c_str(), upper.c_str()) < 0 && (!best || strcasecmp(n.c_str(), best->c_str()) > 0))
        best = &n;
    if (!best) break;
    upper = *best;
    int before = g_PackCount;
    PackOpen(("./data/" + upper).c_str());
    if (g_PackCount == before) break;  // only when a fatal stop came back during shutdown
  }
}

void PackOpen(const char* name) {
  if (g_PackCount >= kPackMaxOpen) return;
  FileSearch found;
  cdv::UniqueFd fd(OpenAlongSearchPath(name, &found));
  if (!fd) {
    FatalSearchFailure(name, found);
    return;
  }
  PackFile p;
  if (!LoadDirectory(fd.Get(), &p)) {
    FatalFileProblem(found.path.c_str(), "not a valid data pack");
    return;
  }
  // The descriptor now belongs to the PackFile and is closed by PackCloseAll, so the guard must
  // give it up.
  fd.Release();
  std::vector<uint64_t>& index = g_PackIndex[g_PackCount];
  index.resize(p.count);
  // Entries 2 and 9 sharing id 5 become 5<<32|2 and 5<<32|9. Searching for 5<<32 lands on the
  // first of them, entry 2.
  for (uint32_t e = 0; e < p.count; ++e) index[e] = static_cast<uint64_t>(p.dir[e].id) << 32 | e;
  std::sort(index.begin(), index.end());
  g_PackPaths[g_PackCount] = found.path;
  g_Packs[g_PackCount++] = p;
}

void PackCloseAll() {
  ResCacheReleaseAll();
  for (int i = 0; i < g_PackCount; ++i) {
    std::free(g_Packs[i].dir);
    close(g_Packs[i].fd);
    g_Packs[i] = PackFile{};
    g_PackPaths[i].clear();
    // Swapping with an empty vector releases the storage, which clear() would keep.
    std::vector<uint64_t>().swap(g_PackIndex[i]);
  }
  g_PackCount = 0;
  ClearCurrentItem();
  // Saved positions refer to packs by number and offset, which mean nothing once those packs are
  // closed.
  while (g_PackStack) {
    PackPosition* next = g_PackStack->next;
    delete g_PackStack;
    g_PackStack = next;
  }
}

int PackOpenCount() { return g_PackCount; }

// An item in an earlier pack hides the same id in later ones, so after PackOpenAll the pack with
// the greatest name wins. On a miss, pack and entry are left unset.
int PackFindItem(uint32_t id, int* pack, int* entry, int fatal) {
  const uint64_t key = static_cast<uint64_t>(id) << 32;
  for (int p = 0; p < g_PackCount; ++p) {
    const std::vector<uint64_t>& index = g_PackIndex[p];
    auto it = std::lower_bound(index.begin(), index.end(), key);
    if (it != index.end() && (*it >> 32) == id) {
      if (pack) *pack = p;
      if (entry) *entry = static_cast<int>(*it & 0xFFFFFFFFu);
      return 1;
    }
  }
  if (fatal) PackMissingItem(id);
  return 0;
}

int PackHasItem(uint32_t id) { return PackFindItem(id, nullptr, nullptr, 0); }

int PackHasItemNamed(const char* name) {
  return PackHasItem(PackHashName(name)) || PackHasItem(PackHashNameAlt(name));
}

// Leaves the current item and read position alone. A miss gives 0 if the stop returns.
uint32_t PackItemSize(uint32_t id) {
  int pack, entry;
  if (!PackFindItem(id, &pack, &entry, 1)) return 0;
  return g_Packs[pack].dir[entry].size;
}

void PackSeekItem(uint32_t id) {
  int pack, entry;
  if (PackFindItem(id, &pack, &entry, 1))
    SetCurrentItem(pack, entry);
  else
    ClearCurrentItem();
}

void PackSeekItemNamed(const char* name) {
  int pack, entry;
  uint32_t first = PackHashName(name);
  // The first id is tried in every pack before the alternative one, so its match in a later pack
  // beats an alternative match in an earlier pack.
  if (PackFindItem(first, &pack, &entry, 0) || PackFindItem(PackHashNameAlt(name), &pack, &entry, 0)) {
    SetCurrentItem(pack, entry);
    return;
  }
  PackMissingItem(first);
  ClearCurrentItem();
}

void PackItemBad(const char* problem) {
  char itemText[340];
  char name[300];
  // A copy is needed because PackHashName below writes into the very buffer that
  // PackLastHashedName returns.
  std::snprintf(name, sizeof name, "%s", PackLastHashedName());
  if (*name && (PackHashName(name) == g_PackCurrentId || PackHashNameAlt(name) == g_PackCurrentId))
    std::snprintf(itemText, sizeof itemText, "%s", name);
  else
    std::snprintf(itemText, sizeof itemText, "item %u", static_cast<unsigned>(g_PackCurrentId));
  const std::string pack = g_PackCurrent >= 0 ? g_PackPaths[g_PackCurrent] : std::string("no pack");
  const std::string what = std::string(itemText) + " in " + pack;
  FatalFileProblem(what.c_str(), problem);
}

uint32_t PackItemRemaining() {
  return g_PackCurrent < 0 ? 0 : static_cast<uint32_t>(g_PackItemEnd - g_PackPos);
}

// With 10 bytes left and 16 asked for, 10 are read, the last 6 of dest are zeroed and the stop is
// raised. A failed file read counts as 0 bytes: all of dest is zeroed and the position does not
// move.
uint32_t PackRead(void* dest, uint32_t n) {
  uint32_t want = n < PackItemRemaining() ? n : PackItemRemaining();
  uint32_t got = 0;
  if (want > 0 && ReadAt(g_Packs[g_PackCurrent].fd, dest, want, g_PackPos)) got = want;
  g_PackPos += got;
  if (got < n) {
    std::memset(static_cast<uint8_t*>(dest) + got, 0, n - got);
    PackShortRead();
  }
  return got;
}

uint32_t PackSkipTag(uint32_t) {
  uint8_t tag[4];
  PackRead(tag, 4);
  return 4;
}

uint32_t PackReadU32(uint32_t) {
  uint8_t b[4];
  // After a short read the missing bytes are zero, so b is always fully set.
  PackRead(b, 4);
  return cdv::ReadLE32(b);
}

namespace {
// Reads a tagged, counted field into a new buffer with `extra` zero bytes
// after it. A length beyond the item is refused before anything is allocated.
uint32_t ReadCounted(uint32_t tag, void** out, uint32_t extra) {
  PackSkipTag(tag);
  uint32_t length = PackReadU32(0);
  if (length == 0) return 0;
  if (length > PackItemRemaining()) {
    PackShortRead();
    // Like a zero length, this leaves *out as the caller had it.
    return 0;
  }
  // Widened before adding, so that the extra byte does not overflow 32 bits where size_t is
  // larger.
  uint8_t* buffer = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(length) + extra));
  PackRead(buffer, length);
  std::memset(buffer + length, 0, extra);
  *out = buffer;
  return length;
}
}  // namespace

uint32_t PackReadBlock(uint32_t tag, uint8_t** out) {
  // Starts from the caller's pointer so that it survives when ReadCounted stores nothing. A new
  // buffer is the caller's to free, and the old pointer is not freed here.
  void* p = *out;
  uint32_t n = ReadCounted(tag, &p, 0);
  *out = static_cast<uint8_t*>(p);
  return n;
}

uint32_t PackReadCountedString(uint32_t tag, char** out) {
  void* p = *out;
  uint32_t n = ReadCounted(tag, &p, 1);
  *out = static_cast<char*>(p);
  return n;
}

uint32_t PackPushPosition() {
  // Saves form a linked list, so they can nest. The item's end is saved too, because reads after
  // the restore are bounded by it.
  g_PackStack = new PackPosition{g_PackPos, g_PackItemEnd, g_PackCurrent, g_PackStack};
  return static_cast<uint32_t>(g_PackPos);
}

void PackPopPosition() {
  PackPosition* top = g_PackStack;
  if (!top) return;
  g_PackCurrent = top->pack;
  g_PackPos = top->offset;
  g_PackItemEnd = top->itemEnd;
  g_PackStack = top->next;
  delete top;
}
