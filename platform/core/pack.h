// Data packs: "*.pk2" files holding a directory of items addressed by a 32-bit
// id computed from the item's file name, followed by the items' bytes.
//
// Readers select an item (PackSeekItem, PackSeekItemNamed) and read it in
// order from the current pack. Every read stays inside the selected item;
// reading past its end is the fatal short-read stop (language text 2935). A
// reader that needs another item in the middle of its own brackets that with
// PackPushPosition / PackPopPosition.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

#pragma pack(push, 1)
// One directory entry as stored in the file (little-endian).
struct PackDirEntry {
  uint32_t id;      // PackHashName or PackHashNameAlt of the item's file name
  uint32_t offset;  // of the item's data, counted from the end of the directory
  uint32_t size;    // of the item's data in bytes
};
#pragma pack(pop)
CDV_RECORD_SIZE(PackDirEntry, 12);
CDV_FIELD_AT(PackDirEntry, id, 0);
CDV_FIELD_AT(PackDirEntry, offset, 4);
CDV_FIELD_AT(PackDirEntry, size, 8);
void SwapRecord(PackDirEntry& e);

constexpr int kPackMaxOpen = 10;
// A directory claiming more items is refused as malformed (the game's packs
// hold a few thousand).
constexpr uint32_t kPackMaxItems = 1u << 20;

// One open pack, directory in host order.
struct PackFile {
  int fd;
  PackDirEntry* dir;
  uint32_t count;
};

// The two ids of a file name, compared without regard to case. PackHashName
// also keeps a copy of the name for the text of a missing-item stop.
uint32_t PackHashName(const char* name);
uint32_t PackHashNameAlt(const char* name);
// The name PackHashName was last given (at most 299 characters).
const char* PackLastHashedName();

// Makes the resource cache and opens up to 10 packs "./data/*.pk2" found under
// the preferences, installation and CD directories, in descending name order.
void PackOpenAll();
// Opens one pack by relative name and appends it; a missing, unreadable or
// malformed pack is a fatal file error naming it (with its full path when it
// was found) and what is wrong.
void PackOpen(const char* name);
// Reports and destroys the resources still in use, closes every pack.
void PackCloseAll();
int PackOpenCount();

// Searches the packs in open order; the first match wins. pack and entry may
// be null. A miss with fatal set stops with language text 2937.
int PackFindItem(uint32_t id, int* pack, int* entry, int fatal);
int PackHasItem(uint32_t id);
int PackHasItemNamed(const char* name);
uint32_t PackItemSize(uint32_t id);

void PackSeekItem(uint32_t id);
void PackSeekItemNamed(const char* name);
// The fatal stop for an item whose bytes are damaged: names the item (by the
// name last hashed when it matches, else its id), the pack it came from and
// the problem.
void PackItemBad(const char* problem);
// Bytes left in the current item.
uint32_t PackItemRemaining();

// Reads n bytes of the current item; fewer is the fatal stop 2935 (should that
// stop return, during shutdown, the unread part of dest is zeroed).
uint32_t PackRead(void* dest, uint32_t n);
// Reads and drops the tag word before a field; the tag is not compared.
uint32_t PackSkipTag(uint32_t tag);
// A little-endian u32 of the current item; the tag is not compared.
uint32_t PackReadU32(uint32_t tag);
// Tag, u32 length L, then L bytes into a new malloc'd buffer stored in *out
// (left untouched when L is 0). Returns L.
uint32_t PackReadBlock(uint32_t tag, uint8_t** out);
// The same for a text; the buffer always gets a terminating zero after the L
// bytes, so a text without one in the pack stays bounded.
uint32_t PackReadCountedString(uint32_t tag, char** out);

// Saves the current pack and read position; returns the position.
uint32_t PackPushPosition();
// Restores the last saved pack and position; nothing when none is saved.
void PackPopPosition();
