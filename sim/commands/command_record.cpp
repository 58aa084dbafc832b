/*
 * Fixes the byte size of each command record and looks sizes up by type number. The sizes listed
 * at the top are those the packed structs must have, and kCommandSizes holds the same sizes in
 * type order for CommandTypeSize. CommandInit stamps a new record with its type and size, the two
 * words a receiver later holds against that table.
 */
#include "sim/commands/command_record.h"

#include <cstring>

namespace {

// Each record's size is part of the wire format: every peer must agree.
CDV_RECORD_SIZE(CmdPlayerLeft, 16);
CDV_RECORD_SIZE(CmdLobbyPreset, 13);
CDV_RECORD_SIZE(CmdLobbyAiCount, 13);
CDV_RECORD_SIZE(CmdLobbyMapChoice, 56);
// A size is the 12-byte header plus the packed payload with no padding. CmdLobbySession is 12 +
// 182 = 194, and CmdBuildTrack is 12 + 1 + 6 * 2 + 1 = 26.
CDV_RECORD_SIZE(CmdLobbySession, 194);
CDV_RECORD_SIZE(CmdLobbyStart, 13);
CDV_RECORD_SIZE(CmdLobbyOptions, 16);
CDV_RECORD_SIZE(CmdLobbyReady, 16);
CDV_RECORD_SIZE(CmdLobbyPlayerState, 21);
CDV_RECORD_SIZE(CmdClearArea, 19);
CDV_RECORD_SIZE(CmdSetGameSpeed, 14);
CDV_RECORD_SIZE(CmdAdjustCompanyCash, 17);
CDV_RECORD_SIZE(CmdAdjustPlayerCash, 17);
CDV_RECORD_SIZE(CmdTradeShares, 16);
CDV_RECORD_SIZE(CmdChairmanResign, 14);
CDV_RECORD_SIZE(CmdHireManager, 15);
CDV_RECORD_SIZE(CmdIssueStock, 17);
CDV_RECORD_SIZE(CmdSetDividend, 17);
CDV_RECORD_SIZE(CmdDeclareBankruptcy, 13);
CDV_RECORD_SIZE(CmdIssueBond, 18);
CDV_RECORD_SIZE(CmdRepayBond, 15);
CDV_RECORD_SIZE(CmdBuildTrack, 26);
CDV_RECORD_SIZE(CmdPlaceBuilding, 19);
CDV_RECORD_SIZE(CmdBuyStationImprovements, 18);
CDV_RECORD_SIZE(CmdCreateTrain, 18);
CDV_RECORD_SIZE(CmdSetTrainCurrentStop, 15);
CDV_RECORD_SIZE(CmdSetStopOptionA, 16);
CDV_RECORD_SIZE(CmdSetStopConsist, 21);
CDV_RECORD_SIZE(CmdAddTrainStop, 21);
CDV_RECORD_SIZE(CmdRemoveTrainStop, 15);
CDV_RECORD_SIZE(CmdDeleteTrain, 14);
CDV_RECORD_SIZE(CmdReplaceEngine, 15);
CDV_RECORD_SIZE(CmdSetTrainRunMode, 15);
CDV_RECORD_SIZE(CmdMergerOffer, 16);
CDV_RECORD_SIZE(CmdMergerVote, 18);
CDV_RECORD_SIZE(CmdChairmanVoteRequest, 14);
CDV_RECORD_SIZE(CmdChairmanVote, 18);
CDV_RECORD_SIZE(CmdFoundCompany, 53);
CDV_RECORD_SIZE(CmdRenameCompany, 45);
CDV_RECORD_SIZE(CmdRenameStation, 45);
CDV_RECORD_SIZE(CmdSetTrainSpeed, 15);
CDV_RECORD_SIZE(CmdBuyTerritoryAccess, 19);
CDV_RECORD_SIZE(CmdResynchSeed, 16);
CDV_RECORD_SIZE(CmdTrainRouteEdited, 14);
CDV_RECORD_SIZE(CmdBuySellIndustry, 18);
CDV_RECORD_SIZE(CmdNewChairman, 14);
CDV_RECORD_SIZE(CmdSetStopOptionB, 16);

// Indexed by type number, so the order must follow GameCommandType. Slot 0 holds 0 because types
// start at 1, and slot 38 gives CmdFoundCompany's 53. A new type needs its entry at the end as
// well as a higher kGameCommandTypeCount: the compiler fills a forgotten last entry with 0 and
// does not complain.
const uint32_t kCommandSizes[kGameCommandTypeCount + 1] = {
    0,
    sizeof(CmdPlayerLeft),
    sizeof(CmdLobbyPreset),
    sizeof(CmdLobbyAiCount),
    sizeof(CmdLobbyMapChoice),
    sizeof(CmdLobbySession),
    sizeof(CmdLobbyStart),
    sizeof(CmdLobbyOptions),
    sizeof(CmdLobbyReady),
    sizeof(CmdLobbyPlayerState),
    sizeof(CmdClearArea),
    sizeof(CmdSetGameSpeed),
    sizeof(CmdAdjustCompanyCash),
    sizeof(CmdAdjustPlayerCash),
    sizeof(CmdTradeShares),
    sizeof(CmdChairmanResign),
    sizeof(CmdHireManager),
    sizeof(CmdIssueStock),
    sizeof(CmdSetDividend),
    sizeof(CmdDeclareBankruptcy),
    sizeof(CmdIssueBond),
    sizeof(CmdRepayBond),
    sizeof(CmdBuildTrack),
    sizeof(CmdPlaceBuilding),
    sizeof(CmdBuyStationImprovements),
    sizeof(CmdCreateTrain),
    sizeof(CmdSetTrainCurrentStop),
    sizeof(CmdSetStopOptionA),
    sizeof(CmdSetStopConsist),
    sizeof(CmdAddTrainStop),
    sizeof(CmdRemoveTrainStop),
    sizeof(CmdDeleteTrain),
    sizeof(CmdReplaceEngine),
    sizeof(CmdSetTrainRunMode),
    sizeof(CmdMergerOffer),
    sizeof(CmdMergerVote),
    sizeof(CmdChairmanVoteRequest),
    sizeof(CmdChairmanVote),
    sizeof(CmdFoundCompany),
    sizeof(CmdRenameCompany),
    sizeof(CmdRenameStation),
    sizeof(CmdSetTrainSpeed),
    sizeof(CmdBuyTerritoryAccess),
    sizeof(CmdResynchSeed),
    sizeof(CmdTrainRouteEdited),
    sizeof(CmdBuySellIndustry),
    sizeof(CmdNewChairman),
    sizeof(CmdSetStopOptionB),
};

}  // namespace

// The table has one slot more than there are types, so the last type is still in range: 47 gives
// 16, 48 gives 0.
uint32_t CommandTypeSize(uint32_t type) { return type <= kGameCommandTypeCount ? kCommandSizes[type] : 0; }

void CommandInit(GameCommand* command, uint32_t type, uint32_t size) {
  // Clearing comes first, as it would wipe the type and size words. It also leaves execute_at at
  // 0, the value of a submitted command. The buffer must hold size bytes, and size must cover the
  // 12-byte header.
  std::memset(command, 0, size);
  command->type = type;
  command->size = size;
}
