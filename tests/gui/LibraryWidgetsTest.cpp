/*
 * Tests the librarian's smaller widgets on their own. These are the list views StsFile (over plain
 * record indexes) and Plugin_File (over the plugin bank), the TextInputCont prompt, the name
 * fields of three boxes, and the RenameCnt box. placeLikeThePanels sizes each list so pixel
 * positions such as nameX and barX land in the name column or the scroll bar. Mouse, wheel and
 * timer calls are made directly, so scrolling and selection can be checked row by row. ListLog and
 * PromptLog record what listeners hear as plain values that compare against expected vectors.
 */
#include "MouseEvents.h"
#include "groups/Bank_Program.h"
#include "gui/librarian/Plugin_File.h"
#include "gui/librarian/StsFile.h"
#include "gui/librarian/TextInputCont.h"
#include "gui/librarian/TextSetCurCont.h"
#include "model/ValueFormat.h"
#include "support/EngineTestSupport.h"
#include "support/MessagePump.h"
#include "widgets/RenameCnt.h"

#include <gtest/gtest.h>

namespace
{
using Events = std::vector<std::pair<int, int>>;

// Both kinds of list listener write into one vector, and a double click is logged as (-1, 0).
struct ListLog : StsFileListener, PlugFileListener
{
    void stsFileEvent (int code, int value) override  { events.emplace_back (code, value); }
    void stsFileDoubleClicked() override               { events.emplace_back (-1, 0); }
    void plugFileEvent (int code, int value) override { events.emplace_back (code, value); }
    void plugFileDoubleClicked() override              { events.emplace_back (-1, 0); }
    Events events;
};

/** 15 rows of 34 pixels show, rows 302 wide and the scroll bar right of them, as the panels set. */
void placeLikeThePanels (LibListView& list)
{
    list.setRowHeight (34);
    list.setRowAreaWidth (302);
    list.setColumnWidths (50, 180);
    // 334 wide leaves 32 pixels right of the 302-wide rows for the scroll bar, and 15 rows of 34
    // make the height 510.
    list.setSize (334, 15 * 34);
}

// Record indexes first to first + count - 1; for example (10, 5) gives 10 to 14.
juce::Array<int> recordsFrom (int first, int count)
{
    juce::Array<int> rows;
    for (int i = 0; i < count; ++i)
        rows.add (first + i);
    return rows;
}

// nameX falls in the name column between the number and category positions used below, and barX
// lies right of the 302-wide rows, on the scroll bar.
constexpr float nameX = 100, barX = 315;
}

// Five rows fill 5 * 34 = 170 pixels, so y = 400 is below them; the last row, index 4, holds
// record 14, and the one select event carries the record, not the row.
TEST (LibraryListTest, APressBelowTheLastRowSelectsTheLastRow)
{
    StsFile list;
    ListLog log;
    placeLikeThePanels (list);
    list.rebuild (recordsFrom (10, 5));
    list.addListener (&log);

    list.mouseDown (MouseEvents::at (list, nameX, 400));

    EXPECT_EQ (list.getSelectedRow(), 4);
    EXPECT_EQ (list.getSelectedRecord(), 14);
    EXPECT_EQ (log.events, (Events { { StsFile::selectEvent, 14 } }));
}

// With 40 rows and 15 shown, the first visible row can reach at most 25. Each case starts from the
// other end so that movement shows.
TEST (LibraryListTest, ScrollingNeverShowsPastTheLastRow)
{
    StsFile list;
    placeLikeThePanels (list);
    list.rebuild (recordsFrom (0, 40));
    const auto bottom = (float) list.getHeight() - 1;

    const struct { const char* how; std::function<void()> scroll; int first; } cases[] = {
        { "wheel down", [&] { for (int i = 0; i < 30; ++i) list.mouseWheelMove (MouseEvents::at (list, nameX, 10), MouseEvents::wheel (-1)); }, 25 },
        { "wheel up", [&] { for (int i = 0; i < 30; ++i) list.mouseWheelMove (MouseEvents::at (list, nameX, 10), MouseEvents::wheel (1)); }, 0 },
        { "thumb dragged past the end", [&]
          {
              const auto thumb = list.getThumbBounds();
              list.mouseDown (MouseEvents::at (list, barX, (float) thumb.getCentreY()));
              list.mouseDrag (MouseEvents::drag (list, barX, (float) thumb.getCentreY(), barX, 2000));
              list.mouseUp (MouseEvents::at (list, barX, 2000));
          }, 25 },
        { "thumb dragged to the middle", [&]
          {
              const auto thumb = list.getThumbBounds();
              // Dragging the thumb to halfway down its travel puts about half of the 25 possible
              // rows above the view: row 13.
              const auto middle = (float) (list.getHeight() - LibListView::thumbHeight) / 2;
              list.mouseDown (MouseEvents::at (list, barX, (float) thumb.getY()));
              list.mouseDrag (MouseEvents::drag (list, barX, (float) thumb.getY(), barX, middle));
              list.mouseUp (MouseEvents::at (list, barX, middle));
          }, 13 },
        { "auto-repeat below the thumb", [&]
          {
              list.mouseDown (MouseEvents::at (list, barX, bottom));
              for (int i = 0; i < 40; ++i)
                  list.timerCallback();
              list.mouseUp (MouseEvents::at (list, barX, bottom));
          }, 25 },
        { "dragging a row above the top", [&]
          {
              list.mouseDown (MouseEvents::at (list, nameX, 10));
              for (int i = 0; i < 40; ++i)
                  list.mouseDrag (MouseEvents::drag (list, nameX, 10, nameX, -5));
              list.mouseUp (MouseEvents::at (list, nameX, -5));
          }, 0 },
    };

    for (const auto& c : cases)
    {
        // A case that expects 0 starts at 25; every other case starts at 0.
        list.setFirstVisibleRow (c.first == 0 ? 25 : 0);
        c.scroll();
        EXPECT_EQ (list.getFirstVisibleRow(), c.first) << c.how;
    }
}

// A press below the thumb scrolls one row at once and starts a repeatMs timer; each tick adds a
// row until release stops the timer, after which a stray tick changes nothing.
TEST (LibraryListTest, HoldingBelowTheThumbScrollsOneRowPerTickUntilRelease)
{
    StsFile list;
    placeLikeThePanels (list);
    list.rebuild (recordsFrom (0, 40));
    const auto below = (float) list.getHeight() - 4;

    list.mouseDown (MouseEvents::at (list, barX, below));
    EXPECT_EQ (list.getFirstVisibleRow(), 1);
    EXPECT_TRUE (list.isTimerRunning());
    EXPECT_EQ (list.getTimerInterval(), LibListView::repeatMs);

    for (int tick = 2; tick <= 5; ++tick)
    {
        list.timerCallback();
        EXPECT_EQ (list.getFirstVisibleRow(), tick);
    }

    list.mouseUp (MouseEvents::at (list, barX, below));
    EXPECT_FALSE (list.isTimerRunning());
    list.timerCallback();
    EXPECT_EQ (list.getFirstVisibleRow(), 5);

    // above the thumb the other way
    list.mouseDown (MouseEvents::at (list, barX, 2));
    list.timerCallback();
    EXPECT_EQ (list.getFirstVisibleRow(), 3);
    list.mouseUp (MouseEvents::at (list, barX, 2));
}

TEST (LibraryListTest, SelectByKeyScrollsTheRowIntoView)
{
    StsFile list;
    ListLog log;
    placeLikeThePanels (list);
    list.rebuild (recordsFrom (100, 40));
    list.addListener (&log);

    // Rows 0 to 14 show when the first row is 0, so key 14 needs no scroll and key 15 moves the
    // view down one row. A key above the view scrolls up to it. Keys outside 0 to 39 change
    // nothing and send no event. Each event carries 100 plus the key, because records start at
    // 100.
    const struct { int firstBefore, key, selected, first; Events events; } cases[] = {
        { 0, 14, 14, 0, { { 201, 114 } } },  // the last visible row: no scrolling
        { 0, 15, 15, 1, { { 201, 115 } } },  // one below: down one row
        { 5, 3, 3, 3, { { 201, 103 } } },    // above: up to it
        { 5, 40, 3, 5, {} },                 // outside the list: nothing
        { 5, -1, 3, 5, {} },
    };

    for (const auto& c : cases)
    {
        log.events.clear();
        list.setFirstVisibleRow (c.firstBefore);
        list.selectByKey (c.key);
        EXPECT_EQ (list.getSelectedRow(), c.selected) << c.key;
        EXPECT_EQ (list.getFirstVisibleRow(), c.first) << c.key;
        EXPECT_EQ (log.events, c.events) << c.key;
    }
}

TEST (LibraryListTest, PresetListReportsSelectionsAndAsksForTheRightClickMenus)
{
    EngineRig rig;
    auto& engine = rig.start();
    Plugin_File list (engine.getPluginBank());
    ListLog log;
    placeLikeThePanels (list);
    list.addListener (&log);
    // With row 10 at the top, y = 40 falls in the second visible row (34 to 67), so every press
    // selects record 11.
    list.setFirstVisibleRow (10);

    // Each click selects and reports first. A right click also asks for a menu, with a different
    // code for the category column than for the number or name. At x = 290 nothing is selected.
    const struct { float x; juce::ModifierKeys mods; Events events; } cases[] = {
        { nameX, MouseEvents::left, { { 65, 0 } } },
        { nameX, MouseEvents::right, { { 65, 0 }, { 90, 0 } } },
        { 20, MouseEvents::right, { { 65, 0 }, { 90, 0 } } },   // the number
        { 250, MouseEvents::right, { { 65, 0 }, { 88, 0 } } },  // the category
        { 290, MouseEvents::right, {} },                        // the scroll bar's zone: it scrolls, selects nothing
    };

    for (const auto& c : cases)
    {
        log.events.clear();
        list.mouseDown (MouseEvents::at (list, c.x, 40, c.mods));
        list.mouseUp (MouseEvents::at (list, c.x, 40, c.mods));
        EXPECT_EQ (log.events, c.events) << c.x;
    }
    EXPECT_EQ (list.getSelectedRecord(), 11);

    // following the current preset tells nobody
    log.events.clear();
    // selectQuietly moves the selection without calling any listener.
    list.selectQuietly (3);
    EXPECT_EQ (list.getSelectedRow(), 3);
    EXPECT_TRUE (log.events.empty());
}

namespace
{
struct PromptLog : textmsgListener
{
    // Each listener call is kept with the button's letter and the code and value that were handed
    // back.
    void textOk (int code, int value) override     { calls.push_back ({ 'o', code, value }); }
    void textNo (int code, int value) override     { calls.push_back ({ 'n', code, value }); }
    void textCancel (int code, int value) override { calls.push_back ({ 'c', code, value }); }

    struct Call
    {
        char button;
        int code, value;
        bool operator== (const Call& o) const { return button == o.button && code == o.code && value == o.value; }
    };
    std::vector<Call> calls;
};

// Positions of the OK, NO and CANCEL buttons in that order, with (-1, -1) for a hidden one.
std::vector<juce::Point<int>> shownButtons (TextInputCont& prompt)
{
    std::vector<juce::Point<int>> shown;
    for (auto* b : { &prompt.getOkButton(), &prompt.getNoButton(), &prompt.getCancelButton() })
        shown.push_back (b->isVisible() ? b->getPosition() : juce::Point<int> { -1, -1 });
    return shown;
}
}

TEST (TextPromptTest, LaysOutTheButtonsWhoseCaptionsAreGiven)
{
    TextInputCont prompt;
    prompt.setSize (500, 600);
    using P = std::vector<juce::Point<int>>;
    const juce::Point<int> hidden { -1, -1 };

    // Positions are listed OK, NO, CANCEL. A button with an empty caption is hidden. Two buttons
    // sit at 140 and 260 and three at 80, 200 and 320, while a lone button sits at 200. Showing
    // the category moves the row down from 116 to 136.
    const struct { const char *cancel, *ok, *no; int category; P okNoCancel; } cases[] = {
        { "CANCEL", "OK", "", -1, { { 140, 116 }, hidden, { 260, 116 } } },
        { "CANCEL", "OK", "", 4, { { 140, 136 }, hidden, { 260, 136 } } },
        { "CANCEL", "YES", "NO", -1, { { 80, 116 }, { 200, 116 }, { 320, 116 } } },
        { "", "", "NO", -1, { hidden, { 200, 116 }, hidden } },
    };

    for (const auto& c : cases)
    {
        // 768 and 6 are the code and value that the prompt hands back to its listeners with the
        // button pressed.
        prompt.open ("Save?", "text", c.cancel, c.ok, c.no, c.category, 768, 6);
        EXPECT_EQ (shownButtons (prompt), c.okNoCancel) << c.cancel << "/" << c.ok << "/" << c.no << "/" << c.category;
        EXPECT_EQ (prompt.isCategoryShown(), c.category >= 0);
    }
    EXPECT_EQ (prompt.getOkButton().getCaption(), "");
    EXPECT_EQ (prompt.getField().getBounds(), juce::Rectangle<int> (110, 64, 280, 24));
}

// The menu holds one item per named category and its ids run one above the category, so returning
// 9 sets category 8. Each button press hands back the code and value given to open.
TEST (TextPromptTest, TheCategoryMenuSetsTheValueAndTheButtonsHandBackTheRequest)
{
    TextInputCont prompt;
    PromptLog log;
    prompt.setSize (500, 600);
    prompt.addListener (&log);
    prompt.open ("Rename Pad:", "Pad", "CANCEL", "OK", "NO", 3, 1280, 17);
    EXPECT_EQ (prompt.getCategoryText(), ValueFormat::categoryName (3).toUpperCase());

    int items = 0;
    prompt.chooseFromMenu = [&] (const juce::PopupMenu& menu)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            ++items;
        // 0 is what a dismissed juce::PopupMenu returns, so ids start at 1.
        return 8 + 1;
    };
    const auto box = prompt.getCategoryBounds().getCentre().toFloat();
    prompt.mouseDown (MouseEvents::at (prompt, box.x, box.y));
    EXPECT_EQ (items, ValueFormat::numCategories) << "the named categories alone";
    EXPECT_EQ (prompt.getCategory(), 8);
    EXPECT_EQ (prompt.getCategoryText(), ValueFormat::categoryName (8).toUpperCase());

    for (auto* b : { &prompt.getOkButton(), &prompt.getNoButton(), &prompt.getCancelButton() })
        b->mouseDown (MouseEvents::at (*b, 10, 10));
    using Call = PromptLog::Call;
    EXPECT_EQ (log.calls, (std::vector<Call> { { 'o', 1280, 17 }, { 'n', 1280, 17 }, { 'c', 1280, 17 } }));
}

// Each box keeps the first 16 characters of a 19-character insert ("Crystal Glass Pa") and refuses
// any later character.
TEST (NameBoxes, StopAtSixteenCharactersAsYouType)
{
    Bank_Program presets ("presets");
    presets.initialise (false);
    TextInputCont prompt;
    TextSetCurCont store (presets);
    RenameCnt rename ("Pad");
    const struct { const char* what; juce::TextEditor& field; } boxes[] = {
        { "the library's rename prompt", prompt.getField() },
        { "the preset store prompt", store.getField() },
        { "the write panel's rename box", rename.getField() },
    };
    for (const auto& box : boxes)
    {
        box.field.setText ({}, false);
        box.field.insertTextAtCaret ("Crystal Glass Pad 2");
        EXPECT_EQ (box.field.getText(), "Crystal Glass Pa") << box.what;
        box.field.insertTextAtCaret ("d");
        EXPECT_EQ (box.field.getText(), "Crystal Glass Pa") << box.what << ": a 17th character is refused";
    }
}

// OK and Return call onRenamed with the field's text. Cancel and Escape call onCancelled once. In
// every case only one of the two callbacks runs.
TEST (RenameBox, OkAndReturnRenameCancelAndEscapeDoNot)
{
    const struct { const char* what; std::function<void (RenameCnt&)> act; bool renamed; } ways[] = {
        { "OK", [] (RenameCnt& box) { box.stsButtonClicked (&box.getOkButton(), RenameCnt::okId); }, true },
        { "Return", [] (RenameCnt& box) { box.getField().keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); }, true },
        { "Cancel", [] (RenameCnt& box) { box.stsButtonClicked (&box.getCancelButton(), RenameCnt::cancelId); }, false },
        { "Escape", [] (RenameCnt& box) { box.getField().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); }, false },
    };
    for (const auto& way : ways)
    {
        RenameCnt box ("Pad");
        juce::StringArray renamed;
        int cancelled = 0;
        box.onRenamed = [&] (const juce::String& text) { renamed.add (text); };
        box.onCancelled = [&] { ++cancelled; };
        box.getField().setText ("Glass Pad", false);
        way.act (box);
        pumpPending(); // the field tells of Return and Escape by message
        EXPECT_EQ (renamed, way.renamed ? juce::StringArray { "Glass Pad" } : juce::StringArray()) << way.what;
        EXPECT_EQ (cancelled, way.renamed ? 0 : 1) << way.what;
    }
}
