// Signal handling and the crash report.
#pragma once

// Catches SIGHUP, SIGQUIT, SIGABRT and SIGSEGV (SIGINT keeps its default).
void jorv_install_signal_handlers();
// Writes the report of the signal and ends the process (or hands it to the
// support tool after an abort or a segmentation fault).
[[noreturn]] void jorv_signal_handler(int sig);
// Formats into a 4096-byte buffer and writes a non-empty result to fd (when
// not negative) and to standard error.
void jorv_fdprintf(int fd, const char* format, ...) __attribute__((format(printf, 2, 3)));
void jorv_debug_break();

// Where the "Please send" texts ask for reports to go.
extern const char kJorvSupportAddress[];
