#include "tools/lib/win_setup.h"

#include <string>

#include "tools/lib/art_ui.h"

namespace {

// Classes of the table's rows.
enum Kind { kPic, kMenu, kAction, kSmall, kPreset, kLamp, kText, kEdit, kList, kScroll, kCheck, kArea };

struct Row {
  uint16_t id;
  Kind kind;
  uint16_t group;
  int16_t x, y, w, h;
  const char* text;  // caption, or the first text of a text control
  uint8_t toggles;   // buttons that stay down (page buttons)
  uint16_t limit;    // typed characters of an edit field
};

// Content panel on the right (x 480..1000); menus on the left.
constexpr int16_t kP = 480;
constexpr int16_t kMenuX = 30, kSubX = 250;
constexpr uint16_t kSetupStatusLine = 3277;
constexpr int16_t MenuY(int k) { return static_cast<int16_t>(80 + 52 * k); }

// One row per control. Groups: 3100 main menu, 3101 single player, 3102
// network kinds, 3103 map editor, 3104 saved games, 3105 file list, 3106
// set-up summary, 3107 sessions, 3108-3110 by transport, 3111 lobby mode,
// 3113-3117 the kind captions, 3118 own identity, 3119 chat, 3120 option
// fields, 3121 handicaps, 3122 difficulty and presets, 3123 tutorial, 3124
// saved-game lobby, 3125 campaign start, 3126 campaign choice.
const Row kRows[] = {
    {3099, kPic, 0, 0, 0, 1024, 768, "", 0, 0},
    {3276, kText, 0, 24, 16, 976, 34, "", 0, 0},
    // Main menu.
    {3135, kMenu, 3100, kMenuX, MenuY(0), 200, 40, "Single player", 1, 0},
    {3136, kMenu, 3100, kMenuX, MenuY(1), 200, 40, "Network play", 1, 0},
    {3137, kMenu, 3100, kMenuX, MenuY(2), 200, 40, "Map editor", 1, 0},
    {3138, kMenu, 3100, kMenuX, MenuY(3), 200, 40, "High scores", 0, 0},
    {3139, kMenu, 3100, kMenuX, MenuY(4), 200, 40, "Credits", 0, 0},
    {3140, kMenu, 3100, kMenuX, MenuY(5), 200, 40, "Quit", 0, 0},
    // Single player.
    {3158, kMenu, 3101, kSubX, MenuY(0), 200, 40, "Scenario", 1, 0},
    {3159, kMenu, 3101, kSubX, MenuY(1), 200, 40, "Saved game", 1, 0},
    {3156, kMenu, 3101, kSubX, MenuY(2), 200, 40, "Campaign", 1, 0},
    {3157, kMenu, 3101, kSubX, MenuY(3), 200, 40, "Tutorial", 1, 0},
    // Network kinds 1..5.
    {3145, kMenu, 3102, kSubX, MenuY(0), 200, 40, "Direct cable", 1, 0},
    {3146, kMenu, 3102, kSubX, MenuY(1), 200, 40, "Local network", 1, 0},
    {3147, kMenu, 3102, kSubX, MenuY(2), 200, 40, "Internet lobby", 1, 0},
    {3148, kMenu, 3102, kSubX, MenuY(3), 200, 40, "Modem", 1, 0},
    {3149, kMenu, 3102, kSubX, MenuY(4), 200, 40, "Serial link", 1, 0},
    // Map editor.
    {3143, kMenu, 3103, kSubX, MenuY(0), 200, 40, "New map", 1, 0},
    {3144, kMenu, 3103, kSubX, MenuY(1), 200, 40, "Load map", 1, 0},
    // Saved games, the file list.
    // The file list waits 511 below the screen and comes up, on the pages
    // that choose a file, into the room the options take on their pages.
    {3237, kText, 3104, kP, 334, 510, 24, "Saved games", 0, 0},
    {401, kList, 3105, kP, 364 + 511, 510, 130, "", 0, 0},
    // Two lines: a large map's size carries its memory note on the second.
    {412, kText, 3105, kP, 502 + 511, 330, 44, "", 0, 0},
    {3280, kPreset, 3105, kP + 340, 498 + 511, 80, 30, "Maps", 1, 0},
    {3281, kPreset, 3105, kP + 430, 498 + 511, 80, 30, "Games", 1, 0},
    // The start year of the chosen map, in steps of five, in the free band
    // above Back and Start; beside it the button that takes the file
    // selected in the list.
    {3241, kText, 3105, kP, 656 + 511, 120, 22, "Start year", 0, 0},
    {3240, kSmall, 3105, kP + 124, 652 + 511, 30, 30, "-", 0, 0},
    {3238, kText, 3105, kP + 158, 656 + 511, 64, 22, "", 0, 0},
    {3239, kSmall, 3105, kP + 226, 652 + 511, 30, 30, "+", 0, 0},
    {406, kAction, 3105, kP + 340, 652 + 511, 170, 34, "Take", 0, 0},
    // The chosen file's picture and its description, in the panel below the
    // menus (which the network pages give to the chat instead).
    {408, kArea, 3105, kMenuX + 4, 424 + 511, 117, 117, "", 0, 0},
    {409, kText, 3105, kMenuX + 132, 424 + 511, 288, 264, "", 0, 0},
    // The set-up: map, options, computer players, the slots, back and start.
    {3234, kText, 3106, kP, 90, 330, 44, "", 0, 0},
    {3151, kAction, 3106, kP, 144, 170, 34, "Choose map", 1, 0},
    {3150, kAction, 3106, kP + 180, 144, 170, 34, "Options", 1, 0},
    {3269, kCheck, 3106, kP + 360, 150, 150, 22, "Free building", 0, 0},
    // The slots, then the computer count whose label goes 511 down, off the
    // screen, while the file list is up.
    {3216, kList, 3106, kP, 188, 510, 130, "", 0, 0},
    {3201, kSmall, 3106, kP, 326, 30, 30, "-", 0, 0},
    {3233, kText, 3106, kP + 36, 330, 240, 24, "", 0, 0},
    {3202, kSmall, 3106, kP + 280, 326, 30, 30, "+", 0, 0},
    {3236, kText, 3106, kP + 330, 330, 180, 24, "Computer players", 0, 0},
    {3131, kAction, 3106, kP, 696, 170, 34, "Back", 0, 0},
    {3130, kAction, 3106, kP + 340, 696, 170, 34, "Start", 0, 0},
    // Sessions.
    {3217, kList, 3107, kP, 90, 510, 290, "", 0, 0},
    {3132, kAction, 3107, kP, 390, 160, 34, "Join", 0, 0},
    {3133, kAction, 3107, kP + 175, 390, 160, 34, "Host", 0, 0},
    {3134, kAction, 3107, kP + 350, 390, 160, 34, "Refresh", 0, 0},
    {3152, kAction, 3107, kP, 434, 160, 34, "Quick host", 0, 0},
    {3153, kAction, 3107, kP + 175, 434, 160, 34, "Quick join", 0, 0},
    {3218, kText, 3108, kP, 500, 510, 22, "", 0, 0},
    {3219, kText, 3108, kP, 530, 160, 24, "Address", 0, 0},
    {3220, kEdit, 3108, kP + 170, 530, 340, 24, "", 0, 63},
    {3221, kText, 3109, kP, 570, 510, 22, "Sessions on this network are listed above.", 0, 0},
    {3222, kText, 3110, kP, 570, 510, 22, "Dial-up play needs a partner on the line.", 0, 0},
    // The lobby's mode: a map or a saved game.
    {3278, kPreset, 3111, kP + 340, 96, 80, 30, "Map", 1, 0},
    {3279, kPreset, 3111, kP + 430, 96, 80, 30, "Saved", 1, 0},
    {3253, kText, 3113, kP, 60, 510, 22, "Direct cable", 0, 0},
    {3254, kText, 3114, kP, 60, 510, 22, "Local network", 0, 0},
    {3255, kText, 3115, kP, 60, 510, 22, "Internet lobby", 0, 0},
    {3256, kText, 3116, kP, 60, 510, 22, "Modem", 0, 0},
    {3257, kText, 3117, kP, 60, 510, 22, "Serial link", 0, 0},
    // Own identity.
    {3227, kEdit, 3118, kP, 620, 250, 24, "", 0, 30},
    {3232, kText, 3118, kP + 260, 620, 40, 24, "", 0, 0},
    {3229, kPreset, 3118, kP + 310, 616, 80, 30, "Identity", 0, 0},
    // Chat: eight rows of the list, then the typed line as wide as the list
    // with six lines of room, so that a whole line of 200 characters of the
    // widest glyphs fits before the length limit; Send beside Back and Start.
    {3223, kList, 3119, kMenuX, 420, 420, 152, "", 0, 0},
    {3224, kEdit, 3119, kMenuX, 582, 420, 107, "", 0, 200},
    {3225, kPreset, 3119, kMenuX + 340, 696, 80, 30, "Send", 0, 0},
    // The status line, on every page: the network's waits ("waiting for
    // another player", "sending the file") and refusals show here, left of
    // Send, where the screen has room on all its pages.
    {kSetupStatusLine, kText, 0, kMenuX, 700, 330, 22, "", 0, 0},
    // Option fields A (economy) and B (finance).
    {3245, kText, 3120, kP, 372, 100, 22, "Economy", 0, 0},
    {3266, kPreset, 3120, kP + 110, 368, 80, 30, "Easy", 0, 0},
    {3267, kPreset, 3120, kP + 200, 368, 80, 30, "Medium", 0, 0},
    {3268, kPreset, 3120, kP + 290, 368, 80, 30, "Hard", 0, 0},
    {3246, kText, 3120, kP, 408, 100, 22, "Finance", 0, 0},
    {3242, kPreset, 3120, kP + 110, 404, 80, 30, "Easy", 0, 0},
    {3243, kPreset, 3120, kP + 200, 404, 80, 30, "Medium", 0, 0},
    {3244, kPreset, 3120, kP + 290, 404, 80, 30, "Hard", 0, 0},
    {3154, kPreset, 3120, kP + 430, 368, 80, 30, "Done", 0, 0},
    {3155, kPreset, 3120, kP + 430, 404, 80, 30, "Cancel", 0, 0},
    // Handicaps.
    {3247, kText, 3121, kP, 446, 100, 22, "Yours", 0, 0},
    {3248, kScroll, 3121, kP + 110, 448, 250, 20, "", 0, 0},
    {3249, kText, 3121, kP + 370, 446, 140, 22, "", 0, 0},
    {3252, kText, 3121, kP, 476, 100, 22, "Rivals", 0, 0},
    {3250, kScroll, 3121, kP + 110, 478, 250, 20, "", 0, 0},
    {3251, kText, 3121, kP + 370, 476, 140, 22, "", 0, 0},
    // Difficulty and presets.
    {3203, kText, 3122, kP, 546, 510, 22, "", 0, 0},
    {3205, kLamp, 3122, kP + 2, 581, 16, 16, "", 0, 0},
    {3206, kLamp, 3122, kP + 104, 581, 16, 16, "", 0, 0},
    {3207, kLamp, 3122, kP + 206, 581, 16, 16, "", 0, 0},
    {3208, kLamp, 3122, kP + 308, 581, 16, 16, "", 0, 0},
    {3209, kLamp, 3122, kP + 410, 581, 16, 16, "", 0, 0},
    {3210, kPreset, 3122, kP + 20, 574, 80, 30, "Easy", 0, 0},
    {3211, kPreset, 3122, kP + 122, 574, 80, 30, "Normal", 0, 0},
    {3212, kPreset, 3122, kP + 224, 574, 80, 30, "Hard", 0, 0},
    {3213, kPreset, 3122, kP + 326, 574, 80, 30, "Expert", 0, 0},
    {3214, kPreset, 3122, kP + 428, 574, 80, 30, "Custom", 0, 0},
    // Tutorial, saved-game lobby, campaign.
    {3230, kText, 3123, kP, 90, 510, 44, "Learn to lay track, run trains and found a company.", 0, 0},
    {3166, kAction, 3123, kP, 144, 170, 34, "Begin", 0, 0},
    // Above the list, where the computer count's caption leaves room while
    // the list is up.
    {3231, kText, 3124, kP + 330, 330, 180, 24, "Choose a saved game", 0, 0},
    {3160, kAction, 3125, kP, 300, 160, 34, "Start easy", 0, 0},
    {3161, kAction, 3125, kP + 175, 300, 160, 34, "Start normal", 0, 0},
    {3162, kAction, 3125, kP + 350, 300, 160, 34, "Start hard", 0, 0},
    {3164, kMenu, 3126, kP, 90, 200, 40, "First campaign", 1, 0},
    {3163, kMenu, 3126, kP + 210, 90, 200, 40, "Second campaign", 1, 0},
    {3293, kPic, 3126, kP, 142, 200, 120, "", 0, 0},
};

const uint16_t kNoKeys[4] = {0, 0, 0, 0};

WinControl Make(const Row& r) {
  WinControl c;
  WinControlDesc& d = c.desc;
  d.id = r.id;
  d.group = r.group;
  d.x = r.x;
  d.y = r.y;
  d.w = r.w;
  d.h = r.h;
  d.layer = 2;
  d.fontNumber = 2;
  d.textColour = 1;
  auto button = [&](int normal, uint16_t inset, int font) {
    d.type = kWinButton;
    d.pressSound = 1;
    d.releaseSound = 2;
    d.fontNumber = static_cast<uint8_t>(font);
    c.image = kArtSetupSetName;
    c.classPart = WinButtonPart(static_cast<uint16_t>(normal), static_cast<uint16_t>(normal + 1), kNoKeys, inset, 4, 0,
                                0, r.toggles, 0, 0);
    c.trailing = r.text;
  };
  switch (r.kind) {
    case kPic:
      d.type = kWinPicture;
      d.layer = r.id == 3099 ? 0 : 1;
      d.style = 0x800;  // not a handle to drag the window by
      c.image = kArtSetupSetName;
      c.classPart = WinPicturePart(static_cast<int16_t>(r.id == 3099 ? kSetupBackground : kSetupCampaignPicture), 0, 0);
      break;
    case kMenu: button(kSetupMenuButton, 8, 3); break;
    case kAction: button(kSetupActionButton, 6, 3); break;
    case kSmall: button(kSetupSmallButton, 2, 3); break;
    case kPreset: button(kSetupPresetButton, 4, 2); break;
    case kLamp:
      button(kSetupLamp, 0, 2);
      d.style = 0x100;  // silent: the program presses it
      break;
    case kText:
    case kEdit:
      d.type = kWinTextEdit;
      // Labels read from the left; the title, the count and the handicaps
      // are centred.
      d.fontNumber = r.id == 3276 ? 4 : r.id == 3234 ? 3 : 6;
      d.justify = (r.id == 3276 || r.id == 3233 || r.id == 3238 || r.id == 3249 || r.id == 3251) ? 0 : 2;
      d.valign = 1;
      c.classPart = WinTextEditPart(r.kind == kEdit ? 1 : 0, 1, r.kind == kEdit ? r.limit : 300, 0);
      c.trailing = r.text;
      break;
    case kList: {
      d.type = kWinListBox;
      // rows, rows left/top, row w/h, gap, bar caps and margin, bar x/y,
      // text justify/valign, keyboard, row image on/frame, reserved, extra,
      // shade selected, separators, bar when needed, drop down, hover select.
      const uint32_t rows = static_cast<uint32_t>((r.h - 8) / 18);
      const uint32_t list[23] = {rows, 4, 4, static_cast<uint32_t>(r.w - 30), 18, 2, 0, 2, 0,
                                 static_cast<uint32_t>(r.w - 24), 0, 2, 0, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0};
      c.image = ArtScrollBarSetName(r.h);  // the bar as high as the list
      c.classPart = WinListBoxPart(list);
      c.trailing = "kitlist.imb";
      break;
    }
    case kScroll:
      d.type = kWinScrollBar;
      // A slider takes its width from its pictures: a set as wide as its box.
      c.image = ArtBarSetName({ArtBarLook::kKit, true, r.w});
      // Handicaps 1..9: positions 0..8.
      c.classPart = WinScrollBarPart(9, 1, 1, 2, 0, 0, 1, 0);
      break;
    case kArea:
      // Drawn by the file list's code.
      d.type = kWinPicture;
      d.style = 0x800 | 16;
      c.classPart = WinPicturePart(0, 0, 0);
      break;
    case kCheck:
      d.type = kWinToggle;
      c.image = "kittogl.imb";
      c.classPart = WinTogglePart(0, 1, 0, 1, 22, 0, static_cast<uint32_t>(r.w - 22), 18, 0, 0);
      c.trailing = r.text;
      break;
  }
  return c;
}

}  // namespace

WinLayout WinSetupLayout() {
  WinLayout l = WinOpaqueLayout(1024, 768);
  l.statusControl = kSetupStatusLine;
  for (const Row& r : kRows) l.controls.push_back(Make(r));
  return l;
}
