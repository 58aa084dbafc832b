// Every game has one human player until network play is written, so the common
// version is this program's own unless the stand-in control names an older peer.
#include "net/net_version.h"

namespace {
int g_StandInVersion = 0;
}

int NetGetCommonVersion() { return g_StandInVersion ? g_StandInVersion : kNetOwnVersion; }

void NetSetCommonVersionStandIn(int version) { g_StandInVersion = version; }
