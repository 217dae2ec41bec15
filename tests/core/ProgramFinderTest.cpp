/*
 * Tests ProgramFinder, a type-ahead search over program names. Each typed character narrows a
 * case-insensitive prefix match over entries sorted by name, and text is searched inside names
 * only when no name begins with it. A character that matches nowhere clears the search. move steps
 * the selection within the matches and shows the selected name in the field, and setCategory
 * restricts every search to one category. fromGroups builds the entries from stored groups, each
 * labelled by its name and four-digit program number.
 */
#include "groups/Bank_Program.h"
#include "groups/ProgramFinder.h"
#include "model/DSI_Program.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace
{
/** A finder over programs 0, 1, 2 … with these names. */
ProgramFinder finderOf (std::initializer_list<const char*> names)
{
    // Each name's position becomes its program number, and every program gets category 0.
    std::vector<ProgramFinder::Program> programs;
    for (auto* name : names)
        programs.push_back ({ name, 0 });
    return ProgramFinder (programs);
}

void typeText (ProgramFinder& finder, const juce::String& text)
{
    // Feeds one character at a time, as key presses arrive.
    for (auto c : text)
        finder.type (c);
}

juce::StringArray matchTexts (const ProgramFinder& finder)
{
    juce::StringArray texts;
    // An entry's text is the name followed by the four-digit program number, which is what the
    // expectations spell out.
    for (const auto& m : finder.getMatches())
        texts.add (m.text);
    return texts;
}
}

TEST (ProgramFinder, ListsEveryStoredProgramByNameAndFourDigitNumberSortedIgnoringCase)
{
    // 10 groups of 40 give the 400 entries; every name is set to "zz" so the three renamed
    // programs sort ahead of the rest.
    std::array<std::unique_ptr<Bank_Program>, 10> groups;
    for (auto& g : groups)
    {
        g = std::make_unique<Bank_Program> ("group");
        g->initialise (false);
        for (int i = 0; i < Bank_Program::recordsPerGroup; ++i)
            g->setProgramName (i, "zz");
    }
    groups[0]->setProgramName (7, "bass");
    groups[3]->setProgramName (2, "Brass");
    // The category lives in the record, so it is stored first and the rename then keeps it.
    auto record = groups[9]->programRecord (39);
    record[DSI_Program::categoryOffset] = 12;
    groups[9]->storeProgram (39, record);
    groups[9]->setProgramName (39, "Axe");

    // The lambda hands out each group by index, for groups 0 to 9.
    const auto finder = ProgramFinder::fromGroups ([&] (int g) -> const Bank_Program& { return *groups[(size_t) g]; }, 10);

    const auto& entries = finder.getEntries();
    ASSERT_EQ (entries.size(), 400u);
    // Group 9, slot 39 is program 9 × 40 + 39 = 399; "Axe" sorts first, and "bass" before "Brass"
    // shows case is ignored.
    EXPECT_EQ (entries[0].text, "Axe0399");
    EXPECT_EQ (entries[0].program, 399);
    EXPECT_EQ (entries[0].category, 12);
    EXPECT_EQ (entries[1].text, "bass0007");
    EXPECT_EQ (entries[2].text, "Brass0122");
    EXPECT_EQ (entries[2].name(), "Brass");
    EXPECT_EQ (entries[2].slotText(), "U:4 1 3");
    EXPECT_EQ (entries[0].slotText(), "F:5 5 8");
    // The "zz" entries follow in program-number order, from 0000 to 0398, with the three renamed
    // numbers missing.
    EXPECT_EQ (entries[3].text, "zz0000");
    EXPECT_EQ (entries.back().text, "zz0398");
}

TEST (ProgramFinder, MatchesTheBeginningWhateverItsCaseAndTakesTheFirstMatchSpelling)
{
    auto finder = finderOf ({ "Organ", "Brass", "bass", "Bells" });

    // Upper-case B matches all three names beginning with b in either case; the search text takes
    // the spelling of the first match in sorted order, "bass", so it becomes "b".
    finder.type ('B');
    EXPECT_EQ (matchTexts (finder), juce::StringArray ({ "bass0002", "Bells0003", "Brass0001" }));
    EXPECT_EQ (finder.getSearchText(), "b");
    EXPECT_EQ (finder.getFieldText(), "b");
    EXPECT_EQ (finder.getSlotText(), "U:1 1 3");
    EXPECT_EQ (finder.getSelection(), 0);
    // The selection is an index into the matches, 0; selectedNumber is that match's program
    // number, 2.
    EXPECT_EQ (finder.selectedNumber(), 2);
    EXPECT_FALSE (finder.isSubstringResult());

    // After R only Brass matches, so its spelling gives "Br".
    finder.type ('R');
    EXPECT_EQ (matchTexts (finder), juce::StringArray ({ "Brass0001" }));
    EXPECT_EQ (finder.getSearchText(), "Br");
    EXPECT_EQ (finder.selectedNumber(), 1);

    // found nowhere, not even inside a name: it all clears
    finder.type ('q');
    EXPECT_TRUE (finder.getMatches().empty());
    EXPECT_EQ (finder.getSearchText(), "");
    EXPECT_EQ (finder.getFieldText(), "");
    EXPECT_EQ (finder.getSlotText(), "");
    EXPECT_EQ (finder.selectedNumber(), -1);
}

TEST (ProgramFinder, BackspaceWidensTheSearchAndAnEmptyTextMatchesNothing)
{
    auto finder = finderOf ({ "Brass", "bass", "Bells" });
    // "bel" matches only Bells, whose spelling makes the search text "Bel".
    typeText (finder, "bel");
    ASSERT_EQ (matchTexts (finder), juce::StringArray ({ "Bells0002" }));

    // Each erase drops the last character, and what remains keeps the spelling taken from the
    // match.
    finder.erase();
    EXPECT_EQ (finder.getSearchText(), "Be");
    finder.erase();
    EXPECT_EQ (matchTexts (finder), juce::StringArray ({ "bass0001", "Bells0002", "Brass0000" }));
    EXPECT_EQ (finder.getSearchText(), "b");

    // With nothing typed there are no matches and the field empties, but the selected program
    // stays the one last found.
    finder.erase();
    EXPECT_TRUE (finder.getMatches().empty());
    EXPECT_EQ (finder.getFieldText(), "");
    // the last program found can still be chosen
    EXPECT_EQ (finder.selectedNumber(), 1);

    // Erasing an empty search leaves it empty.
    finder.erase();
    EXPECT_EQ (finder.getSearchText(), "");
}

TEST (ProgramFinder, UpAndDownStayWithinTheMatches)
{
    // Only the three Sync names begin with s, so Pad can never be selected.
    auto finder = finderOf ({ "Sync 1", "Sync 2", "Sync 3", "Pad" });
    typeText (finder, "s");

    // Each step gives the move, whether it moved, and the resulting selection, field and slot; a
    // move past either end returns false and changes nothing.
    const struct { int delta; bool moved; int selection; const char* field; const char* slot; } steps[] = {
        { -1, false, 0, "S",      "U:1 1 1" },
        { +1, true,  1, "Sync 2", "U:1 1 2" },
        { +1, true,  2, "Sync 3", "U:1 1 3" },
        { +1, false, 2, "Sync 3", "U:1 1 3" },
        { -1, true,  1, "Sync 2", "U:1 1 2" },
    };
    for (const auto& s : steps)
    {
        EXPECT_EQ (finder.move (s.delta), s.moved);
        EXPECT_EQ (finder.getSelection(), s.selection);
        EXPECT_EQ (finder.getFieldText(), s.field);
        EXPECT_EQ (finder.getSlotText(), s.slot);
    }
    // moving shows a name but searches on from what was typed
    EXPECT_EQ (finder.getSearchText(), "S");
    // Typing after a move searches from "S" plus the new character, not from the name shown, and
    // puts the selection back on the first match.
    finder.type ('y');
    EXPECT_EQ (finder.getFieldText(), "Sy");
    EXPECT_EQ (finder.getSelection(), 0);

    // At "Sync 3" only one program matches, so moving down fails.
    typeText (finder, "nc 3");
    EXPECT_FALSE (finder.move (+1));
    EXPECT_EQ (finder.getSelection(), 0);
    EXPECT_EQ (finder.getFieldText(), "Sync 3");
}

TEST (ProgramFinder, FindsTextInsideNamesOnlyWhenNoNameBeginsWithIt)
{
    auto finder = finderOf ({ "Sub Bass", "Bass Drop", "Pad", "Fat bass", "Bassoon" });

    // names begin with it: those alone, although others contain it
    finder.type ('s');
    // Only "Sub Bass" begins with s, although four names contain an s.
    EXPECT_EQ (matchTexts (finder), juce::StringArray ({ "Sub Bass0000" }));
    EXPECT_FALSE (finder.isSubstringResult());
    // Typed in any case, the text ends up spelled as the matched name.
    typeText (finder, "UB bass");
    EXPECT_EQ (finder.getSearchText(), "Sub Bass");
    EXPECT_FALSE (finder.isSubstringResult());

    // none does: the names that contain it, in the list's order, the text as typed
    while (finder.getSearchText().isNotEmpty())
        finder.erase();
    // No name begins with "aSs", so every name containing it is listed in sorted order, and the
    // text stays as typed.
    typeText (finder, "aSs");
    EXPECT_EQ (matchTexts (finder), juce::StringArray ({ "Bass Drop0001", "Bassoon0004", "Fat bass0003", "Sub Bass0000" }));
    EXPECT_TRUE (finder.isSubstringResult());
    EXPECT_EQ (finder.getSearchText(), "aSs");
    EXPECT_EQ (finder.getFieldText(), "aSs");
    // The slot is that of the first match, program 1.
    EXPECT_EQ (finder.getSlotText(), "U:1 1 2");
    EXPECT_TRUE (finder.move (+1));
    EXPECT_EQ (finder.getFieldText(), "Bassoon");
    EXPECT_EQ (finder.selectedNumber(), 4);

    // A space narrows the inside matches to the one name with "ass " in it, and the selection
    // returns to 0.
    finder.type (' ');
    EXPECT_EQ (matchTexts (finder), juce::StringArray ({ "Bass Drop0001" }));
    EXPECT_EQ (finder.getSelection(), 0);

    // back at a beginning, the result is a prefix one again
    while (finder.getSearchText().isNotEmpty())
        finder.erase();
    finder.type ('P');
    EXPECT_EQ (matchTexts (finder), juce::StringArray ({ "Pad0002" }));
    EXPECT_FALSE (finder.isSubstringResult());
}

TEST (ProgramFinder, TextFoundNowhereClearsEvenInsideNames)
{
    // Each case starts from a new finder; remaining is the search text left, and there are matches
    // only when it is not empty.
    const struct { const char* typed; const char* remaining; } cases[] = {
        { "ub",  "ub" },  // inside "Sub Bass"
        { "ubx", "" },    // nowhere
        { "4",   "" },    // the number digits are no name
        { "0",   "" },
        { " ",   " " },   // the blank inside two names
    };
    for (const auto& c : cases)
    {
        auto finder = finderOf ({ "Sub Bass", "Pad", "Fat bass" });
        typeText (finder, c.typed);
        EXPECT_EQ (finder.getSearchText(), c.remaining) << c.typed;
        EXPECT_EQ (finder.getMatches().empty(), juce::String (c.remaining).isEmpty()) << c.typed;
    }
}

TEST (ProgramFinder, ACategoryNarrowsEverySearchAndWithNothingTypedListsAllItsPrograms)
{
    // programs 0..4: two basses (category 8), a brass (12), a bass pad in the pads (3), a pad (3)
    const std::vector<ProgramFinder::Program> programs { { "Sub Bass", 8 }, { "Brass", 12 }, { "Bass Pad", 3 },
                                                        { "Pad", 3 }, { "Bass Drop", 8 } };
    // Each case sets a category before typing; slot is what the first match shows, or nothing when
    // there is none.
    const struct
    {
        int category;
        const char* typed;
        std::vector<const char*> matches;
        const char* searchText;
        const char* slot;
    } cases[] = {
        { ProgramFinder::anyCategory, "", {}, "", "" },
        { ProgramFinder::anyCategory, "b", { "Bass Drop0004", "Bass Pad0002", "Brass0001" }, "B", "U:1 1 5" },
        { 8, "", { "Bass Drop0004", "Sub Bass0000" }, "", "U:1 1 5" },
        { 8, "b", { "Bass Drop0004" }, "B", "U:1 1 5" },
        { 3, "bass", { "Bass Pad0002" }, "Bass", "U:1 1 3" },
        { 3, "pad", { "Pad0003" }, "Pad", "U:1 1 4" },
        { 8, "br", { "Bass Drop0004", "Sub Bass0000" }, "", "U:1 1 5" },   // only outside the category: it clears
        { 12, "ass", { "Brass0001" }, "ass", "U:1 1 2" },                  // inside the name, in the category only
        { 19, "", {}, "", "" },                                             // a category nobody has
    };
    for (const auto& c : cases)
    {
        ProgramFinder finder (programs);
        finder.setCategory (c.category);
        typeText (finder, c.typed);
        juce::StringArray expected;
        for (auto* m : c.matches)
            expected.add (m);
        const auto what = juce::String (c.category) + " / " + c.typed;
        EXPECT_EQ (matchTexts (finder), expected) << what;
        EXPECT_EQ (finder.getSearchText(), c.searchText) << what;
        EXPECT_EQ (finder.getSlotText(), c.slot) << what;
    }

    // choosing a category after typing searches again within it; going back to all widens again
    ProgramFinder finder (programs);
    typeText (finder, "bass");
    EXPECT_EQ (matchTexts (finder), juce::StringArray ({ "Bass Drop0004", "Bass Pad0002" }));
    // Changing the category reruns the current search: "bass" in category 3 keeps only Bass Pad,
    // and going back to any category brings Bass Drop back.
    finder.setCategory (3);
    EXPECT_EQ (matchTexts (finder), juce::StringArray ({ "Bass Pad0002" }));
    EXPECT_EQ (finder.selectedNumber(), 2);
    finder.setCategory (ProgramFinder::anyCategory);
    EXPECT_EQ (matchTexts (finder), juce::StringArray ({ "Bass Drop0004", "Bass Pad0002" }));
}
