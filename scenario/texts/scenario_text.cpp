/*
 * Writes the loaded map's names and event texts to a numbered text file and puts an edited copy of
 * it back. Export walks the record pools and sends each text through one line writer into a file
 * slot. Import copies the file's bytes, then alternates between a scanner that finds the next
 * number with its quoted text and a setter that stores the text in the map's globals. The number
 * is the only link between a line and its record, so the writer that joins it and the importer
 * that splits it must agree on category, index and part.
 */
#include "scenario/texts/scenario_text.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "economy/company.h"
#include "platform/core/file_slot.h"
#include "platform/core/strutil.h"
#include "scenario/events/event_texts.h"
#include "scenario/game_file_header.h"
#include "sim/stations/station.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/state/view_notify.h"
#include "world/towns/city.h"
#include "world/towns/territory.h"

namespace {
constexpr int kBoxReport = 1;
constexpr uint32_t kExportFirstBuffer = 5000;
// City records of this kind are left out of the export.
constexpr int32_t kCityArea = 1;
constexpr int kScreenSetup = 11;
constexpr int kScreenCampaign = 12;

// The scanner knows no comment sign: these lines are passed over because they hold no quotation
// mark, even the one with the number 140. A digit followed by a quoted text of two or more
// characters would be imported as an entry.
const char* const kCommentBlock[] = {
    "; \r\n",
    "; Scenario Text File\r\n",
    "; \r\n",
    "; All text that needs translation begins with a number (i.e. 140),\r\n",
    "; followed by the actual text, enclosed in quotes\r\n",
    "; \r\n",
    "; DO NOT CHANGE THE NUMBERS!\r\n",
    "; \r\n",
    "; Also, make sure not to erase the enclosing quotation marks for the text\r\n",
    "; You cannot use quotation marks in your text, they are used only to mark\r\n",
    "; the beginning and ending of text.\r\n",
    "; \r\n",
    "; Most of this text goes into dialogs which are expandable,\r\n",
    "; so longer text is acceptable.  Longer text should never crash\r\n",
    "; the game - the worst result would be that some would be clipped off\r\n",
    "; \r\n",
    "; As we continue to revise scenarios, there might be some text added.\r\n",
    "; If you get a newer version of a scenario that you've already translated,\r\n",
    "; Export your translated text, then load the newer version of the map, and\r\n",
    "; import your translated text back in.  Then export the text one more time, and\r\n",
    "; look through the .lng file to see if there is any new English text there that we've.\r\n",
    "; added since the previous translation.\r\n",
    "; \r\n",
    "; Note: Only text that can show up in the game is included in this file\r\n",
    "; There are some spots in the editor where comments can be placed or other\r\n",
    "; information only for the person editing the map is placed.  This is not\r\n",
    "; included here, since the average user will not see it.\r\n",
    "; \r\n",
    "; \r\n",
    "; Also Note: Some text includes literals that will be translated automatically\r\n",
    "; by the game into various pieces of context appropriate text.  Therefore, the \r\n",
    "; following items SHOULD NOT BE TRANSLATED, if they appear in the\r\n",
    "; format exactly as follows:\r\n",
    "; \r\n",
    "; (PLAYER)\r\n",
    "; (COMPANY)\r\n",
    "; (TERRITORY)\r\n",
    "; (COMPANY_LOADS)\r\n",
    "; (COMPANY_T2T_LOADS)\r\n",
    "; (NUMBER_OF_STATIONS_VISITED)\r\n",
    "; (TRIGGER)\r\n",
    "; (TRIGGER_MONEY)\r\n",
    "; (TRIGGER_TF)\r\n",
    "; \r\n",
    "; \r\n",
};

const char kEventsComment[] =
    ";In general, one line by itself is a dialog.\r\n"
    ";            two lines is a newspaper headline followed by a subheader - keep them short.\r\n"
    ";            three lines is a dialog box with two possible choices.  The first line is the message,\r\n"
    ";               which can be long, but the two choices, which follow, must be very short.\r\n";

// The program's own language files, which a map's texts must never replace.
const char* const kReservedNames[] = {"default2", "credits2"};

void Report(const std::string& text) { g_ViewNotify.ShowMessageBox(text.c_str(), kBoxReport, 0, 0); }

// The format must contain %1, since replacing at a failed find throws. Only the first %1 is filled
// in, so a map name that itself holds %1 is shown as it is.
std::string WithName(const char* format, const std::string& name) {
  std::string text = format;
  text.replace(text.find("%1"), 2, name);
  return text;
}

// A fixed field's text up to its NUL or its end.
std::string Field(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// Writes the bytes and the NUL that ends every chunk.
void Chunk(int slot, const std::string& text) {
  FileSlotWrite(slot, text.data(), static_cast<uint32_t>(text.size()));
  // Import turns this NUL into a line end, so a chunk's end also ends a line.
  FileSlotWrite(slot, "", 1);
}

void Heading(int slot, const char* title, const char* comment = "") {
  Chunk(slot, std::string("\r\n\r\n; ") + title + "\r\n" + comment);
}

// Nothing but characters 1..32 before its end.
bool Blank(const char* text) {
  // Read as unsigned, so that bytes from 128 up count as text; as negative signed values they
  // would pass for blanks.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
    if (*p > 32) return false;
  return true;
}

// Every live record's id, in the pool's order.
std::vector<uint32_t> PoolOrder(RecordPool* pool) {
  std::vector<uint32_t> ids;
  if (!pool) return ids;
  if (pool->linked) {
    ForEachInPoolOrder(pool, [&ids](uint32_t id) { ids.push_back(id); });
  } else {
    // Ids start at 1 and stay below the capacity: a pool of capacity 5 yields ids 1 to 4 at most.
    // Without links, pool order is simply rising id.
    for (uint32_t id = 1; id < pool->capacity; ++id)
      if (PoolIdIsLive(pool, id)) ids.push_back(id);
  }
  return ids;
}

// The editor flag alone is not enough: the set-up and campaign screens also rule out import and
// export while the flag is set.
bool WrongMode() {
  const int screen = g_ViewNotify.CurrentScreenMode();
  return !g_MapEditorFlag || screen == kScreenSetup || screen == kScreenCampaign;
}

// One pass that copies the text once: editing it in place at every match
// would cost its length per match.
void ReplaceAll(std::string* text, const std::string& from, const std::string& to) {
  size_t found = text->find(from);
  if (found == std::string::npos) return;
  std::string out;
  out.reserve(text->size());
  size_t at = 0;
  for (; found != std::string::npos; found = text->find(from, at)) {
    out.append(*text, at, found - at);
    out += to;
    // The search goes on behind the match, so the replacement is never searched itself. This needs
    // a from of at least one character; with an empty one, at would stand still and the loop would
    // not end.
    at = found + from.size();
  }
  out.append(*text, at, std::string::npos);
  text->swap(out);
}

// The buffer's final NUL counts as a line end, which keeps the scanner's inner loops from running
// past it.
bool IsLineEnd(char c) { return c == '\r' || c == '\n' || c == 0; }
}  // namespace

std::string ScenarioTextFileName() {
  std::string name = Field(g_GameFileHeader.name, sizeof g_GameFileHeader.name);
  if (name.empty()) return "";
  for (char& c : name) {
    // Compared as unsigned, so letters encoded as bytes from 128 up are kept and not taken for
    // control characters.
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || u < 32 || u == 127) c = '_';
  }
  if (name[0] == '.') name[0] = '_';
  // The comparison ignores case and runs on the cleaned name: a map called Default2 gets the file
  // Default2_.lng.
  for (const char* reserved : kReservedNames)
    if (strcasecmp(name.c_str(), reserved) == 0) name += "_";
  return name + ".lng";
}

// Joins the three parts into one decimal number: category 5, index 14 and part 2 give 5000142. The
// part must stay below 10 and the index below 100,000, or they would carry into the digits next to
// them and import would pick another record. A null text is written as an empty pair of quotes.
void ScenarioTextLine(int slot, int32_t category, int32_t index, int32_t part, const char* text) {
  std::string body = text ? text : "";
  // An entry has to fit on one line, because the scanner ends a text at the first line end. Real
  // newlines therefore become a backslash and an n, which the scanner turns back.
  ReplaceAll(&body, "\n", "\\n");
  char number[24];
  std::snprintf(number, sizeof number, "%d", category * 1000000 + index * 10 + part);
  Chunk(slot, std::string(number) + "   \"" + body + "\"\r\n");
}

bool ExportScenarioText() {
  const std::string file = ScenarioTextFileName();
  if (WrongMode() || file.empty()) {
    Report("You must have a map loaded in map editor mode to use this function");
    return false;
  }
  // The individual writes are not checked; the result of the close at the end decides whether
  // failure or success is reported.
  const int slot = FileSlotOpen(file.c_str(), kFileSlotWriteAtClose, kExportFirstBuffer, 0);
  if (slot < 0) {
    Report(WithName("Unable to open file '%1'.", file));
    return false;
  }
  const GameFileHeader& header = g_GameFileHeader;
  std::string comment = "; " + Field(header.name, sizeof header.name) + "; \r\n";
  for (const char* line : kCommentBlock) comment += line;
  Chunk(slot, comment);

  Heading(slot, "Map Name");
  // The name and the description have no record of their own, so index and part are 0 and their
  // numbers are 1000000 and 2000000.
  ScenarioTextLine(slot, kTextMapName, 0, 0, Field(header.name, sizeof header.name).c_str());
  Heading(slot, "Map Description");
  ScenarioTextLine(slot, kTextMapDescription, 0, 0, Field(header.description, sizeof header.description).c_str());
  Heading(slot, "Cities and Geographic Labels");
  for (uint32_t id : PoolOrder(g_CityPool)) {
    const City* city = GetCity(id);
    if (city->kind != kCityArea) ScenarioTextLine(slot, kTextCities, id, 0, Field(city->name, sizeof city->name).c_str());
  }
  Heading(slot, "Stations");
  for (uint32_t id : PoolOrder(g_StationPool)) {
    const Station* st = GetStation(id);
    if (!st->deleted) ScenarioTextLine(slot, kTextStations, id, 0, Field(st->name, sizeof st->name).c_str());
  }
  Heading(slot, "Robbers");
  // Robbers are numbered by array position from 0, giving 4000000, 4000010, 4000020 and 4000030;
  // the setter accepts the same four positions. A gang without a name gets no line, and the
  // numbers of the others do not shift.
  for (int i = 0; i < 4; ++i) {
    const std::string name = Field(g_GameState.gangs[i].name, sizeof g_GameState.gangs[i].name);
    if (!Blank(name.c_str())) ScenarioTextLine(slot, kTextRobbers, i, 0, name.c_str());
  }
  Heading(slot, "Territories/Countries");
  for (uint32_t id : PoolOrder(g_TerritoryPool)) {
    const Territory* t = GetTerritory(id);
    // Territories need both flags to be listed.
    if (t->shown && t->main) ScenarioTextLine(slot, kTextTerritories, id, 0, Field(t->name, sizeof t->name).c_str());
  }
  Heading(slot, "Companies");
  for (uint32_t id : PoolOrder(g_CompanyPool)) {
    const Company* c = GetCompany(id);
    if (c->active) ScenarioTextLine(slot, kTextCompanies, id, 0, Field(c->name, sizeof c->name).c_str());
  }
  Heading(slot, "Events - ", kEventsComment);
  for (uint32_t id : PoolOrder(g_EventPool)) {
    const EventTexts* texts = EventTextsOf(id);
    if (!texts) continue;
    bool wrote = false;
    // Parts count from 1 but the array from 0: the texts of event 12 become 5000121 to 5000123. A
    // blank text is skipped without renumbering the ones after it.
    for (int part = 1; part <= 3; ++part) {
      const char* text = texts->texts[part - 1].c_str();
      if (Blank(text)) continue;
      ScenarioTextLine(slot, kTextEvents, id, part, text);
      wrote = true;
    }
    // The empty line sets each event's texts apart as a group; an event that wrote nothing adds
    // none.
    if (wrote) Chunk(slot, "\r\n");
  }
  // A file that cannot be written is reported; the map being edited stays.
  if (FileSlotClose(slot, 0) < 0) {
    Report(WithName("Unable to open file '%1'.", file));
    return false;
  }
  Report(WithName("Text has been successfully exported to '%1'.", file));
  return true;
}

// Goes through the buffer line by line until a line yields an entry. The cursor is left on the
// closing quote, so the next call first meets a quote with no number before it, rejects that
// remainder and moves to the next line. A line therefore gives one entry at most. If the closing
// quote is absent, the text runs to the end of the line.
int ScenarioTextNextEntry(const char** cursor, int32_t* number, std::string* text) {
  if (!cursor || !*cursor) return 0;
  const char* p = *cursor;
  while (*p) {
    // One line: the first digits before any quote, then the quoted text.
    bool haveNumber = false, tooLong = false;
    int64_t value = 0;
    const char* open = nullptr;
    const char* close = nullptr;
    while (!IsLineEnd(*p)) {
      if (*p == '"') {
        open = p + 1;
        close = open;
        while (!IsLineEnd(*close) && *close != '"') ++close;
        break;
      }
      // Only the first run of digits on a line counts; later digits before the quote are stepped
      // over one by one.
      if (!haveNumber && *p >= '0' && *p <= '9') {
        int digits = 0;
        while (*p >= '0' && *p <= '9') {
          // Nine digits reach 999,999,999 at most, which fits the 32-bit result. From the tenth
          // digit on the value stops growing and the line is rejected, but the rest of the run is
          // still consumed.
          if (++digits > kScenarioTextMaxDigits) tooLong = true;
          if (!tooLong) value = value * 10 + (*p - '0');
          ++p;
        }
        haveNumber = true;
        // The run may have stopped right at a quote or a line end, so that character is tested
        // again before anything steps past it.
        continue;
      }
      ++p;
    }
    // An empty or one-character text is not an entry, so it leaves the map's own text in place.
    if (open && haveNumber && !tooLong && close - open >= 2) {
      std::string found(open, static_cast<size_t>(close - open));
      // Undoes the escaping done by the line writer.
      ReplaceAll(&found, "\\n", "\n");
      for (char& c : found) {
        if (c == '{' || c == '[') c = '(';
        if (c == '}' || c == ']') c = ')';
      }
      if (number) *number = static_cast<int32_t>(value);
      if (text) *text = found;
      *cursor = close;
      return 1;
    }
    // Not an entry: pass over the rest of the line and its line ends.
    if (open) p = close;
    while (!IsLineEnd(*p)) ++p;
    while (*p == '\r' || *p == '\n') ++p;
  }
  *cursor = p;
  return 0;
}

// Returns false in one case only, an event text that does not fit. Numbers that match no category,
// part or live record change nothing and still return true.
bool ScenarioTextApply(int32_t category, int32_t index, int32_t part, const char* text) {
  if (!text) return true;
  GameFileHeader& header = g_GameFileHeader;
  switch (category) {
    case kTextMapName:
      // Names and descriptions live in fixed fields, so each copy carries its field's limit, and a
      // long translation is not refused as an event text is.
      CopyBounded(header.name, text, 30);
      break;
    case kTextMapDescription:
      CopyBounded(header.description, text, 300);
      break;
    case kTextCities:
      if (City* city = LiveCity(index)) CopyBounded(city->name, text, 20);
      break;
    case kTextRobbers:
      if (index >= 0 && index < 4) CopyBounded(g_GameState.gangs[index].name, text, 20);
      break;
    case kTextEvents:
      // The part is checked before it is used as an array position, where part 1 is element 0.
      if (part >= 1 && part <= 3 && LiveEvent(index))
        if (EventTexts* texts = EventTextsOf(static_cast<uint32_t>(index))) {
          // A text no game file could hold is refused: the map would not save.
          std::string imported = text;
          if (!EventTextFits(imported)) return false;
          texts->texts[part - 1] = std::move(imported);
        }
      break;
    case kTextTerritories:
      if (Territory* t = LiveTerritory(index)) CopyBounded(t->name, text, 30);
      break;
    case kTextCompanies:
      if (Company* c = LiveCompany(index)) CopyBounded(c->name, text, 30);
      break;
    case kTextStations:
      if (Station* st = LiveStation(index)) CopyBounded(st->name, text, 30);
      break;
    default:
      break;
  }
  return true;
}

int32_t ScenarioTextImportBytes(const uint8_t* bytes, size_t size, std::vector<int32_t>* refused) {
  std::vector<char> buffer(bytes, bytes + size);
  // The scanner takes the first NUL for the end of the buffer, and an export puts one after every
  // chunk. Without this change only the opening comment would be read. The real terminator is
  // added after the loop so that it is not changed too.
  for (char& c : buffer)
    if (c == 0) c = '\n';
  buffer.push_back(0);
  const char* cursor = buffer.data();
  int32_t number = 0, applied = 0;
  std::string text;
  while (ScenarioTextNextEntry(&cursor, &number, &text)) {
    // Splits the number the way the line writer joined it: 5000142 gives category 5, then 142 / 10
    // = index 14, then part 2. The count also includes entries the setter passed over, as it
    // returns true for them.
    if (ScenarioTextApply(number / 1000000, (number % 1000000) / 10, number % 10, text.c_str()))
      ++applied;
    else if (refused)
      refused->push_back(number);
  }
  return applied;
}

bool ImportScenarioText(int showResult) {
  const std::string file = ScenarioTextFileName();
  if (WrongMode() || file.empty()) {
    Report("You must have a map loaded in map editor mode to use this function");
    return false;
  }
  const int slot = FileSlotOpen(file.c_str(), kFileSlotWholeFile, 0, 0);
  uint8_t* bytes = nullptr;
  uint32_t length = 0;
  if (slot < 0 || FileSlotGetBuffer(slot, &bytes, &length) < 0) {
    // The slot may have opened and only its buffer failed; it is then still held and has to be
    // closed.
    if (slot >= 0) FileSlotClose(slot, 0);
    Report(WithName("Unable to open file '%1'.", file));
    return false;
  }
  // Copied before the close, because the pointer leads into the slot's buffer.
  std::vector<uint8_t> copy(bytes, bytes + length);
  FileSlotClose(slot, 0);
  std::vector<int32_t> refused;
  const int32_t applied = ScenarioTextImportBytes(copy.data(), copy.size(), &refused);
  g_ViewNotify.UiInvalidateScreen();
  if (applied == 0 && refused.empty()) {
    // Every export holds at least the map's name: a file without a single
    // numbered, quoted text is not a translation, and saying it was imported
    // would hide that nothing changed.
    Report(WithName("No text was imported: '%1' holds no line with a number and a text in quotes.", file));
    return false;
  }
  if (!refused.empty()) {
    // The translator learns which lines stayed as they were, whatever showResult.
    std::string numbers;
    // Lists the first ten numbers only, to keep the message short: twelve refusals show ten
    // numbers followed by an ellipsis. The other entries stay imported and the result is still
    // true.
    for (size_t i = 0; i < refused.size() && i < 10; ++i) numbers += (i ? ", " : "") + std::to_string(refused[i]);
    if (refused.size() > 10) numbers += ", ...";
    Report("These texts are longer than 65,535 characters and were not imported: " + numbers + ".");
  } else if (showResult) {
    Report("Text has been successfully imported.");
  }
  return true;
}
