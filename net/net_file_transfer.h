// The chosen game or map file sent by the host to the machines of a session
// that lack it (message 16), and its receipt (message 18).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Bytes of the fixed part of message 16: unpacked size, saved-game flag and
// the Hash32 of the packed bytes, each u32 little-endian.
constexpr uint32_t kNetFileHeaderBytes = 12;
// The packer's best ratio stays well below this: a claimed size past it is
// not a packed file, and is refused before anything is unpacked.
constexpr uint32_t kNetFileMaxRatio = 32;

// Builds message 16 from the file of that name (no extension; a game when
// game is 1, else a map): false when it cannot be read.
bool NetBuildFileMessage(const char* name, int game, std::vector<uint8_t>* body);
// Message 16 from sender: taken only from the host, before the game runs,
// once, for the session record's file (its own checksum equal to the
// record's), and only when whole; written under a name of its own that
// replaces no file. A refused file from the host is remembered (the start
// then ends here); a file from anyone else is only dropped.
void NetReceiveFile(int32_t sender, const uint8_t* body, uint32_t length);
// Why the host's file was refused; "" when it was not.
const std::string& NetFileRefusal();
// Set while a file message is arriving from the host (its packets keep
// coming), so the wait for it goes on.
bool NetFileReceiving();
// Forgets the last refusal and receipt (a new start); keepTaken keeps the
// receipt.
void NetFileTransferReset(bool keepTaken);
// Whether the last receipt is the file the session record names now: a file
// that came before the start message belongs to that start.
bool NetReceivedFileIsChosen();
// The name (no extension) the last received file was written under.
const std::string& NetReceivedFileName();
// Removes the file the last receipt wrote: the start refused it, and this
// machine keeps no file from a peer that its reader cannot open.
void NetRemoveReceivedFile();
