/*
 * Tests the program finder. Typing searches program names, arrow keys move through the matches,
 * Right selects and stays open, and Return selects and closes. Escape or a click closes without
 * selecting, and a category button narrows the list. FinderRig builds the finder itself over the
 * editor and names two programs in instrument bank 3 so that only they begin with "qzx". It counts
 * close notifications as a ChangeListener, and filters what the simulated instrument heard down to
 * bank selects and program changes. The last test opens the finder through the editor instead and
 * checks that it opens once and is deleted on close.
 */
#include "EditorRig.h"
#include "MouseEvents.h"
#include "gui/librarian/ContainerClass.h"
#include "model/DSI_Program.h"
#include "model/ValueFormat.h"

#include <gtest/gtest.h>

namespace
{
const auto alt = juce::ModifierKeys::altModifier;

/** An editor with the finder open over it, as the editor opens it, and programs 125 and 126
    named so that nothing else begins like them. */
struct FinderRig : EditorRig, juce::ChangeListener
{
    FinderRig()
    {
        // Slots 5 and 6 of bank 3 are programs 125 and 126 (3 × 40 + 5 and 3 × 40 + 6). Their
        // names differ in case, and they get the keys and pads categories that the category test
        // filters on.
        auto& group = engine().getInstrumentBank (3);
        group.setProgramName (5, "Qzx Lead");
        group.setProgramName (6, "qzx Pad");
        for (const auto& [index, category] : { std::pair { 5, keysCategory }, std::pair { 6, padsCategory } })
        {
            auto record = group.programRecord (index);
            record[DSI_Program::categoryOffset] = (uint8_t) category;
            group.storeProgram (index, record);
        }
        finder = std::make_unique<ContainerClass> (*processor);
        // Finder menus go through EditorRig's pick, so a test sets pick to choose a category.
        finder->chooseFromMenu = [this] (const juce::PopupMenu& menu) { return pickFrom (menu); };
        finder->setBounds (main->getLocalBounds());
        main->addAndMakeVisible (*finder);
        finder->setAlwaysOnTop (true);
        // Every change the finder broadcasts is counted in closes.
        finder->addChangeListener (this);
    }

    ~FinderRig() override { finder.reset(); }

    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++closes; }

    bool press (const juce::KeyPress& key) { return finder->keyPressed (key); }

    void type (const juce::String& text)
    {
        // Presses each character with no modifiers, using the character as both key code and text
        // character.
        for (auto c : text)
            press (juce::KeyPress ((int) c, {}, c));
    }

    static constexpr int keysCategory = 1, padsCategory = 3;

    /** Bank selects and program changes the instrument heard, in order. */
    std::vector<Bytes> selections()
    {
        auto all = heard (*this);
        all.erase (std::remove_if (all.begin(), all.end(), [] (const Bytes& m)
        {
            // Keeps 3-byte messages with status 0xB0 and controller 32, and 2-byte messages with
            // status 0xC0. Everything else the instrument heard is dropped.
            return ! ((m.size() == 3 && m[0] == 0xB0 && m[1] == 32) || (m.size() == 2 && m[0] == 0xC0));
        }), all.end());
        return all;
    }

    std::unique_ptr<ContainerClass> finder;
    int closes = 0;
};
}

TEST (Finder, RightSelectsAndStaysOpenReturnSelectsAndCloses)
{
    FinderRig rig;
    // The search ignores case: "qzx" finds "Qzx Lead", the field shows the match in the name's own
    // case, and the number field shows its slot.
    rig.type ("qzx");
    EXPECT_EQ (rig.finder->getSearchField().getText(), "Qzx");
    EXPECT_EQ (rig.finder->getNumberField().getText(), "U:4 1 6");

    ASSERT_TRUE (rig.press (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (rig.finder->getSearchField().getText(), "qzx Pad");
    EXPECT_EQ (rig.finder->getNumberField().getText(), "U:4 1 7");

    // Right twice selects twice, each time sending bank 3 and program 6, while closes stays at 0.
    EXPECT_TRUE (rig.press (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_TRUE (rig.press (juce::KeyPress (juce::KeyPress::rightKey)));
    const std::vector<Bytes> twice { { 0xB0, 32, 3 }, { 0xC0, 6 }, { 0xB0, 32, 3 }, { 0xC0, 6 } };
    EXPECT_EQ (rig.selections(), twice);
    EXPECT_EQ (rig.engine().loadedProgramIndex(), 126);
    pumpPending();
    EXPECT_EQ (rig.closes, 0);

    rig.instrument->clearLog();
    // Up goes back to "Qzx Lead". Return then sends bank 3 and program 5, loads program 125, and
    // closes the finder once.
    rig.press (juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_TRUE (rig.press (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (rig.selections(), (std::vector<Bytes> { { 0xB0, 32, 3 }, { 0xC0, 5 } }));
    EXPECT_EQ (rig.engine().loadedProgramIndex(), 125);
    EXPECT_TRUE (pumpUntil ([&] { return rig.closes == 1; }));
}

TEST (Finder, EscapeAndAClickCloseWithoutSelecting)
{
    // Each way of closing is tried on a fresh rig, and neither may select anything.
    for (const auto byClick : { false, true })
    {
        FinderRig rig;
        const auto loaded = rig.engine().loadedProgramIndex();
        rig.type ("qzx");
        if (byClick)
            rig.finder->mouseDown (MouseEvents::at (*rig.finder, 500.0f, 300.0f));
        else
            EXPECT_TRUE (rig.press (juce::KeyPress (juce::KeyPress::escapeKey)));

        EXPECT_TRUE (pumpUntil ([&] { return rig.closes == 1; }));
        EXPECT_TRUE (rig.selections().empty());
        EXPECT_EQ (rig.engine().loadedProgramIndex(), loaded);
    }
}

TEST (Finder, TypingSearchesWithOrWithoutAltAndShortcutsTypeNothing)
{
    const auto shift = juce::ModifierKeys::shiftModifier, ctrl = juce::ModifierKeys::ctrlModifier;
    // Each key is pressed on a fresh finder and checked for whether it is consumed and what it
    // adds to the search. Letters with Shift or Alt still search, shown in upper case. A sign
    // matching no name is consumed but adds nothing. Ctrl shortcuts, Insert and F5 pass through
    // unconsumed.
    const struct { const char* what; juce::KeyPress key; bool consumed; const char* searched; } cases[] = {
        { "a letter", juce::KeyPress ('q', {}, 'q'), true, "Q" },
        { "a capital", juce::KeyPress ('Q', shift, 'Q'), true, "Q" },
        { "a letter with Alt", juce::KeyPress ('q', alt, 'q'), true, "Q" },
        { "Alt and Shift", juce::KeyPress ('Q', alt | shift, 'Q'), true, "Q" },
        { "a sign no name has", juce::KeyPress ('1', shift, '!'), true, "" },
        { "a shortcut", juce::KeyPress ('q', ctrl, 0), false, "" },
        { "Insert", juce::KeyPress (juce::KeyPress::insertKey), false, "" },
        { "F5", juce::KeyPress (juce::KeyPress::F5Key), false, "" },
        { "Tab", juce::KeyPress (juce::KeyPress::tabKey), true, "" },
        { "Left", juce::KeyPress (juce::KeyPress::leftKey), true, "" },
    };
    for (const auto& c : cases)
    {
        FinderRig rig;
        EXPECT_EQ (rig.press (c.key), c.consumed) << c.what;
        EXPECT_EQ (rig.finder->getFinder().getSearchText(), c.searched) << c.what;
        EXPECT_TRUE (rig.selections().empty()) << c.what;
    }

    // Backspace takes a letter back
    FinderRig rig;
    // One "q" matches both programs, and Backspace empties both the search and the matches.
    rig.type ("q");
    EXPECT_EQ (rig.finder->getFinder().getMatches().size(), 2u);
    EXPECT_TRUE (rig.press (juce::KeyPress (juce::KeyPress::backspaceKey)));
    EXPECT_TRUE (rig.finder->getFinder().getMatches().empty());
}

TEST (Finder, TheCategoryButtonNarrowsTheListToOneCategory)
{
    FinderRig rig;
    auto& button = rig.finder->getCategoryButton();
    EXPECT_EQ (button.getButtonText(), "Category: All");

    // Menu item ids are one above the category, so padsCategory + 1 = 4 picks pads and
    // numCategories + 1 picks All categories.
    rig.pick = FinderRig::padsCategory + 1;
    button.triggerClick();
    // Waits for the button text to change before reading the items that the rig recorded from the
    // menu.
    ASSERT_TRUE (pumpUntil ([&] { return button.getButtonText() != "Category: All"; }));
    EXPECT_EQ (rig.shownItems.size(), ValueFormat::numCategories + 1) << "every named category and All, no unnamed ones";
    EXPECT_EQ (rig.tickedItems, juce::StringArray ({ "All categories" }));
    EXPECT_EQ (button.getButtonText(), "Category: " + ValueFormat::categoryName (FinderRig::padsCategory));

    // the category's programs alone, found as typed
    rig.type ("q");
    // With only pads shown, "q" matches "qzx Pad" alone, and Right loads program 126.
    ASSERT_EQ (rig.finder->getFinder().getMatches().size(), 1u);
    EXPECT_EQ (rig.finder->getSearchField().getText(), "q");
    EXPECT_EQ (rig.finder->getNumberField().getText(), "U:4 1 7");
    EXPECT_TRUE (rig.press (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_EQ (rig.engine().loadedProgramIndex(), 126);

    // back to all: the other one is found again
    rig.pick = ValueFormat::numCategories + 1;
    button.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return button.getButtonText() == "Category: All"; }));
    EXPECT_EQ (rig.finder->getFinder().getMatches().size(), 2u);
}

TEST (Finder, ShiftPlaysNotesWhileComputerKeysPlay)
{
    FinderRig rig;
    // Turns on playing from the computer keys. Shift+Alt+Z then plays the base note instead of
    // searching.
    rig.engine().getSettings().setByte (SettingsBlock::keyPlayOffset, 1);
    const auto base = rig.engine().getSettings().getByte (SettingsBlock::keyBaseNoteOffset);

    EXPECT_TRUE (rig.press (juce::KeyPress ('Z', alt | juce::ModifierKeys::shiftModifier, 'Z')));
    EXPECT_TRUE (rig.engine().isKeyNoteOn (base));
    EXPECT_EQ (rig.finder->getFinder().getSearchText(), "");

    // closed while the key is down, the note is not left sounding
    rig.finder.reset();
    EXPECT_FALSE (rig.engine().isKeyNoteOn (base));
}

TEST (Finder, TheEditorOpensItFromEveryWayInAndDeletesItOnItsClose)
{
    EditorRig rig;
    auto& main = *rig.main;
    // Four ways in: Ctrl+F, Ctrl+N, the EDIT menu command, and the program display's event.
    const struct { const char* what; std::function<void()> open; } ways[] = {
        { "Ctrl+F", [&] { main.keyPlayed (MainComp::frontPanel, 'f', false, false, true); } },
        { "Ctrl+N", [&] { main.keyPlayed (MainComp::frontPanel, 'N', false, false, true); } },
        { "the EDIT menu", [&] { main.getCommands().invoke (EditorCommands::findProgram); } },
        { "a click on the program display", [&] { main.handleEvents ({ StateEvent::openProgramFinder }); } },
    };

    for (const auto& w : ways)
    {
        // Opens the group manager first, so each way is seen to close the other panels.
        main.getOverlays().toggle (OverlayHost::groupManager);
        w.open();
        auto* finder = main.getOverlays().getFinder();
        ASSERT_NE (finder, nullptr) << w.what;
        EXPECT_FALSE (main.getOverlays().isOpen (OverlayHost::groupManager)) << w.what << " closes the other panels";
        EXPECT_FALSE (main.getOverlays().isOpen (OverlayHost::about)) << w.what;
        // A second open must keep the same finder.
        w.open();
        EXPECT_EQ (main.getOverlays().getFinder(), finder) << w.what << ": opened once";

        // Escape closes the finder, and the overlay host deletes it, so getFinder becomes null.
        finder->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        ASSERT_TRUE (pumpUntil ([&] { return main.getOverlays().getFinder() == nullptr; })) << w.what;
    }
}
