// The two high-score tables (single scenarios won, campaigns completed) and
// their file "hiscore.dat" in the installation's data directory, one table
// for every user of the installation.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/core/byteorder.h"

constexpr int kHiscoreTables = 2;
constexpr int kHiscoreEntries = 8;
constexpr int kHiscoreNameSize = 31;  // at most 30 characters and the NUL
constexpr int kHiscoreScenarioTable = 0;
constexpr int kHiscoreCampaignTable = 1;

#pragma pack(push, 1)
struct HiscoreEntry {
  char name[kHiscoreNameSize];
  char detail[kHiscoreNameSize];  // the map's name, or the campaign's text
  uint32_t difficulty;            // percentage, or campaign difficulty 0..2
  uint32_t grade;                 // result - 1 (0..2); 0 for campaigns
  uint32_t grade1Count;
  uint32_t grade2Count;
  uint32_t grade3Count;
  int32_t score;
  uint8_t reserved[20];
};
// The file is this record raw, in the host's byte order.
struct HiscoreFile {
  uint32_t count[kHiscoreTables];
  HiscoreEntry entry[kHiscoreTables][kHiscoreEntries];
};
#pragma pack(pop)
CDV_RECORD_SIZE(HiscoreEntry, 106);
CDV_FIELD_AT(HiscoreEntry, detail, 31);
CDV_FIELD_AT(HiscoreEntry, difficulty, 62);
CDV_FIELD_AT(HiscoreEntry, grade, 66);
CDV_FIELD_AT(HiscoreEntry, grade1Count, 70);
CDV_FIELD_AT(HiscoreEntry, grade2Count, 74);
CDV_FIELD_AT(HiscoreEntry, grade3Count, 78);
CDV_FIELD_AT(HiscoreEntry, score, 82);
CDV_FIELD_AT(HiscoreEntry, reserved, 86);
CDV_RECORD_SIZE(HiscoreFile, 1704);
CDV_FIELD_AT(HiscoreFile, entry, 8);

// The score of a result: campaigns (3 x grade-3 + 2 x grade-2 + grade-1
// wins) x (difficulty + 1), scenarios (grade + 1) x difficulty.
int32_t HiscoreScore(int table, uint32_t difficulty, uint32_t grade1Count, uint32_t grade2Count,
                     uint32_t grade3Count, uint32_t grade);

// Enters a result in table 0 or 1 and saves the file. With no image the file
// is loaded into a working one first; with no name the player is asked. The
// entry's place 1..8, or 0 when the score does not reach the table (nothing
// changes then).
int HiscoreInsert(HiscoreFile* image, int table, const char* name, const char* detail, uint32_t difficulty,
                  uint32_t grade1Count, uint32_t grade2Count, uint32_t grade3Count, uint32_t grade);

// Reads the file into image. A missing file becomes the defaults, written;
// a file of any other size than the table's shows the defaults and stays
// until the next result is entered.
void HiscoreLoad(HiscoreFile* image);
// Writes the file whole (the old one stays when it cannot); false when it
// could not be written, the tables then staying in memory only.
bool HiscoreSave(const HiscoreFile* image);
// The five default entries (three scenarios, two campaigns), saved.
void HiscoreDefaults(HiscoreFile* image);

// Takes a file's bytes into image: false (image untouched) unless it is
// exactly one table file; counts are held to 0..8 and texts are ended.
bool HiscoreReadImage(const unsigned char* bytes, size_t size, HiscoreFile* image);
// The file's path: "<data directory>/hiscore.dat".
const char* HiscoreFilePath();

// Shows both tables, the given entry framed when highlight is set; with
// holdRepaint the repaint hold stays raised for the caller to lower. The
// window is the presentation's (the view notification); without one the
// tables are loaded and the call returns at once.
void HiscoreShow(int holdRepaint, int highlight, int table, int entry);
// The table window's handler over the message's eight words {code, a, b, c,
// d, x, y, source}: a game tick, then a key press (7) or a press on a
// control (202) becomes the end of the modal loop (201 from control 5101),
// answered 1; anything else 0.
int HiscoreWindowProc(int32_t* message);
