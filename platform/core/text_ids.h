// Numbers of the language texts that the program itself asks for, named once
// here for the code and for the data generator that writes the English file.
#pragma once

enum TextId : int {
  kTextLineBreak = 1,            // ends a line: train status, the track tool's drag hint, a diagonal
                                 // piece's preview label
  kTextEllipsis = 6,             // ends a text cut to its box
  kTextScreenshotDeep = 10,      // screenshot file, %1 three digits (16-bit)
  kTextScreenshot8 = 11,         // the same for an 8-bit screen
  kTextNoDisplayMode = 12,       // no colour depth offers the display mode
  kTextLanguageProbeA = 28,      // searched at start-up to guess the language
  kTextLanguageProbeB = 67,
  kTextGaugeOut = 96,            // a station's revenue gauges: lots shipped from it,
  kTextGaugeIn = 97,             // and lots delivered to it
  kTextGamePaused = 99,          // centre message at game speed 0
  kTextGameSpeed = 100,          // centre message, %1 the speed's name
  kTextSpeedNameBase = 991,      // + speed 1..10: the speed's name
  kTextMonthShortBase = 1425,    // + month 1..12: month and year, the day display
  kTextMonthLongBase = 1440,     // + month 1..12: the full date
  kTextAm = 2840,
  kTextPm = 2841,
  kTextNetworkFatal = 2865,      // network play cannot go on (bad checksum, lost order)
  kTextCityStationMark = 2916,   // appended to a city label that a station serves
  kTextMainPackMissing = 2930,   // "./data/cdv.pk2" is in none of the directories
  kTextDisplayFailed = 2933,     // the display could not be opened in its mode
  kTextPackShortRead = 2935,     // a pack item ended before its reader did
  kTextPackItemMissing = 2937,   // %1 item name, %2 item id
  kTextFatalTitle = 2938,        // printed before every fatal message
  kTextCannotOpenFile = 2939,    // %1 file name
  kTextWarning = 2940,           // %1 text, %2 number
  kTextWarningTitle = 2941,
  kTextWaypointLabel = 3325,     // a waypoint: the route map's track cell label and stop names
  kTextInsertDisc = 3999,        // asks for the game disc
};

// English for every text a fatal stop or a warning prints, so that none is
// ever blank when the language file lacks it (an old, damaged or empty file).
// The data generator writes the same texts into the English file.
struct BuiltInText {
  int id;
  const char* text;
};
inline constexpr BuiltInText kBuiltInTexts[] = {
    {kTextNoDisplayMode, "None of the display modes of this machine can show the game."},
    {kTextMainPackMissing, "The game's data pack data/cdv.pk2 was not found. Please install the game again."},
    {kTextDisplayFailed, "The display could not be opened in the chosen mode."},
    {kTextPackShortRead, "A data pack ended in the middle of an item. Please install the game again."},
    {kTextPackItemMissing, "The data item %1 (number %2) is in none of the data packs."},
    {kTextFatalTitle, "Fatal Error"},
    {kTextCannotOpenFile, "Could not open file '%1'"},
    {kTextWarning, "%1 (%2)"},
    {kTextWarningTitle, "Warning"},
    {kTextNetworkFatal, "The network game can no longer be kept in step."},
};
