// The map editor's settings dialogs over a header and events from a file:
// every page of the map settings dialog and of the event dialog is built on
// the bytes, then the event dialog is cancelled and the map settings closed
// by OK or Cancel. Cancel must give the header back byte for byte.
#include <stdlib.h>
#include <strings.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "economy/player.h"
#include "engine/core/engine.h"
#include "engine/display/pixel_format.h"
#include "engine/display_colours.h"
#include "engine/draw/bitmap.h"
#include "engine/text/font_table.h"
#include "platform/backend/backend_null.h"
#include "platform/core/language.h"
#include "platform/core/pack.h"
#include "platform/port/jorv_options.h"
#include "platform/port/jorv_paths.h"
#include "scenario/events/event_record.h"
#include "scenario/events/event_texts.h"
#include "scenario/game_file_header.h"
#include "screens/editor/event_editor.h"
#include "screens/editor/map_settings_dialog.h"
#include "sim/commands/command_queue.h"
#include "tests/support/static_world_tables.h"
#include "tools/lib/art_ui.h"
#include "tools/lib/datagen.h"
#include "tools/lib/lng_writer.h"
#include "tools/lib/pack_writer.h"
#include "ui/controls/control_base.h"
#include "ui/controls/list_box.h"
#include "ui/cursor.h"
#include "ui/input/input_queue.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/state/object_pools.h"
#include "world/state/world_life.h"

namespace {

// Each input becomes a map header and up to two events, on which the real dialogs are opened with
// no user present. OpenMapSettingsDialog returns once the dialog is closed, so the work is done by
// Drive, hooked in as the idle pass: it turns the pages and queues clicks. g_Stage tells one pass
// how far the last one got, and g_Cancel which button ends the settings dialog. Init runs once,
// builds a data pack in a temporary directory and leaves the world and screen for later runs.
const char* const kItems[] = {"mapset.win", "eventset.win", "mapset.imb", "trainbuy.imb", "trndbut.imb",
                              "horsb_1.imb", "horsb_2.imb", "kitbutt.imb", "kitscrl.imb", "kitlist.imb",
                              "eventset.imb", "tbbuillb.imb", "tbeffelb.imb", "tbmaplb.imb", "eagled.imb",
                              "eagled.win", "helpd.win", "helpd.imb", "port_56.imb", "bpbuildi.imb"};

// Fonts and colour tables are taken by kind, the rest by name with case ignored. An entry refused
// here is not built at all.
bool Wanted(const DatagenEntry& e) {
  if (e.kind == DatagenKind::kFont || e.kind == DatagenKind::kColourTable) return true;
  for (int n = 1; n < kFontCount; ++n)
    if (strcasecmp(e.name.c_str(), kFontMetrics[n].glyphSet) == 0) return true;
  for (const char* n : kItems)
    if (strcasecmp(e.name.c_str(), n) == 0) return true;
  for (const std::string& n : ArtBarSetNames())  // the bars made to their lists
    if (strcasecmp(e.name.c_str(), n.c_str()) == 0) return true;
  return false;
}

// The steps depend on each other: the pack is on disk before PackOpenAll looks for it. A failed
// step that is checked aborts, since no input could be tried without it.
void Init() {
  static bool done = false;
  if (done) return;
  done = true;
  // A writable array, because mkdtemp puts the real name over the six X characters.
  char dir[] = "/tmp/cdv-fuzz-mapset-XXXXXX";
  if (!mkdtemp(dir)) abort();
  const std::string root = dir;
  // Both variables are set before the paths are worked out, to keep the run in its own directory.
  setenv("HOME", root.c_str(), 1);
  setenv("CDV_DEMO_DATA", (root + "/data").c_str(), 1);
  jorv_init_names("cdv_demo", "1.54c Demo", "Cindervale");
  jorv_init_paths("cdv_demo");
  std::vector<PackWriterItem> items;
  for (const DatagenEntry& e : DatagenCatalogue())
    if (Wanted(e)) items.push_back(PackWriterNamed(e.name, e.build()));
  if (system(("mkdir -p " + root + "/data/data").c_str()) != 0) abort();
  if (!PackWriterSave(root + "/data/data/cdv.pk2", items)) abort();
  PackOpenAll();
  ColourDepthIndex = 0;
  PixelFormatSet(kFormatRgb565, 0xF800, 0x7E0, 0x1F);
  ShadeTablesAlloc();
  BuildUiColours();
  NullBackendSetTicks(10000);
  BitmapCreate(&ScreenBitmap, kEncodingPlain, 1024, 768, 0);
  UiAllocState();
  UiStarted = 1;
  g_UiCursor = new Cursor{};
  CommandPoolsCreate();
  std::string lng, error;
  if (!LngFormat(DatagenLanguageTexts(), "", &lng, &error)) abort();
  g_Language = ParseLanguageText(lng.data(), static_cast<uint32_t>(lng.size()));
  StaticTablesForWorld();
  if (!WorldNew(64, 64)) abort();
  PlayerCreate(1, "First", nullptr, 1);
}

// Queues three events at the control's centre: window x 100, control x 20 and width 50 give 145.
// Nothing happens until the modal loop reads them. A control that is absent or has no window
// queues nothing, and a later pass tries again.
void ClickOn(uint32_t id) {
  Control* c = UiFindControl(static_cast<int32_t>(id));
  if (!c || !c->window) return;
  InputEvent e{};
  e.type = 6;
  e.x = c->window->x + c->x + c->w / 2;
  e.y = c->window->y + c->y + c->h / 2;
  InputQueuePush(e);
  e.type = 2;
  e.flags = 0x400;
  InputQueuePush(e);
  e.type = 3;
  e.flags = 0;
  InputQueuePush(e);
}

bool g_Cancel = false;
// 0 until the settings pages have been shown, 1 after that, 2 once the event pages have been too.
int g_Stage = 0;
int g_Closing = 0;  // passes spent closing what is open

// Drives the dialogs from the modal loops' idle passes.
void Drive() {
  // Earlier clicks must be used up first, or passes would pile up more of them.
  if (InputQueueCount() != 0) return;
  if (ModalDepth == 1 && g_MapSettings.window && g_Stage == 0) {
    // Moved on before the calls below, so that an idle pass run from inside them does not start
    // this branch again.
    g_Stage = 1;
    for (int page = 0; page <= 14; ++page) MapSettingsShowPage(0, page);
    if (g_EventPool->usedCount) EventEditorOpen(EventNth(0));
    ClickOn(g_Cancel ? kMapSettingsCancel : kMapSettingsOk);
  } else if (ModalDepth == 2 && EventEditorWindow() && g_Stage == 1) {
    g_Stage = 2;
    for (int page = 0; page <= 6; ++page) EventEditorShowPage(0, page);
    ClickOn(kEventCancel);
  } else if (ModalDepth > 0) {
    // Turns a dialog that refuses to close into a reported failure instead of an endless loop; the
    // 1001st such pass aborts.
    if (++g_Closing > 1000) {
      std::fprintf(stderr, "The dialogs do not close\n");
      abort();
    }
    // A box of a refusal or a warning: its own button; else the dialog open
    // on top is closed the way this input closes it.
    for (uint32_t id : {104u, 102u, 103u}) {
      Control* c = UiFindControl(static_cast<int32_t>(id));
      // Ids are tried in the order listed and the first visible one is clicked, one per pass.
      if (c && ControlIsVisible(c)) {
        ClickOn(id);
        return;
      }
    }
    // The event dialog lies over the settings, so it has to go first.
    ClickOn(EventEditorWindow() ? kEventCancel : g_Cancel ? kMapSettingsCancel : kMapSettingsOk);
  }
}

}  // namespace

// Byte 0 picks Cancel or OK by its lowest bit; the header follows, then the event records.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  Init();
  g_Cancel = data[0] & 1;
  g_Stage = 0;
  g_Closing = 0;
  ++data;
  --size;
  const size_t headerBytes = size < sizeof(GameFileHeader) ? size : sizeof(GameFileHeader);
  // Cleared first, so a short input leaves zeros in the rest and not the last run's header.
  std::memset(&g_GameFileHeader, 0, sizeof g_GameFileHeader);
  std::memcpy(&g_GameFileHeader, data, headerBytes);
  data += headerBytes;
  size -= headerBytes;
  while (g_EventPool->usedCount) DeleteEvent(EventIdOf(EventNth(0)));
  // Takes whole records only; a shorter tail is ignored.
  for (int n = 0; n < 2 && size >= sizeof(EventRecord); ++n) {
    EventRecord e;
    EventInit(&e);
    uint8_t* bytes = reinterpret_cast<uint8_t*>(&e);
    // Past the text slots, which stay empty as every loaded event's do.
    std::memcpy(bytes + 16, data + 16, sizeof e - 16);
    // Has to follow the copy, which would put input bytes back in these references.
    std::memset(e.message_text_ref, 0, 16);
    EventTextsOfRecord(&e)->texts[3] = "Fuzzed";
    EventAddToPool(&e);
    EventDestroy(&e, 0);
    data += sizeof e;
    size -= sizeof e;
  }
  const GameFileHeader before = g_GameFileHeader;
  // Set before opening, as nothing else would click a button to let the call return.
  g_UiGameHooks.idle = Drive;
  InputQueueClear();
  const bool kept = OpenMapSettingsDialog(&g_GameFileHeader);
  g_UiGameHooks.idle = nullptr;
  InputQueueClear();
  // After Cancel, a true result is as wrong as a changed header. After OK the header may change,
  // so it is not compared.
  if (g_Cancel && (kept || std::memcmp(&before, &g_GameFileHeader, sizeof before) != 0)) {
    std::fprintf(stderr, "Cancel did not restore the header\n");
    abort();
  }
  return 0;
}
