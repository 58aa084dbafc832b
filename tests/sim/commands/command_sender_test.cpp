// What the host takes from the other machine: the client's player chairs one
// company with a train and a station; another player's company has the same.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sim/commands/command_sender.h"
#include "tests/sim/commands/command_world.h"

using cdv_test::CommandWorld;
using cdv_test::MakeCommand;

namespace {

class PeerCommands : public CommandWorld {
 protected:
  static constexpr uint32_t kThirdId = 0x30003;
  uint32_t own = 0, other = 0, ownCompany = 0, otherCompany = 0;
  uint16_t ownTrain = 0, otherTrain = 0, ownStation = 0, otherStation = 0;

  void SetUp() override {
    CommandWorld::SetUp();
    OpenSession(kHostId);
    own = AddPlayer(kClientId);
    other = AddPlayer(kThirdId);
    ownCompany = AddCompany(own);
    otherCompany = AddCompany(other);
    ownTrain = static_cast<uint16_t>(AddTrain(ownCompany));
    otherTrain = static_cast<uint16_t>(AddTrain(otherCompany));
    ownStation = static_cast<uint16_t>(AddStation(ownCompany));
    otherStation = static_cast<uint16_t>(AddStation(otherCompany));
  }

  // The command as it would arrive in message 7: wire order, header words too.
  template <class Cmd>
  static std::vector<uint8_t> Wire(Cmd c) {
    SwapGameCommand(&c.header, &c.header);
    std::vector<uint8_t> bytes(sizeof c);
    std::memcpy(bytes.data(), &c, sizeof c);
    for (int w = 0; w < 3; ++w) {
      uint32_t v;
      std::memcpy(&v, &bytes[4 * w], 4);
      cdv::WriteLE32(&bytes[4 * w], v);
    }
    return bytes;
  }
  static bool Accepted(const std::vector<uint8_t>& wire, int32_t sender = kClientId) {
    return CommandAcceptedFromPeer(sender, wire.data(), static_cast<uint32_t>(wire.size()));
  }
};

template <class Cmd>
Cmd With(uint32_t type, std::function<void(Cmd&)> fill) {
  Cmd c = MakeCommand<Cmd>(type);
  fill(c);
  return c;
}

}  // namespace

TEST_F(PeerCommands, ACommandMustActForItsSender) {
  struct Case {
    std::string name;
    std::vector<uint8_t> wire;
    bool accepted;
  };
  auto company = [](int8_t id) {
    return Wire(With<CmdSetDividend>(kCmdSetDividend, [id](CmdSetDividend& c) { c.company = id; }));
  };
  auto player = [](int8_t id) {
    return Wire(With<CmdTradeShares>(kCmdTradeShares, [id](CmdTradeShares& c) { c.player = id; }));
  };
  auto train = [](uint16_t id) {
    return Wire(With<CmdSetTrainRunMode>(kCmdSetTrainRunMode, [id](CmdSetTrainRunMode& c) { c.train = id; }));
  };
  auto station = [](uint16_t id) {
    return Wire(With<CmdRenameStation>(kCmdRenameStation, [id](CmdRenameStation& c) { c.station = id; }));
  };
  auto track = [](int8_t id) {
    return Wire(With<CmdBuildTrack>(kCmdBuildTrack, [id](CmdBuildTrack& c) { c.company = id; }));
  };
  const int8_t ownC = static_cast<int8_t>(ownCompany), otherC = static_cast<int8_t>(otherCompany);
  const std::vector<Case> cases = {
      {"own company", company(ownC), true},
      {"other company", company(otherC), false},
      {"no company", company(0), false},
      {"dead company", company(9), false},
      {"own player", player(static_cast<int8_t>(own)), true},
      {"other player", player(static_cast<int8_t>(other)), false},
      {"own train", train(ownTrain), true},
      {"other train", train(otherTrain), false},
      {"dead train", train(99), false},
      {"own station", station(ownStation), true},
      {"other station", station(otherStation), false},
      {"own track", track(ownC), true},
      {"track for no company", track(0), false},
      {"new chairman of another's company", Wire(With<CmdNewChairman>(kCmdNewChairman, [&](CmdNewChairman& c) {
         c.player = static_cast<int8_t>(own);
         c.company = otherC;
       })),
       true},
      {"speed", Wire(MakeCommand<CmdSetGameSpeed>(kCmdSetGameSpeed)), true},
      {"company cash", Wire(With<CmdAdjustCompanyCash>(kCmdAdjustCompanyCash, [&](CmdAdjustCompanyCash& c) {
         c.company = ownC;
       })),
       false},
      {"player cash", Wire(With<CmdAdjustPlayerCash>(kCmdAdjustPlayerCash, [&](CmdAdjustPlayerCash& c) {
         c.player = static_cast<int8_t>(own);
       })),
       false},
      {"player left", Wire(With<CmdPlayerLeft>(kCmdPlayerLeft, [](CmdPlayerLeft& c) { c.player = kHostId; })),
       false},
      {"re-seed", Wire(MakeCommand<CmdResynchSeed>(kCmdResynchSeed)), false},
      {"own ready", Wire(With<CmdLobbyReady>(kCmdLobbyReady, [](CmdLobbyReady& c) { c.player = kClientId; })),
       true},
      {"another's ready", Wire(With<CmdLobbyReady>(kCmdLobbyReady, [](CmdLobbyReady& c) { c.player = kHostId; })),
       false},
  };
  for (const Case& c : cases) EXPECT_EQ(Accepted(c.wire), c.accepted) << c.name;

  // The host may remove players and re-seed; a free-edit game builds for no
  // company.
  EXPECT_TRUE(Accepted(cases[17].wire, kHostId));
  EXPECT_TRUE(Accepted(cases[18].wire, kHostId));
  g_GameState.free_edit = 1;
  EXPECT_TRUE(Accepted(track(0)));
  EXPECT_FALSE(Accepted(company(0)));
}

// The size word must be the type's size and the message's length; unknown
// types and senders outside the session are refused.
TEST_F(PeerCommands, TheCommandMustFillItsMessageExactly) {
  std::vector<uint8_t> wire = Wire(MakeCommand<CmdSetGameSpeed>(kCmdSetGameSpeed));
  EXPECT_TRUE(Accepted(wire));
  EXPECT_FALSE(Accepted(wire, 0x40004));
  EXPECT_FALSE(Accepted(wire, -1));
  std::vector<uint8_t> longer = wire;
  longer.push_back(0);
  EXPECT_FALSE(Accepted(longer));  // the message is longer than the command
  longer[4] = 15;
  EXPECT_FALSE(Accepted(longer));  // and the size word is not the type's
  EXPECT_FALSE(Accepted(std::vector<uint8_t>(wire.begin(), wire.begin() + 11)));
  for (uint32_t type : {0u, 48u}) {
    std::vector<uint8_t> odd = wire;
    cdv::WriteLE32(&odd[0], type);
    EXPECT_FALSE(Accepted(odd)) << type;
  }
}

// End to end over the fake network: the host batches what it accepts and
// drops the rest without a batch.
TEST_F(PeerCommands, TheHostBatchesOnlyWhatItAccepts) {
  auto c = MakeCommand<CmdSetTrainRunMode>(kCmdSetTrainRunMode);
  c.train = otherTrain;
  std::vector<uint8_t> refused = Wire(c);
  c.train = ownTrain;
  c.run_mode = 2;
  std::vector<uint8_t> accepted = Wire(c);
  ReceiveMessage(kNetMessageCommand, kClientId, refused.data(), static_cast<uint32_t>(refused.size()));
  EXPECT_TRUE(TakeSent().empty());
  ReceiveMessage(kNetMessageCommand, kClientId, accepted.data(), static_cast<uint32_t>(accepted.size()));
  std::vector<NetLoopbackMessage> sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, cdv_test::BatchBytes(1, 0, kClock + 6401).entry(kCmdSetTrainRunMode, {uint8_t(ownTrain), 0, 2}).b);
  EXPECT_EQ(GetTrain(ownTrain)->run_mode, 2);  // the first batch ran at once on the host
}
