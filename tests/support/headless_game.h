// The headless game the screen tests play: the null backend's 1024 x 768
// RGB565 screen, a pack of the data kit's items in temporary game folders
// (fonts and colour tables always, the layouts and art a test names), the
// kit's English texts, a small world, the view handlers and the game's own
// message handlers installed; and a player script that feeds input events
// into the real message loop from the UI's idle hook, one step at a time,
// as a player would. Commands the screens submit are recorded; pictures of
// the screen are compared with reviewed references.
#pragma once
#include <gtest/gtest.h>
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display_colours.h"
#include "engine/draw/bitmap.h"
#include "engine/draw/primitives.h"
#include "engine/sound/sfx.h"
#include "engine/text/font_table.h"
#include "platform/backend/backend_null.h"
#include "platform/core/language.h"
#include "platform/core/pack.h"
#include "platform/core/random.h"
#include "platform/core/resource_cache.h"
#include "platform/port/jorv_config.h"
#include "screens/manager/game_input.h"
#include "screens/dialogs/message_box.h"
#include "screens/main/status_bar.h"
#include "screens/panels/side_panel.h"
#include "screens/tools/build_tools.h"
#include "screens/manager/screen_manager.h"
#include "sim/commands/command_queue.h"
#include "tests/engine/draw_fixture.h"
#include "tests/support/game_dirs.h"
#include "tests/support/ground_art.h"
#include "tests/support/stand_in_items.h"
#include "tests/support/static_world_tables.h"
#include "tools/lib/art_canvas.h"
#include "tools/lib/datagen.h"
#include "tools/lib/lng_writer.h"
#include "tools/lib/pack_writer.h"
#include "ui/controls/control_base.h"
#include "ui/controls/text_edit.h"
#include "ui/cursor.h"
#include "ui/input/event_pump.h"
#include "ui/input/input_queue.h"
#include "ui/manager/overlay_state.h"
#include "ui/movie/movie_control.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/win_layout.h"
#include "ui/windows/window.h"
#include "world/state/shared_images.h"
#include "world/state/game_data_init.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/state/world_life.h"

namespace cdv_test {

// The same, built once per program for each list of names.
inline const std::vector<PackWriterItem>& KitPackItems(const std::vector<std::string>& names) {
  static std::vector<std::pair<std::vector<std::string>, std::vector<PackWriterItem>>> built;
  for (const auto& b : built)
    if (b.first == names) return b.second;
  built.emplace_back(names, KitPackItemsBuilt(names));
  return built.back().second;
}

// The message box's layouts and art.
inline std::vector<std::string> MessageBoxItems() { return {"eagled.win", "eagled.imb", "helpd.win", "helpd.imb"}; }

// A running UI on the null backend's screen, no world: the pack in
// temporary game folders, the game's message handlers installed. One at a
// time; everything goes with it.
class HeadlessUi {
 public:
  // items: the kit's items to build in full; extra: items of the test's own
  // (layouts of screens the kit does not make yet).
  // eightBit: an 8-bit screen through the kit's first palette.
  explicit HeadlessUi(const std::vector<std::string>& items, const std::vector<PackWriterItem>& extra = {},
                      bool eightBit = false)
      : eightBit_(eightBit) {
    const std::string pack = dirs_.Data("data/cdv.pk2");
    std::vector<PackWriterItem> all = KitPackItems(items);
    all.insert(all.end(), extra.begin(), extra.end());
    EXPECT_TRUE(PackWriterSave(pack, all));
    PackOpenAll();
    UseFormat(eightBit ? kFormatPalette : kFormatRgb565);
    if (eightBit) UseKitPalette();
    ShadeTablesAlloc();
    BuildUiColours();
    NullBackendSetTicks(10000);
    BitmapFreePixels(&ScreenBitmap);
    BitmapCreate(&ScreenBitmap, kEncodingPlain, 1024, 768, eightBit ? 1 : 0);
    FillBox(&ScreenBitmap, 0, 0, 1024, 768, Rgb5ToPixel(4, 6, 8), 0, 0, 0, 0, 0);
    UiAllocState();
    UiStarted = 1;
    RepaintHoldCount = 0;
    savedHooks_ = g_UiGameHooks;
    g_UiGameHooks.defaultHandler = GameKeyHandler;
    g_UiGameHooks.displayKeys = HandleDisplayKeys;
    g_UiGameHooks.gameEvent = DispatchGameEvent;
    g_UiGameHooks.idle = nullptr;
    g_UiCursor = new Cursor{};
    // The classes the UI's start registers beyond the built-in ones.
    ControlClassRegister(kControlMovie, MovieLoad);
    InputQueueClear();
    NullBackendClearEvents();
    // The pump's short sleeps move the test's clock: on the same passes in
    // every test.
    EventPumpReset();
    UiFreeDirtyRects();
    // The boxes tick the game, whose pump reads the command queues.
    ownQueues_ = g_QueuedCommandPool == nullptr;
    if (ownQueues_) CommandPoolsCreate();
  }
  ~HeadlessUi() {
    if (ownQueues_) CommandPoolsDestroy();
    while (WindowListTop) {
      Window* w = WindowListTop;
      UiRemoveWindow(w);
      WindowDestroy(w, 1);
    }
    CursorDestroy(g_UiCursor);  // a drag's save-under picture too
    delete g_UiCursor;
    g_UiCursor = nullptr;
    UiFreeDirtyRects();
    // The status line and the overlay messages, as the UI's stop frees them:
    // the next test's clock starts again at the same tick, under which a text
    // of this one would still hold the line.
    UiOverlaysFree();
    UiStarted = 0;
    FreeOptionBlocks();
    CaptureControl = HoveredControl = PressedControl = nullptr;
    CachedGameView = nullptr;
    g_UiGameHooks = savedHooks_;
    ControlClassRegister(kControlMovie, nullptr);
    InputQueueClear();
    BitmapFreePixels(&ScreenBitmap);
    ScreenBitmap = Bitmap{};
    DisplayColoursFree();
    // A movie with sound opens the device: the next test starts without it,
    // and no voice outlives the packs its samples came from.
    SfxClose();
    PackCloseAll();
    // Every cached object has gone with the packs: the world's handles too.
    SharedImagesClear();
    if (eightBit_) {
      UseFormat(kFormatRgb565);
      ShadeTablesAlloc();
      BuildUiColours();
    }
  }
  HeadlessUi(const HeadlessUi&) = delete;
  HeadlessUi& operator=(const HeadlessUi&) = delete;

  const GameDirs& dirs() const { return dirs_; }

 private:
  GameDirs dirs_;
  UiGameHooks savedHooks_{};
  bool ownQueues_ = false;
  bool eightBit_ = false;
};

// The screen remade in a pixel format (8-bit under the test palette or the
// kit's palette n, or RGB565), with the UI's colours for it; its pixels are
// left as they come.
inline void RemakeScreen(uint32_t code, int palette = -1) {
  UseFormat(code);
  if (palette >= 0) ChangePalette(palette);
  BitmapFreePixels(&ScreenBitmap);
  BitmapCreate(&ScreenBitmap, kEncodingPlain, 1024, 768, code == kFormatPalette ? 1 : 0);
  ShadeTablesAlloc();
  BuildUiColours();
}

// The screen remade in a pixel format and cleared to the tests' backdrop.
inline void ScreenInFormat(uint32_t code) {
  RemakeScreen(code);
  FillBox(&ScreenBitmap, 0, 0, 1024, 768, Rgb5ToPixel(4, 6, 8), 0, 0, 0, 0, 0);
}

// The screen as a picture, equal to the reviewed reference
// tests/screens/pictures/<name>.png.
inline void ExpectScreenPicture(const std::string& name) {
  UiUpdateScreen(1, 0);
  std::string message;
  EXPECT_TRUE(MatchesReference("screens/pictures", name, PictureOf(&ScreenBitmap), &message)) << message;
}

// The screen's pixel bytes.
inline std::vector<uint8_t> ScreenBytes() {
  const uint8_t* p = static_cast<const uint8_t*>(ScreenBitmap.pixels);
  const size_t bytes =
      static_cast<size_t>(ScreenBitmap.width) * ScreenBitmap.height * (BitmapIs8Bit(&ScreenBitmap) ? 1 : 2);
  return std::vector<uint8_t>(p, p + bytes);
}

// Whether the screen, once what is marked is repainted, is the screen drawn
// whole: nothing that changed was left unmarked.
inline bool ScreenIsPaintedWhole() {
  UiUpdateScreen(1, 0);
  const std::vector<uint8_t> painted = ScreenBytes();
  UiInvalidateScreen();
  UiUpdateScreen(1, 0);
  return ScreenBytes() == painted;
}

// The screen in 8-bit colour through the test palette (or the kit's palette
// n), the colours, the speed ramp and the game's fonts made again for it (a
// screen shown after this changes to its own palette).
inline void UseEightBitScreen(int palette = -1) {
  RemakeScreen(kFormatPalette, palette);
  BuildGreenRedRamp();
  const int numbers[3] = {1, 2, 7};
  for (int i = 0; i < 3; ++i) {
    ResRelease(g_GameDataFonts[i]);
    g_GameDataFonts[i] = ResLoadFont(numbers[i]);
  }
}

// While it lives, the screen is 8-bit through the test palette (cleared to
// the backdrop), with the UI colours made for it; then RGB565 again.
struct EightBitScreen {
  EightBitScreen() { ScreenInFormat(kFormatPalette); }
  ~EightBitScreen() { ScreenInFormat(kFormatRgb565); }
  EightBitScreen(const EightBitScreen&) = delete;
  EightBitScreen& operator=(const EightBitScreen&) = delete;
};

// The centre of a control on the screen; false when no open window has it.
inline bool ControlCentre(int32_t id, int* x, int* y) {
  Control* c = UiFindControl(id);
  if (!c || !c->window) return false;
  *x = c->window->x + c->x + c->w / 2;
  *y = c->window->y + c->y + c->h / 2;
  return true;
}

// The text a text control shows ("" when none).
std::string ControlText(int32_t id);

// One pointer event (6 a move, 2/3 a left press/release, 4/5 the right
// button's) at (x, y) with its button flags.
inline void PushPointer(uint32_t type, int x, int y, uint32_t flags) {
  InputEvent e{};
  e.type = type;
  e.x = x;
  e.y = y;
  e.flags = flags;
  InputQueuePush(e);
}

// A player: steps run in order from the UI's idle hook (and from Run's own
// loop), each when the input queue is empty and its condition holds, each
// feeding input events or running a check. Standing answers to message
// boxes run whenever a box opens that no step waits for.
class PlayerScript {
 public:
  using Condition = std::function<bool()>;
  using Action = std::function<void()>;

  // The newest script plays; an older one waits until it goes.
  PlayerScript() : outer_(active_) {
    savedIdle_ = outer_ ? outer_->savedIdle_ : g_UiGameHooks.idle;
    active_ = this;
    g_UiGameHooks.idle = &Idle;
  }
  ~PlayerScript() {
    active_ = outer_;
    g_UiGameHooks.idle = outer_ ? &Idle : savedIdle_;
  }
  PlayerScript(const PlayerScript&) = delete;
  PlayerScript& operator=(const PlayerScript&) = delete;

  // Waits until cond holds.
  PlayerScript& Until(Condition cond) { return Add(std::move(cond), nullptr); }
  // Waits until a message box is open (nested: deeper than depth).
  PlayerScript& UntilBox(int depth = 0) {
    return Until([depth] { return MessageBoxSerial() != 0 && ModalDepth > depth; });
  }
  // Runs code at this point of the play.
  PlayerScript& Do(Action action) { return Add(nullptr, std::move(action)); }
  // A key pressed and released; keys below 256 type their own character.
  PlayerScript& Key(uint32_t sym, uint32_t mods = 0) {
    const uint32_t character = sym < 256 && !(mods & 4) ? sym : 0;
    return Do([=] {
      PushKey(7, sym, mods, character);
      PushKey(8, sym, mods, character);
    });
  }
  PlayerScript& KeyDown(uint32_t sym, uint32_t mods = 0) { return Do([=] { PushKey(7, sym, mods, 0); }); }
  PlayerScript& KeyUp(uint32_t sym, uint32_t mods = 0) { return Do([=] { PushKey(8, sym, mods, 0); }); }
  // Characters typed into the control that has the input, a few a step: the
  // input queue holds 30 events.
  PlayerScript& Type(const std::string& text) {
    constexpr size_t kKeysAStep = 10;
    for (size_t at = 0; at < text.size(); at += kKeysAStep)
      Do([part = text.substr(at, kKeysAStep)] {
        for (unsigned char ch : part) {
          PushKey(7, ch, 0, ch);
          PushKey(8, ch, 0, ch);
        }
      });
    return *this;
  }
  // The pointer moved onto the control, a press and a release of the left
  // button (right: button 2).
  PlayerScript& Click(int32_t id, int button = 1) {
    return Do([id, button] {
      int x = 0, y = 0;
      if (!ControlCentre(id, &x, &y)) {
        ADD_FAILURE() << "no control " << id << " to click";
        return;
      }
      ClickAt(x, y, button);
    });
  }
  PlayerScript& ClickPoint(int x, int y, int button = 1) {
    return Do([=] { ClickAt(x, y, button); });
  }
  // The screen compared with its reference picture.
  PlayerScript& Picture(const std::string& name) {
    return Do([name] { ExpectScreenPicture(name); });
  }
  // Every box that opens with no step waiting for it gets answer(text),
  // the id of the button to click (a box without it: its OK; 0: nothing
  // clicked, the answer fed its own events).
  PlayerScript& AnswerEveryBox(std::function<int32_t(const std::string&)> answer) {
    standing_ = std::move(answer);
    return *this;
  }
  // The texts of the boxes that opened, in order.
  const std::vector<std::string>& boxes() const { return boxes_; }

  bool Done() const { return next_ >= steps_.size(); }

  // The main loop's passes until the script has run and its events are
  // consumed, and one idle pass after; false (with a failure) after
  // maxPasses.
  bool Run(int maxPasses = 5000) {
    for (int i = 0; i < maxPasses; ++i) {
      Feed();
      const bool last = Done() && InputQueueCount() == 0;
      PumpSDLEvents();
      UiMessage msg = UiGetMessage();
      UiDispatchMessage(&msg);
      UiIdle();
      if (last) return true;
    }
    ADD_FAILURE() << "the script stopped at step " << next_ << " of " << steps_.size();
    return false;
  }
  static void PushKey(uint32_t type, uint32_t sym, uint32_t mods, uint32_t character) {
    InputEvent e{};
    e.type = type;
    e.key = sym;
    e.character = character;
    e.flags = mods;
    InputQueuePush(e);
  }
  // The pointer moved to (x, y), no button held.
  static void MoveTo(int x, int y) { PushPointer(6, x, y, 0); }
  static void ClickAt(int x, int y, int button) {
    MoveTo(x, y);
    PushPointer(button == 2 ? 4 : 2, x, y, button == 2 ? 0x800 : 0x400);
    PushPointer(button == 2 ? 5 : 3, x, y, 0);
  }

 private:
  struct Step {
    Condition cond;
    Action action;
  };
  PlayerScript& Add(Condition cond, Action action) {
    steps_.push_back({std::move(cond), std::move(action)});
    return *this;
  }

  static void Idle() {
    if (PlayerScript* s = active_) {
      s->Feed();
      if (s->savedIdle_) s->savedIdle_();
    }
  }

  // One step when the queue is empty; a standing answer when a new box
  // waits for nobody. A box no step or answer will ever close stops the
  // program with a failure instead of hanging it.
  void Feed() {
    // Only once a loop has come back for input and found none: the events
    // fed last have all been handled.
    if (Painting || feeding_ || InputQueueCount() != 0 || InputQueueEmptyPops() == fedAt_) return;
    feeding_ = true;
    const size_t start = next_;
    const uint32_t box = MessageBoxSerial();
    if (box && box != noted_) {
      noted_ = box;
      boxes_.push_back(ControlText(101));
    }
    bool acted = false;
    if (box && next_ < steps_.size() && steps_[next_].cond && steps_[next_].cond()) claimed_ = box;
    if (box && standing_ && box != answered_ && box != claimed_) {
      // A box the game opened that no step waits for: the standing answer.
      answered_ = box;
      int32_t id = standing_(ControlText(101));
      // A one-button box has only its OK to answer with.
      Control* button = id ? UiFindControl(id) : nullptr;
      if (button && !ControlIsVisible(button) && (id == 102 || id == 103)) id = 104;
      int x = 0, y = 0;
      if (id && ControlCentre(id, &x, &y)) ClickAt(x, y, 1);
      acted = true;
    }
    while (!acted && next_ < steps_.size()) {
      Step& s = steps_[next_];
      if (s.cond && !s.cond()) break;
      if (s.cond && box) claimed_ = box;
      ++next_;
      if (s.action) s.action();
      if (InputQueueCount() != 0) acted = true;
    }
    if (next_ > start) acted = true;
    if (acted) {
      stuck_ = 0;
      fedAt_ = InputQueueEmptyPops();
    } else if (ModalDepth > 0 && ++stuck_ > 200000) {
      ADD_FAILURE() << "a modal loop waits for input the script never gives (step " << next_ << ")";
      std::fflush(nullptr);
      std::abort();
    }
    feeding_ = false;
  }

  inline static PlayerScript* active_ = nullptr;
  PlayerScript* outer_ = nullptr;
  void (*savedIdle_)() = nullptr;
  std::vector<Step> steps_;
  size_t next_ = 0;
  bool feeding_ = false;
  uint32_t fedAt_ = ~0u;
  long stuck_ = 0;
  uint32_t noted_ = 0;
  uint32_t answered_ = 0;
  uint32_t claimed_ = 0;
  std::function<int32_t(const std::string&)> standing_;
  std::vector<std::string> boxes_;
};

inline std::string ControlText(int32_t id) {
  const char* text = EditTextOf(UiFindControl(id));
  return text ? text : "";
}

// A headless game: the UI above with the kit's English texts, a small new
// world of the compiled tables, and a record of the commands submitted.
class HeadlessGame : public ::testing::Test {
 protected:
  // The pack items beyond the fonts and colour tables; the message box's by
  // default.
  virtual std::vector<std::string> Items() const { return MessageBoxItems(); }
  virtual std::vector<PackWriterItem> ExtraItems() const { return {}; }
  // The game on an 8-bit screen.
  virtual bool EightBit() const { return false; }

  void SetUp() override {
    ui_.reset(new HeadlessUi(Items(), ExtraItems(), EightBit()));
    std::string lng, error;
    ASSERT_TRUE(LngFormat(DatagenLanguageTexts(), "", &lng, &error)) << error;
    FreeLanguage();
    g_Language = ParseLanguageText(lng.data(), static_cast<uint32_t>(lng.size()));
    StaticTablesForWorld();
    SetRandomSeed(12345);
    // The side panel as the program starts it, before the new world builds
    // the main window: a world made here skips the game's start, which
    // chooses the tab, so the companies tab of a game an earlier test loaded
    // (or its rows) would stay.
    SidePanelTab = 0;
    SidePanelStation = SidePanelTrain = SidePanelCompany = SidePanelPlayer = 0;
    // The tools' remembered choices last for the program's run, so a test
    // would inherit the station or brush an earlier test picked.
    ToolMemoryAtStart();
    ASSERT_TRUE(WorldNew(64, 64));
    InGameFlag = 1;
    // A game, not the editor, whatever an earlier test in this process opened.
    g_MapEditorFlag = 0;
    FreeEditFlag = 0;
    commands().clear();
    g_CommandSubmitObserver = [](const GameCommand* c) {
      const uint8_t* bytes = reinterpret_cast<const uint8_t*>(c);
      commands().emplace_back(bytes, bytes + c->size);
    };
  }
  void TearDown() override {
    g_CommandSubmitObserver = nullptr;
    ScreenWindowsDestroy();
    g_CurrentScreenMode = 0;
    WorldClear();
    InGameFlag = 0;
    FreeLanguage();
    ui_.reset();
  }

  // The kit's movies where the game looks for them, played without sound.
  void PutKitMoviesSilent() {
    jorv_insertconfig("nosound", "1");
    for (const DatagenItem& f : DatagenLooseFiles(nullptr))
      if (f.name.compare(0, 5, "anim/") == 0) {
        ASSERT_TRUE(ui_->dirs().PutData(f.name, f.bytes)) << f.name;
      }
  }
  // A running game on the map screen at the last minute of a month.
  static void AtTheMonthsLastMinute() {
    g_CurrentScreenMode = 1;
    g_GameState.world_running = 1;
    g_GameState.game_speed = 3;
    g_GameState.date.day = 28;
    g_GameState.date.hour = 23;
    g_GameState.date.minute = 59;
  }

  // The commands submitted since the test began, each its memory-order bytes.
  static std::vector<std::vector<uint8_t>>& commands() {
    static std::vector<std::vector<uint8_t>> c;
    return c;
  }
  static uint32_t CommandType(size_t i) {
    uint32_t t = 0;
    std::memcpy(&t, commands().at(i).data(), 4);
    return t;
  }

  std::unique_ptr<HeadlessUi> ui_;
};

}  // namespace cdv_test
