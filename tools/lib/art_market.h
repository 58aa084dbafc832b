// The art of the stock market and the player screens:
//   "stockdtl.imb" - 0 the exchange hall backdrop (1024 x 768), 1 and 2 a
//     button plate (120 x 28) up and pressed, 3 and 4 the two tabs below the
//     ledger with the market (3) or the company (4) tab in front, 5 and 6
//     the tab captions, 7 the ledger sheet (880 x 480), 8 the frame around
//     the viewed player's small portrait (32 x 40);
//   "playrdtl.imb" - 0 the edge decoration of a player page (262 x 540);
//   "plisthdr.imb" - 0 and 1 empty, 2-5 the legend plates of the player list;
//   "bigp00.imb" .. "bigp40.imb" - the large portraits (image 0, 244 x 260),
//     the box of a player page's portrait: 00 nobody, as in the sets below;
//   "port_56.imb" - the portraits (56 x 64, in the boxes of the company book,
//     the stock market, the player list and the identity dialog) and
//     "port_14.imb" the small ones (30 x 35, the stock market's row of
//     players): 0 nobody, 1-40 the characters;
//   "brplyr00.imb" .. "brplyr40.imb" - portrait n as image 0 (56 x 64), the
//     info panel's picture beside news naming a player.
#pragma once
#include <string>
#include <vector>

#include "tools/lib/imb_writer.h"

inline constexpr int kArtBigPortraitW = 244, kArtBigPortraitH = 260;
inline constexpr int kArtPortraitW = 56, kArtPortraitH = 64, kArtSmallPortraitW = 30, kArtSmallPortraitH = 35;

std::vector<ImbImage> ArtMarketSet(const std::string& name);
std::vector<std::string> ArtMarketSetNames();
