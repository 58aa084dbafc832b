// Kinds 3, 4 and 5 have no backend: opening one shows the kind's message and
// fails; every other operation does nothing.
#include "net/net_transport.h"
#include "platform/core/language.h"
#include "world/state/view_notify.h"

namespace {

constexpr int32_t kTextKind3 = 372;
constexpr int32_t kTextKind4 = 382;
constexpr int32_t kTextKind5 = 383;

// The 0 makes the open count as failed, since a table's open reports 1 on success.
int Refuse(int32_t text) {
  g_ViewNotify.ShowMessageBox(GetText(text), 1, 0, 0);
  return 0;
}
int OpenKind3(const char*) { return Refuse(kTextKind3); }
int OpenKind4(const char*) { return Refuse(kTextKind4); }
int OpenKind5(const char*) { return Refuse(kTextKind5); }
void Nothing() {}
int EnumerateNothing() { return 0; }
int HostNothing(const char*) { return 0; }
int JoinNothing(const NetSessionInfo*) { return 0; }
void SendNothing(uint32_t, const uint8_t*, uint32_t) {}

// Only open differs between the kinds, so the other eight entries are filled here in the field
// order of NetTransportOps; a field added or moved there must be matched here.
constexpr NetTransportOps Ops(int (*open)(const char*)) {
  return {open, Nothing, EnumerateNothing, HostNothing, Nothing, JoinNothing, SendNothing, Nothing, Nothing};
}
const NetTransportOps kKind3 = Ops(OpenKind3);
const NetTransportOps kKind4 = Ops(OpenKind4);
const NetTransportOps kKind5 = Ops(OpenKind5);

}  // namespace

// A kind other than 4 or 5 falls to kind 3's table, so the caller limits the range first, as
// NetTransportOpsFor does.
const NetTransportOps& NullTransportOps(int32_t kind) { return kind == 4 ? kKind4 : kind == 5 ? kKind5 : kKind3; }
