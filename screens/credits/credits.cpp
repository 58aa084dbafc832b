#include "screens/credits/credits.h"

#include <cstdio>

#include "platform/core/language.h"
#include "platform/port/jorv_options.h"
#include "screens/dialogs/message_box.h"

void ShowCredits() {
  char text[128];
  std::snprintf(text, sizeof text, "%s %s", GetText(2413), jorv_product_version());
  ShowMessageBox(text, 1);
}
