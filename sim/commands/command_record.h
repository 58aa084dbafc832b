// Game commands: every change a player makes to the shared world is one of
// these records, run at the same game minute on every machine. A command is a
// 12-byte header followed by its type's payload, byte-packed; the structs
// below give each type's layout in memory order.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

#pragma pack(push, 1)
struct GameCommand {
  uint32_t type;        // 1..47
  uint32_t size;        // of the whole command, header included
  uint32_t execute_at;  // game minute; 0 when submitted
};
#pragma pack(pop)
CDV_RECORD_SIZE(GameCommand, 12);

constexpr uint32_t kCommandHeaderSize = 12;
// A batch entry carries its length in 16 bits, so no command is longer.
constexpr uint32_t kCommandMaxSize = 0xFFFF + 9;
constexpr int kCommandNameSize = 31;

enum GameCommandType : uint32_t {
  kCmdPlayerLeft = 1,
  kCmdLobbyPreset = 2,
  kCmdLobbyAiCount = 3,
  kCmdLobbyMapChoice = 4,
  kCmdLobbySession = 5,
  kCmdLobbyStart = 6,
  kCmdLobbyOptions = 7,
  kCmdLobbyReady = 8,
  kCmdLobbyPlayerState = 9,
  kCmdClearArea = 10,
  kCmdSetGameSpeed = 11,
  kCmdAdjustCompanyCash = 12,
  kCmdAdjustPlayerCash = 13,
  kCmdTradeShares = 14,
  kCmdChairmanResign = 15,
  kCmdHireManager = 16,
  kCmdIssueStock = 17,
  kCmdSetDividend = 18,
  kCmdDeclareBankruptcy = 19,
  kCmdIssueBond = 20,
  kCmdRepayBond = 21,
  kCmdBuildTrack = 22,
  kCmdPlaceBuilding = 23,
  kCmdBuyStationImprovements = 24,
  kCmdCreateTrain = 25,
  kCmdSetTrainCurrentStop = 26,
  kCmdSetStopOptionA = 27,
  kCmdSetStopConsist = 28,
  kCmdAddTrainStop = 29,
  kCmdRemoveTrainStop = 30,
  kCmdDeleteTrain = 31,
  kCmdReplaceEngine = 32,
  kCmdSetTrainRunMode = 33,
  kCmdMergerOffer = 34,
  kCmdMergerVote = 35,
  kCmdChairmanVoteRequest = 36,
  kCmdChairmanVote = 37,
  kCmdFoundCompany = 38,
  kCmdRenameCompany = 39,
  kCmdRenameStation = 40,
  kCmdSetTrainSpeed = 41,
  kCmdBuyTerritoryAccess = 42,
  kCmdResynchSeed = 43,
  kCmdTrainRouteEdited = 44,
  kCmdBuySellIndustry = 45,
  kCmdNewChairman = 46,
  kCmdSetStopOptionB = 47,
};
constexpr uint32_t kGameCommandTypeCount = 47;
// Types 1..9 set up a game in the lobby; the executor of a running game
// ignores 2..9.
constexpr uint32_t kLastLobbyCommand = 9;

// Step value of the game-speed command that sets the absolute speed instead.
constexpr int8_t kGameSpeedAbsolute = 127;
// Stop index of the stop-consist command that means every stop; car kind
// that means no car.
constexpr uint8_t kEveryStop = 255;
constexpr uint8_t kNoCarKind = 255;
// Bit of the stop command's waypoint field that makes the stop a waypoint;
// the bits below it hold x.
constexpr uint16_t kStopWaypointFlag = 0x8000;

#pragma pack(push, 1)
struct CmdPlayerLeft {
  GameCommand header;
  uint32_t player;  // network player id
};
struct CmdLobbyPreset {
  GameCommand header;
  uint8_t preset;
};
struct CmdLobbyAiCount {
  GameCommand header;
  int8_t change;
};
struct CmdLobbyMapChoice {
  GameCommand header;
  uint8_t choice[44];  // the map description block
};
struct CmdLobbySession {
  GameCommand header;
  uint8_t session[182];  // the whole session record
};
struct CmdLobbyStart {
  GameCommand header;
  uint8_t unused;
};
struct CmdLobbyOptions {
  GameCommand header;
  uint8_t level_a, level_b, handicap_a, handicap_b;
};
struct CmdLobbyReady {
  GameCommand header;
  uint32_t player;
};
struct CmdLobbyPlayerState {
  GameCommand header;
  uint32_t player;
  uint32_t file_checksum;
  uint8_t bits;
};
struct CmdClearArea {
  GameCommand header;
  int8_t company;
  int16_t x, y, radius;
};
struct CmdSetGameSpeed {
  GameCommand header;
  int8_t step;  // -1, +1 or kGameSpeedAbsolute
  int8_t speed;
};
struct CmdAdjustCompanyCash {
  GameCommand header;
  int8_t company;
  int32_t amount;
};
struct CmdAdjustPlayerCash {
  GameCommand header;
  int8_t player;
  int32_t amount;
};
struct CmdTradeShares {
  GameCommand header;
  int8_t player;
  uint8_t company;
  int8_t direction;  // +1 buy, -1 sell
  uint8_t margin;
};
struct CmdChairmanResign {
  GameCommand header;
  int8_t player, company;
};
struct CmdHireManager {
  GameCommand header;
  int8_t company;
  int16_t manager;
};
struct CmdIssueStock {
  GameCommand header;
  int8_t company;
  int32_t count;  // below 1: buy back -count
};
struct CmdSetDividend {
  GameCommand header;
  int8_t company;
  float dividend;
};
struct CmdDeclareBankruptcy {
  GameCommand header;
  int8_t company;
};
struct CmdIssueBond {
  GameCommand header;
  int8_t company;
  uint32_t amount;
  int8_t years;
};
struct CmdRepayBond {
  GameCommand header;
  int8_t company;
  int16_t bond;
};
struct CmdBuildTrack {
  GameCommand header;
  int8_t company;
  int16_t x0, y0, x1, y1, start_direction, end_direction;
  uint8_t flags;  // 0 dry run, 1 single track, 2 electrified, 3-5 bridge type, 6 line mode
};
struct CmdPlaceBuilding {
  GameCommand header;
  int8_t company;
  int16_t x, y;
  uint8_t building_type;
  int8_t style;
};
struct CmdBuyStationImprovements {
  GameCommand header;
  int16_t station;
  uint32_t improvements;
};
struct CmdCreateTrain {
  GameCommand header;
  int8_t company;
  int16_t unused;  // always 0
  uint8_t engine_model;
  uint16_t source_train;  // 0: none
};
struct CmdSetTrainCurrentStop {
  GameCommand header;
  uint16_t train;
  uint8_t stop;
};
struct CmdSetStopOptionA {
  GameCommand header;
  uint16_t train;
  uint8_t stop;
  uint8_t value;
};
struct CmdSetStopConsist {
  GameCommand header;
  uint16_t train;
  uint8_t stop;  // kEveryStop: every stop
  uint8_t car_kinds[6];
};
struct CmdAddTrainStop {
  GameCommand header;
  uint16_t train;
  uint8_t index;
  uint16_t station;
  uint16_t waypoint_x;  // kStopWaypointFlag and x
  uint16_t y;
};
struct CmdRemoveTrainStop {
  GameCommand header;
  uint16_t train;
  uint8_t stop;
};
struct CmdDeleteTrain {
  GameCommand header;
  uint16_t train;
};
struct CmdReplaceEngine {
  GameCommand header;
  uint16_t train;
  uint8_t engine_model;
};
struct CmdSetTrainRunMode {
  GameCommand header;
  uint16_t train;
  uint8_t run_mode;
};
struct CmdMergerOffer {
  GameCommand header;
  uint8_t offering_company, target_company;
  uint16_t price;
};
struct CmdMergerVote {
  GameCommand header;
  uint32_t vote;
  uint8_t player, yes;
};
struct CmdChairmanVoteRequest {
  GameCommand header;
  uint8_t company, player;
};
struct CmdChairmanVote {
  GameCommand header;
  uint32_t vote;
  uint8_t player, yes;
};
struct CmdFoundCompany {
  GameCommand header;
  uint8_t player;
  char name[kCommandNameSize];
  uint8_t logo;
  uint32_t investment[2];
};
struct CmdRenameCompany {
  GameCommand header;
  uint8_t company;
  char name[kCommandNameSize];
  uint8_t logo;
};
struct CmdRenameStation {
  GameCommand header;
  uint16_t station;
  char name[kCommandNameSize];
};
struct CmdSetTrainSpeed {
  GameCommand header;
  uint16_t train;
  uint8_t percent;
};
struct CmdBuyTerritoryAccess {
  GameCommand header;
  uint8_t company, territory, access;
  uint32_t price;
};
struct CmdResynchSeed {
  GameCommand header;
  uint32_t seed;
};
struct CmdTrainRouteEdited {
  GameCommand header;
  uint16_t train;
};
struct CmdBuySellIndustry {
  GameCommand header;
  int8_t company;
  uint32_t building;
  uint8_t buy;  // 1 buy, 0 sell
};
struct CmdNewChairman {
  GameCommand header;
  int8_t player, company;
};
struct CmdSetStopOptionB {
  GameCommand header;
  uint16_t train;
  uint8_t stop;
  uint8_t value;
};
#pragma pack(pop)

// The size of each type's command: 0 outside 1..47.
uint32_t CommandTypeSize(uint32_t type);

// Fills size bytes with 0 and sets the type and size words.
void CommandInit(GameCommand* command, uint32_t type, uint32_t size);
// The same for one of the records above, with its own type and size.
template <class Cmd>
inline void CommandInit(Cmd* command, uint32_t type) {
  CommandInit(&command->header, type, sizeof(Cmd));
}

// Payload bytes of a command.
inline uint8_t* CommandPayload(GameCommand* command) { return reinterpret_cast<uint8_t*>(command) + 12; }
inline const uint8_t* CommandPayload(const GameCommand* command) {
  return reinterpret_cast<const uint8_t*>(command) + 12;
}
