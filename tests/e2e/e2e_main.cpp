// cdv_e2e: the game played end to end as a user plays it. The driver starts
// its own virtual X server, then the real program in a window with a fresh
// home and a generated data set, and works it only through X input events:
// pointer moves, button presses and keys sent through XTest. After each step
// it waits until the window has been still for a second and compares it with
// a reviewed picture in tests/e2e/pictures.
//
//   cdv_e2e play DEMO DATAGEN      the step table, twice started
//   cdv_e2e newcomer               scripts/run.sh as a newcomer runs it
//
// CDV_TEST_SOURCE_DIR names the source tree (default "."); CDV_UPDATE_PICTURES=1
// writes the references instead of comparing them (each is then reviewed).
#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "platform/port/jorv_options.h"
#include "platform/port/jorv_paths.h"
#include "scenario/files/game_file.h"
#include "sim/trains/train.h"
#include "tests/e2e/x_session.h"
#include "tests/support/static_world_tables.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "tests/support/png_image.h"
#include "tests/support/temp_dir.h"

namespace {

using cdv_e2e::Child;
using cdv_e2e::GameWindow;
using cdv_e2e::NowMs;
using cdv_e2e::SleepMs;
using cdv_e2e::XServer;
using cdv_test::RgbImage;

constexpr const char* kTitle = "Cindervale";
constexpr int kPollMs = 100, kStillMs = 1000, kStepLimitMs = 30000;
// A reference is taken from a window still for longer: a part drawn late
// (the station screen's building) must be in it.
constexpr int kAuthorStillMs = 3000;

struct Rect {
  int x, y, w, h;
};

bool UpdatingPictures() {
  const char* u = std::getenv("CDV_UPDATE_PICTURES");
  return u && std::strcmp(u, "1") == 0;
}

std::string SourceDir() {
  const char* s = std::getenv("CDV_TEST_SOURCE_DIR");
  return s && *s ? s : ".";
}

// A rectangle that moves while the game stands still is painted over in
// one colour, in the reference and in every picture compared with it.
void LeaveOut(RgbImage* image, const std::vector<Rect>& rects) {
  for (const Rect& r : rects)
    for (int y = r.y; y < r.y + r.h && y < image->height; ++y)
      for (int x = r.x; x < r.x + r.w && x < image->width; ++x) {
        uint8_t* p = &image->rgb[(static_cast<size_t>(y) * image->width + x) * 3];
        p[0] = 255, p[1] = 0, p[2] = 255;
      }
}

RgbImage Crop(const RgbImage& image, const Rect& r) {
  RgbImage out;
  out.width = r.w;
  out.height = r.h;
  for (int y = r.y; y < r.y + r.h; ++y)
    out.rgb.insert(out.rgb.end(), image.rgb.begin() + (static_cast<size_t>(y) * image.width + r.x) * 3,
                   image.rgb.begin() + (static_cast<size_t>(y) * image.width + r.x + r.w) * 3);
  return out;
}

// "first differing pixel (x, y): reference #rrggbb, window #rrggbb".
std::string FirstDifference(const RgbImage& want, const RgbImage& got) {
  if (want.width != got.width || want.height != got.height)
    return "size " + std::to_string(got.width) + "x" + std::to_string(got.height) + ", reference " +
           std::to_string(want.width) + "x" + std::to_string(want.height);
  for (size_t p = 0; p + 2 < want.rgb.size(); p += 3)
    if (std::memcmp(&want.rgb[p], &got.rgb[p], 3) != 0) {
      char text[160];
      const size_t i = p / 3;
      std::snprintf(text, sizeof text, "first differing pixel (%zu, %zu): reference #%02x%02x%02x, window #%02x%02x%02x",
                    i % want.width, i / want.width, want.rgb[p], want.rgb[p + 1], want.rgb[p + 2], got.rgb[p],
                    got.rgb[p + 1], got.rgb[p + 2]);
      return text;
    }
  return "equal";
}

// The files under a directory with their sizes and times, to prove that a
// run wrote nothing there.
std::string Listing(const std::string& dir) {
  std::string out;
  DIR* d = opendir(dir.c_str());
  if (!d) return out;
  std::map<std::string, std::string> rows;
  while (dirent* e = readdir(d)) {
    const std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    struct stat st;
    if (lstat((dir + "/" + n).c_str(), &st) != 0) continue;
    rows[n] = S_ISDIR(st.st_mode) ? Listing(dir + "/" + n)
                                  : std::to_string(st.st_size) + "@" + std::to_string(st.st_mtim.tv_sec) + "." +
                                        std::to_string(st.st_mtim.tv_nsec);
  }
  closedir(d);
  for (const auto& r : rows) out += r.first + "{" + r.second + "}";
  return out;
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// One session of the driver: the server, the program and the window.
class Session {
 public:
  explicit Session(XServer* x) : x_(x), window_(x->connection()) {}

  bool Fail(const std::string& step, const std::string& why) {
    std::fprintf(stderr, "e2e: step \"%s\" failed: %s\n", step.c_str(), why.c_str());
    if (!log_.empty()) {
      const std::string log = ReadFile(log_);
      std::fprintf(stderr, "e2e: the program's output ends:\n%s\n", log.substr(log.size() > 3000 ? log.size() - 3000 : 0).c_str());
    }
    failed_ = true;
    return false;
  }
  bool failed() const { return failed_; }
  GameWindow& window() { return window_; }
  Child& program() { return program_; }
  const RgbImage& still() const { return still_; }
  // The window kept from one step for a later one to compare with.
  void Keep() { kept_ = still_; }
  const RgbImage& kept() const { return kept_; }

  bool Launch(const std::string& step, const std::vector<std::string>& argv, const std::vector<std::string>& env,
              const std::string& cwd, const std::string& log, int limitMs) {
    std::string error;
    log_ = log;
    window_.Forget();
    still_ = RgbImage();
    std::vector<std::string> all = env;
    all.push_back("DISPLAY=" + x_->display());
    if (!program_.Start(argv, all, cwd, log, &error)) return Fail(step, error);
    if (!window_.Find(kTitle, limitMs)) return Fail(step, "no window titled \"" + std::string(kTitle) + "\" (log: " + log + ")");
    return true;
  }

  // Polls the window every 100 ms until it has been still for a second and
  // the condition holds of it; fails after the limit.
  bool WaitStill(const std::string& step, const std::function<bool(const RgbImage&)>& holds,
                 const std::string& wanted, int limitMs = kStepLimitMs, int stillMs = kStillMs) {
    const uint32_t end = NowMs() + static_cast<uint32_t>(limitMs);
    RgbImage last = window_.Capture();
    uint32_t since = NowMs();
    for (;;) {
      SleepMs(kPollMs);
      if (!program_.Running()) return Fail(step, "the program ended (log: " + log_ + ")");
      RgbImage now = window_.Capture();
      if (now.rgb != last.rgb) {
        last = std::move(now);
        since = NowMs();
      } else if (NowMs() - since >= static_cast<uint32_t>(stillMs) && holds(last)) {
        still_ = std::move(last);
        return true;
      }
      if (static_cast<int32_t>(NowMs() - end) >= 0) {
        still_ = std::move(last);
        return Fail(step, "not seen within " + std::to_string(limitMs / 1000) + " s: " + wanted);
      }
    }
  }

  // Polls the window every 100 ms until the condition holds, still or not.
  bool WaitUntil(const std::string& step, const std::function<bool(const RgbImage&)>& holds, const std::string& wanted,
                 int limitMs) {
    const uint32_t end = NowMs() + static_cast<uint32_t>(limitMs);
    for (;;) {
      if (!program_.Running()) return Fail(step, "the program ended (log: " + log_ + ")");
      if (holds(window_.Capture())) return true;
      if (static_cast<int32_t>(NowMs() - end) >= 0)
        return Fail(step, "not seen within " + std::to_string(limitMs / 1000) + " s: " + wanted);
      SleepMs(kPollMs);
    }
  }

  // The still window equals the reviewed picture of the step, outside its
  // left-out rectangles. While references are written, the first still
  // picture that differs from the one before the step (and comes after
  // authorMinMs) becomes the reference.
  bool ExpectPicture(const std::string& step, const std::string& picture, const std::vector<Rect>& leftOut,
                     int authorMinMs = 0, Rect region = {0, 0, 0, 0}) {
    // The part compared: the whole window unless a region is named.
    auto part = [&](const RgbImage& img) {
      RgbImage m = region.w && img.width ? Crop(img, region) : img;
      LeaveOut(&m, leftOut);
      return m;
    };
    const std::string dir = SourceDir() + "/tests/e2e/pictures/";
    if (UpdatingPictures()) {
      const RgbImage before = part(still_);
      const uint32_t start = NowMs();
      if (!WaitStill(step,
                     [&](const RgbImage& img) {
                       return part(img).rgb != before.rgb && NowMs() - start >= static_cast<uint32_t>(authorMinMs);
                     },
                     "a change", kStepLimitMs, kAuthorStillMs)) {
        cdv_test::PngWrite(dir + picture + ".actual.png", still_);
        return false;
      }
      cdv_test::PngWrite(dir + picture + ".png", part(still_));
      std::printf("e2e: wrote %s%s.png\n", dir.c_str(), picture.c_str());
      return true;
    }
    RgbImage want;
    if (!cdv_test::PngRead(dir + picture + ".png", &want)) return Fail(step, "no reference " + dir + picture + ".png");
    const bool ok = WaitStill(
        step,
        [&](const RgbImage& img) {
          const RgbImage m = part(img);
          return m.width == want.width && m.height == want.height && m.rgb == want.rgb;
        },
        "the picture " + picture + ".png");
    if (ok) return true;
    const RgbImage m = part(still_);
    cdv_test::PngWrite(dir + picture + ".actual.png", m);
    std::fprintf(stderr, "e2e: %s; the window is in %s%s.actual.png\n", FirstDifference(want, m).c_str(), dir.c_str(),
                 picture.c_str());
    return false;
  }

  // The program ends by itself within the limit with code 0 and no
  // sanitizer report in its output.
  bool ExpectExit(const std::string& step, int limitMs = kStepLimitMs) {
    const int code = program_.Wait(limitMs);
    if (code < 0) return Fail(step, "the program did not end within " + std::to_string(limitMs / 1000) + " s");
    if (code != 0) return Fail(step, "exit code " + std::to_string(code) + " (log: " + log_ + ")");
    const std::string log = ReadFile(log_);
    for (const char* report : {"Sanitizer", "runtime error:"})
      if (log.find(report) != std::string::npos) return Fail(step, std::string("a sanitizer report in ") + log_);
    return true;
  }

 private:
  XServer* x_;
  GameWindow window_;
  Child program_;
  RgbImage still_;
  RgbImage kept_;
  std::string log_;
  bool failed_ = false;
};

// Where the pointer rests while a picture is taken: a spot where nothing
// reacts to it.
constexpr int kParkX = 360, kParkY = 695;
// Two sites on the zoomed-in view: beside Ironmere and beside Fenwick.
// The newspaper's Close button.
constexpr Rect kNewsClose = {748, 112, 110, 26};
// A message box of two buttons.
constexpr Rect kBox = {268, 154, 488, 378};
// The file requester's box.
constexpr Rect kRequester = {216, 80, 560, 568};
// The tip of the day's box.
constexpr Rect kTip = {268, 39, 488, 610};
// The file menu's box.
constexpr Rect kFileMenu = {284, 60, 456, 648};
// The status bar's date.
constexpr Rect kDate = {640, 746, 140, 16};
constexpr int kTrackFrom[2] = {700, 190}, kTrackTo[2] = {830, 250};
// The line on the main map view (stations, track and train) and the status
// bar (date and cash): a game loaded shows them as they were when it was
// saved. The rest of the view has the towns' and industries' chimney smoke,
// drawn from the machine's own random numbers and not saved: the view's
// part stops short of a chimney in Fenwick, just east of its station.
constexpr Rect kMapView = {680, 170, 156, 92}, kStatusBar = {0, 742, 1024, 26};
// The file requester's name field, and its OK.
constexpr int kNameField[2] = {416, 451};
// The first row of the set-up screen's list of saved games.
constexpr int kSavedRow[2] = {720, 377};

// The line on the map view and the status bar now equal those kept.
bool SameAsKept(Session& s, const char* step) {
  auto part = [](const RgbImage& image, const Rect& r) {
    return Crop(image, r);
  };
  auto same = [&](const RgbImage& now) {
    for (const Rect& r : {kMapView, kStatusBar})
      if (part(now, r).rgb != part(s.kept(), r).rgb) return false;
    return true;
  };
  if (s.WaitStill(step, same, "the line and status bar as saved")) return true;
  for (const Rect& r : {kMapView, kStatusBar})
    std::fprintf(stderr, "e2e: at (%d, %d) %dx%d: %s\n", r.x, r.y, r.w, r.h,
                 FirstDifference(part(s.kept(), r), part(s.still(), r)).c_str());
  cdv_test::PngWrite(SourceDir() + "/tests/e2e/pictures/loaded.actual.png", s.still());
  cdv_test::PngWrite(SourceDir() + "/tests/e2e/pictures/loaded.saved.png", s.kept());
  std::fprintf(stderr, "e2e: the window is in loaded.actual.png, as saved in loaded.saved.png\n");
  return false;
}

struct Step {
  const char* name;
  std::function<void(GameWindow&)> action;
  const char* picture;        // the reviewed picture; null: a step checked otherwise
  std::vector<Rect> leftOut;  // rectangles that animate while the game stands still
  int authorMinMs;            // only while references are written: the least time before the picture
  // For a step without a picture: what it waits for, failing the run when false.
  std::function<bool(Session&, const char* step)> wait = nullptr;
  // The part of the window the picture shows (all of it when empty): after
  // the month the map behind a box depends on how long the month ran.
  Rect region = {0, 0, 0, 0};
};

// The set-up screen as a player first sees it: the splash, then hint 0.
// A step to a line where it fits, as the play reads.
// clang-format off
const std::vector<Step>& FirstSteps() {
  static const std::vector<Step> steps = {
      {"the splash picture over the set-up screen", [](GameWindow& w) { w.Move(kParkX, kParkY); }, "splash", {}, 0},
      {"a click ends the splash; hint 0 opens on the set-up screen",
       [](GameWindow& w) { w.Click(kParkX, kParkY); },
       "setup_hint0",
       {},
       4500},
      {"the hints unticked and the box closed",
       [](GameWindow& w) {
         w.Click(352, 338);
         w.Click(510, 389);
         w.Move(kParkX, kParkY);
       },
       "setup_menu",
       {},
       0},
      {"Single player", [](GameWindow& w) { w.Click(128, 98); w.Move(kParkX, kParkY); }, "setup_single", {}, 0},
      {"Scenario", [](GameWindow& w) { w.Click(348, 98); w.Move(kParkX, kParkY); }, "setup_scenario", {}, 0},
      // The valley, seen from the farthest zoom, lies wholly behind the briefing:
      // the view round the box is the black beyond the map's edges, as it is
      // once the box closes (main_paused).
      {"Start: the valley's briefing over the main screen", [](GameWindow& w) { w.Click(904, 711); w.Move(kParkX, kParkY); }, "start_briefing", {}, 8000},
      {"the briefing closed: the main screen, paused", [](GameWindow& w) { w.Click(510, 412); w.Move(kParkX, kParkY); }, "main_paused", {}, 0},
      {"Start a new company, twice clicked: the founding dialog",
       [](GameWindow& w) {
         w.Click(666, 547);
         w.Click(666, 547);
         w.Move(kParkX, kParkY);
       },
       "company_founding",
       {},
       0},
      {"the company founded", [](GameWindow& w) { w.Click(435, 481); w.Move(kParkX, kParkY); }, "company_founded", {}, 0},
      {"the stock exchange: the market page", [](GameWindow& w) { w.Click(35, 335); w.Move(kParkX, kParkY); }, "stock_market_page", {}, 0},
      // The page a tab paints reaches the display whole, not only where the
      // new page's controls stand.
      {"the company tab: the company page", [](GameWindow& w) { w.Click(560, 540); w.Move(kParkX, kParkY); }, "stock_company_page", {}, 0},
      // Back on the map, the screen left before the exchange opened.
      {"Map: back to the main screen", [](GameWindow& w) { w.Click(710, 736); w.Move(kParkX, kParkY); }, "company_founded", {}, 0},
      {"the overview map clicked between two towns", [](GameWindow& w) { w.Click(904, 662); w.Move(kParkX, kParkY); }, "view_towns", {}, 0},
      {"zoomed in", [](GameWindow& w) { w.Click(911, 47); w.Click(911, 47); w.Move(kParkX, kParkY); }, "view_zoom", {}, 0},
      {"the track tool", [](GameWindow& w) { w.Click(35, 103); w.Move(kParkX, kParkY); }, "track_tool", {}, 0},
      {"a track drag from Ironmere towards Fenwick, held: the cost shown",
       [](GameWindow& w) {
         w.Move(kTrackFrom[0], kTrackFrom[1]);
         w.Button(1, true);
         for (int i = 1; i <= 8; ++i)
           w.Move(kTrackFrom[0] + (kTrackTo[0] - kTrackFrom[0]) * i / 8, kTrackFrom[1] + (kTrackTo[1] - kTrackFrom[1]) * i / 8);
       },
       "track_drag",
       {},
       0},
      {"released: the track laid", [](GameWindow& w) { w.Button(1, false); w.Move(kParkX, kParkY); }, "track_laid", {}, 0},
      {"the station tool", [](GameWindow& w) { w.Click(35, 148); w.Move(kParkX, kParkY); }, "station_tool", {}, 0},
      {"a station at the Ironmere end", [](GameWindow& w) { w.Click(kTrackFrom[0], kTrackFrom[1]); w.Move(kParkX, kParkY); }, "station_a", {}, 0},
      {"the box closed: the station screen", [](GameWindow& w) { w.Click(510, 590); w.Move(kParkX, kParkY); }, "station_a_screen", {}, 0},
      {"Map: back to the main screen", [](GameWindow& w) { w.Click(930, 744); w.Move(kParkX, kParkY); }, "station_a_map", {}, 0},
      {"the station tool again, a station at the Fenwick end",
       [](GameWindow& w) {
         w.Click(35, 148);
         w.Click(kTrackTo[0], kTrackTo[1]);
         w.Move(kParkX, kParkY);
       },
       "station_b",
       {},
       0},
      {"the box closed, Map: both stations", [](GameWindow& w) { w.Click(510, 590); w.Click(930, 744); w.Move(kParkX, kParkY); }, "stations_both", {}, 0},
      {"the train purchase", [](GameWindow& w) { w.Click(35, 290); w.Move(kParkX, kParkY); }, "train_buy", {}, 0},
      {"Buy", [](GameWindow& w) { w.Click(603, 542); w.Move(kParkX, kParkY); }, "train_bought", {}, 0},
      {"Map: the train on the main screen", [](GameWindow& w) { w.Click(798, 744); w.Move(kParkX, kParkY); }, "train_map", {}, 0},
      {"the fastest speed until the date shows the next month, then paused",
       [](GameWindow& w) {
         for (int i = 0; i < 10; ++i) w.Key("equal");
       },
       nullptr,
       {},
       0,
       [](Session& s, const char* step) {
         const RgbImage january = Crop(s.still(), kDate);
         if (!s.WaitUntil(step, [&](const RgbImage& now) { return Crop(now, kDate).rgb != january.rgb; },
                          "the next month's date", 120000))
           return false;
         s.window().Key("Pause");
         if (!s.WaitStill(step, [](const RgbImage&) { return true; }, "the window still")) return false;
         // The month's newspaper, when the month ran on to it, is closed as
         // a player closes it.
         RgbImage close;
         if (!cdv_test::PngRead(SourceDir() + "/tests/e2e/pictures/news_close.png", &close))
           return s.Fail(step, "no reference news_close.png");
         if (Crop(s.still(), kNewsClose).rgb == close.rgb) {
           s.window().Click(kNewsClose.x + kNewsClose.w / 2, kNewsClose.y + kNewsClose.h / 2);
           s.window().Move(kParkX, kParkY);
           if (!s.WaitStill(step, [&](const RgbImage& now) { return Crop(now, kNewsClose).rgb != close.rgb; },
                            "the newspaper closed"))
             return false;
         }
         // What the game loaded again must show.
         s.Keep();
         return true;
       }},
      {"the file menu", [](GameWindow& w) { w.Click(35, 425); w.Move(kParkX, kParkY); }, "file_menu", {}, 0, nullptr, kFileMenu},
      {"Save game: the file requester", [](GameWindow& w) { w.Click(511, 224); w.Move(kParkX, kParkY); }, "file_save", {}, 0, nullptr, kRequester},
      {"Cancel, the file menu again", [](GameWindow& w) { w.Click(680, 620); w.Click(35, 425); w.Move(kParkX, kParkY); }, "file_menu", {}, 0, nullptr, kFileMenu},
      {"Save game again", [](GameWindow& w) { w.Click(511, 224); w.Move(kParkX, kParkY); }, "file_save", {}, 0, nullptr, kRequester},
      {"the name field clicked, \"e2e\" typed and Return: saved as \"e2e\", the main screen as it was",
       [](GameWindow& w) {
         w.Click(kNameField[0], kNameField[1]);
         w.Type("e2e");
         w.Key("Return");
         w.Move(kParkX, kParkY);
       },
       nullptr, {}, 0, SameAsKept},
      {"the file menu again", [](GameWindow& w) { w.Click(35, 425); w.Move(kParkX, kParkY); }, "file_menu", {}, 0, nullptr, kFileMenu},
      {"Quit: its confirmation", [](GameWindow& w) { w.Click(511, 496); w.Move(kParkX, kParkY); }, "quit_confirm", {}, 0, nullptr, kBox},
      {"Yes: the program ends with code 0", [](GameWindow& w) { w.Click(434, 366); }, nullptr, {}, 0,
       [](Session& s, const char* step) { return s.ExpectExit(step); }},
  };
  return steps;
}
// clang-format on

// The program started again on the same home: the game saved as "e2e"
// loaded from the set-up screen.
const std::vector<Step>& SecondSteps() {
  const std::vector<Step>& first = FirstSteps();
  static const std::vector<Step> steps = {
      first[0],
      // The hints were unticked in the first run and kept with the settings.
      {"a click ends the splash: the set-up screen without a hint", [](GameWindow& w) { w.Click(kParkX, kParkY); }, "setup_menu", {}, 4500},
      first[3],
      {"Saved game: the saved games", [](GameWindow& w) { w.Click(348, 150); w.Move(kParkX, kParkY); }, "setup_saved", {}, 0},
      {"\"e2e\" double-clicked: the game loaded, the tip of the day over it",
       [](GameWindow& w) {
         w.Click(kSavedRow[0], kSavedRow[1]);
         w.Click(kSavedRow[0], kSavedRow[1]);
         w.Move(kParkX, kParkY);
       },
       "tip_loaded", {}, 0, nullptr, kTip},
      {"the tip closed: the line and the status bar as saved", [](GameWindow& w) { w.Click(434, 481); w.Move(kParkX, kParkY); },
       nullptr, {}, 0, SameAsKept},
      // The file menu, Quit and its confirmation, as in the first run.
      first[first.size() - 3], first[first.size() - 2], first.back(),
  };
  return steps;
}

bool RunSteps(Session& s, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    const uint32_t t0 = NowMs();
    step.action(s.window());
    if (step.picture && !s.ExpectPicture(step.name, step.picture, step.leftOut, step.authorMinMs, step.region))
      return false;
    if (step.wait && !step.wait(s, step.name)) return false;
    std::printf("e2e: %-70s %5.1f s\n", step.name, (NowMs() - t0) / 1000.0);
    std::fflush(stdout);
  }
  return true;
}

// The saved game read with the model: a month or more after the start, the
// two stations, the track between them, one train with its two stops, and
// the company's cash down by at least what it bought. "" when it holds.
std::string CheckSavedGame(const char* path, const std::string& home, const std::string& dataSet) {
  // The program's home, where its saved games are, and the generated data
  // set, for the images a read world loads.
  setenv("HOME", home.c_str(), 1);
  setenv("CDV_DEMO_DATA", dataSet.c_str(), 1);
  jorv_init_names("cdv_demo", "1.54c Demo", "Cindervale");
  jorv_init_paths("cdv_demo");
  StaticTablesForWorld();
  NoVehicleImages();
  if (!ReadGameFile(path, 0)) return "not read: " + GameFileLastError();
  const DateRecord& now = g_GameState.date;
  const DateRecord& start = g_GameState.start_date;
  if ((now.year * 12 + now.month) - (start.year * 12 + start.month) < 1)
    return "saved " + std::to_string(now.month) + "/" + std::to_string(now.year) + ", started " +
           std::to_string(start.month) + "/" + std::to_string(start.year);
  if (PoolUsedCount(g_StationPool) != 2) return std::to_string(PoolUsedCount(g_StationPool)) + " stations";
  if (PoolUsedCount(g_TrackPiecePool) == 0) return "no track";
  if (PoolUsedCount(g_TrainPool) != 1) return std::to_string(PoolUsedCount(g_TrainPool)) + " trains";
  const Train* train = TrainNth(0);
  if (train->stop_count != 2) return "the train has " + std::to_string(train->stop_count) + " stops";
  const Company* company = LiveCompany(train->owner);
  if (!company) return "the train has no company";
  const double bought = company->balance[kBalanceStations] + company->balance[kBalanceLand] +
                        company->balance[kBalanceTrack] + company->balance[kBalanceTrains];
  // The money put in: what the company holds (its equity's counterpart)
  // less what it has earned or spent in its life.
  double earned = 0;
  for (int i = 0; i < kIncomeCategoryCount; ++i) earned += company->income_lifetime[i];  // a packed record: by value
  const double capital = -company->balance[kBalanceEquity] - earned;
  const double cash = company->balance[kBalanceCash];
  if (bought <= 0 || capital - cash < bought)
    return "cash " + std::to_string(cash) + " of capital " + std::to_string(capital) + " after purchases of " +
           std::to_string(bought);
  return "";
}

int Play(const std::string& demo, const std::string& datagen) {
  cdv_test::TempDir tmp;
  XServer x;
  std::string error;
  if (!x.Start(tmp.File("xvfb.log"), &error)) return std::fprintf(stderr, "e2e: %s\n", error.c_str()), 1;
  // The generated data set; a fresh home with the profile that fixes the
  // seeds and starts new games paused; an empty working directory.
  Child gen;
  if (!gen.Start({datagen, tmp.File("set")}, {}, "", tmp.File("datagen.log"), &error) || gen.Wait(120000) != 0)
    return std::fprintf(stderr, "e2e: the data set was not made (%s)\n", tmp.File("datagen.log").c_str()), 1;
  tmp.Write("home/.jorv/userprofile.txt", "seed=1850\nstart paused=1\n");
  tmp.Write("cwd/.keep", "");
  const std::string setBefore = Listing(tmp.File("set")), cwdBefore = Listing(tmp.File("cwd"));
  const std::vector<std::string> env = {"HOME=" + tmp.File("home"), "CDV_DEMO_DATA=" + tmp.File("set"),
                                        "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0",
                                        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1",
                                        // Xlib and SDL keep a few allocations until the process ends.
                                        "LSAN_OPTIONS=suppressions=" + SourceDir() + "/tests/platform/x11/lsan.supp"};
  Session s(&x);
  const uint32_t t0 = NowMs();
  if (!s.Launch("the program starts", {demo, "-w"}, env, tmp.File("cwd"), tmp.File("demo1.log"), kStepLimitMs))
    return 1;
  if (!RunSteps(s, FirstSteps())) return 1;
  if (!s.Launch("the program started again", {demo, "-w"}, env, tmp.File("cwd"), tmp.File("demo2.log"), kStepLimitMs))
    return 1;
  if (!RunSteps(s, SecondSteps())) return 1;
  const char* saved = "games/e2e.gm2";
  // In a child: a reader that stops the process must not leave the server.
  std::string wrong;
  int out[2];
  if (pipe(out) != 0) return s.Fail("the saved game read with the model", "no pipe"), 1;
  const pid_t reader = fork();
  if (reader == 0) {
    close(out[0]);
    const std::string why = CheckSavedGame(saved, tmp.File("home"), tmp.File("set"));
    if (!why.empty() && write(out[1], why.data(), why.size()) < 0) _exit(2);
    _exit(why.empty() ? 0 : 1);
  }
  close(out[1]);
  char buffer[512];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) wrong.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  if (reader < 0 || waitpid(reader, &status, 0) != reader || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    if (wrong.empty()) wrong = "the reader stopped (status " + std::to_string(status) + ")";
  if (!wrong.empty()) return s.Fail("the saved game read with the model", std::string(saved) + ": " + wrong), 1;
  std::printf("e2e: the saved game read with the model\n");
  if (Listing(tmp.File("set")) != setBefore || Listing(tmp.File("cwd")) != cwdBefore)
    return s.Fail("the run", "something was written outside the fresh home"), 1;
  std::printf("e2e: played in %.1f s\n", (NowMs() - t0) / 1000.0);
  return 0;
}

// A newcomer's first start: scripts/run.sh (which builds what is missing)
// with a fresh home on the driver's display opens on the set-up screen with
// hint 0, and Quit ends it with code 0.
int Newcomer(int windowLimitMs) {
  cdv_test::TempDir tmp;
  XServer x;
  std::string error;
  if (!x.Start(tmp.File("xvfb.log"), &error)) return std::fprintf(stderr, "e2e: %s\n", error.c_str()), 1;
  tmp.Write("home/.keep", "");
  Session s(&x);
  const uint32_t t0 = NowMs();
  if (!s.Launch("bash scripts/run.sh", {"bash", SourceDir() + "/scripts/run.sh"}, {"HOME=" + tmp.File("home")},
                SourceDir(), tmp.File("run.log"), windowLimitMs))
    return 1;
  const std::vector<Step>& first = FirstSteps();
  const std::vector<Step> steps = {
      first[0], first[1], first[2],
      {"Quit: the program ends with code 0", [](GameWindow& w) { w.Click(128, 358); },
       nullptr, {}, 0, [](Session& s, const char* step) { return s.ExpectExit(step); }}};
  if (!RunSteps(s, steps)) return 1;
  std::printf("e2e: the newcomer's start in %.1f s\n", (NowMs() - t0) / 1000.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  cdv_e2e::EndChildrenOnSignals();
  // The program runs in a directory of its own: its path must not depend on ours.
  auto absolute = [](const char* path) {
    char* full = realpath(path, nullptr);
    const std::string out = full ? full : path;
    std::free(full);
    return out;
  };
  if (argc == 4 && std::strcmp(argv[1], "play") == 0) return Play(absolute(argv[2]), absolute(argv[3]));
  // The window may wait for a build: ten minutes unless CDV_E2E_BUILD_LIMIT (seconds) says otherwise.
  if (argc == 2 && std::strcmp(argv[1], "newcomer") == 0) {
    const char* limit = std::getenv("CDV_E2E_BUILD_LIMIT");
    return Newcomer((limit ? std::atoi(limit) : 600) * 1000);
  }
  std::fprintf(stderr, "usage: %s play DEMO DATAGEN | newcomer\n", argv[0]);
  return 2;
}
