// The art of the company book and the company list.
//
// "cdmisc.imb" (kArtPaletteControls): 0 the page's head ornament 230 x 22 (the logo sits in its middle),
//   1/2 the list's column marks (track, trains) 18 x 18, 3-7 the open book
//   724 x 640 with tab 0-4 open (the pages stacked by the tab), 8/9 a tab
//   40 x 96 (normal, pressed), 10/11 a screen button 96 x 28 (normal,
//   pressed), 12 the desk behind the book 1024 x 768.
// "complhdr.imb": 0/1 empty, 2-5 the list's four column headers 200 x 40
//   (years, revenue, profit, balance).
// "yearend.imb": 0 the closed book 500 x 640 with its title plate, 1-4 the
//   open book at pages 1-4 (the turned pages stacked left), 5 empty, 6/7
//   the head ornament 460 x 24 (left and right page), 8/9 a button 100 x 28
//   (normal, pressed), 10 the ribbon 16 x 90.
#pragma once
#include <string>
#include <vector>

#include "tools/lib/imb_writer.h"

// The sets above by name (any case); empty for any other name.
std::vector<ImbImage> ArtCompanySet(const std::string& name);
std::vector<std::string> ArtCompanySetNames();
