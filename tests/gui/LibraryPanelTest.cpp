/*
 * Drives the library panel (LibClass) through LibraryRig as a user would. The rig fills instrument
 * bank 0 with a repeating group of records, opens the panel, and loads that group into the
 * library. File dialogs and menus are answered from the rig's fields. Each test clicks buttons,
 * answers prompts and selects rows, then checks the model's size, the list rows, the status line
 * and the engine's edit buffer. Answers must follow the order in which the panel asks its
 * questions. The rig's answer must be set before any click that opens a file dialog, because the
 * dialog callback answers at once.
 */
#include "MouseEvents.h"
#include "ProcessorRig.h"
#include "gui/librarian/LibClass.h"
#include "librarian/LibraryFile.h"
#include "midi/StateEvent.h"
#include "model/DSI_Program.h"

#include <gtest/gtest.h>

namespace
{
using Record = LibraryModel::Record;

// The second argument is the record's category: bass is the one record counted in chooser cell 8,
// and the prompt shows category 2 for a record made with 2.
const Record bass = namedRecord ("Bass", 8), lead = namedRecord ("Lead", 6), pad = namedRecord ("Pad", 3);

/** The panel over a processor whose user group 1 repeats `group`, loaded into the library; file
    dialogs answered with `answer`, menus with `pick`. */
struct LibraryRig : ProcessorRig
{
    // An empty group leaves the bank untouched and loads nothing, so the library starts empty; the
    // clear-all test relies on this.
    explicit LibraryRig (const std::vector<Record>& group = { bass, lead, pad }) : ProcessorRig (false)
    {
        // the group repeats its programs: the library keeps one of each
        for (int k = 0; k < 40 && ! group.empty(); ++k)
            engine().getInstrumentBank (0).storeProgram (k, group[(size_t) k % group.size()]);
        // The panel must exist and hold its default library before the group can be loaded into
        // it.
        open();
        if (! group.empty())
            panel->loadMenuChosen (LibClass::fromGroupBase);
    }

    void open()
    {
        // The dialog callback counts each request and calls done at once with answer, so every
        // dialog finishes before the click that opened it returns; a default juce::File is what
        // the cases treat as a cancelled dialog.
        panel = std::make_unique<LibClass> (*processor, [this] (const FileMan::Request&, std::function<void (const juce::File&)> done)
        {
            ++dialogs;
            done (answer);
        });
        // Every menu, whatever it holds, returns pick; tests set pick to choose the load source.
        panel->chooseFromMenu = [this] (const juce::PopupMenu&) { return pick; };
        panel->setSize (1000, 528);
        panel->loadDefaultLibrary();
    }

    // Calls the panel's click handler with the button and its id, skipping mouse events.
    void click (int id) { panel->libButClicked (&panel->getButton (id), id); }

    /** Presses the prompt's button of this caption. */
    void answerPrompt (const juce::String& caption)
    {
        auto* prompt = panel->getPrompt();
        ASSERT_NE (prompt, nullptr);
        ASSERT_TRUE (prompt->isVisible()) << caption;
        // Only a visible button whose caption matches is pressed, so a hidden button with a stale
        // caption is never chosen.
        for (auto* b : { &prompt->getOkButton(), &prompt->getNoButton(), &prompt->getCancelButton() })
            if (b->isVisible() && b->getCaption() == caption)
                return prompt->libButClicked (b, b->getId());
        FAIL() << "no button " << caption << " on " << prompt->getPrompt();
    }

    void chooseCell (int cell)
    {
        // Press and release at (5, 5) inside the cell, as a mouse click would.
        auto& button = panel->getChooser().getCell (cell);
        button.mouseDown (MouseEvents::at (button, 5, 5));
        button.mouseUp (MouseEvents::at (button, 5, 5));
    }

    // The captions of the visible buttons, joined by commas in the fixed id order below; the
    // expected strings in the tests follow that order.
    juce::String shownButtons()
    {
        juce::StringArray shown;
        for (auto id : { 1319, 1209, 1205, 1206, 1203, 1204, 1207, 1201 })
            if (panel->getButton (id).isVisible())
                shown.add (panel->getButton (id).getCaption());
        return shown.joinIntoString (",");
    }

    // The model's record count; the list's row count is checked separately, because the list can
    // show fewer rows under a filter.
    int size() { return panel->getModel().size(); }

    std::unique_ptr<LibClass> panel;
    juce::File answer;
    int pick = 0, dialogs = 0;
};
}

// All steps share one rig, so each step starts from the state the step before it left. After the
// empty Brass category is chosen, only LOAD, ADD CURRENT and DONE show; after bass, the one
// category-8 record, is deleted, that cell's count text becomes empty.
TEST (LibraryPanel, ButtonsCountsAndFilterLabelFollowEveryChange)
{
    LibraryRig rig;
    auto& chooser = rig.panel->getChooser();
    EXPECT_EQ (chooser.getCell (0).getCaption(), "NOT ASSIGNED");
    EXPECT_FALSE (chooser.getCell (20).isVisible());
    EXPECT_EQ (chooser.getCell (LibraryModel::allCell).getCaption(), "ALL");

    const struct
    {
        const char* what;
        std::function<void (LibraryRig&)> act;
        const char* buttons;
        const char* filterLabel;
        const char* countOfCell8;
        const char* size;
    } steps[] = {
        { "loaded", [] (LibraryRig&) {}, "LOAD,SAVE,CLEAR ALL,ADD CURRENT,DONE", "", "1", "Size: 3" },
        { "a row selected", [] (LibraryRig& r) { r.panel->getList().selectByKey (1); },
          "LOAD,SAVE,CLEAR ALL,RENAME,DELETE,ADD CURRENT,DONE", "", "1", "Size: 3" },
        { "a category without records", [] (LibraryRig& r) { r.chooseCell (12); },
          "LOAD,ADD CURRENT,DONE", "Brass", "1", "Size: 3" },
        { "all again", [] (LibraryRig& r) { r.chooseCell (LibraryModel::allCell); },
          "LOAD,SAVE,CLEAR ALL,ADD CURRENT,DONE", "", "1", "Size: 3" },
        { "bass deleted", [] (LibraryRig& r) { r.panel->getList().selectByKey (0); r.click (LibClass::deleteId); r.answerPrompt ("OK"); },
          "LOAD,SAVE,CLEAR ALL,ADD CURRENT,DONE", "", "", "Size: 2" },
    };

    for (const auto& s : steps)
    {
        s.act (rig);
        EXPECT_EQ (rig.shownButtons(), s.buttons) << s.what;
        EXPECT_EQ (rig.panel->getFilterLabel(), s.filterLabel) << s.what;
        EXPECT_EQ (chooser.getCount (8).getText(), s.countOfCell8) << s.what;
        EXPECT_EQ (chooser.getCount (LibraryModel::allCell).getText(), s.size) << s.what;
    }

    // Hovering a button puts its hint in the status line, and leaving the button clears it.
    auto& load = rig.panel->getButton (LibClass::loadId);
    rig.panel->libButEntered (&load, LibClass::loadId);
    EXPECT_EQ (rig.panel->getStatus(), "Load Library or Bank Files");
    rig.panel->libButLeft (&load, LibClass::loadId);
    EXPECT_EQ (rig.panel->getStatus(), "");
}

TEST (LibraryPanel, TheNameFieldNarrowsTheListAsItIsTyped)
{
    LibraryRig rig;
    auto& field = rig.panel->getNameField();
    auto& list = rig.panel->getList();
    // Maps each list row through getRowMap to its record, so only the rows the filter lets through
    // are named.
    const auto shown = [&]
    {
        juce::StringArray names;
        for (const auto record : list.getRowMap())
            names.add (LibraryModel::quotedName (rig.panel->getModel().records()[(size_t) record]));
        return names.joinIntoString (",");
    };

    // Typing builds up the filter: "A" keeps Bass, "AD" keeps Lead and Pad, and "ADE" keeps none.
    // So the match ignores case and may fall anywhere in the name. Escape brings every row back.
    const struct { const char* what; std::function<void()> act; const char* rows; } steps[] = {
        { "A typed", [&] { field.insertTextAtCaret ("A"); }, "Bass,Lead,Pad" },
        { "then D", [&] { field.insertTextAtCaret ("D"); }, "Lead,Pad" },
        { "then E", [&] { field.insertTextAtCaret ("E"); }, "" },
        { "Escape", [&] { field.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); }, "Bass,Lead,Pad" },
    };
    for (const auto& step : steps)
    {
        step.act();
        pumpPending(); // the field tells of its changes by message
        EXPECT_EQ (shown(), step.rows) << step.what;
    }
}

// The file offers bass, already in the library, and Brass. YES appends only Brass, giving 4. A
// first NO leads to a second question: NO replaces, giving 2. YES there saves first and replaces
// only if the save gets a file and writes it; otherwise the three records stay.
TEST (LibraryPanel, ALibraryFileJoinsTheLibraryAsTheAnswersSay)
{
    const struct
    {
        const char* what;
        std::vector<const char*> answers;
        bool saveConfirmed;
        int size;
        bool saved;
        const char* status;
        bool saveFails = false;
    } cases[] = {
        { "append: what the library holds is not added twice", { "YES" }, false, 4, false, "1 added, 1 already in the library" },
        { "replace without saving", { "NO", "NO" }, false, 2, false, "3 programs replaced by 2 \u2014 Ctrl+Z to undo" },
        { "save, then replace", { "NO", "YES" }, true, 2, true, "3 programs replaced by 2 \u2014 Ctrl+Z to undo" },
        { "a cancelled save replaces nothing", { "NO", "YES" }, false, 3, false, "Not saved: the library is as it was" },
        { "a failed save replaces nothing", { "NO", "YES" }, true, 3, false, "Could not save Kept.p5_l: the library is as it was", true },
        { "cancel", { "CANCEL" }, false, 3, false, nullptr },
    };

    for (const auto& c : cases)
    {
        LibraryRig rig;
        if (c.saveFails)
            rig.panel->writeFile = [] (const juce::File&, const void*, size_t) { return false; };
        const auto bytes = LibraryFile::write ({ bass, namedRecord ("Brass", 5) });
        rig.folder.file ("Two.p5_l").replaceWithData (bytes.getData(), bytes.getSize());
        rig.answer = rig.folder.file ("Two.p5_l");
        // The load menu's answer picks the library-file source, and answer is the file the dialog
        // returns.
        rig.pick = LibClass::fromLibraryFile;
        rig.click (LibClass::loadId);

        ASSERT_NE (rig.panel->getPrompt(), nullptr) << c.what;
        EXPECT_EQ (rig.panel->getPrompt()->getPrompt(), "Append Programs?") << c.what;
        for (const auto* a : c.answers)
        {
            // Set before each answer because any answer may open the save dialog, which reads
            // answer at once; an empty File cancels that save.
            rig.answer = c.saveConfirmed ? rig.folder.file ("Kept.p5_l") : juce::File();
            rig.answerPrompt (a);
        }
        EXPECT_FALSE (rig.panel->getPrompt()->isVisible()) << c.what;
        EXPECT_EQ (rig.size(), c.size) << c.what;
        EXPECT_EQ (rig.panel->getList().getNumRows(), c.size) << c.what;
        // Kept.p5_l is written only by a saved case; otherwise it does not exist and its size
        // reads 0.
        EXPECT_EQ (rig.folder.file ("Kept.p5_l").getSize(), c.saved ? 13 + 3 * 128 + 13 : 0) << c.what;
        // Cancel's status is not checked.
        if (c.status != nullptr)
        {
            EXPECT_EQ (rig.panel->getStatus(), juce::String::fromUTF8 (c.status)) << c.what;
        }
    }
}

// Selecting a row loads that record into the edit buffer, leaves the current preset slot unchanged
// and detaches the current sound from any preset. moveSelection steps one row at a time, and at
// the last row it stays put.
TEST (LibraryPanel, SelectingARowMakesItTheCurrentProgram)
{
    LibraryRig rig;
    rig.processor->setCurrentProgram (4);
    const auto preset = rig.engine().getPluginBank().programRecord (4);
    rig.events();

    rig.panel->getList().selectByKey (1);
    EXPECT_EQ (rig.engine().getEditBuffer(), lead);
    EXPECT_EQ (rig.engine().getPluginBank().programRecord (4), preset) << "browsing stores into no preset";
    EXPECT_EQ (rig.engine().getCurrentSound().presetIndex(), CurrentSound::noPreset);
    const auto events = rig.events();
    EXPECT_NE (std::find (events.begin(), events.end(), StateEvent::editBufferChanged), events.end());

    rig.panel->moveSelection (1);
    EXPECT_EQ (rig.engine().getEditBuffer(), pad);
    rig.panel->moveSelection (1);
    EXPECT_EQ (rig.panel->getList().getSelectedRow(), 2) << "past the end nothing moves";
    EXPECT_EQ (rig.engine().getEditBuffer(), pad);
}

TEST (LibraryPanel, AddCurrentNamesTheProgramOrSaysItIsThere)
{
    LibraryRig rig;
    // Makes Strings in category 2 the current sound, so the name prompt below starts from that
    // name and category.
    rig.engine().getCurrentSound().replace (namedRecord ("Strings", 2), InstrumentSync::Origin::sentByCaller, StoredSource {});

    rig.click (LibClass::addCurrentId);
    auto* prompt = rig.panel->getPrompt();
    ASSERT_NE (prompt, nullptr);
    EXPECT_EQ (prompt->getPrompt(), "Program name:");
    EXPECT_EQ (prompt->getText(), "Strings");
    EXPECT_EQ (prompt->getCategory(), 2);
    prompt->getField().setText ("Warm Strings");
    rig.answerPrompt ("OK");

    EXPECT_EQ (rig.size(), 4);
    // The added program becomes the fourth row, index 3, and the edit buffer takes its new name.
    EXPECT_EQ (rig.panel->getList().getSelectedRow(), 3) << "the new program is selected and current";
    EXPECT_EQ (LibraryModel::quotedName (rig.engine().getEditBuffer()), "Warm Strings");

    // The current sound is now Warm Strings, which the library holds, so the same prompt shows a
    // notice with no name field and OK only closes it.
    rig.click (LibClass::addCurrentId);
    EXPECT_EQ (prompt->getPrompt(), "Warm Strings Program already exists in the library.");
    EXPECT_FALSE (prompt->getField().isVisible());
    rig.answerPrompt ("OK");
    EXPECT_FALSE (prompt->isVisible());
    EXPECT_EQ (rig.size(), 4);
}

// YES saves first and clears only when the dialog returns a file and the write succeeds. NO clears
// without saving. CANCEL leaves all 3 records. CLEAR ALL stays shown only while records remain.
TEST (LibraryPanel, ClearAllOffersToSaveFirst)
{
    const struct
    {
        const char* what;
        const char* answer;
        bool saveConfirmed;
        int size;
        bool saveFails = false;
    } cases[] = {
        { "save, then clear", "YES", true, 0 },
        { "a cancelled save clears nothing", "YES", false, 3 },
        { "a failed save clears nothing", "YES", true, 3, true },
        { "clear without saving", "NO", false, 0 },
        { "cancel", "CANCEL", false, 3 },
    };

    for (const auto& c : cases)
    {
        LibraryRig rig;
        if (c.saveFails)
            rig.panel->writeFile = [] (const juce::File&, const void*, size_t) { return false; };
        rig.answer = c.saveConfirmed ? rig.folder.file ("Kept.p5_l") : juce::File();
        rig.click (LibClass::clearAllId);
        EXPECT_EQ (rig.panel->getPrompt()->getPrompt(), "Save Current Library?") << c.what;
        rig.answerPrompt (c.answer);
        EXPECT_EQ (rig.size(), c.size) << c.what;
        EXPECT_EQ (rig.folder.file ("Kept.p5_l").existsAsFile(), c.saveConfirmed && ! c.saveFails) << c.what;
        EXPECT_EQ (rig.shownButtons().contains ("CLEAR ALL"), c.size > 0) << c.what;
    }

    // an empty library clears without a question
    LibraryRig empty (std::vector<Record> {});
    empty.click (LibClass::clearAllId);
    EXPECT_EQ (empty.panel->getPrompt(), nullptr);
}

TEST (LibraryPanel, AReplaceOrAClearIsTakenBackAndDoneAgainUntilTheLibraryChangesOtherwise)
{
    const auto dash = juce::String (" ") + juce::String::charToString (0x2014) + " Ctrl+Z to undo";
    const struct
    {
        const char* what;
        std::function<void (LibraryRig&)> change;
        int sizeAfter;
        juce::String status;
    } cases[] = {
        { "CLEAR ALL", [] (LibraryRig& rig) { rig.click (LibClass::clearAllId); rig.answerPrompt ("NO"); }, 0, "3 programs cleared" + dash },
        { "a replace", [] (LibraryRig& rig)
          {
              // Alternating names across bank 1's 40 slots give only two distinct records, so the
              // replace leaves 2.
              for (int k = 0; k < 40; ++k)
                  rig.engine().getInstrumentBank (1).storeProgram (k, namedRecord (k % 2 == 0 ? "Even" : "Odd"));
              rig.panel->loadMenuChosen (LibClass::fromGroupBase + 1);
              // The first NO declines the append and the second declines the save, so the group
              // replaces the library.
              rig.answerPrompt ("NO");
              rig.answerPrompt ("NO");
          }, 2, "3 programs replaced by 2" + dash },
    };
    for (const auto& c : cases)
    {
        LibraryRig rig;
        const auto before = rig.panel->getModel().records();
        c.change (rig);
        ASSERT_EQ (rig.size(), c.sizeAfter) << c.what;
        EXPECT_EQ (rig.panel->getStatus(), c.status) << c.what;
        const auto after = rig.panel->getModel().records();

        // false takes the change back and true does it again; the list must follow the model, back
        // to 3 rows.
        rig.panel->undoOrRedo (false);
        EXPECT_EQ (rig.panel->getModel().records(), before) << c.what;
        EXPECT_EQ (rig.panel->getList().getNumRows(), 3) << c.what;
        rig.panel->undoOrRedo (true);
        EXPECT_EQ (rig.panel->getModel().records(), after) << c.what;

        // another change since: what was kept could only come back by undoing that change too
        rig.panel->undoOrRedo (false);
        // An add made straight on the model after the undo drops the kept change: undo then finds
        // nothing and the 4 records stay.
        rig.panel->getModel().addCurrent (namedRecord ("Added"), "Added", 2);
        rig.panel->undoOrRedo (false);
        EXPECT_EQ (rig.panel->getStatus(), "Nothing to undo") << c.what;
        EXPECT_EQ (rig.size(), 4) << c.what;
    }
}

TEST (LibraryPanel, TheLibraryComesBackWhenThePanelOpensAgain)
{
    LibraryRig rig;
    // Destroying the panel writes the library to the default file, and reopening reads the same 3
    // records back into both the model and the list.
    rig.panel.reset();
    EXPECT_TRUE (rig.folder.folder.getChildFile ("default_Lib..p5_l").existsAsFile());

    rig.open();
    EXPECT_EQ (rig.size(), 3);
    EXPECT_EQ (rig.panel->getList().getNumRows(), 3);
}
