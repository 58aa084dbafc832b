// Least form until network play exists: never more than one human player.
#include "net/net_version.h"

int NetGetCommonVersion() { return kNetOwnVersion; }
