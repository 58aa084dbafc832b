/*
 * Answers a press on a control or a map point with the matching pop-up or a help box. A control id
 * is tried first against a fixed list of cases, and what they leave over is settled by the
 * control's own infoKind and infoId. The map view, id 253, goes on to ShowMapPointInfo, which
 * turns the point into a cell, lets PickObjectAt fill g_PickResult and falls back to the text of
 * MapCellDescription. List rows are read through ItemAt, which gives a record id or 0.
 */
#include "screens/panels/info_hooks.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "economy/company.h"
#include "platform/core/language.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "render/map_view.h"
#include "render/tile_screen.h"
#include "scenario/end/scenario_end.h"
#include "screens/dialogs/message_box.h"
#include "screens/main/object_pick.h"
#include "screens/market/stock_screen.h"
#include "screens/popups/building_popup.h"
#include "screens/popups/info_popup.h"
#include "ui/control.h"
#include "ui/controls/control_base.h"
#include "ui/controls/control_draw.h"
#include "ui/controls/list_box.h"
#include "ui/movie/movie.h"
#include "ui/ui_manager.h"
#include "world/buildings/building.h"
#include "world/buildings/cargo_query.h"
#include "world/map/map_cell.h"
#include "world/map/map_grid.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/terrain/terrain_class.h"
#include "world/track/track.h"
#include "world/towns/territory.h"

namespace {

constexpr int kTextNoHelp = 450, kTextOffMap = 449;
constexpr int kTextDouble = 242, kTextSingle = 243, kTextNoOwner = 244, kTextOwner = 245, kTextTrafficLife = 246,
              kTextTrafficYear = 247, kTextGrade = 448;
constexpr int kTextTerritory = 2325, kTextStanding[4] = {2326, 2327, 2328, 2329}, kTextStandingForm = 2330,
              kTextTerritoryId = 2331, kTextFirstFigure = 3346, kTextSecondFigure = 3347;
constexpr int kWaterClass = 18;

// A missing control, a control that is no list box and a row out of range all give 0, which the
// callers' tests for a positive id take as nothing to open. The type has to be checked before the
// cast.
int32_t ItemAt(int32_t listId, int row) {
  Control* c = UiFindControl(listId);
  if (!c || c->type != kControlListBox) return 0;
  const ListBox* l = static_cast<const ListBox*>(c);
  return row >= 0 && row < static_cast<int>(l->ids.size()) ? l->ids[static_cast<size_t>(row)] : 0;
}

// The pop-up of an information kind; false for kind 0 or past 8.
bool OpenByKind(int x, int y, uint16_t kind, uint16_t id) {
  switch (kind) {
    case 1: OpenStationPopup(x, y, id, 1, ""); return true;
    case 2: OpenTrainPopup(x, y, id, 1, ""); return true;
    case 3: OpenCompanyPopup(x, y, id, 1, ""); return true;
    case 4: OpenPersonPopup(x, y, id, 1, ""); return true;
    case 5: OpenEngineInfoPopupForItem(x, y, id, 1, ""); return true;
    case 6: OpenEngineInfoPopup(x, y, id, 1, ""); return true;
    case 7: OpenEngineInfoPopup(x, y, CarTypeForCargo(id), 1, ""); return true;
    case 8: OpenTerritoryPopup(x, y, id, 1); return true;
    default: return false;
  }
}

std::string Number(double v, int style) {
  char buf[48];
  FormatNumber(buf, sizeof buf, style, 15, 0, v);
  return buf;
}

}  // namespace

// The texts lie in two runs: classes 0 to 12 use 700 to 712 and 13 to 17 use 2953 to 2957, so
// class 14 reads text 2954. Any other number, the water class 18 included, reads 713.
const char* TerrainClassName(int terrainClass) {
  if (terrainClass >= 0 && terrainClass <= 12) return GetText(700 + terrainClass);
  if (terrainClass >= 13 && terrainClass <= 17) return GetText(2953 + terrainClass - 13);
  return GetText(713);
}

int OpenInfoPopupForControl(int x, int y, int controlId, int row) {
  switch (controlId) {
    // The four list cases take the press even when the row is -1 or holds no positive id, as the
    // company list's founding row does, so no help box follows.
    case 313:
      if (row >= 0 && ItemAt(313, row) > 0) OpenStationPopup(x, y, static_cast<uint32_t>(ItemAt(313, row)), 1, "");
      return 1;
    case 317:
      if (row >= 0 && ItemAt(317, row) > 0) OpenTrainPopup(x, y, static_cast<uint32_t>(ItemAt(317, row)), 1, "");
      return 1;
    case 321:
      if (row >= 0 && ItemAt(321, row) >= 1) OpenCompanyPopup(x, y, static_cast<uint32_t>(ItemAt(321, row)), 1, "");
      return 1;
    case 325:
      if (row >= 0 && ItemAt(325, row) > 0) OpenPersonPopup(x, y, static_cast<uint32_t>(ItemAt(325, row)), 1, "");
      return 1;
    case 253:
      ShowMapPointInfo(x, y);
      return 1;
    case 1619: {
      const Company* c = SelectedCompany();
      // Without a chairman the case breaks out to the infoKind lookup below instead of taking the
      // press.
      if (c && c->chairman > 0) {
        OpenPersonPopup(x, y, c->chairman, 1, "");
        return 1;
      }
      break;
    }
    case 1620: {
      const Company* c = SelectedCompany();
      // Manager 0 is a valid index, so the test is >= 0, unlike the chairman's, where 0 means
      // none.
      if (c && c->manager >= 0) OpenManagerPopup(x, y, static_cast<uint32_t>(c->manager), 1, "");
      return 1;
    }
    case 1908:
      if (g_StockScreen.viewedPlayer > 0)
        OpenPersonPopup(x, y, static_cast<uint32_t>(g_StockScreen.viewedPlayer), 1, "");
      return 1;
    case 1005:
      if (g_SelectedPlayerId > 0) OpenPersonPopup(x, y, static_cast<uint32_t>(g_SelectedPlayerId), 1, "");
      return 1;
    default:
      break;
  }
  const Control* c = UiFindControl(controlId);
  return c && OpenByKind(x, y, c->infoKind, c->infoId) ? 1 : 0;
}

void ShowControlHelpBox(int x, int y, const char* helpText) {
  if (MoviePlaying()) return;
  const char* text = helpText && helpText[0] ? helpText : GetText(kTextNoHelp);
  ShowMessageBox(text, 4, x, y, nullptr, 0, -1, nullptr, nullptr, 1, 0);
}

void MapCellDescription(int cellX, int cellY, char* out, size_t size) {
  const MapCell* cell = MapCellOnMap(cellX, cellY);
  if (!cell) {
    std::snprintf(out, size, "%s", GetText(kTextOffMap));
    return;
  }
  std::string t;
  // The piece is looked up only when the cell's track bit is set. A null from either step leads to
  // the terrain text instead.
  const TrackPiece* piece = (cell->b2 & kCellTrack) ? LiveTrackPiece(cell->track_piece) : nullptr;
  if (piece) {
    char owner[128];
    const Company* c = LiveCompany(piece->owner);
    // The name is copied through strnlen because its array may be full, with no terminator. An
    // owner that is not a live company gets the no-owner text.
    if (c)
      FormatText(owner, sizeof owner, GetText(kTextOwner), std::string(c->name, strnlen(c->name, sizeof c->name)).c_str());
    else
      std::snprintf(owner, sizeof owner, "%s", GetText(kTextNoOwner));
    t = std::string(GetText((piece->flags & 1) ? kTextDouble : kTextSingle)) + "\n\n{[HJC]" + owner + "}\n\n";
    t += "{[HJL]" + std::string(GetText(kTextTrafficLife)) + "}{[HJR][N1]" + Number(piece->traffic_life, 1) + "}\n";
    t += "{[HJL]" + std::string(GetText(kTextTrafficYear)) + "}{[HJR][N1]" + Number(piece->traffic_year, 1) + "}\n\n";
    // Dividing by 10.0 keeps the sum in floating point: a grade of 25 gives 0.025, where
    // whole-number division would give 0.
    t += "{[HJL]" + std::string(GetText(kTextGrade)) + ":}{[HJR]" + Number(piece->grade / 10.0 / 100.0, 5) + "}";
  } else {
    const int terrainClass = TerrainClassOfType(MapCellTerrain(*cell));
    std::string name = TerrainClassName(terrainClass);
    // The empty test guards name[0], and the cast to unsigned char keeps Latin-1 letters above 127
    // from turning negative.
    if (!name.empty()) name[0] = static_cast<char>(ToUpperLatin1(static_cast<unsigned char>(name[0])));
    t = name;
    // Water cells look up no territory, so their text is just the name and the coordinates.
    const Territory* land = terrainClass != kWaterClass ? LiveTerritory(cell->territory) : nullptr;
    // A sub-territory that stands for no rights of its own speaks for its parent.
    if (land && !land->shown && land->parent != 0) land = LiveTerritory(land->parent);
    // Tested again because the parent lookup can itself come back null.
    if (land) {
      char line[160];
      FormatText(line, sizeof line, "\n\n%1: %2", GetText(kTextTerritory),
                 std::string(land->name, strnlen(land->name, sizeof land->name)).c_str());
      t += line;
      if (const Company* c = CurrentCompany()) {
        // The id is checked against the limit before it indexes the company's territory array, and
        // the mask with 3 keeps the standing within its four texts: an access of 6 reads entry 2.
        if (land->id < kTerritoryIdLimit) {
          FormatText(line, sizeof line, GetText(kTextStandingForm),
                     GetText(kTextStanding[c->territories[land->id].access & 3]));
          t += std::string("\n") + line;
        }
      }
      if (TerritoryFiguresMapOption()) {
        // The strings made by Number live until the end of this statement, so their c_str pointers
        // hold through the call.
        FormatText(line, sizeof line, "\n\n%1: %2\n%3: %4\n\n", GetText(kTextFirstFigure),
                   Number(land->variables[0], 1).c_str(), GetText(kTextSecondFigure),
                   Number(land->variables[1], 1).c_str());
        t += line;
      }
      if (g_MapEditorFlag) {
        FormatText(line, sizeof line, GetText(kTextTerritoryId), Number(land->id, 1).c_str());
        t += std::string("\n") + line;
      }
    }
  }
  t += "\n\n{[n1]x: " + Number(cellX, 1) + "}\n{[n1]y: " + Number(cellY, 1) + "}";
  // The text is built at full length and cut here to the caller's buffer, so the coordinates at
  // its end are the first to go.
  std::snprintf(out, size, "%s", t.c_str());
}

void ShowMapPointInfo(int x, int y) {
  Control* view = UiFindControl(253);
  int32_t* data = view ? GameViewData(view) : nullptr;
  int cellX = -1, cellY = -1;
  static char text[1024];
  // The order of the tests matters: the view is used only once its data is known to exist, and the
  // cell only after the conversion has set it. A failure of any of the three reads as off the map.
  if (!data || !ScreenToTileFine(MapViewOfData(data), x - ControlScreenX(view), y - ControlScreenY(view), &cellX,
                                 &cellY) ||
      !MapCellOnMap(cellX, cellY)) {
    ShowControlHelpBox(x, y, GetText(kTextOffMap));
    return;
  }
  UiMessage m{};
  m.x = x;
  m.y = y;
  m.a = 253;
  m.source = view;
  // The pick reports through the global g_PickResult, so that is read straight after the call,
  // before another pick can replace it.
  PickObjectAt(&m, cellX, cellY);
  switch (g_PickResult.kind) {
    case 2: return OpenEngineInfoPopupForItem(x, y, g_PickResult.id, 1, "");
    case 3: return OpenCityLabelPopup(x, y, g_PickResult.id, 1, "");
    case 1: return OpenBuildingPopup(x, y, g_PickResult.id, 1, "", 1);
    default: break;
  }
  MapCellDescription(cellX, cellY, text, sizeof text);
  ShowControlHelpBox(x, y, text);
}
