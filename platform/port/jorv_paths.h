// Home, preferences, installation and CD directories of the porting library.
#pragma once
#include <cstddef>
#include <cstdint>

// Every directory text, and every output of jorv_split_path, holds this many
// bytes with the terminator; longer paths are cut.
enum { JORV_PATH_MAX = 4096 };

const char* jorv_home_dir();
void jorv_init_paths(const char* argv0);
const char* jorv_prefs_dir();
const char* jorv_data_dir();
const char* jorv_cd_dir();
int jorv_has_cd_dir();
void jorv_set_cd_dir(const char* path);

// Path builders: "<dir>/<name>" into buffer (at most size bytes); they return buffer.
char* jorv_prefs_file(const char* name, char* buffer, size_t size);
// Under the installation directory, or under the CD directory when it is not
// readable there and a CD directory is set.
char* jorv_find_data_file(const char* name, char* buffer, size_t size);
char* jorv_cd_file(const char* name, char* buffer, size_t size);
// Asks the prompt (when one is installed) while the file is not readable; the
// prompt returns non-zero to stop asking.
typedef int (*jorv_data_file_prompt)(const char* name);
void jorv_set_data_file_prompt(jorv_data_file_prompt prompt);
char* jorv_find_data_file_ask(const char* name, char* buffer, size_t size);

// The mount point of a device: 1 found, 0 not found, -1 error.
int jorv_getmountpoint(const char* device, char* out, size_t size);
// The mount table read by jorv_getmountpoint ("/etc/mtab" unless changed).
void jorv_set_mount_table(const char* path);

uint32_t jorv_free_disk_kb(const char* path);
// Each output may be null, else holds JORV_PATH_MAX bytes. The drive is always empty.
void jorv_split_path(const char* path, char* drive, char* dir, char* fname, char* ext);

// Back to the directories of a process that has not started (tests start from here).
void jorv_reset_paths();
