// Numbers of the language texts that the program itself asks for, named once
// here for the code and for the data generator that writes the English file.
#pragma once

enum TextId : int {
  kTextNoDisplayMode = 12,       // no colour depth offers the display mode
  kTextLanguageProbeA = 28,      // searched at start-up to guess the language
  kTextLanguageProbeB = 67,
  kTextMonthShortBase = 1425,    // + month 1..12: month and year, the day display
  kTextMonthLongBase = 1440,     // + month 1..12: the full date
  kTextAm = 2840,
  kTextPm = 2841,
  kTextMainPackMissing = 2930,   // "./data/cdv.pk2" is in none of the directories
  kTextDisplayFailed = 2933,     // the display could not be opened in its mode
  kTextPackShortRead = 2935,     // a pack item ended before its reader did
  kTextPackItemMissing = 2937,   // %1 item name, %2 item id
  kTextFatalTitle = 2938,        // printed before every fatal message
  kTextCannotOpenFile = 2939,    // %1 file name
  kTextWarning = 2940,           // %1 text, %2 number
  kTextWarningTitle = 2941,
  kTextInsertDisc = 3999,        // asks for the game disc
};
