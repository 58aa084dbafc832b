// The chosen map sent by the host to a client that lacks it, and the
// barrier: a file is taken only from the host, whole, for the record's file,
// under a name of its own that writes over nothing; a wait that makes no
// progress ends.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "include/core/files.h"
#include "net/lobby.h"
#include "net/net_file_transfer.h"
#include "net/session_record.h"
#include "platform/core/byteorder.h"
#include "platform/core/engine_settings.h"
#include "platform/core/lzhuf.h"
#include "platform/core/strutil.h"
#include "scenario/files/game_file.h"
#include "scenario/files/saving.h"
#include "tests/net/net_session_world.h"
#include "tests/scenario/files/saved_game.h"
#include "tests/support/game_dirs.h"

using namespace cdv_test;

namespace {

constexpr uint32_t kHost = 0x20002;
constexpr uint32_t kOther = 0x30003;

// The bytes of a map the game wrote, made once.
const Bytes& MapBytes() {
  static Bytes bytes;
  if (bytes.empty()) {
    SavedGame saved(0);
    EXPECT_TRUE(saved.ok) << saved.game.failure;
    EXPECT_TRUE(SaveMap("Valley"));
    std::string raw;
    EXPECT_TRUE(cdv::ReadRegularFile(saved.dirs.Prefs("maps/Valley.mp2"), &raw));
    bytes.assign(raw.begin(), raw.end());
  }
  return bytes;
}

uint32_t OwnChecksum(const Bytes& file) { return cdv::ReadLE32(file.data() + kGameFileHashOffset); }

// A file with another title (and so another checksum), its hash made good.
Bytes Retitled(const char* title) {
  Bytes file = MapBytes();
  std::memset(&file[4], 0, 31);
  std::memcpy(&file[4], title, std::strlen(title));
  cdv::WriteLE32(&file[kGameFileHashOffset], 0);
  cdv::WriteLE32(&file[kGameFileHashOffset], GameFileStreamHash(file.data(), file.size()));
  return file;
}

// Message 16 as a host packs it.
Bytes FileMessage(const Bytes& file, uint32_t game = 0) {
  Bytes body(12 + file.size() * 13 / 10 + 500);
  const uint32_t packed = CompressBuffer(&body[12], static_cast<uint32_t>(body.size() - 12), file.data(),
                                         static_cast<uint32_t>(file.size()));
  body.resize(12 + packed);
  Put32(body, 0, static_cast<uint32_t>(file.size()));
  Put32(body, 4, game);
  Put32(body, 8, Hash32(&body[12], packed));
  return body;
}

class FileTransfer : public NetSessionWorld {
 protected:
  void SetUp() override {
    MapBytes();
    NetSessionWorld::SetUp();
    NetFileTransferReset(false);
  }
  void TearDown() override {
    NetSessionWorld::TearDown();
    NetFileTransferReset(false);
  }
  // This machine a client of kHost, with kOther too, the record on file.
  void Client(const Bytes& file) {
    NetClose();
    Open(kHost, {kHost, kOther});
    std::memset(&g_SessionRecord, 0, sizeof g_SessionRecord);
    std::snprintf(g_SessionRecord.title, sizeof g_SessionRecord.title, "%s", "Valley");
    g_SessionRecord.file_checksum = OwnChecksum(file);
  }
};

TEST_F(FileTransfer, EveryMendAsARow) {
  struct Case {
    const char* what;
    std::function<Bytes()> file;        // what the record names
    std::function<Bytes(const Bytes&)> message;
    uint32_t from;
    const char* existing;  // a file of the player's own, "" none
    const char* writtenAs;  // "" nothing written
    bool refusedFromHost;
  };
  const auto plain = [](const Bytes& f) { return FileMessage(f); };
  const std::vector<Case> cases = {
      {"a sound file", [] { return MapBytes(); }, plain, kHost, "", "maps/Valley.map", false},
      {"a title with a slash", [] { return Retitled("../x"); }, plain, kHost, "", "", true},
      {"a name the player uses", [] { return MapBytes(); }, plain, kHost, "maps/Valley.mp2", "maps/Valley~2.map",
       false},
      {"a wrong hash", [] { return MapBytes(); },
       [](const Bytes& f) {
         Bytes m = FileMessage(f);
         m[8] ^= 1;
         return m;
       },
       kHost, "", "", true},
      {"a size past the packer's reach", [] { return MapBytes(); },
       [](const Bytes& f) {
         Bytes m = FileMessage(f);
         Put32(m, 0, static_cast<uint32_t>((m.size() - 12) * kNetFileMaxRatio + 1));
         return m;
       },
       kHost, "", "", true},
      {"a size past the largest file", [] { return MapBytes(); },
       [](const Bytes& f) {
         Bytes m = FileMessage(f);
         Put32(m, 0, 0xFFFFFFF0u);
         return m;
       },
       kHost, "", "", true},
      {"a file from a player not hosting", [] { return MapBytes(); }, plain, kOther, "", "", false},
      {"another file than the record's", [] { return MapBytes(); },
       [](const Bytes&) { return FileMessage(Retitled("Other")); }, kHost, "", "", true},
      {"a saved game for a map", [] { return MapBytes(); }, [](const Bytes& f) { return FileMessage(f, 1); },
       kHost, "", "", true},
  };
  for (const Case& c : cases) {
    GameDirs dirs;
    const Bytes file = c.file();
    Client(file);
    NetFileTransferReset(false);
    const std::string mine = "a file of the player's own";
    if (*c.existing) {
      ASSERT_TRUE(cdv::MakeParentDirs(dirs.Prefs(c.existing).c_str()));
      ASSERT_TRUE(cdv::SaveWholeFile(dirs.Prefs(c.existing), mine));
    }
    Take();
    ScriptedPeer(c.from).Send(kNetMessageFile, c.message(file));
    const std::vector<Sent> sent = Take();
    std::string raw;
    if (*c.writtenAs) {
      ASSERT_TRUE(cdv::ReadRegularFile(dirs.Prefs(c.writtenAs), &raw)) << c.what;
      EXPECT_TRUE(raw == std::string(file.begin(), file.end())) << c.what;
      ASSERT_EQ(Of(sent, kNetMessageFileReceived).size(), 1u) << c.what;
      EXPECT_EQ(Of(sent, kNetMessageFileReceived)[0].destination, kHost) << c.what;
    } else {
      EXPECT_TRUE(Of(sent, kNetMessageFileReceived).empty()) << c.what;
      for (const char* n : {"maps/Valley.map", "maps/x.map", "x.map", "maps/Other.map"})
        EXPECT_FALSE(cdv::ReadRegularFile(dirs.Prefs(n), &raw)) << c.what << " " << n;
    }
    if (*c.existing) {
      ASSERT_TRUE(cdv::ReadRegularFile(dirs.Prefs(c.existing), &raw));
      EXPECT_EQ(raw, mine) << c.what;
    }
    EXPECT_EQ(!NetFileRefusal().empty(), c.refusedFromHost) << c.what;
    // The host sends it once: a second copy is not taken.
    if (*c.writtenAs) {
      ScriptedPeer(c.from).Send(kNetMessageFile, c.message(file));
      EXPECT_TRUE(Of(Take(), kNetMessageFileReceived).empty()) << c.what;
    }
  }
}

// A received file the start then refused goes again; the player's own file
// of that title stays.
TEST_F(FileTransfer, ARefusedReceiptIsRemoved) {
  GameDirs dirs;
  const Bytes file = MapBytes();
  Client(file);
  const std::string mine = "a file of the player's own";
  ASSERT_TRUE(cdv::MakeParentDirs(dirs.Prefs("maps/Valley.mp2").c_str()));
  ASSERT_TRUE(cdv::SaveWholeFile(dirs.Prefs("maps/Valley.mp2"), mine));
  ScriptedPeer(kHost).Send(kNetMessageFile, FileMessage(file));
  std::string raw;
  ASSERT_TRUE(cdv::ReadRegularFile(dirs.Prefs("maps/Valley~2.map"), &raw));
  NetRemoveReceivedFile();
  EXPECT_FALSE(cdv::ReadRegularFile(dirs.Prefs("maps/Valley~2.map"), &raw));
  ASSERT_TRUE(cdv::ReadRegularFile(dirs.Prefs("maps/Valley.mp2"), &raw));
  EXPECT_EQ(raw, mine);
  NetRemoveReceivedFile();  // once only
}

// The status bar says a file has arrived in the network's own words, not
// with the company book's text of the same number.
TEST_F(FileTransfer, AnArrivalIsShownInItsOwnWords) {
  UseKitTexts();
  static std::string status;
  g_ViewNotify.UiSetStatusText = [](const char* text, int32_t, int, int, int32_t) { status = text ? text : ""; };
  const Bytes file = MapBytes();
  Client(file);
  ScriptedPeer(kHost).Send(kNetMessageFile, FileMessage(file));
  EXPECT_EQ(status, GetText(2697));
  EXPECT_NE(status, GetText(2706));
  NetRemoveReceivedFile();
  FreeLanguage();
}

// A file from the host that came before the start message, which the
// reader then refuses (its hash made good over a cut tail), goes again: the
// start keeps the receipt. The session ends with the reader's text.
TEST_F(FileTransfer, AFileBeforeTheStartThatTheReaderRefusesIsRemoved) {
  GameDirs dirs;
  Bytes file = MapBytes();
  file.resize(file.size() - 4000);
  cdv::WriteLE32(&file[kGameFileHashOffset], 0);
  cdv::WriteLE32(&file[kGameFileHashOffset], GameFileStreamHash(file.data(), file.size()));
  Client(file);
  ScriptedPeer(kHost).Send(kNetMessageFile, FileMessage(file));
  std::string raw;
  ASSERT_TRUE(cdv::ReadRegularFile(dirs.Prefs("maps/Valley.map"), &raw));
  EXPECT_FALSE(LobbyStartSequence());
  EXPECT_FALSE(cdv::ReadRegularFile(dirs.Prefs("maps/Valley.map"), &raw));
  EXPECT_EQ(g_NetworkActive, 0u);
  EXPECT_EQ(told.boxes.size(), 1u);
}

// The barrier: a query is answered once this machine is there; a slow peer
// is waited for; one that never marks is dropped by the host after 90 s
// without progress, even when silent peers are kept.
TEST_F(FileTransfer, TheBarrier) {
  g_EngineSettings->word[kEngineSettingKeepSilentPeers] = 1;
  Open(kOwn, {kHost});
  ScriptedPeer peer(kHost);
  peer.Send(kNetMessageBarrierQuery);
  EXPECT_TRUE(Of(Take(), kNetMessageBarrierMark).empty());

  static uint32_t markAt;
  static ScriptedPeer* slow;
  markAt = BackendGetTicks() + 30000;
  slow = &peer;
  NetTestTransportSetPeer([] {
    if (slow && static_cast<int32_t>(BackendGetTicks() - markAt) >= 0) {
      slow->Send(kNetMessageBarrierMark);
      slow = nullptr;
    }
  });
  WaitForAllPeers();
  EXPECT_GE(BackendGetTicks(), markAt);
  EXPECT_EQ(Ids().size(), 2u);
  EXPECT_TRUE(NetPlayerById(kHost)->flags & kLobbyAtBarrier);
  Take();
  // Past the ids of the acknowledgements the transport sent for this peer.
  peer.nextMessage = 5000;
  peer.Send(kNetMessageBarrierQuery);
  EXPECT_EQ(Of(Take(), kNetMessageBarrierMark).size(), 1u);

  // A peer that never marks.
  NetTestTransportSetPeer(nullptr);
  NetClose();
  Open(kOwn, {kHost});
  const uint32_t start = BackendGetTicks();
  WaitForAllPeers();
  EXPECT_GE(BackendGetTicks() - start, 90000u);
  EXPECT_LT(BackendGetTicks() - start, 100000u);
  EXPECT_EQ(Ids(), std::vector<uint32_t>{kOwn});
}

// A client whose host never marks the barrier leaves the game.
TEST_F(FileTransfer, AClientLeavesABarrierThatNeverOpens) {
  g_EngineSettings->word[kEngineSettingKeepSilentPeers] = 1;
  Open(kHost, {kHost});
  WaitForAllPeers();
  EXPECT_EQ(g_NetworkActive, 0u);
  EXPECT_EQ(told.boxes.size(), 1u);
}

}  // namespace
