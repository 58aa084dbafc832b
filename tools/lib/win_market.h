// The layouts of the stock market and the player screens, from the control
// ids their code uses:
//   "stockdtl.win" - the stock market (1024 x 768): 1900 the ledger page the
//     code draws into, 1901 the tab picture, 1902 and 1903 the tab captions,
//     1904 and 1905 the tabs, 1906 company screen, 1907 player screen, 1908
//     the area over the viewed player's large portrait, 1976 refresh, 1978
//     map;
//   "playrdtl.win" - the player book (1024 x 768): 1001 and 1002 the pages,
//     1003 and 1074 company screen, 1004 stock market, 1005 the portrait's
//     pop-up area, 1072 stations, 1073 trains, 1076 and 1077 the previous and
//     next player, 1078 map, 1079 the player list;
//   "Playrlst.win" - the player list (1024 x 768): 1501 the list (rows of
//     980 x 124), 1572-1574 and 1578 the other screens, 1582 the player
//     book, 1583-1586 the legend.
#pragma once
#include "tools/lib/win_writer.h"

inline constexpr const char* kWinStockName = "stockdtl.win";
inline constexpr const char* kWinPlayerDetailName = "playrdtl.win";
inline constexpr const char* kWinPlayerListName = "Playrlst.win";

WinLayout WinStockLayout();
WinLayout WinPlayerDetailLayout();
WinLayout WinPlayerListLayout();
