// Game commands and command batches come from peers and files: queued alone,
// unpacked from the host's batches or sent to the host, anything must be
// refused or performed without reading outside a record.
#include <cstddef>
#include <cstdint>

#include "tests/support/command_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  cdv_test::RunCommandInput(data, size);
  return 0;
}
