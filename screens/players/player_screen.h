// The player book (mode 5, "playrdtl.win"): one player in play as two pages,
// the portrait, name and fortune first, then the holdings twelve a page; and
// the player list (mode 9, "Playrlst.win").
#pragma once
#include <cstdint>

#include "ui/ui_message.h"

struct Bitmap;
struct Player;

// The spread shown (even: left page p, right page p + 1).
extern int32_t PlayerScreenSpread;

void PlayerScreenBuild();
int PlayerScreenProc(UiMessage* msg);
void PlayerScreenLeave();
// Selects another player: on screen 5 the links go and the big portrait is
// reloaded.
void PlayerScreenSelect(int32_t player);
void PlayerScreenLoadPortrait(int redraw);
void PlayerScreenTurn(int32_t spread);
// The pages a player's book has: two, and one for each twelve holdings.
int32_t PlayerScreenPageCount(const Player* player);
// The big portrait set of a stored portrait index ("bigp01.imb" ..); portrait
// 0, the first character's figure of nobody, and an index outside 1-40 (as
// the smaller portraits show it) give "bigp00.imb".
void PlayerBigPortraitName(char* out, int size, uint32_t stored);
// The set cash edit of link 2802: the typed value becomes command 13.
void PlayerScreenSetCash();
void PlayerPageList1Draw(int, int, int, int, int x, int y, int w, int h, int);
void PlayerPageList2Draw(int, int, int, int, int x, int y, int w, int h, int);
void PlayerPageLinkHover(int id, int wasHovered, int entering, int x, int y, int, int);

void PlayerListScreenFill();
int PlayerListScreenProc(UiMessage* msg);
void PlayerListRowDraw(int controlId, int row, const char* text, int item, int x, int y, int w, int h, int selected);
void PlayerListSelect(int, int item);
void PlayerListHeaderClick(int n, int);
