/*
 * Checks the wording of the kit's language file by reading it back through the parser rather than
 * looking at the source lists. Each test builds its own KitLanguage, which formats the catalogue's
 * texts into language-file bytes and parses them into a table, then looks texts up by id. A
 * missing text comes back as an empty string, so the tests check for emptiness before or alongside
 * the wording. Placeholder numbers are gathered into sets and compared with what a caller fills.
 * The ids come from a hand-kept table here, from the clearing reasons and from the character
 * table.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "economy/character_table.h"
#include "platform/core/language.h"
#include "tools/lib/datagen.h"
#include "tools/lib/lng_writer.h"
#include "world/terrain/area_clearing.h"

namespace {

// The kit's language file as the game reads it.
class KitLanguage {
 public:
  // Formatting has to come first, since the parser works on the bytes it produces. A constructor
  // cannot use gtest's fatal assertions, which return a value-less result, so a formatting error
  // is recorded with ADD_FAILURE and parsing still runs on whatever bytes there are.
  KitLanguage() {
    std::string bytes, error;
    if (!LngFormat(DatagenLanguageTexts(), "test", &bytes, &error)) ADD_FAILURE() << error;
    table_ = ParseLanguageText(bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
  // The contents go first and the table object after them; the other order would hand
  // FreeLanguageTable a deleted pointer.
  ~KitLanguage() {
    FreeLanguageTable(table_);
    delete table_;
  }
  // A negative id, an id at or past the table's count and a null entry all give "", so callers
  // need only one test for a missing text. The range checks must stay ahead of the array access.
  std::string Text(int id) const {
    return id >= 0 && static_cast<uint32_t>(id) < table_->count && table_->texts[id] ? table_->texts[id] : "";
  }

 private:
  // Owned by this object and released in its destructor, so a KitLanguage is not to be copied.
  LanguageTable* table_;
};

// The placeholders %1..%9 a text holds.
std::set<int> Placeholders(const std::string& text) {
  std::set<int> found;
  // Comparing i + 1 with the size keeps the look-ahead in bounds and holds for an empty text,
  // where size() - 1 would wrap round. Only one digit is read, so "%12" counts as 1, and repeats
  // collapse: "%2 by %1, %2" gives {1, 2}.
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9') found.insert(text[i + 1] - '0');
  return found;
}

struct Asked {
  const char* purpose;
  std::initializer_list<int> ids;
  // Numbers must run from 1 without gaps; 0 means the text may hold no placeholder.
  int fills;  // the caller fills %1..%fills
};

// Texts the game looks up, by what asks for them, with the number of
// placeholders each caller fills.
const Asked kAsked[] = {
    {"height-map import prompt", {248, 249, 250, 251}, 0},
    {"height-map file and scale", {7, 252}, 1},
    {"new world's description", {30}, 0},
    {"settings: player name, biography, session name", {51, 52, 53}, 0},
    {"editor undo button while it undoes and while it redoes", {49, 50}, 0},
    {"merger question", {164}, 6},
    {"chairman election question", {165}, 7},
    {"no chairman, territory words", {531, 2718, 2719}, 0},
    {"merger track-rights note", {2714, 2715, 2716, 2717}, 1},
    {"vote report titles and sections", {24, 25, 26, 28, 63, 64}, 0},
    {"new chairman, merger, split, dismissal headlines", {27, 168, 169, 2275}, 2},
    {"newspaper bodies", {522, 523, 524, 2276, 2280}, 0},
    {"economy change stories, fallen and risen",
     {1189, 1190, 1191, 1192, 1193, 1194, 1195, 1196, 1197, 1198,
      1202, 1203, 1204, 1205, 1206, 1207, 1208, 1209, 1210, 1211},
     0},
    {"failure headline", {2279}, 1},
    {"frame-rate line", {66}, 2},
    {"station improvement heading", {67}, 0},
    {"record-run naming prompt", {68}, 1},
    {"overview cargo hover", {153}, 1},
    {"tools that need a company or cash", {337, 338, 339, 340, 341, 342}, 0},
    {"era stories", {410, 411, 412, 413, 2309, 2310, 2311, 2312}, 0},
    {"era messages", {417, 419, 420, 2630, 2851}, 0},
    {"placement list rows", {536, 537, 538, 539, 540, 3321}, 0},
    {"station names in a town", {1034, 1035, 1036, 1037, 1038, 1039, 4040}, 1},
    {"station names far from towns", {1301, 1302, 1303, 1304}, 0},
    {"stop option A, as the train and the stop row show it", {1114, 1115, 1116, 1146}, 0},
    {"event effect without its scope", {2204, 2205, 2206}, 1},
    {"play on after a scenario, alone and in a network game", {2207, 2862}, 0},
    {"find a town, none found; go to a year", {2866, 2867, 416}, 0},
    {"margin call warning", {2270}, 1},
    {"margin sales and short squeeze", {2271, 2272, 2273}, 2},
    {"dividend suspended, board warning, failing", {2274, 2277, 2278}, 0},
    {"dividend cut to what the earnings carry", {2713}, 1},
    {"industry purchase refused", {2288, 2289}, 0},
    {"player left", {2319}, 1},
    {"synch mismatch", {2320}, 0},
    {"status bar start year", {2892}, 1},
    {"offer to buy a train", {2900}, 0},
    {"track line modes", {2908, 2909, 2910}, 0},
    {"track refused: no route, allowance, rights, cash", {532, 3320, 2267, 396}, 0},
    {"track refused in a parent territory", {2266}, 1},
    {"placement refused: foreign train, building, station, cash, city", {533, 534, 535, 394, 395}, 0},
    {"record-run name suffixes", {1181, 1182, 1183, 1184, 1185}, 0},
    {"train keys without a train", {2342}, 0},
    {"save failed", {2936}, 1},
    {"flooding", {3392}, 0},
    {"condition errors without a name", {125, 126, 128, 2202}, 0},
    {"condition errors naming a word", {122, 127, 129, 2859}, 1},
    {"condition errors naming a word and its place", {123, 124}, 2},
    {"condition error of a value without its number", {2200}, 3},
    {"computer company bankrupt on the ticker", {182}, 1},
    {"computer company's station and founding on the ticker", {239, 166}, 2},
    {"computer company's new line on the ticker", {240}, 3},
    {"investor's trade on the ticker", {2324}, 4},
    {"investor's trade verbs", {2321, 2322, 2323}, 0},
    {"train incidents on the ticker", {2222, 2223, 2225}, 1},
    {"train held up by a gang", {2224}, 2},
    {"robbers caught: headline naming the gang", {2226}, 1},
    {"robbers caught: headline without a gang, and the story", {2227, 2228}, 0},
    {"an event's words without a player, company or territory in scope", {47, 48, 2203}, 0},
    {"an event's words for a trigger's truth", {3317, 3318}, 0},
    {"a scenario another player won", {2691}, 0},
    {"undo and redo with nothing kept", {368, 369}, 0},
    {"a command refused when it ran: the world moved on, the shares' cash, the shares held", {4360, 4361, 4362}, 0},
};

TEST(KitTexts, EveryTextTheGameAsksForIsWritten) {
  const KitLanguage lng;
  for (const Asked& a : kAsked)
    for (int id : a.ids) {
      SCOPED_TRACE(std::string(a.purpose) + ", text " + std::to_string(id));
      const std::string text = lng.Text(id);
      // With fills at 0 a missing text would still match the empty set below, so this check alone
      // catches it.
      EXPECT_FALSE(text.empty());
      std::set<int> wanted;
      // For fills of 2 this makes {1, 2}: a text with only %1 fails, and so does one that adds %3.
      for (int n = 1; n <= a.fills; ++n) wanted.insert(n);
      EXPECT_EQ(Placeholders(text), wanted) << text;
    }
}

// The set-up screen's campaign buttons: the first campaign's button (3164,
// variant 0) takes text 3388 as its help; the help speaks of that campaign.
TEST(KitTexts, TheFirstCampaignsButtonHelpNamesTheFirstCampaign) {
  const KitLanguage lng;
  std::string help = lng.Text(3388);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes above 127 become where char is signed.
  for (char& c : help) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_NE(help.find("first campaign"), std::string::npos) << help;
}

// Every reason the bulldozer and the track removal give for a refusal is
// said in words, not shown as an empty box.
TEST(KitTexts, EveryClearingRefusalIsSaid) {
  const KitLanguage lng;
  for (int32_t reason : {1, 2, 3, 5, 6, 7, 8}) {
    // The reason is first mapped to a text id; an id outside the table reads as "" and fails the
    // next check.
    const std::string text = lng.Text(ClearAreaReasonText(reason));
    EXPECT_FALSE(text.empty()) << reason;
    EXPECT_TRUE(Placeholders(text).empty()) << text;
  }
}

// Every character a player can take has a name and a biography, no two
// alike, and a name short enough for a player record.
TEST(KitTexts, EveryCharacterHasANameAndABiography) {
  const KitLanguage lng;
  std::set<std::string> names, biographies;
  for (int r = 0; r < kCharacterCount; ++r) {
    SCOPED_TRACE(r);
    const std::string name = lng.Text(g_CharacterTable[r].name_text);
    const std::string bio = lng.Text(g_CharacterTable[r].biography_text);
    EXPECT_FALSE(name.empty());
    // size() counts bytes, not letters, so this limit and the biography's are in bytes.
    EXPECT_LE(name.size(), 30u) << name;
    EXPECT_FALSE(bio.empty());
    EXPECT_LE(bio.size(), 250u) << bio;
    EXPECT_TRUE(Placeholders(name).empty() && Placeholders(bio).empty());
    names.insert(name);
    biographies.insert(bio);
  }
  // Sets drop duplicates, so two characters sharing a name leave the set one short of the count;
  // biographies are compared in the same way.
  EXPECT_EQ(names.size(), static_cast<size_t>(kCharacterCount));
  EXPECT_EQ(biographies.size(), static_cast<size_t>(kCharacterCount));
}

}  // namespace
