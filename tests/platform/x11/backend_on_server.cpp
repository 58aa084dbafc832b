/*
 * Calls BackendInit up to 50 times, pausing 100 ms between tries, 4.9 seconds of pauses at most.
 */
#include "tests/platform/x11/backend_on_server.h"

#include <unistd.h>

#include "platform/backend/backend.h"

int BackendInitOnServer() {
  int init = BackendInit(kBackendInitVideo);
  for (int i = 1; i < 50 && init != 0; ++i) {
    usleep(100000);
    init = BackendInit(kBackendInitVideo);
  }
  return init;
}
