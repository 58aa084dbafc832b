/*
 * Checks the conversion of game commands between host and wire byte order against a hand-kept list
 * of where each type's multi-byte fields lie. Patterned fills a command with recognisable bytes,
 * Converted runs it through SwapGameCommand and catches what that prints, and the tests compare
 * the output bytes with an expected copy. The expected bytes depend on the host: fields are
 * reversed on a big-endian one and unchanged on a little-endian one. The later tests cover sizes
 * that disagree with the layout and types outside the known range.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "sim/commands/command_byteorder.h"

namespace {

// Offsets count from the start of the command, so the 12-byte header is included: payload byte 32
// is written as 12 + 32.
struct Span {
  size_t at, width;
};
#define F(T, field) Span{offsetof(T, field), sizeof(T::field)}

// The multi-byte fields of every type, read off the command records (the
// executor's payload layouts), so that the layout table is checked against
// an independent description of the same wire format.
struct TypeFields {
  // An empty field list is a claim too: a command of that type must come through with every byte
  // where it was.
  uint32_t type;
  std::vector<Span> fields;
};
const std::vector<TypeFields>& MultiByteFields() {
  // The reversal test walks this table and not the type count, so a new type needs a row here to
  // be covered by it. Type 38 lists its 8-byte investment as two spans of 4, because each half is
  // reversed in its own place and the halves are not exchanged.
  static const std::vector<TypeFields> table = {
      {1, {F(CmdPlayerLeft, player)}},
      {2, {}},
      {3, {}},
      {4, {{12 + 32, 2}, {12 + 34, 4}}},
      {5, {{12 + 34, 2}, {12 + 36, 4}, {12 + 46, 4}}},
      {6, {}},
      {7, {}},
      {8, {F(CmdLobbyReady, player)}},
      {9, {F(CmdLobbyPlayerState, player), F(CmdLobbyPlayerState, file_checksum)}},
      {10, {F(CmdClearArea, x), F(CmdClearArea, y), F(CmdClearArea, radius)}},
      {11, {}},
      {12, {F(CmdAdjustCompanyCash, amount)}},
      {13, {F(CmdAdjustPlayerCash, amount)}},
      {14, {}},
      {15, {}},
      {16, {F(CmdHireManager, manager)}},
      {17, {F(CmdIssueStock, count)}},
      {18, {F(CmdSetDividend, dividend)}},
      {19, {}},
      {20, {F(CmdIssueBond, amount)}},
      {21, {F(CmdRepayBond, bond)}},
      {22,
       {F(CmdBuildTrack, x0), F(CmdBuildTrack, y0), F(CmdBuildTrack, x1), F(CmdBuildTrack, y1),
        F(CmdBuildTrack, start_direction), F(CmdBuildTrack, end_direction)}},
      {23, {F(CmdPlaceBuilding, x), F(CmdPlaceBuilding, y)}},
      {24, {F(CmdBuyStationImprovements, station), F(CmdBuyStationImprovements, improvements)}},
      {25, {F(CmdCreateTrain, unused), F(CmdCreateTrain, source_train)}},
      {26, {F(CmdSetTrainCurrentStop, train)}},
      {27, {F(CmdSetStopOptionA, train)}},
      {28, {F(CmdSetStopConsist, train)}},
      {29,
       {F(CmdAddTrainStop, train), F(CmdAddTrainStop, station), F(CmdAddTrainStop, waypoint_x),
        F(CmdAddTrainStop, y)}},
      {30, {F(CmdRemoveTrainStop, train)}},
      {31, {F(CmdDeleteTrain, train)}},
      {32, {F(CmdReplaceEngine, train)}},
      {33, {F(CmdSetTrainRunMode, train)}},
      {34, {F(CmdMergerOffer, price)}},
      {35, {F(CmdMergerVote, vote)}},
      {36, {}},
      {37, {F(CmdChairmanVote, vote)}},
      {38, {{offsetof(CmdFoundCompany, investment), 4}, {offsetof(CmdFoundCompany, investment) + 4, 4}}},
      {39, {}},
      {40, {F(CmdRenameStation, station)}},
      {41, {F(CmdSetTrainSpeed, train)}},
      {42, {F(CmdBuyTerritoryAccess, price)}},
      {43, {F(CmdResynchSeed, seed)}},
      {44, {F(CmdTrainRouteEdited, train)}},
      {45, {F(CmdBuySellIndustry, building)}},
      {46, {}},
      {47, {F(CmdSetStopOptionB, train)}},
  };
  return table;
}

// A command of the type and size whose every byte differs from its
// neighbours, so that any reversal shows.
std::vector<uint8_t> Patterned(uint32_t type, uint32_t size) {
  // At least 12 bytes, so that the header words written below stay inside the buffer whatever size
  // is asked for.
  std::vector<uint8_t> b(std::max<uint32_t>(size, 12));
  // The step of 37 makes bytes one to three places apart differ, even after wrapping at 256, so
  // reversing a field of 2 or 4 bytes cannot leave it looking the same.
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 37 + 11);
  GameCommand* c = reinterpret_cast<GameCommand*>(b.data());
  c->type = type;
  c->size = size;
  return b;
}

// Takes the input first, while SwapGameCommand takes the output first. The returned text is empty
// when the size agrees with the layout.
std::string Converted(const GameCommand* in, GameCommand* out) {
  testing::internal::CaptureStdout();
  SwapGameCommand(out, in);
  return testing::internal::GetCapturedStdout();
}

}  // namespace

TEST(CommandByteOrder, EveryRowCoversItsTypesPayload) {
  for (uint32_t type = 1; type <= kGameCommandTypeCount; ++type) {
    if (type == kCmdLobbySession) continue;  // its own conversion
    int total = 0;
    // A row ends at its first zero or at the last column. For type 11 the widths add up to 2, and
    // with the header that gives the command size of 14.
    for (int i = 0; i < kCommandLayoutColumns && CommandLayoutTable[type][i]; ++i)
      total += CommandFieldWidth(CommandLayoutTable[type][i]);
    EXPECT_EQ(total + 12u, CommandTypeSize(type)) << "type " << type;
  }
  // These two rows must stay blank: type 0 is no command, and the lobby session is not converted
  // by the table.
  for (int i = 0; i < kCommandLayoutColumns; ++i) {
    EXPECT_EQ(CommandLayoutTable[0][i], 0);
    EXPECT_EQ(CommandLayoutTable[kCmdLobbySession][i], 0);
  }
}

// On the big-endian build exactly the multi-byte payload fields are reversed;
// on a little-endian host nothing changes. The header is copied as it stands.
TEST(CommandByteOrder, EachRowReversesExactlyItsMultiByteFields) {
  for (const TypeFields& t : MultiByteFields()) {
    const uint32_t size = CommandTypeSize(t.type);
    // The output starts as zeros, so the comparison also fails if a single-byte field or part of
    // the header is not copied.
    std::vector<uint8_t> in = Patterned(t.type, size), want = in, out(size, 0);
    if (cdv::kHostBigEndian)
      for (const Span& s : t.fields) std::reverse(want.begin() + s.at, want.begin() + s.at + s.width);
    std::string printed =
        Converted(reinterpret_cast<const GameCommand*>(in.data()), reinterpret_cast<GameCommand*>(out.data()));
    EXPECT_EQ(out, want) << "type " << t.type;
    EXPECT_EQ(printed, "") << "type " << t.type;
    // In place gives the same bytes.
    SwapGameCommand(reinterpret_cast<GameCommand*>(in.data()), reinterpret_cast<GameCommand*>(in.data()));
    // The expected bytes were copied from the input before it was overwritten, so they still serve
    // here.
    EXPECT_EQ(in, want) << "type " << t.type;
  }
}

TEST(CommandByteOrder, ConvertingTwiceRestoresEveryByte) {
  for (uint32_t type = 0; type <= kGameCommandTypeCount; ++type) {
    const uint32_t size = type ? CommandTypeSize(type) : 12;
    std::vector<uint8_t> in = Patterned(type, size), once(size), twice(size);
    SwapGameCommand(reinterpret_cast<GameCommand*>(once.data()), reinterpret_cast<const GameCommand*>(in.data()));
    // Without this the second call would read a command of zeros. For the other types the second
    // call finds type and size in the first result, which works because the header is copied
    // unreversed.
    if (type == 0) once = in;  // returned untouched, nothing copied
    SwapGameCommand(reinterpret_cast<GameCommand*>(twice.data()), reinterpret_cast<const GameCommand*>(once.data()));
    if (type == 0) twice = once;
    EXPECT_EQ(twice, in) << "type " << type;
  }
}

TEST(CommandByteOrder, DividendOneTravelsAsTheBytesOfLittleEndianOne) {
  CmdSetDividend c;
  CommandInit(&c, kCmdSetDividend);
  c.company = 4;
  c.dividend = 1.0f;
  // With no output buffer given, the result has to be read through the returned pointer.
  const uint8_t* wire = reinterpret_cast<const uint8_t*>(SwapGameCommand(nullptr, &c.header));
  const std::vector<uint8_t> payload(wire + 12, wire + 17);
  // 1.0f is 0x3F800000, hence 00 00 80 3F with the low byte first. It follows the company byte
  // directly, at offset 13, so the field is unaligned.
  EXPECT_EQ(payload, (std::vector<uint8_t>{4, 0x00, 0x00, 0x80, 0x3F}));
}

TEST(CommandByteOrder, ASizeThatMissesTheLayoutIsReported) {
  struct Case {
    uint32_t size;
    const char* printed;
  };
  const Case cases[] = {
      {14, ""},
      {15, "Swap Error: size == 3\ntotal == 2\ntype == 11\n"},
      {13, "Swap Error: size == 1\ntotal == 2\ntype == 11\n"},
  };
  for (const Case& c : cases) {
    // The 0xEE filler exposes stray writes: at size 15 the input's byte 14 is 0x11, so copying it
    // would show. The reported size leaves out the header, 15 - 12 = 3.
    std::vector<uint8_t> in = Patterned(kCmdSetGameSpeed, c.size), out(c.size, 0xEE);
    EXPECT_EQ(Converted(reinterpret_cast<const GameCommand*>(in.data()), reinterpret_cast<GameCommand*>(out.data())),
              c.printed)
        << c.size;
    // The two byte fields (as far as they fit) are copied; nothing beyond them.
    for (uint32_t i = 0; i < c.size; ++i) EXPECT_EQ(out[i], i < 14 ? in[i] : 0xEE) << c.size << " byte " << i;
  }
}

// A short command converts only what lies within its size and writes nothing
// past it.
TEST(CommandByteOrder, AShortCommandIsConvertedOnlyWithinItsSize) {
  const uint32_t size = 16;  // a track command cut after x0 and one byte of y0
  // The output has room for the whole 26-byte command, so a write past the 16 given bytes lands in
  // the filler and is seen.
  std::vector<uint8_t> in = Patterned(kCmdBuildTrack, size), out(26, 0xEE);
  std::string printed =
      Converted(reinterpret_cast<const GameCommand*>(in.data()), reinterpret_cast<GameCommand*>(out.data()));
  EXPECT_EQ(printed, "Swap Error: size == 4\ntotal == 14\ntype == 22\n");
  std::vector<uint8_t> want = in;
  // Byte 12 is a field of its own, so x0 takes bytes 13 and 14, and y0 would need 15 and 16.
  if (cdv::kHostBigEndian) std::swap(want[13], want[14]);
  want[15] = 0xEE;  // y0 does not fit: not copied
  want.resize(26, 0xEE);
  EXPECT_EQ(out, want);
}

TEST(CommandByteOrder, UnknownTypesAreReturnedUntouched) {
  // These lie just below the known types, just above the last one, 47, and at the far end of the
  // range.
  for (uint32_t type : {0u, 48u, 0xFFFFFFFFu}) {
    std::vector<uint8_t> in = Patterned(type, 16), copy = in;
    GameCommand out{};
    const GameCommand* result = SwapGameCommand(&out, reinterpret_cast<const GameCommand*>(in.data()));
    // The result is the input pointer and not the output buffer, so a caller has to go by the
    // return value.
    EXPECT_EQ(result, reinterpret_cast<const GameCommand*>(in.data())) << type;
    EXPECT_EQ(in, copy);
    EXPECT_EQ(out.type, 0u);
  }
}
