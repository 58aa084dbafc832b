// The boxes and windows the model asks for through its notifications: boxes
// with a body the screens build for its kind, the win/lose window and the
// high-score tables.
#pragma once
#include <cstdint>

struct RefusalValues;

// A box of the model's with the body of its kind (MessageBoxContent); a kind
// without a body here is a plain box (content -1 or below: none).
int ShowContentBox(const char* text, int style, int contentHeight, int contentKind);
// A game command refused when it ran: on the machine of the player who sent
// it, the reason in a message box among the game's messages; nothing on the
// others.
void TellCommandRefused(uint32_t commandType, int32_t player, int32_t company, int32_t reasonText,
                        const RefusalValues* values);
// Installs the handlers above and the scenario-end windows in the view
// notifications.
void InstallDialogNotices();
