#pragma once

#include "model/ProgramSysex.h"

#include <vector>

/** The default library is shared by every instance: this instance's additions and deletions are
    laid onto the library as the file holds it now, so neither loses what the other added.

    A record is its 128 bytes: a rename or a category change is the old record deleted and the
    new one added. Repeats count: a record twice in the base and once in the file was deleted once. */
namespace LibraryMerge
{
using Records = std::vector<ProgramSysex::Record>;

struct Result
{
    Records records;     // the library to write and to hold: this instance's order, then what
                         // others added, in the file's order
    bool taken = false;  // it differs from this instance's library: the list must be shown anew
};

/** `base`: the library as this instance last read or wrote it; `mine`: as it is now; `now`: as
    the file holds it now. */
Result merge (const Records& base, const Records& mine, const Records& now);
}
