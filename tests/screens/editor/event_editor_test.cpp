// The event settings dialog as a map maker uses it, opened from the events
// page of the map settings dialog: its pages by mode and trigger, the effect
// rows, durations, OK and Cancel.
#include "screens/editor/event_editor.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/core/language.h"
#include "platform/core/textformat.h"
#include "scenario/events/event_record.h"
#include "scenario/events/event_texts.h"
#include "screens/editor/map_settings_dialog.h"
#include "tests/screens/editor/map_settings_fixture.h"
#include "tests/support/list_bar.h"
#include "ui/controls/list_box.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/text_edit.h"
#include "ui/controls/toggle_button.h"
#include "ui/ui_manager.h"
#include "ui/windows/window.h"
#include "world/state/object_pools.h"

namespace {

using cdv_test::ControlText;
using cdv_test::PlayerScript;

// Each test queues its whole script first. OpenMapSettingsDialog then runs the dialog's loop, in
// which the steps are played, so values that steps capture can be checked only after it returns.
class EventEditor : public cdv_test::MapSettingsGame {
 public:
  // The event dialog lies on top of the map settings, which alone count as modal depth 1. Asking
  // for depth 2 as well as the window tells the two dialogs apart.
  static bool Open() { return EventEditorWindow() != nullptr && ModalDepth == 2; }
  // The ids are page numbers in row order. The list is not checked for null, so call this only
  // from a step that runs while the event dialog is open.
  static std::vector<int32_t> Pages() { return static_cast<ListBox*>(UiFindControl(kEventPageList))->ids; }
  // Clicks the event dialog's page list row of page p.
  static void ShowEventPage(PlayerScript& p, int page) {
    // The list leaves out pages that the mode or trigger does not use, so a row number is not a
    // page number. With pages 0, 1, 2, 3, 6, page 6 stands in row 4. The row is therefore looked
    // up when the step runs, and a page that is not listed gets no click.
    p.Until(Open).Do([page] {
      ListBox* list = static_cast<ListBox*>(UiFindControl(kEventPageList));
      // The click lands halfway down the row: row 4 lies four row heights and four gaps below
      // rowsTop, plus half a height. The list's scroll position is not counted, so this holds for
      // an unscrolled list.
      for (size_t row = 0; row < list->ids.size(); ++row)
        if (list->ids[row] == page)
          PlayerScript::ClickAt(list->window->x + list->x + 100,
                                list->window->y + list->y + static_cast<int>(list->s.rowsTop) +
                                    static_cast<int>(row * (list->s.rowH + list->s.rowGap) + list->s.rowH / 2),
                                1);
    });
  }
  // The 'u' key with modifier 4 clears the field first, so the text replaces the old content
  // instead of joining it. Key 13 then enters it.
  static void TypeIntoEvent(PlayerScript& p, uint32_t id, const std::string& text) {
    p.Click(static_cast<int32_t>(id)).Key('u', 4).Type(text).Key(13);
  }
  // Opens page 2 of the map settings and clicks New.
  static void NewEvent(PlayerScript& p) {
    ShowPage(p, 2);
    // The wait holds back the steps that follow until the event dialog's controls can be found.
    p.Click(33549).Until(Open);
  }
};

uint32_t EventCount() { return g_EventPool->usedCount; }

// Question mode swaps page 3 for pages 4 and 5, and trigger 6 drops page 3 without adding any. The
// mode goes back to 33847 before the trigger changes, so the third list shows the trigger's work
// alone.
TEST_F(EventEditor, ANewEventsPagesFollowItsModeAndTrigger) {
  std::vector<int32_t> fresh, question, trigger6;
  // Starts as the wrong answer, so the test fails if the step that sets it does not run.
  bool onceShown6 = true;
  std::string caption7;
  PlayerScript p;
  NewEvent(p);
  p.Do([&] { fresh = Pages(); });
  ShowEventPage(p, 1);
  p.Click(33849).Do([&] { question = Pages(); }).Click(33847).Do([] {
    EXPECT_TRUE(ControlIsVisible(UiFindControl(33847)));
    EXPECT_TRUE(static_cast<ToggleButton*>(UiFindControl(33847))->checked);
  });
  ShowEventPage(p, 2);
  p.Click(33896).Do([&] { trigger6 = Pages(); });
  ShowEventPage(p, 0);
  // Trigger 6 hides this check box. Trigger 7 shows it again further down, with text 3351 as its
  // caption.
  p.Do([&] { onceShown6 = ControlIsVisible(UiFindControl(33829)); });
  ShowEventPage(p, 2);
  p.Click(33897);
  ShowEventPage(p, 0);
  p.Do([&] { caption7 = static_cast<ToggleButton*>(UiFindControl(33829))->caption; });
  // The inner dialog is cancelled but the outer one is left with OK, so an unchanged pool is owed
  // to the event dialog's Cancel and not to the map settings being undone.
  p.Click(kEventCancel).Until([] { return ModalDepth == 1; }).Click(kMapSettingsOk);
  const uint32_t before = EventCount();
  OpenMapSettingsDialog(&g_GameFileHeader);
  EXPECT_TRUE(p.Done());
  EXPECT_EQ(fresh, (std::vector<int32_t>{0, 1, 2, 3, 6}));
  EXPECT_EQ(question, (std::vector<int32_t>{0, 1, 2, 4, 5, 6}));
  EXPECT_EQ(trigger6, (std::vector<int32_t>{0, 1, 2, 6}));
  EXPECT_FALSE(onceShown6);
  EXPECT_EQ(caption7, GetText(3351));
  EXPECT_EQ(EventCount(), before) << "a cancelled new event leaves the pool alone";
}

TEST_F(EventEditor, TheEffectsPageSetsValuesDurationsAndKeepsTheEventOnOk) {
  std::string value5, shortest;
  std::set<uint32_t> rowsShown, childrenShown;
  PlayerScript p;
  // Answers message boxes with 104, so that one raised on the way does not hold up the script.
  p.AnswerEveryBox([](const std::string&) { return 104; });
  NewEvent(p);
  ShowEventPage(p, 3);
  p.Do([] {
    // Effect 5 (company cash) to value 11: position 11 - (-127).
    ScrollBarSetPos(static_cast<ScrollBar*>(UiFindControl(kEffectSliderBase + 5)), 138, 1);
  });
  p.Do([&] { value5 = ControlText(kEffectValueBase + 5); });
  // Takes the effects off permanent, which the record shows below as effects_permanent[0] being 0.
  // The two duration fields are then filled in.
  p.Click(33840);
  TypeIntoEvent(p, 33843, "0");
  TypeIntoEvent(p, 33844, "0");
  p.Do([&] { shortest = ControlText(33843) + "/" + ControlText(33844); });
  TypeIntoEvent(p, 33843, "1");
  TypeIntoEvent(p, 33844, "3");
  p.Picture("event_settings_effects");
  // Compares the row numbers in view with the name controls that belong to the list. A name left
  // behind by a row out of view, or one missing from a visible row, makes the two sets differ.
  p.Do([&] {
    ListBox* list = static_cast<ListBox*>(UiFindControl(kEventEffectList));
    for (int i = 0; i < list->visibleRows && list->top + i < static_cast<int>(list->ids.size()); ++i)
      rowsShown.insert(static_cast<uint32_t>(list->ids[static_cast<size_t>(list->top + i)]));
    for (Control* c = list->window->firstControl; c; c = c->next)
      if (c->parent == list && c->id >= kEffectNameBase && c->id < kEffectNameBase + 350) childrenShown.insert(c->id - kEffectNameBase);
  });
  ShowEventPage(p, 6);
  TypeIntoEvent(p, 33886, "Gold rush");
  p.Click(kEventOk).Until([] { return ModalDepth == 1; });
  p.Do([] { EXPECT_EQ(ControlText(33544).size(), 0u); }).Click(kMapSettingsOk);
  OpenMapSettingsDialog(&g_GameFileHeader);
  EXPECT_TRUE(p.Done());
  // Slider value 11 is 20,000 in money: values 1 to 10 step by 1,000, and from there each step is
  // 10,000. The expected text comes from the game's own formatter.
  char money[48];
  FormatMoney(money, sizeof money, 2, 40, 20000);
  EXPECT_EQ(value5, std::string("+") + money);
  EXPECT_EQ(rowsShown, childrenShown) << "each visible row has its name, and no other row has one";
  ASSERT_EQ(EventCount(), 1u);
  const EventRecord* e = EventNth(0);
  EXPECT_EQ(e->effects[0][5], 11);
  EXPECT_EQ(+e->effects_permanent[0], 0u);
  // One year and three months are stored as 1 * 12 + 3 = 15 months.
  EXPECT_EQ(+e->duration_months[0], 15u);
  EXPECT_EQ(shortest, "0/1") << "no months at all is one month";
  EXPECT_EQ(EventTextsOfRecord(e)->texts[3], "Gold rush");
}

TEST_F(EventEditor, TriggerSevenMakesTheCheckBoxEditTheReportFlag) {
  PlayerScript p;
  NewEvent(p);
  ShowEventPage(p, 2);
  p.Click(33897);
  ShowEventPage(p, 0);
  // With trigger 7 chosen, this box writes report_even_if_false. For that reason the test also
  // checks that fire_once keeps the 1 it had in the new event.
  p.Click(33829).Click(kEventOk).Until([] { return ModalDepth == 1; }).Click(kMapSettingsOk);
  OpenMapSettingsDialog(&g_GameFileHeader);
  EXPECT_TRUE(p.Done());
  ASSERT_EQ(EventCount(), 1u);
  EXPECT_EQ(+EventNth(0)->trigger_type, 7u);
  EXPECT_EQ(+EventNth(0)->report_even_if_false, 1u);
  EXPECT_EQ(+EventNth(0)->fire_once, 1u) << "the once flag stays as it was";
}

// Each field the event dialog shows stands in a frame that is shown with
// it, so that the map maker sees where to type: the condition, every mode's
// texts, the duration and the name.
void ExpectEveryShownFieldFramed(const char* where) {
  SCOPED_TRACE(where);
  Window* w = EventEditorWindow();
  // A failed ASSERT leaves only this helper. The script goes on with its next step.
  ASSERT_NE(w, nullptr);
  int fields = 0;
  for (Control* f = w->firstControl; f; f = f->next) {
    // Skips controls that belong to another control, fields that cannot be edited and hidden ones,
    // since none of these asks the map maker to type.
    if (f->parent || !IsTextEdit(f) || !static_cast<TextEdit*>(f)->editable || !ControlIsVisible(f)) continue;
    ++fields;
    // A frame hugs its field: the dialog's backdrop holds every field but
    // marks none.
    constexpr int kMargin = 10;
    // A frame is a visible picture that covers the field and reaches at most 10 beyond it on each
    // side. For a field from x 100 to 180, its left edge must lie in 90 to 100 and its right edge
    // in 180 to 190.
    bool framed = false;
    for (Control* c = w->firstControl; c && !framed; c = c->next)
      framed = c->type == kControlPicture && ControlIsVisible(c) && c->x <= f->x && c->y <= f->y &&
               c->x + c->w >= f->x + f->w && c->y + c->h >= f->y + f->h && c->x >= f->x - kMargin &&
               c->y >= f->y - kMargin && c->x + c->w <= f->x + f->w + kMargin &&
               c->y + c->h <= f->y + f->h + kMargin;
    EXPECT_TRUE(framed) << "field " << f->id;
  }
  // Without this, a page that shows no field would pass without having checked anything.
  EXPECT_GT(fields, 0);
}

TEST_F(EventEditor, EveryFieldItShowsStandsInAFrame) {
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  NewEvent(p);
  ShowEventPage(p, 0);
  p.Do([] { ExpectEveryShownFieldFramed("condition"); });
  ShowEventPage(p, 1);
  p.Click(33847).Do([] { ExpectEveryShownFieldFramed("message"); });
  p.Click(33848).Do([] { ExpectEveryShownFieldFramed("newspaper"); });
  p.Click(33849).Do([] { ExpectEveryShownFieldFramed("question"); });
  // A question has no page 3 in its list, so the mode must go back before the effects page is
  // asked for. Otherwise ShowEventPage would find no row to click.
  p.Click(33847);
  ShowEventPage(p, 3);
  p.Click(33840).Do([] { ExpectEveryShownFieldFramed("duration"); });
  ShowEventPage(p, 6);
  p.Do([] { ExpectEveryShownFieldFramed("name"); });
  p.Click(kEventCancel).Until([] { return ModalDepth == 1; }).Click(kMapSettingsCancel);
  OpenMapSettingsDialog(&g_GameFileHeader);
  EXPECT_TRUE(p.Done());
}

// The editor's lists have their scroll bars as high as the lists: the
// settings' pages, the events, the event's pages and its effects.
TEST_F(EventEditor, EachEditorListsBarIsAsHighAsTheList) {
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  // The list 33544 is on page 2 of the map settings, so that page must be up before its bar is
  // measured. The event dialog's own two lists follow once it is open.
  ShowPage(p, 2);
  p.Do([] {
    cdv_test::ExpectBarFitsList(kMapSettingsPageList);
    cdv_test::ExpectBarFitsList(33544);
  });
  NewEvent(p);
  ShowEventPage(p, 3);
  p.Do([] {
    cdv_test::ExpectBarFitsList(kEventPageList);
    cdv_test::ExpectBarFitsList(kEventEffectList);
  });
  p.Click(kEventCancel).Until([] { return ModalDepth == 1; }).Click(kMapSettingsCancel);
  OpenMapSettingsDialog(&g_GameFileHeader);
  EXPECT_TRUE(p.Done());
}

}  // namespace
