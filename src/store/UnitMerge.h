#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** Three copies of a file laid out in fixed units (a program slot, a setting): as this instance
    last read or wrote it (base), as this instance holds it now (mine), and as the file is now,
    perhaps written by another instance since. Each unit this instance changed keeps its change;
    every other unit takes the file's. */
namespace UnitMerge
{
struct Unit
{
    size_t offset = 0, size = 0;
};
using Units = std::vector<Unit>;

struct Result
{
    juce::MemoryBlock bytes;     // what the file should hold
    std::vector<int> taken;      // units this instance should take from the file: another's change
    std::vector<int> changed;    // units this instance changed since base
    std::vector<int> contested;  // of those, the ones another instance changed otherwise meanwhile
};

/** `now` of another size than `mine` (missing, short, damaged) is no file to merge with: the
    result is `mine`. A unit `base` does not hold counts as changed by this instance. */
Result merge (const juce::MemoryBlock& base, const juce::MemoryBlock& mine, const juce::MemoryBlock& now, const Units& units);

/** `count` units of `size` bytes each, the first at `offset`. */
Units evenly (size_t offset, size_t size, int count);
}
