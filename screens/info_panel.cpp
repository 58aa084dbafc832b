/*
 * Accepts a request to show a page and ignores it.
 */
#include "screens/info_panel.h"

void InfoPanelShow(int32_t page, int32_t id, int32_t redraw, int32_t force) {
  (void)page;
  (void)id;
  (void)redraw;
  (void)force;
}
