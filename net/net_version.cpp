// Every game has one human player until network play is written, so the common
// version is always this program's own.
#include "net/net_version.h"

int NetGetCommonVersion() { return kNetOwnVersion; }
