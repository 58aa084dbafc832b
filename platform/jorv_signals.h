// Signal handling and the crash report.
#pragma once

void jorv_install_signal_handlers();
