#include "screens/chat/chat_window.h"

#include <string>

#include "net/chat.h"
#include "net/net_message.h"
#include "net/net_players.h"
#include "platform/core/strutil.h"
#include "screens/manager/screen_manager.h"
#include "ui/controls/control_base.h"
#include "ui/controls/text_edit.h"
#include "ui/status_line.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"

namespace {

Window* g_SessionChatWindow = nullptr;

Window* Load() {
  Window* w = new Window;
  WindowInit(w);
  if (!WindowLoad(w, 0, 0, kChatLayoutName)) {
    WindowDestroy(w, 1);
    return nullptr;
  }
  UiAddWindow(w, 1, 1, 0);
  // Tab ends the line as Return does; the line is enabled only while typed.
  if (Control* edit = WindowFindControl(w, kChatEditId)) {
    edit->style |= kStyleEditTabAccepts;
    ControlClearState(edit, kStateActive);
  }
  return w;
}

void Remove(Window* w) {
  UiRemoveWindow(w);
  WindowDestroy(w, 1);
}

}  // namespace

Window* ChatWindow() { return g_SessionChatWindow; }

void ChatWindowOpen() {
  // A session of a program without its UI (a model test, a server) shows
  // nothing.
  if (g_SessionChatWindow || !UiStarted) return;
  g_SessionChatWindow = Load();
  ChatRefresh();
}

void ChatWindowClose() {
  // A UI already stopped took its windows with it.
  if (g_SessionChatWindow && UiStarted) Remove(g_SessionChatWindow);
  g_SessionChatWindow = nullptr;
}

int ChatWindowRun() {
  if (g_CurrentScreenMode == 11 || g_CurrentScreenMode == 12) return 0;
  Window* temporary = g_SessionChatWindow ? nullptr : Load();
  Window* w = g_SessionChatWindow ? g_SessionChatWindow : temporary;
  Control* edit = w ? WindowFindControl(w, kChatEditId) : nullptr;
  if (!edit || !IsTextEdit(edit)) {
    if (temporary) Remove(temporary);
    return 0;
  }
  ControlSetState(edit, kStateActive, -1, -1);
  WindowSendMessage(w, 124, kChatEditId, reinterpret_cast<uintptr_t>(""), 0);
  UiStatusTextDisable();
  UiUpdateScreen(1, 0);
  UiMessage m{};
  EditBegin(edit, &m);
  // The session may have closed (and taken its window) while the line was
  // typed.
  const bool live = temporary || g_SessionChatWindow == w;
  const char* typed = live ? EditTextOf(edit) : nullptr;
  const std::string text = typed ? typed : "";
  if (!IsBlank(text.c_str())) {
    if (NetGetPlayerCount() > 1)
      NetSendChat(NetBroadcast, text.c_str());
    else
      ChatCommand(text.c_str());
  }
  if (temporary) {
    Remove(temporary);
  } else if (g_SessionChatWindow) {
    WindowSendMessage(g_SessionChatWindow, 124, kChatEditId, reinterpret_cast<uintptr_t>(""), 0);
    if (Control* e = WindowFindControl(g_SessionChatWindow, kChatEditId)) ControlClearState(e, kStateActive);
  }
  UiStatusTextEnable();
  UiUpdateScreen(1, 0);
  return 1;
}
