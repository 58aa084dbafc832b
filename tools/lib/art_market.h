// The art of the stock market and the player screens:
//   "stockdtl.imb" - 0 the exchange hall backdrop (1024 x 768), 1 and 2 a
//     button plate (120 x 28) up and pressed, 3 and 4 the two tabs below the
//     ledger with the market (3) or the company (4) tab in front, 5 and 6
//     the tab captions, 7 the ledger sheet (880 x 480), 8 the frame around
//     the viewed player's small portrait (32 x 40);
//   "playrdtl.imb" - 0 the edge decoration of a player page (262 x 540);
//   "plisthdr.imb" - 0 and 1 empty, 2-5 the legend plates of the player list;
//   "bigp01.imb" .. "bigp40.imb" - the large portraits (image 0, 180 x 232).
#pragma once
#include <string>
#include <vector>

#include "tools/lib/imb_writer.h"

std::vector<ImbImage> ArtMarketSet(const std::string& name);
std::vector<std::string> ArtMarketSetNames();
