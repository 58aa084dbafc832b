/*
 * Lists the chat texts by number. A new command word needs care: "#win", say, would be found
 * inside "#wingold", "#winsilver", "#winbronze" and "#winnow", since words match anywhere in the
 * line.
 */
#include "tools/lib/kit_chat_texts.h"

std::vector<LngEntry> KitChatTexts() {
  return {
      {2720, "The scenario was ended from the chat line."},
      {2721, "The scenario was given up from the chat line."},
      {2722, "#wingold"},
      {2723, "#winsilver"},
      {2724, "#winbronze"},
      {2725, "#winnow"},
      {2726, "#giveup"},
      {2727, "#purse"},
      {2728, "#pocket"},
      {2729, "#vault"},
      {2730, "#till"},
      {2731, "#openland"},
      {2732, "#express"},
      {2733, "#newsteam"},
      {2734, "#havoc"},
      {2735, "#allmodels"},
      {2736, "#busymills"},
      {2737, "#boomtowns"},
  };
}
