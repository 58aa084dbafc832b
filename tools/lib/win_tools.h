// The layouts of the construction tools' builder panels (460 x 168, shown
// at 282, 522), from the control ids their code uses: 1999 the backdrop,
// 2000 the title, 2015 close; choice buttons with the selection marks
// (pictures drawn as a framed shade) the panels show and hide:
//   "bpaddstn.win"  station: sizes 1813-1815 (marks 1810-1812, prices
//                   1804-1806), looks 2008-2014 (2001-2007), orientations
//                   2039-2047 (2030-2038), the look's picture 1816;
//   "bpaddbui.win"  placement: list 2601, picture 2600, what the kind makes
//                   and takes 2605;
//   "bpaddtre.win"  trees: plant 2116, cut 2117, notes 2118-2120, kinds
//                   2108-2115 (2100-2107), sizes 2008-2012 (2001-2005);
//   "bpterrit.win"  territories: list 4301, sizes;
//   "bpraisea.win"  heights: raise, smooth, level 2304-2306 (2301-2303),
//                   sizes;
//   "bppaintt.win", "bpfillte.win"  paint and hills 2456/2457 (2454/2455) or
//                   replace and fill 2502/2503 (2500/2501) with the matches
//                   2507-2509 (2504-2506); the terrain grid: swatches
//                   2400-2417, marks 2418-2435, buttons 2436-2453;
//   "bpaddtra.win", "bpaddtr2.win"  track (the second with the line modes
//                   2228-2233, marks 2222-2227): options 2200-2221 as mark
//                   and button pairs, laid out by the panel's code;
//   "bpbulldz.win"  clearing: sizes;
//   "bpovervw.win"  overview: sub-modes 2008-2012 (2001-2005), all and no
//                   cargo 3603/3604, the company list 3605 (hidden).
#pragma once
#include <string>
#include <vector>

#include "tools/lib/win_writer.h"

// Layout names, by panel number 1-11 (10 none), the extended track panel
// last.
std::vector<std::string> WinBuilderPanelNames();
// The layout of a name above; empty controls for any other.
WinLayout WinBuilderPanelLayout(const std::string& name);
