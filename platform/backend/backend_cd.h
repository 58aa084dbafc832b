// CD-ROM drives through the backend: how many there are and the device name of each.
#pragma once

// Number of CD-ROM drives, or -1 when the backend was started without CD-ROM support.
int BackendCdNumDrives();
// Device name of drive i (for example "/dev/cdrom"), null when there is no such drive.
const char* BackendCdName(int drive);
