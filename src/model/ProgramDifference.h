#pragma once

#include "model/ParTable.h"
#include "model/ProgramSysex.h"

#include <juce_core/juce_core.h>

/** What differs between two programs, as a musician reads it: one line a parameter, its name (the host's, which says
    which oscillator or envelope) and
    both values as the panel shows them ("FILTER CUTOFF 46 → 10"); the name and the category each
    as one line. Bytes no parameter names are told by their place, so two records that differ
    always give at least one line. */
namespace ProgramDifference
{
juce::StringArray between (const ParTable& table, const ProgramSysex::Record& from, const ProgramSysex::Record& to);
}
