#include "scenario/hiscore/hiscore.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "core/files.h"
#include "economy/player.h"
#include "platform/core/language.h"
#include "platform/core/strutil.h"
#include "platform/port/jorv_paths.h"
#include "scenario/settings.h"
#include "sim/clock/game_tick.h"
#include "world/state/selections.h"
#include "world/state/view_notify.h"

namespace {
constexpr char kHiscoreFileName[] = "hiscore.dat";
constexpr int32_t kHiscoreWindowControl = 5101;
constexpr int32_t kMessageKeyPress = 7;
constexpr int32_t kMessageControlPress = 202;
constexpr int32_t kMessageEndModal = 201;
constexpr int kTextEnterName = 2762;

// The last highlight asked for (flag, table, entry), for the table drawing.
struct HiscoreHighlight {
  int on, table, entry;
} g_HiscoreHighlight = {0, 0, -1};

void CopyName(char* to, const char* from) {
  std::memset(to, 0, kHiscoreNameSize);
  if (from) CopyBounded(to, from, kHiscoreNameSize - 1);
}

// Default entries: table, name text, detail text, difficulty, grade-1/2/3 wins, grade.
struct DefaultEntry {
  int table, nameText, detailText;
  uint32_t difficulty, grade1, grade2, grade3, grade;
};
constexpr DefaultEntry kDefaultEntries[] = {
    {1, 1541, 2763, 1, 4, 5, 9, 1},   {1, 1543, 2763, 0, 5, 6, 7, 1},   {0, 1545, 3104, 45, 1, 3, 13, 1},
    {0, 1547, 2797, 60, 1, 3, 13, 2}, {0, 1549, 2809, 13, 1, 3, 13, 0},
};
}  // namespace

const char* HiscoreFilePath() {
  static std::string path;
  path = std::string(jorv_data_dir()) + "/" + kHiscoreFileName;
  return path.c_str();
}

int32_t HiscoreScore(int table, uint32_t difficulty, uint32_t grade1Count, uint32_t grade2Count,
                     uint32_t grade3Count, uint32_t grade) {
  // In 32 bits, wrapping as the table's signed score does.
  if (table == kHiscoreCampaignTable)
    return static_cast<int32_t>((3u * grade3Count + 2u * grade2Count + grade1Count) * (difficulty + 1u));
  return static_cast<int32_t>((grade + 1u) * difficulty);
}

bool HiscoreReadImage(const unsigned char* bytes, size_t size, HiscoreFile* image) {
  if (!bytes || !image || size != sizeof(HiscoreFile)) return false;
  std::memcpy(image, bytes, sizeof(HiscoreFile));
  for (int t = 0; t < kHiscoreTables; ++t) {
    if (image->count[t] > kHiscoreEntries) image->count[t] = kHiscoreEntries;
    for (HiscoreEntry& e : image->entry[t]) {
      e.name[kHiscoreNameSize - 1] = 0;
      e.detail[kHiscoreNameSize - 1] = 0;
    }
  }
  return true;
}

bool HiscoreSave(const HiscoreFile* image) {
  if (!image) return false;
  // Written beside the old file and renamed over it, so a link planted in its
  // place is replaced, never written through; readable and writable by every
  // user of the installation.
  cdv::PendingFile file;
  if (!file.Open(HiscoreFilePath())) return false;
  fchmod(file.Fd(), 0666);
  if (!cdv::WriteAll(file.Fd(), image, sizeof(HiscoreFile))) return false;
  return file.Commit();
}

namespace {
// Enters a result in the image only: its place 1..8, or 0.
int InsertEntry(HiscoreFile* image, int table, const char* name, const char* detail, uint32_t difficulty,
                uint32_t grade1Count, uint32_t grade2Count, uint32_t grade3Count, uint32_t grade) {
  const int32_t score = HiscoreScore(table, difficulty, grade1Count, grade2Count, grade3Count, grade);
  // The record is packed: its words are copied, never referred to.
  uint32_t count = image->count[table];
  if (count > kHiscoreEntries) count = kHiscoreEntries;
  HiscoreEntry* entries = image->entry[table];
  // An equal score goes above the one already there.
  int place = static_cast<int>(count);
  for (int i = 0; i < static_cast<int>(count); ++i)
    if (entries[i].score <= score) {
      place = i;
      break;
    }
  if (place >= kHiscoreEntries) {
    image->count[table] = count;
    return 0;
  }
  for (int i = kHiscoreEntries - 1; i > place; --i) entries[i] = entries[i - 1];

  char asked[kHiscoreNameSize] = {};
  if (!name) {
    // Offered: the name the winner played under; the settings' name only
    // when no player is current. Taken whether the box was confirmed or
    // cancelled.
    const Player* player = CurrentPlayer();
    const char* preset = player && player->name[0] ? player->name
                         : g_GameSettings        ? reinterpret_cast<const char*>(g_GameSettings) + kSettingsPlayerName
                                                 : "";
    CopyName(asked, preset);
    g_ViewNotify.ShowInputBox(GetText(kTextEnterName), 5, asked, kHiscoreNameSize - 1, 0);
    asked[kHiscoreNameSize - 1] = 0;
    name = asked;
  }
  HiscoreEntry& e = entries[place];
  std::memset(&e, 0, sizeof e);
  CopyName(e.name, name);
  CopyName(e.detail, detail);
  e.difficulty = difficulty;
  e.grade = grade;
  e.grade1Count = grade1Count;
  e.grade2Count = grade2Count;
  e.grade3Count = grade3Count;
  e.score = score;
  image->count[table] = count < kHiscoreEntries ? count + 1 : count;
  return place + 1;
}

void DefaultsInMemory(HiscoreFile* image) {
  std::memset(image, 0, sizeof(HiscoreFile));
  for (const DefaultEntry& d : kDefaultEntries)
    InsertEntry(image, d.table, GetText(d.nameText), GetText(d.detailText), d.difficulty, d.grade1, d.grade2,
                d.grade3, d.grade);
}
}  // namespace

int HiscoreInsert(HiscoreFile* image, int table, const char* name, const char* detail, uint32_t difficulty,
                  uint32_t grade1Count, uint32_t grade2Count, uint32_t grade3Count, uint32_t grade) {
  if (table != kHiscoreScenarioTable && table != kHiscoreCampaignTable) return 0;
  HiscoreFile working;
  if (!image) {
    HiscoreLoad(&working);
    image = &working;
  }
  const int place = InsertEntry(image, table, name, detail, difficulty, grade1Count, grade2Count, grade3Count, grade);
  if (place) HiscoreSave(image);
  return place;
}

void HiscoreDefaults(HiscoreFile* image) {
  if (!image) return;
  DefaultsInMemory(image);
  HiscoreSave(image);
}

void HiscoreLoad(HiscoreFile* image) {
  if (!image) return;
  std::string bytes;
  if (!cdv::ReadRegularFile(HiscoreFilePath(), &bytes)) {
    if (errno == ENOENT) {
      HiscoreDefaults(image);  // written when the directory allows
      return;
    }
    bytes.clear();
  }
  // Anything but a table file is shown as the defaults and kept until the
  // next result is entered.
  if (!HiscoreReadImage(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), image))
    DefaultsInMemory(image);
}

void HiscoreShow(int holdRepaint, int highlight, int table, int entry) {
  g_HiscoreHighlight = {highlight, table, entry};
  HiscoreFile image;
  HiscoreLoad(&image);
  // The presentation's window runs its modal loop and leaves the hold
  // raised when asked; without one the hold is raised here all the same,
  // for the caller to lower.
  if (!g_ViewNotify.HiscoreShow(&image, holdRepaint, highlight, table, entry) && holdRepaint) ++RepaintHoldCount;
}

int HiscoreWindowProc(int32_t* message) {
  GameTick();  // the world goes on under the window
  if (!message) return 0;
  if (message[0] != kMessageKeyPress && message[0] != kMessageControlPress) return 0;
  message[0] = kMessageEndModal;
  message[1] = kHiscoreWindowControl;
  message[7] = kHiscoreWindowControl;
  return 1;
}
