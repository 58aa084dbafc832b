// The project's own data set: the main pack "data/cdv.pk2" and the language
// file "default2.lng", written into an installation directory. Every item and
// text in it is made here; each part of the game that reads a new kind of item
// or text adds it to these lists.
#pragma once
#include <string>
#include <vector>

#include "tools/lib/lng_writer.h"
#include "tools/lib/pack_writer.h"

// The items of the main pack.
std::vector<PackWriterItem> DatagenMainPackItems();
// The English texts of "default2.lng", by id.
std::vector<LngEntry> DatagenLanguageTexts();
// Writes dir/data/cdv.pk2 and dir/default2.lng (dir is made when missing;
// nothing above it is).
// Returns false with the reason in error.
bool DatagenWrite(const std::string& dir, std::string* error);
