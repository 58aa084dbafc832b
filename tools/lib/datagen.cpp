#include "tools/lib/datagen.h"

#include "core/files.h"
#include "platform/core/text_ids.h"
#include "world/map/rotation_images.h"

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
      {kTextAm, "AM"},
      {kTextPm, "PM"},
      {kTextInsertDisc, "Please put the Cindervale disc in the drive."},
      {kTextGamePaused, "Game paused"},
      {kTextGameSpeed, "Game speed: %1"},
  };
  // The texts of the fatal stops and warnings, as the program has them built in.
  for (const BuiltInText& b : kBuiltInTexts) t.push_back({b.id, b.text});
  static const char* const kSpeedNames[10] = {"Slowest", "Very slow", "Slow", "Normal", "Brisk",
                                              "Fast",    "Faster",    "Very fast", "Fastest", "Flat out"};
  for (int speed = 1; speed <= 10; ++speed) t.push_back({kTextSpeedNameBase + speed, kSpeedNames[speed - 1]});
  for (int m = 1; m <= 12; ++m) {
    t.push_back({kTextMonthShortBase + m, kMonthShort[m - 1]});
    t.push_back({kTextMonthLongBase + m, kMonthLong[m - 1]});
  }
  return t;
}

bool DatagenWrite(const std::string& dir, std::string* error) {
  // dir is the generator's own output folder; saving the pack makes dir/data.
  if (!cdv::MakeOwnFolder((dir + "/").c_str()) || !PackWriterSave(dir + "/data/cdv.pk2", DatagenMainPackItems())) {
    if (error) *error = "cannot write " + dir + "/data/cdv.pk2";
    return false;
  }
  return LngWriteFile(dir + "/default2.lng", DatagenLanguageTexts(), "Cindervale English texts", error);
}
