/*
 * Builds a sorted list of name-plus-number entries once. Each change of the text or category then
 * reruns search, which refills matches, resets the selection to the first match and updates
 * chosen, the program number the finder reports. move then steps through those matches without
 * searching again.
 */
#include "groups/ProgramFinder.h"
#include "groups/Bank_Program.h"
#include "groups/ProgramLocation.h"
#include "model/DSI_Program.h"

#include <algorithm>

ProgramFinder::ProgramFinder (const std::vector<Program>& programs)
{
    entries.reserve (programs.size());
    for (size_t n = 0; n < programs.size(); ++n)
        entries.push_back ({ programs[n].name + juce::String ((int) n).paddedLeft ('0', 4), (int) n, programs[n].category });

    std::sort (entries.begin(), entries.end(), [] (const Entry& a, const Entry& b)
    {
        const auto c = a.text.compareIgnoreCase (b.text);
        // When two texts are equal ignoring case, the case-sensitive compare decides, so their
        // order never rests on how the sort treats ties.
        return c != 0 ? c < 0 : a.text.compare (b.text) < 0;
    });
}

ProgramFinder ProgramFinder::fromGroups (const std::function<const Bank_Program& (int)>& group, int numGroups)
{
    std::vector<Program> programs;
    // Programs are numbered in the order they are read, group by group and record by record.
    for (int g = 0; g < numGroups; ++g)
    {
        const auto& bank = group (g);
        for (int i = 0; i < Bank_Program::recordsPerGroup; ++i)
            programs.push_back ({ bank.programName (i), bank.programRecord (i)[DSI_Program::categoryOffset] });
    }
    return ProgramFinder (programs);
}

void ProgramFinder::type (juce::juce_wchar c)
{
    searchText += juce::String::charToString (c);
    search();
}

void ProgramFinder::erase()
{
    // Erasing from an empty text leaves it empty and still searches, which with a category chosen
    // lists that category again.
    searchText = searchText.dropLastCharacters (1);
    search();
}

juce::String ProgramFinder::Entry::slotText() const
{
    return ProgramLocation::slotText (program / ProgramLocation::programsPerGroup, program % ProgramLocation::programsPerGroup);
}

juce::String ProgramFinder::getSlotText() const
{
    return chosen < 0 ? juce::String() : ProgramLocation::slotText (chosen / ProgramLocation::programsPerGroup,
                                                                   chosen % ProgramLocation::programsPerGroup);
}

void ProgramFinder::setCategory (int c)
{
    category = c;
    search();
}

void ProgramFinder::search()
{
    matches.clear();
    selection = 0;
    substringResult = false;
    fieldText.clear();

    if (searchText.isEmpty())
    {
        // A chosen category lists all its programs; with none, what was last found can still be
        // chosen.
        if (category != anyCategory)
            for (const auto& e : entries)
                if (inCategory (e))
                    matches.push_back (e);
        if (! matches.empty())
            chosen = matches.front().program;
        return;
    }

    for (const auto& e : entries)
        if (inCategory (e) && e.text.startsWithIgnoreCase (searchText))
            matches.push_back (e);

    if (matches.empty())
    {
        // Only names are looked into: every entry ends in digits, which a digit typed would find.
        for (const auto& e : entries)
            if (inCategory (e) && e.name().containsIgnoreCase (searchText))
                matches.push_back (e);
        substringResult = ! matches.empty();
    }

    if (matches.empty())
    {
        // Clearing the text ends the recursion: the repeated search takes the empty-text branch
        // and lists the whole category.
        searchText.clear();
        chosen = -1;
        if (category != anyCategory)
            search();
        return;
    }

    // Found at the start, the typed text takes the spelling of what it found; found inside a name,
    // it stays as typed, which is what the user is looking for.
    if (! substringResult)
        searchText = matches.front().text.substring (0, searchText.length());
    fieldText = searchText;
    chosen = matches.front().program;
}

bool ProgramFinder::move (int delta)
{
    if (matches.size() < 2)
        return false;

    // Clamped to 0..size-1: moving up by one from the first match stays at 0 and returns false.
    const auto moved = juce::jlimit (0, (int) matches.size() - 1, selection + delta);
    if (moved == selection)
        return false;

    selection = moved;
    const auto& e = matches[(size_t) selection];
    fieldText = e.name();
    chosen = e.program;
    return true;
}
