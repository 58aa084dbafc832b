/*
 * Packs a game or map file into one message on the sending side, and on the receiving side checks
 * such a message and stores it as a new file. A receipt kept in file-level variables records what
 * was stored and for which choice of the session record. While it stands, further files are turned
 * away, until NetFileTransferReset drops it. A refusal is kept apart from the receipt, and
 * WaitForFile stops on it.
 */
#include "net/net_file_transfer.h"

#include <cstdio>
#include <cstring>

#include "include/core/files.h"
#include "net/lobby.h"
#include "net/lobby_files.h"
#include "net/net_message.h"
#include "net/net_packets.h"
#include "net/net_players.h"
#include "net/net_session.h"
#include "net/session_record.h"
#include "platform/core/byteorder.h"
#include "platform/core/file_slot.h"
#include "platform/core/language.h"
#include "platform/core/lzhuf.h"
#include "platform/core/strutil.h"
#include "platform/port/jorv_paths.h"
#include "sim/commands/command_queue.h"

namespace {

constexpr int32_t kTextFileReceived = 2697;  // "The game file has arrived."

// The first reason a file from the host was refused; empty while there is none.
std::string g_Refusal;
std::string g_Received;
std::string g_ReceivedPath;  // where the receipt was written
bool g_Taken = false;
uint32_t g_ReceivedChecksum = 0;  // the record's file the receipt was for
uint32_t g_ReceivedGame = 0;

// The header field that holds a file's own checksum.
constexpr uint32_t kFileChecksumOffset = 34551;

const char* Folder(int game) { return game ? "games/" : "maps/"; }

// begin and end let a range-for walk the pair; the order matters, as NetBuildFileMessage takes the
// first extension that exists.
struct Extensions {
  const char* ext[2];
  const char* const* begin() const { return ext; }
  const char* const* end() const { return ext + 2; }
};
Extensions ExtensionsOf(int game) { return game ? Extensions{{".gm2", ".gam"}} : Extensions{{".mp2", ".map"}}; }

// Either extension makes the name taken: a new "x.gam" beside an old "x.gm2" would lose to it when
// looked up by name.
bool NameTaken(const std::string& name, int game) {
  for (const char* ext : ExtensionsOf(game))
    if (GameFileExists((Folder(game) + name + ext).c_str())) return true;
  return false;
}

// The title, or a fresh name made from it when a file of that name is here
// already: the player's own file is never written over.
std::string FreshName(const std::string& title, int game) {
  if (!NameTaken(title, game)) return title;
  for (int n = 2; n < 1000; ++n) {
    // The title is cut so that the name stays within 30 characters: for "~2" at most 28 of the
    // title are kept, for "~999" 26. With every suffix taken the result is empty and the caller
    // refuses the file.
    const std::string suffix = "~" + std::to_string(n);
    const std::string name = title.substr(0, 30 - suffix.size()) + suffix;
    if (!NameTaken(name, game)) return name;
  }
  return "";
}

// Every refusal is logged, but only one with fromHost set is kept, so a stray message does not end
// WaitForFile.
void Refuse(int32_t sender, bool fromHost, const std::string& why) {
  std::printf("ReceiveMessage: file from %d refused: %s\n", sender, why.c_str());
  if (fromHost && g_Refusal.empty()) g_Refusal = why;
}

}  // namespace

const std::string& NetFileRefusal() { return g_Refusal; }
const std::string& NetReceivedFileName() { return g_Received; }

// Clearing the path makes NetReceivedFileIsChosen false, so the next LobbyStartSequence resets the
// whole receipt and a file can be taken again.
void NetRemoveReceivedFile() {
  if (!g_ReceivedPath.empty()) std::remove(g_ReceivedPath.c_str());
  g_ReceivedPath.clear();
}

// While this is true, WaitForFile goes on past its time limit.
bool NetFileReceiving() {
  const int32_t host = NetGetHostId();
  return host >= 0 && NetLayer().PartialCount() > 0;
}

// Checksum and kind are compared with the current record, so a receipt for an earlier choice no
// longer counts once another file is chosen.
bool NetReceivedFileIsChosen() {
  const SessionRecord& s = g_SessionRecord;
  return g_Taken && !g_ReceivedPath.empty() && s.title[0] && s.file_checksum == g_ReceivedChecksum &&
         s.saved_game == g_ReceivedGame;
}

void NetFileTransferReset(bool keepTaken) {
  g_Refusal.clear();
  if (keepTaken) return;
  g_Taken = false;
  g_Received.clear();
  g_ReceivedPath.clear();
}

bool NetBuildFileMessage(const char* name, int game, std::vector<uint8_t>* body) {
  std::string path;
  for (const char* ext : ExtensionsOf(game))
    if (path.empty() && GameFileExists((Folder(game) + std::string(name) + ext).c_str()))
      path = Folder(game) + std::string(name) + ext;
  if (path.empty()) return false;
  const int slot = FileSlotOpen(path.c_str(), kFileSlotWholeFile, 0, 0);
  if (slot < 0) return false;
  uint8_t* bytes = nullptr;
  uint32_t length = 0;
  FileSlotGetBuffer(slot, &bytes, &length);
  bool ok = bytes && length > 0;
  if (ok) {
    // Room for data that grows when packed: 1000 bytes get 1800. The product is taken in 64 bits
    // so that a large length cannot overflow, and the message limit is tested against this
    // capacity, before packing.
    const uint64_t capacity = static_cast<uint64_t>(length) * 13 / 10 + 500;
    ok = capacity + kNetFileHeaderBytes <= kNetMaxMessageBytes - kNetMessageHeaderSize;
    if (ok) {
      body->assign(kNetFileHeaderBytes + capacity, 0);
      const uint32_t packed = CompressBuffer(body->data() + kNetFileHeaderBytes, static_cast<uint32_t>(capacity), bytes, length);
      ok = packed != 0;
      // Cuts the body to the bytes really packed. The header then holds the unpacked size, the
      // kind and a hash of the packed bytes, which NetReceiveFile reads in the same order.
      body->resize(kNetFileHeaderBytes + packed);
      cdv::WriteLE32(body->data(), length);
      cdv::WriteLE32(body->data() + 4, game ? 1u : 0u);
      cdv::WriteLE32(body->data() + 8, Hash32(body->data() + kNetFileHeaderBytes, packed));
    }
  }
  FileSlotClose(slot, 0);
  return ok;
}

// Each check guards the step after it: the length before the header is read, the size before
// memory is taken, the hash before unpacking. Nothing is written to disk until all of them pass.
void NetReceiveFile(int32_t sender, const uint8_t* body, uint32_t length) {
  const bool fromHost = sender >= 0 && sender == NetGetHostId() && static_cast<uint32_t>(sender) != NetSessionOwnId();
  if (!fromHost) return Refuse(sender, false, "not from the host");
  const SessionRecord& s = g_SessionRecord;
  if (InGameFlag) return Refuse(sender, false, "the game runs");
  if (g_Taken) return Refuse(sender, false, "a file was taken already");
  if (!s.title[0]) return Refuse(sender, false, "no file chosen");
  if (length <= kNetFileHeaderBytes) return Refuse(sender, true, "length");
  const uint32_t size = cdv::ReadLE32(body), game = cdv::ReadLE32(body + 4), hash = cdv::ReadLE32(body + 8);
  const uint8_t* packed = body + kNetFileHeaderBytes;
  const uint32_t packedLength = length - kNetFileHeaderBytes;
  if (game != s.saved_game) return Refuse(sender, true, "another kind of file");
  // The lower bound keeps the checksum field at 34551..34554 inside the file; the ratio to the
  // packed length limits what a short message can make this machine allocate.
  if (size <= kFileChecksumOffset + 4 || size > kWholeFileMaxBytes ||
      static_cast<uint64_t>(size) > static_cast<uint64_t>(packedLength) * kNetFileMaxRatio)
    return Refuse(sender, true, "size");
  if (Hash32(packed, packedLength) != hash) {
    std::printf("ReceiveMessage: bad checksum\n");
    return Refuse(sender, true, "bad checksum");
  }
  std::vector<uint8_t> file(size);
  if (DecompressBuffer(file.data(), size, packed, packedLength) != static_cast<int32_t>(size))
    return Refuse(sender, true, "damaged packing");
  if (cdv::ReadLE32(file.data() + kFileChecksumOffset) != s.file_checksum) return Refuse(sender, true, "another file");
  std::string title;
  if (!LobbyFileImageValid(file.data(), size, &title)) return Refuse(sender, true, "not a file the game reads");
  const std::string name = FreshName(title, static_cast<int>(game));
  if (name.empty()) return Refuse(sender, true, "no free name");
  const std::string path =
      std::string(jorv_prefs_dir()) + "/" + Folder(static_cast<int>(game)) + name + (game ? ".gam" : ".map");
  if (!cdv::MakeParentDirs(path.c_str()) || !cdv::SaveWholeFile(path, file.data(), file.size()))
    return Refuse(sender, true, "cannot write " + name);
  // The receipt is set only once the file is saved, with the record's values at this moment.
  g_Taken = true;
  g_Received = name;
  g_ReceivedPath = path;
  g_ReceivedChecksum = s.file_checksum;
  g_ReceivedGame = s.saved_game;
  NetSendMessage(kNetMessageFileReceived, static_cast<uint32_t>(sender), nullptr, 0);
  // Not 2706: that text is the company book's buy-back link.
  NetShowStatus(GetText(kTextFileReceived));
}
