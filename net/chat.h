// Chat lines of a network game and the typed test commands of a game alone.
// The last lines live here with their arrival times; the presentation shows
// them in its chat area (control 4900) and lets the player type a line
// (ChatWindowRun, screens/chat). On the set-up screen received lines go into
// the lobby's chat list instead.
#pragma once
#include <cstddef>
#include <cstdint>

#include "world/state/net_queries.h"

constexpr int32_t kChatMaxLines = 6;
constexpr uint32_t kChatLineLifeMs = 14000;
// A received text is cut to this many characters before it is formatted.
constexpr size_t kChatTextLimit = 900;
// The chat text area and the chat edit line of "chat.win"; the lobby's chat
// list.
constexpr int32_t kChatAreaId = 4900, kChatEditId = 4901, kLobbyChatListId = 3223;

struct ChatLine {
  char* text;        // the formatted line, on the heap
  uint32_t arrived;  // ticks
};
// Oldest first.
struct ChatLineList {
  ChatLine line[kChatMaxLines];
  int32_t count;
};
extern ChatLineList ChatLines;

// Sends message 4 (the text with its closing NUL) and shows the line here at
// once as this machine's own.
void NetSendChat(uint32_t destination, const char* text);
// The body of a received message 4, of length bytes (a NUL is not needed):
// on the set-up screen into the lobby's list, else into the chat area.
void NetShowChatLine(int32_t sender, const char* text, size_t length);
// A peer's line in a game; dropped unless the sender is in the player table.
void ChatShowNetLine(int32_t sender, const char* text, size_t length);
// A peer's line in the lobby list 3223, the same way.
void LobbyShowChatLine(int32_t sender, const char* text, size_t length);
// The lobby's chat list keeps its newest kLobbyChatMaxRows lines: a peer's
// flood of lines cannot grow it without end. The set-up screen says when it
// makes a fresh (empty) list.
constexpr int32_t kLobbyChatMaxRows = 200;
void LobbyChatListMade();
// Sends the lobby's typed line to every other machine (not shown here: the
// lobby list shows only the others' lines); nothing for a blank line.
void LobbySendChat(const char* text);
// "{[HJL]name:  text}" with both parts shown as plain text, the text cut to
// kChatTextLimit.
void ChatFormatLine(char* out, size_t size, const char* name, const char* text, size_t length);

void ChatAddLine(const char* text);
void ChatDropOldest();
// Shows the lines, each followed by a line break, in the chat area.
void ChatRefresh();

// Every command word found anywhere in the text (any case) acts, in the
// table's order.
void ChatCommand(const char* text);
// Clears every typed switch; a session opening starts without them.
void TypedSwitchesClear();
