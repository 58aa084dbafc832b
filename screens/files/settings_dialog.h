// The settings dialog of the main screen's toolbar: game speed, volumes, map
// detail, display mode and colour depth, and the play options. Every change
// takes effect at once and is written to the settings file; there is no
// cancel. The game speed is the running game's, changed by a game command.
#pragma once
#include <cstdint>

struct ScrollBar;
struct UiMessage;
struct Window;

// Controls of "settings.win" and those the dialog adds.
enum SettingsControl : uint32_t {
  kSettingsTabs = 34900,
  kSettingsClose = 34901,
  kSettingsApply = 34902,
  kSettingsFirstGroup = 34903,  // the group of tab n is 34903 + n
  kSettingsSpeed = 34907,
  kSettingsSpeedLabel = 34908,
  kSettingsSfxVolume = 34909,
  kSettingsMusicVolume = 34911,
  kSettingsPreset = 34913,
  kSettingsFirstDetail = 34915,  // 34915-34929 odd: details, label one below
  kSettingsViewSize = 34931,
  kSettingsDepth16 = 34933,
  kSettingsDepth8 = 34934,
  kSettingsGrid = 34935,
  kSettingsRunUnderDialogs = 34936,
  kSettingsAnimationOn = 34938,
  kSettingsAnimationOff = 34939,
  kSettingsFlagsLarge = 34941,
  kSettingsFlagsNone = 34943,
  kSettingsFullScreen = 34944,
  kSettingsBoxesClose = 34961,
  kSettingsSoftCursor = 34962,
  kSettingsSpare = 34963,
  kSettingsChimeFirst = 34965,
  kSettingsTips = 34969,
  kSettingsHints = 34970,
  kSettingsReportsFirst = 34973,
  kSettingsFormatFirst = 34978,  // 34978 from the display, 34979 RGB555, 34980 RGB565
  kSettingsAutosaveName = 34981,
  kSettingsAutosave = 34982,
  kSettingsBankruptRemoval = 34983,
  kSettingsSmallScreen = 34986,
  kSettingsPan = 34987,
  kSettingsEdgeScroll = 34990,
};

// Runs the dialog until it is closed: 1, or 0 when closed with 34902.
int OpenSettingsDialog();
// The dialog's modal procedure.
int SettingsDialogProc(Window* window, UiMessage* m);
// The sliders' value-changed callback.
void SettingsSliderChanged(ScrollBar* bar, int value);
// Sets every control from the settings; the procedures ignore what that
// causes.
void SettingsDialogRefresh();
// Shows the group of tab row and hides the others.
void SettingsTabSelect(int row, int item);
