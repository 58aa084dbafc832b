// The file requester: the list of saved games or maps to load or save, with
// the chosen file's title, description, size and thumbnail, in its own modal
// window "filerq.win" (the file menu, the map editor) or on the set-up
// screen's own controls (its modes 4, 5, 7 and 8). Beside it, the file
// questions of the other screens: a file's header, the file of a title or a
// checksum, the map a new game starts on.
//
// Only files the loader would open are offered: "<name>.gm2" or ".gam" in
// "games", "<name>.mp2" or ".map" in "maps", under a name SaveNameIsValid
// takes, each name once (the file the search path finds first, the newer
// extension first), read through the bounded header reader. A file that
// cannot be read is left out of lists and searches.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "scenario/files/game_file_find.h"
#include "scenario/game_file_header.h"

struct UiMessage;
struct Window;

// Modes (who asks, and which files are offered).
constexpr int kRequesterSaveGame = 0;
constexpr int kRequesterLoadGame = 1;
constexpr int kRequesterSaveMap = 2;
constexpr int kRequesterEditorMap = 3;
constexpr int kRequesterSetupGames = 4;
constexpr int kRequesterSetupMaps = 5;
constexpr int kRequesterSetupScenarios = 7;
constexpr int kRequesterSetupNetGames = 8;
constexpr int kRequesterCampaignSave = 9;
constexpr int kRequesterCampaignLoad = 10;

// Controls of "filerq.win" (the set-up screen carries the same ids).
constexpr uint32_t kFileList = 401;
constexpr uint32_t kFileName = 405;
constexpr uint32_t kFileAccept = 406;
constexpr uint32_t kFileClose = 407;
constexpr uint32_t kFilePreview = 408;
constexpr uint32_t kFileDescription = 409;
constexpr uint32_t kFileAcceptOther = 410;
constexpr uint32_t kFileCloseOther = 411;
constexpr uint32_t kFileSize = 412;
constexpr uint32_t kFileTitle = 3234;
constexpr uint32_t kFileStartYear = 3238;
constexpr uint32_t kFileYearUp = 3239;
constexpr uint32_t kFileYearDown = 3240;

// The size of the thumbnail the requester draws.
constexpr int kFileThumbnailSide = 117;

// One listed file: its name without folder or extension, and its header in
// host order.
struct RequesterEntry {
  char file_name[301];
  GameFileHeader header;
};

// Whether a file may be listed in the mode: marked listed; within the
// session's player count (not for the editor's and the set-up's maps);
// campaign files only in the campaign modes, never in the ordinary ones.
bool FileEntryAcceptable(const GameFileHeader& header, int mode);
// The entries of the mode, sorted by title ignoring case (equal titles keep
// their order).
std::vector<RequesterEntry> BuildFileList(int mode);
// The name (no extension) of the map a new game starts on: text 98's map
// when acceptable, else the first acceptable "*.mp2", then "*.map"; "" none.
std::string FindDefaultScenarioMap();
// Runs the requester: 1 when a file was chosen, with its name (or the name
// typed in the save modes, games and the editor's map) and, in modes 3-8, its title; else 0. In the
// set-up screen's modes the requester lies on that screen, and what it does
// not handle goes on to passOn, the screen's procedure.
int FileRequesterRun(int mode, std::string* name, std::string* title, int (*passOn)(UiMessage*) = nullptr);
// The start year the set-up screen's modes chose (0 before any).
int32_t FileRequesterStartYear();
// A new set-up begins from the listed map's own year: the year chosen in an
// earlier one is forgotten.
void FileRequesterForgetStartYear();

// The requester's modal procedure, the list's click callback and the
// thumbnail's draw callback.
int FileRequesterProc(Window* window, UiMessage* msg);
void FileListSelect(int row, int item);
void FilePreviewDraw(int id, int a, int b, int c, int x, int y, int w, int h, int d);
