#include "tools/lib/datagen.h"

#include "platform/core/text_ids.h"
#include "world/rotation_images.h"

namespace {

const char* const kMonthShort[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kMonthLong[12] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};

}  // namespace

std::vector<PackWriterItem> DatagenMainPackItems() {
  std::vector<PackWriterItem> items;
  // Image sets the static game data loads at start-up (terrain, track,
  // territory borders, both water styles, strata, and the shared set of fill
  // textures). Only their presence is read so far; they stay empty until the
  // image-set writer exists.
  for (const char* name : {"ground.imb", "tracks.imb", "trackd.imb", "territor.imb", "rivernan.imb", "groceann.imb",
                           "riveran.imb", "groceana.imb", "grbeacha.imb", "tembottm.imb", "temtran2.imb",
                           "temwater.imb", "temtran1.imb", "temtsoil.imb", "filltext.imb"})
    items.push_back(PackWriterNamed(name, ""));
  // The ground features (trees, scrub, plantations, town lots) of each view
  // rotation, loaded while a map view shows that rotation; empty like the
  // sets above.
  for (int kind = 1; kind < 14; ++kind)
    for (int r = 1; r <= 4; ++r)
      items.push_back(PackWriterNamed(std::string(kGroundFeatureImageNames[kind]) + std::to_string(r) + ".imb", ""));
  return items;
}

std::vector<LngEntry> DatagenLanguageTexts() {
  std::vector<LngEntry> t = {
      {kTextNoDisplayMode, "None of the display modes of this machine can show the game."},
      {kTextAm, "AM"},
      {kTextPm, "PM"},
      {kTextMainPackMissing, "The game's data pack data/cdv.pk2 was not found. Please install the game again."},
      {kTextDisplayFailed, "The display could not be opened in the chosen mode."},
      {kTextPackShortRead, "A data pack ended in the middle of an item. Please install the game again."},
      {kTextPackItemMissing, "The data item %1 (number %2) is in none of the data packs."},
      {kTextFatalTitle, "Fatal Error"},
      {kTextCannotOpenFile, "The file '%1' could not be opened."},
      {kTextWarning, "%1 (%2)"},
      {kTextWarningTitle, "Warning"},
      {kTextInsertDisc, "Please put the Cindervale disc in the drive."},
  };
  for (int m = 1; m <= 12; ++m) {
    t.push_back({kTextMonthShortBase + m, kMonthShort[m - 1]});
    t.push_back({kTextMonthLongBase + m, kMonthLong[m - 1]});
  }
  return t;
}

bool DatagenWrite(const std::string& dir, std::string* error) {
  // Saving the pack makes dir and dir/data, so the language file has its folder too.
  if (!PackWriterSave(dir + "/data/cdv.pk2", DatagenMainPackItems())) {
    if (error) *error = "cannot write " + dir + "/data/cdv.pk2";
    return false;
  }
  return LngWriteFile(dir + "/default2.lng", DatagenLanguageTexts(), "Cindervale English texts", error);
}
