/*
 * Tests the librarian's BankComp and the GroupMenus helpers. The fixture builds a BankComp over a
 * ProcessorRig's processor, lays it out at 1000 by 448, and logs the command BankComp reports each
 * time it broadcasts a change. The component tests click its controls and then inspect the grid's
 * mode, group or category and the latched buttons; they also check the listing of uncategorised
 * programs and what opening selects and previews. The layout test checks computeLayout at several
 * sizes. The menu tests compare a text rendering of each built menu with the expected entries, and
 * decode menu ids back into transfer and file actions.
 */
#include "MouseEvents.h"
#include "ProcessorRig.h"
#include "gui/librarian/BankComp.h"
#include "gui/librarian/GroupMenus.h"
#include "model/ValueFormat.h"

#include <gtest/gtest.h>

using MouseEvents::click;

namespace
{
// Each broadcast is recorded as the command BankComp reports at that moment. The reference
// dynamic_cast throws std::bad_cast if the source is not a BankComp.
struct CommandLog : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster* source) override
    {
        commands.push_back (dynamic_cast<BankComp&> (*source).getCommand());
    }
    std::vector<int> commands;
};

class BankCompTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bank = std::make_unique<BankComp> (*rig.processor);
        // This is the size the layout tests later compare against, through computeLayout (1000,
        // 448).
        bank->layoutFor (1000, 448);
        bank->addChangeListener (&log);
    }

    // log is declared after bank and so is destroyed first; removing it here keeps bank from
    // holding a pointer to a destroyed listener.
    void TearDown() override { bank->removeChangeListener (&log); }

    // Reads the stored record, overwrites byte 93 with the category and stores it back.
    void setCategory (int group, int index, int category)
    {
        auto& b = rig.engine().getInstrumentBank (group);
        auto record = b.programRecord (index);
        record[93] = (uint8_t) category;
        b.storeProgram (index, record);
    }

    ProcessorRig rig { false };
    std::unique_ptr<BankComp> bank;
    CommandLog log;
};

/** The menu's structure, one line per entry: "id text", "---" for a separator, "> text" for a
    submenu followed by its own entries indented. */
juce::StringArray describe (const juce::PopupMenu& menu, const juce::String& indent = {})
{
    juce::StringArray lines;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
            lines.add (indent + "---");
        else if (item.subMenu != nullptr)
        {
            lines.add (indent + "> " + item.text);
            // Each level of submenu adds two spaces of indent, so nested entries read deeper in
            // the expected lines.
            lines.addArray (describe (*item.subMenu, indent + "  "));
        }
        else
            lines.add (indent + juce::String (item.itemID) + " " + item.text);
    }
    return lines;
}

// Produces the ten indented submenu lines, with ids firstId to firstId + 9. Groups 0 to 4 use the
// user prefix and 5 to 9 the factory one, each numbered 1 to 5, so group 7 reads as the third
// factory group.
juce::StringArray groupItems (int firstId, const char* user, const char* factory)
{
    juce::StringArray lines;
    for (int g = 0; g < 10; ++g)
        lines.add ("  " + juce::String (firstId + g) + " " + (g < 5 ? user : factory) + juce::String (g % 5 + 1));
    return lines;
}

int idOf (const juce::PopupMenu& menu, const juce::String& text)
{
    // The iterator also walks submenus, and the first non-submenu entry whose text matches wins.
    // An id of 0 means nothing matched.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().text == text && it.getItem().subMenu == nullptr)
            return it.getItem().itemID;
    return 0;
}
}

TEST_F (BankCompTest, ClicksPostTheirCommandsAndSetTheListsMode)
{
    using Picker = std::function<juce::Component& (BankComp&)>;
    // Each case names a control, the commands it should post, and the mode and group or category
    // the grid shows afterwards. A group button posts 200 and lists its group. A category button
    // posts nothing but switches to category mode. The remaining controls leave group 3 listed.
    const struct
    {
        const char* what;
        Picker target;
        std::vector<int> commands;
        int mode, groupOrCategory;
    } cases[] = {
        { "group 7", [] (BankComp& b) -> juce::Component& { return b.getGroupButton (7); }, { 200 }, StsGrid::programMode, 7 },
        { "category 12", [] (BankComp& b) -> juce::Component& { return b.getCategoryButton (12); }, {}, StsGrid::categoryMode, 12 },
        { "FILE", [] (BankComp& b) -> juce::Component& { return b.getFileButton(); }, { 890 }, StsGrid::programMode, 3 },
        { "MIDI", [] (BankComp& b) -> juce::Component& { return b.getMidiButton(); }, { 891 }, StsGrid::programMode, 3 },
        { "PRESETS", [] (BankComp& b) -> juce::Component& { return b.getPresetsButton(); }, { 201 }, StsGrid::programMode, 3 },
        { "Use Loaded Data", [] (BankComp& b) -> juce::Component& { return b.getUseLoadedSwitch(); }, { 206 }, StsGrid::programMode, 3 },
        // the editor listens to OK itself
        { "OK", [] (BankComp& b) -> juce::Component& { return b.getOkButton(); }, {}, StsGrid::programMode, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Every case starts from group 3 in program mode with an empty log, so the cases do not
        // depend on each other.
        bank->getGrid().loadProgramMode (3);
        bank->refresh();
        log.commands.clear();

        click (c.target (*bank));

        EXPECT_EQ (log.commands, c.commands);
        auto& grid = bank->getGrid();
        EXPECT_EQ (grid.getMode(), c.mode);
        // Program mode is checked against the listed group, category mode against the listed
        // category.
        EXPECT_EQ (c.mode == StsGrid::programMode ? grid.getGroup() : grid.getCategory(), c.groupOrCategory);
        // the group or category listed is the one lit
        for (int k = 0; k < BankComp::numGroups; ++k)
            EXPECT_EQ (bank->getGroupButton (k).isLatched(), c.mode == StsGrid::programMode && k == c.groupOrCategory) << k;
        // Category button 12 is lit only when category mode is active.
        EXPECT_EQ (bank->getCategoryButton (12).isLatched(), c.mode == StsGrid::categoryMode);
    }
}

TEST_F (BankCompTest, TheUnnamedCategoryButtonListsTheUserProgramsWithCategoryZero)
{
    // Every program in all ten groups gets category 1 first, so only the three programs reset to 0
    // below could be listed.
    for (int g = 0; g < 10; ++g)
        for (int i = 0; i < 40; ++i)
            setCategory (g, i, 1);
    setCategory (1, 4, 0);
    setCategory (3, 20, 0);
    setCategory (7, 2, 0); // a factory program: not listed

    auto& button = bank->getCategoryButton (0);
    EXPECT_EQ (button.getCaption(), "Not Assigned") << "the button says in words what it lists";
    click (button);

    auto& grid = bank->getGrid();
    // Two rows: the user programs 1/4 and 3/20. Group 7 is a factory group and is left out.
    ASSERT_EQ (grid.getNumRows(), 2);
    EXPECT_EQ (std::make_pair (grid.rowGroup (0), grid.rowProgram (0)), std::make_pair (1, 4));
    EXPECT_EQ (std::make_pair (grid.rowGroup (1), grid.rowProgram (1)), std::make_pair (3, 20));
    // Picking a category changes the listing without posting any command.
    EXPECT_TRUE (log.commands.empty());
}

TEST (BankCompLayout, KeepsItsGridsAndLeavesNothingOverlapping)
{
    // One size is smaller than the default editor and two are wider, so the layout is checked
    // beyond its usual size.
    const juce::Rectangle<int> sizes[] = { { 1000, 448 }, { 1764, 444 }, { 2426, 620 }, { 820, 420 } };
    for (const auto& size : sizes)
    {
        SCOPED_TRACE (size.toString());
        const auto l = BankComp::computeLayout (size.getWidth(), size.getHeight());

        EXPECT_GT (l.grid.getHeight(), 0);
        // The grid shows a whole number of rows.
        EXPECT_EQ (l.grid.getHeight() % StsGrid::rowHeight, 0);
        for (int k = 1; k < BankComp::numGroups; ++k)
            EXPECT_EQ (l.groups[(size_t) k].getPosition(), l.groups[0].getPosition().translated (0, 36 * k));
        for (int n = 1; n < BankComp::numShownCategories; ++n)
            EXPECT_EQ (l.categories[(size_t) n].getPosition(), l.categories[0].getPosition().translated (78 * (n % 4), 36 * (n / 4)));

        EXPECT_LE (l.file.getRight(), l.midi.getX());
        EXPECT_LE (l.midi.getRight(), l.presets.getX());
        EXPECT_EQ (l.file.getY(), l.presets.getY());
        EXPECT_LE (l.presets.getBottom(), l.groups[0].getY());
        EXPECT_LT (l.groups[0].getRight(), l.grid.getX());
        EXPECT_LT (l.grid.getRight(), l.categories[0].getX());
        EXPECT_GT (l.ok.getY(), l.categories.back().getBottom());

        // Empty rectangles are left out, so a control with no room at some size is not tested for
        // containment or overlap.
        std::vector<juce::Rectangle<int>> all (l.groups.begin(), l.groups.end());
        all.insert (all.end(), l.categories.begin(), l.categories.end());
        for (const auto& r : { l.file, l.midi, l.presets, l.useLoaded, l.ok, l.grid, l.preview })
            if (! r.isEmpty())
                all.push_back (r);
        for (size_t i = 0; i < all.size(); ++i)
        {
            // Every rectangle must lie inside the component, and no two may intersect.
            EXPECT_TRUE (size.withZeroOrigin().contains (all[i])) << all[i].toString();
            for (size_t j = i + 1; j < all.size(); ++j)
                EXPECT_FALSE (all[i].intersects (all[j])) << all[i].toString() << " / " << all[j].toString();
        }
    }

    // the default editor has room for the preview under the list, a wide one beside the categories
    EXPECT_GT (BankComp::computeLayout (1000, 448).preview.getY(), BankComp::computeLayout (1000, 448).grid.getBottom());
    // At the wide size the preview starts right of categories[3], the last of the first row of
    // four.
    EXPECT_GT (BankComp::computeLayout (1764, 444).preview.getX(), BankComp::computeLayout (1764, 444).categories[3].getRight());
}

TEST_F (BankCompTest, OpeningShowsTheCurrentProgramAndBuildsThePreviewOnce)
{
    // The preview does not exist until the component is opened.
    EXPECT_EQ (bank->getPreview(), nullptr);
    EXPECT_EQ (bank->getGroupButton (3).getBounds(), BankComp::computeLayout (1000, 448).groups[3]);

    // Program number 7 * 40 + 33 = 313 is group 7, row 33.
    rig.engine().selectProgram (7 * 40 + 33, false, false);
    rig.engine().setLoadStoredPrograms (true);
    bank->opened();

    auto* preview = bank->getPreview();
    ASSERT_NE (preview, nullptr);
    // The preview is drawn at 0.4 scale in the rectangle the layout set aside for it.
    EXPECT_FLOAT_EQ (preview->getZoom(), 0.4f);
    EXPECT_TRUE (preview->isVisible());
    EXPECT_EQ (preview->getBounds(), BankComp::computeLayout (1000, 448).preview);

    auto& grid = bank->getGrid();
    EXPECT_EQ (grid.getMode(), StsGrid::programMode);
    EXPECT_EQ (grid.getGroup(), 7);
    EXPECT_EQ (grid.getSelectedRow(), 33);
    // the selected row is in view
    EXPECT_LE (grid.getFirstVisibleRow(), 33);
    // Row 33 lies between the first visible row and the first visible row plus the visible count.
    EXPECT_GT (grid.getFirstVisibleRow() + grid.getVisibleRows(), 33);
    EXPECT_TRUE (bank->getUseLoadedSwitch().isOn());

    // A second opening reuses the same preview object instead of building a new one.
    bank->opened();
    EXPECT_EQ (bank->getPreview(), preview);
}

TEST (GroupMenusTest, BuildTheGroupManagersMenus)
{
    // The file menu holds a load submenu with ids 100 to 109, a separator, and a save submenu with
    // ids 200 to 209. The trailing spaces in the texts are part of the expected entries.
    juce::StringArray file { "> Load Program Group To " };
    file.addArray (groupItems (100, " User ", " Factory "));
    file.add ("---");
    file.add ("> Save Program Group ");
    file.addArray (groupItems (200, " User ", " Factory "));
    EXPECT_EQ (describe (GroupMenus::makeFileMenu()), file);

    // With group 7 the transmit header names "Factory Group 3" (7 % 5 + 1). Receive entries have
    // ids 1 to 10 and transmit entries 101 to 110; the whole-bank actions use 200 to 600.
    juce::StringArray transfer { "600 Receive All Groups", "> Receive Program Group " };
    transfer.addArray (groupItems (1, "User Group ", "Factory Group "));
    transfer.addArray ({ "200 Receive User Groups", "400 Receive Factory Groups", "---", "> Transmit Factory Group 3 to:" });
    transfer.addArray (groupItems (101, "User Group ", "Factory Group "));
    transfer.addArray ({ "300 Transmit User Groups", "500 Transmit Factory Groups" });
    EXPECT_EQ (describe (GroupMenus::makeTransferMenu (7)), transfer);

    // The entries are listed in display order, not id order; 0x2026 is the horizontal ellipsis
    // character.
    juce::StringArray context { "1 Copy Program: Poly Brass", "2 Paste Lead 7", "6 Rename Poly Brass" + juce::String::charToString (0x2026),
                                "---", "3 Save Poly Brass", "4 Load Program ", "---" };
    context.add ("5 History" + juce::String::charToString (0x2026));
    EXPECT_EQ (describe (GroupMenus::makeContextMenu ("Poly Brass", "Lead 7")), context);
    // Without a name to paste, the entry reads "Paste " with its trailing space.
    EXPECT_EQ (describe (GroupMenus::makeContextMenu ("Poly Brass", {}))[1], "2 Paste ");

    const auto categories = describe (GroupMenus::makeCategoryMenu());
    // Menu ids are the category plus one: id 13 gives category 12, and 21 lies past the twenty
    // entries.
    ASSERT_EQ (categories.size(), ValueFormat::numCategories) << "the named categories alone";
    EXPECT_EQ (categories[0], "1 " + ValueFormat::categoryName (0));
    EXPECT_EQ (categories[12], "13 Brass");
    EXPECT_EQ (categories[19], "20 User 4");
    EXPECT_EQ (GroupMenus::categoryFor (13), 12);
    EXPECT_FALSE (GroupMenus::categoryFor (21).has_value());
}

TEST (GroupMenusTest, DecodeTransfersAndFileEntries)
{
    // idOf returns the first match, so "User Group 1" resolves to the receive entry, id 1, not its
    // transmit twin.
    const auto menu = GroupMenus::makeTransferMenu (0);
    // Groups count from 0 across user and factory, so "Factory Group 5" is group 9. The factory
    // bulk actions carry 5, the first factory group.
    const struct { const char* text; int kind, group; } transfers[] = {
        { "Receive All Groups", MidiCntrState::receiveAllGroups, 0 },
        { "User Group 1", MidiCntrState::receiveOneGroup, 0 },
        { "Factory Group 5", MidiCntrState::receiveOneGroup, 9 },
        { "Receive User Groups", MidiCntrState::receiveUserGroups, 0 },
        { "Receive Factory Groups", MidiCntrState::receiveFactoryGroups, 5 },
        { "Transmit User Groups", MidiCntrState::transmitUserGroups, 0 },
        { "Transmit Factory Groups", MidiCntrState::transmitFactoryGroups, 5 },
    };
    for (const auto& t : transfers)
    {
        SCOPED_TRACE (t.text);
        const auto choice = GroupMenus::transferFor (idOf (menu, t.text));
        ASSERT_TRUE (choice.has_value());
        EXPECT_EQ (choice->kind, t.kind);
        EXPECT_EQ (choice->group, t.group);
    }
    // the transmit submenu repeats the names after the receive one
    const auto transmit = GroupMenus::transferFor (110);
    ASSERT_TRUE (transmit.has_value());
    EXPECT_EQ (transmit->kind, MidiCntrState::transmitOneGroup);
    EXPECT_EQ (transmit->group, 9);
    // These ids fall just outside or between the valid ranges: 11 follows the receive ids and 111
    // the transmit ids.
    for (const int unknown : { 0, 11, 100, 111, 700 })
        EXPECT_FALSE (GroupMenus::transferFor (unknown).has_value()) << unknown;

    // Id 107 is an entry of the load submenu for group 7, and 200 is the first save entry. Id 110
    // lies in neither range, 100 to 109 or 200 to 209.
    EXPECT_EQ (GroupMenus::fileFor (107)->group, 7);
    EXPECT_FALSE (GroupMenus::fileFor (107)->save);
    EXPECT_TRUE (GroupMenus::fileFor (200)->save);
    EXPECT_FALSE (GroupMenus::fileFor (110).has_value());
}

TEST (GroupMenusTest, OnlyAUserGroupCanBeInitialised)
{
    for (int group = 0; group < 10; ++group)
    {
        // All ten groups offer the factory presets. Only groups 0 to 4 add the Initialize entry
        // with id 99, and their menus are two lines longer.
        const auto lines = describe (GroupMenus::makePresetMenu (group));
        EXPECT_TRUE (lines.contains ("> Load Factory Presets from")) << group;
        EXPECT_TRUE (lines.contains ("  104 User Group 5")) << group;
        EXPECT_EQ (lines.contains ("99 Initialize User Program Group " + juce::String (group + 1)), group < 5) << group;
        EXPECT_EQ (lines.size(), group < 5 ? 8 : 6) << group;
    }
}
