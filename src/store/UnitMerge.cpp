/*
 * Merges three copies of a file laid out in units: each unit starts as mine, takes the file's
 * bytes when only another instance changed it, and is marked contested when both changed it
 * differently.
 */
#include "store/UnitMerge.h"

#include <cstring>

namespace UnitMerge
{
namespace
{
bool same (const juce::MemoryBlock& a, const juce::MemoryBlock& b, const Unit& u)
{
    // A unit that reaches past the end of either block counts as differing.
    if (u.offset + u.size > a.getSize() || u.offset + u.size > b.getSize())
        return false;
    return std::memcmp (a.begin() + u.offset, b.begin() + u.offset, u.size) == 0;
}
}

Result merge (const juce::MemoryBlock& base, const juce::MemoryBlock& mine, const juce::MemoryBlock& now, const Units& units)
{
    Result result;
    result.bytes = mine;
    const auto nowUsable = now.getSize() == mine.getSize();

    for (int k = 0; k < (int) units.size(); ++k)
    {
        const auto& u = units[(size_t) k];
        if (u.offset + u.size > mine.getSize())
            continue;

        const auto mineChanged = ! same (base, mine, u);
        if (mineChanged)
            result.changed.push_back (k);

        // A file of another size, or one that agrees with mine in this unit, leaves mine as it is.
        if (! nowUsable || same (now, mine, u))
            continue;

        if (mineChanged)
        {
            // both changed it: this instance's change is the later one, made after the file was
            // written, so it is kept
            if (! same (now, base, u))
                result.contested.push_back (k);
            continue;
        }

        std::memcpy (result.bytes.begin() + u.offset, now.begin() + u.offset, u.size);
        result.taken.push_back (k);
    }
    return result;
}

Units evenly (size_t offset, size_t size, int count)
{
    Units units;
    // For example, evenly (24, 128, 3) gives units at 24, 152 and 280.
    for (int k = 0; k < count; ++k)
        units.push_back ({ offset + (size_t) k * size, size });
    return units;
}
}
