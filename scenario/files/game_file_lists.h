// The lists the records of a game file make through one another: a cell's
// objects, a city's buildings, a building's cargo lots, saved tiles and
// service links, a station's waiting lots and service links, a track piece's
// trains and a train's units. Freeing a world walks and unlinks them, so a
// file is taken only when every list is whole.
#pragma once
#include <cstdint>
#include <vector>

struct RecordPool;

// Why the lists of a file's records are unsound, or null when every one is
// whole: each node a live record of its pool, on one list of its kind only
// (so no list runs in a ring or into another), owned by the record whose
// list holds it where the node names its owner, and every service link on
// both its station's list and its building's. pools are the file's fifteen
// pools in file order, cellHeads the first object of every cell. The reader
// asks it of a file and the writer of the world in play, so that no file is
// written that the reader would refuse.
const char* GameFileListsProblem(RecordPool* const* pools, const std::vector<uint16_t>& cellHeads);
