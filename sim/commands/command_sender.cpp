/*
 * Decides whether a command may act for the machine that sent it. CommandAcceptedFromPeer tests a
 * message in wire order as it arrives, and CommandActsForSender tests a command in memory order
 * before it runs. Both check type and size, store the sender in g_Sender and leave the ruling to
 * ActsForSender. That follows a train or station to its company, the company to its chairman and
 * the chairman to a network player. CommandSenderPlayer goes the other way, from a command's
 * origin to a player record.
 */
#include "sim/commands/command_sender.h"

#include <cstring>

#include "sim/commands/command_byteorder.h"
#include "world/state/game_state.h"
#include "world/state/net_queries.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"

namespace {

// Network id of the sender under test. It must be set before ActsForSender runs, since the Own
// helpers read it instead of taking a parameter.
uint32_t g_Sender = 0;

// A computer player never matches, even when its session_player happens to equal the sender's id.
bool OwnPlayer(int64_t id) {
  const Player* p = LivePlayer(id);
  return p && p->human > 0 && static_cast<uint32_t>(p->session_player) == g_Sender;
}

// Ownership follows the present chairman, so the answer for a company can change between a
// command's arrival and its run.
bool OwnCompany(int64_t id) {
  const Company* c = LiveCompany(id);
  return c && OwnPlayer(c->chairman);
}

// Company 0 builds for no one; a free-edit game lets every player do that.
bool OwnBuilder(int64_t id) { return id == 0 ? g_GameState.free_edit != 0 : OwnCompany(id); }

// If train 7 belongs to company 3 and player 2 chairs it, the sender must be the machine of player
// 2.
bool OwnTrain(int64_t id) {
  const Train* t = LiveTrain(id);
  return t && OwnCompany(t->owner);
}

bool OwnStation(int64_t id) {
  const Station* s = LiveStation(id);
  return s && OwnCompany(s->owner);
}

// The cast is valid only after the command's size has been matched to its type, and Cmd must be
// the record of that type. Byte packing lets the record lie at any address.
template <class Cmd>
const Cmd& As(const GameCommand* c) {
  return *reinterpret_cast<const Cmd*>(c);
}

// Expects a known type with its proper size. fromHost opens the types that are the host's alone;
// the others depend on the player, company, train or station named in the record.
bool ActsForSender(const GameCommand* c, bool fromHost) {
  switch (c->type) {
    case kCmdPlayerLeft:
    case kCmdResynchSeed: return fromHost;
    case kCmdAdjustCompanyCash:
    case kCmdAdjustPlayerCash: return fromHost;
    // The host chooses the map, hands out the set-up and starts; the options
    // are every player's to change.
    case kCmdLobbyMapChoice:
    case kCmdLobbySession:
    case kCmdLobbyStart: return fromHost;
    case kCmdLobbyReady: return As<CmdLobbyReady>(c).player == g_Sender;
    case kCmdLobbyPlayerState: return As<CmdLobbyPlayerState>(c).player == g_Sender;
    case kCmdClearArea: return OwnBuilder(As<CmdClearArea>(c).company);
    case kCmdTradeShares: return OwnPlayer(As<CmdTradeShares>(c).player);
    case kCmdChairmanResign: return OwnPlayer(As<CmdChairmanResign>(c).player);
    case kCmdHireManager: return OwnCompany(As<CmdHireManager>(c).company);
    case kCmdIssueStock: return OwnCompany(As<CmdIssueStock>(c).company);
    case kCmdSetDividend: return OwnCompany(As<CmdSetDividend>(c).company);
    case kCmdDeclareBankruptcy: return OwnCompany(As<CmdDeclareBankruptcy>(c).company);
    case kCmdIssueBond: return OwnCompany(As<CmdIssueBond>(c).company);
    case kCmdRepayBond: return OwnCompany(As<CmdRepayBond>(c).company);
    case kCmdBuildTrack: return OwnBuilder(As<CmdBuildTrack>(c).company);
    case kCmdPlaceBuilding: return OwnBuilder(As<CmdPlaceBuilding>(c).company);
    case kCmdBuyStationImprovements:
      // The record holds the station as a signed 16-bit number. The cast keeps ids above 32767
      // positive: -1 is read as 65535.
      return OwnStation(static_cast<uint16_t>(As<CmdBuyStationImprovements>(c).station));
    case kCmdCreateTrain: return OwnCompany(As<CmdCreateTrain>(c).company);
    case kCmdSetTrainCurrentStop: return OwnTrain(As<CmdSetTrainCurrentStop>(c).train);
    case kCmdSetStopOptionA: return OwnTrain(As<CmdSetStopOptionA>(c).train);
    case kCmdSetStopConsist: return OwnTrain(As<CmdSetStopConsist>(c).train);
    case kCmdAddTrainStop: return OwnTrain(As<CmdAddTrainStop>(c).train);
    case kCmdRemoveTrainStop: return OwnTrain(As<CmdRemoveTrainStop>(c).train);
    case kCmdDeleteTrain: return OwnTrain(As<CmdDeleteTrain>(c).train);
    case kCmdReplaceEngine: return OwnTrain(As<CmdReplaceEngine>(c).train);
    case kCmdSetTrainRunMode: return OwnTrain(As<CmdSetTrainRunMode>(c).train);
    case kCmdMergerOffer: return OwnCompany(As<CmdMergerOffer>(c).offering_company);
    case kCmdMergerVote: return OwnPlayer(As<CmdMergerVote>(c).player);
    case kCmdChairmanVoteRequest: return OwnPlayer(As<CmdChairmanVoteRequest>(c).player);
    case kCmdChairmanVote: return OwnPlayer(As<CmdChairmanVote>(c).player);
    case kCmdFoundCompany: return OwnPlayer(As<CmdFoundCompany>(c).player);
    case kCmdRenameCompany: return OwnCompany(As<CmdRenameCompany>(c).company);
    case kCmdRenameStation: return OwnStation(As<CmdRenameStation>(c).station);
    case kCmdSetTrainSpeed: return OwnTrain(As<CmdSetTrainSpeed>(c).train);
    case kCmdBuyTerritoryAccess: return OwnCompany(As<CmdBuyTerritoryAccess>(c).company);
    case kCmdTrainRouteEdited: return OwnTrain(As<CmdTrainRouteEdited>(c).train);
    case kCmdBuySellIndustry: return OwnCompany(As<CmdBuySellIndustry>(c).company);
    case kCmdNewChairman: return OwnPlayer(As<CmdNewChairman>(c).player);
    case kCmdSetStopOptionB: return OwnTrain(As<CmdSetStopOptionB>(c).train);
    // Types 2, 3, 7 and 11 end here. A new type does too until it gets a case of its own.
    default: return true;  // the lobby's options and the game speed
  }
}

}  // namespace

bool CommandAcceptedFromPeer(int32_t sender, const uint8_t* body, uint32_t length) {
  // The sign is tested before the cast, which would turn -1 into 4294967295. The length test must
  // precede the two header reads below.
  if (sender < 0 || !NetFindPlayer(static_cast<uint32_t>(sender)) || length < kCommandHeaderSize) return false;
  const uint32_t type = cdv::ReadLE32(body);
  const uint32_t size = cdv::ReadLE32(body + 4);
  // Size must equal both the type's size and the received length, which also bounds the copy below
  // to the largest record.
  if (type < 1 || type > kGameCommandTypeCount || size != CommandTypeSize(type) || size != length) return false;

  // The largest command is the session record's 194 bytes.
  uint8_t bytes[256];
  // The swap to memory order works on this copy, so the caller's bytes stay in wire order.
  std::memcpy(bytes, body, size);
  GameCommand* c = reinterpret_cast<GameCommand*>(bytes);
  c->type = type;
  c->size = size;
  SwapGameCommand(c, c);
  g_Sender = static_cast<uint32_t>(sender);
  return ActsForSender(c, sender == NetGetHostId());
}

bool CommandActsForSender(const GameCommand* command, const CommandOrigin& origin) {
  if (origin.host) return true;
  const uint32_t type = command->type;
  // The size is checked again because ActsForSender reads the payload through the type's record.
  if (type < 1 || type > kGameCommandTypeCount || command->size != CommandTypeSize(type)) return false;
  g_Sender = origin.sender;
  // Host commands have already returned, so types 1, 4, 5, 6, 12, 13 and 43 are refused here.
  return ActsForSender(command, false);
}

int32_t CommandSenderPlayer(const CommandOrigin& origin) {
  if (NetGetPlayerCount() <= 1) return g_CurrentPlayerId > 0 ? g_CurrentPlayerId : 0;
  // Both sides are compared in 64 bits: a negative host id stays negative, while session_player is
  // widened from unsigned, so the two cannot match by wrapping.
  const int64_t machine = origin.host ? static_cast<int64_t>(NetGetHostId()) : static_cast<int64_t>(origin.sender);
  for (uint32_t n = 0; n < ActivePlayerCount(); ++n) {
    const Player* p = ActivePlayerNth(n);
    if (p && p->human > 0 && static_cast<int64_t>(static_cast<uint32_t>(p->session_player)) == machine)
      return static_cast<int32_t>(p->id);
  }
  return 0;
}
