// Scenario text files: every text of a map a player can see (its name and
// description, city and station names, the robbers, territories, companies
// and the three texts of each event) written to "<map>.lng" in the
// preferences directory for translators, and read back after translation.
// Each text is a line `number   "text"` with number = category x 1000000 +
// index x 10 + part; both work only in the map editor with a map loaded.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum ScenarioTextCategory : int32_t {
  kTextMapName = 1,
  kTextMapDescription = 2,
  kTextCities = 3,
  kTextRobbers = 4,
  kTextEvents = 5,
  kTextTerritories = 6,
  kTextCompanies = 7,
  kTextStations = 8,
};

// Longest number an imported line may carry, in digits.
constexpr int kScenarioTextMaxDigits = 9;

// The file's name for the loaded map: the map's name made one safe file-name
// component (separators, control characters and a leading dot become "_"),
// never one of the program's own language files, with ".lng". Empty when
// the map has no name.
std::string ScenarioTextFileName();

// Writes the file for the loaded map and reports the result in a message
// box; false when nothing was written (wrong mode, no map, a failed write).
bool ExportScenarioText();
// Reads the file back into the loaded map; with showResult the success is
// reported. False when the file could not be opened (reported) or the mode
// is wrong.
bool ImportScenarioText(int showResult);

// Writes one text line to the file slot.
void ScenarioTextLine(int slot, int32_t category, int32_t index, int32_t part, const char* text);
// Finds the next entry from *cursor in a NUL-ended buffer: 1 with its number
// and text (brackets turned into parentheses, "\n" pairs into newlines) and
// the cursor at the text's closing quote, 0 at the end of the buffer.
int ScenarioTextNextEntry(const char** cursor, int32_t* number, std::string* text);
// Stores one imported text; unknown categories, parts and records are
// ignored. False when an event text is longer than an event may hold
// (nothing is stored then).
bool ScenarioTextApply(int32_t category, int32_t index, int32_t part, const char* text);
// Applies every entry of a file's bytes (NUL bytes inside count as line
// ends); the number of entries applied. The numbers of the entries refused
// as too long go to refused when given.
int32_t ScenarioTextImportBytes(const uint8_t* bytes, size_t size, std::vector<int32_t>* refused = nullptr);
