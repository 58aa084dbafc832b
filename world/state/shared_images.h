// Image sets shared by many screens, counted by their users, and the current
// company's logo.
#pragma once
#include <cstddef>
#include <cstdint>

struct ImageList;

constexpr int kSharedImageCount = 58;

struct SharedImage {
  const char* name;  // empty for entry 33, which is never loaded
  ImageList* images;
  uint32_t users;
};
extern SharedImage g_SharedImages[kSharedImageCount];

// Loads the entry's set for its first user.
void AcquireSharedImage(int index);
// Releases the set when its last user goes; an entry without users is left
// alone, so a stray release cannot free a set twice.
void ReleaseSharedImage(int index);
// Forgets every handle and count (the company logo's too), as at start-up
// and once the packs have closed: a handle kept past the cache that made it
// could later release whatever new object sits at its address.
void SharedImagesClear();

// The current company's logo ("brlogo07.imb" for logo 7), or null.
extern ImageList* g_CompanyLogoImages;
// The file of a logo slot: "brlogo" and the slot in two digits or more.
void CompanyLogoImageName(char* out, size_t size, int slot);
// Loads the logo of the current company, releasing the previous one.
void LoadCompanyLogo();
