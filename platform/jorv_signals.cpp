// Least form until the crash report is built.
#include "platform/jorv_signals.h"

void jorv_install_signal_handlers() {}
