#pragma once

#include "librarian/ProgramHistory.h"

#include <functional>
#include <vector>

/** The program history as the history window lists it: a slot's versions, the one seen last
    first, and the snapshots of the whole instrument, newest first, each measured against what the
    editor's copy of the instrument holds now. Texts only; the window draws them. */
namespace HistoryList
{
using Record = ProgramHistory::Record;

struct Row
{
    uint32_t id = ProgramHistory::noVersion;
    juce::String date, origin, name, category; // of the version's last sighting
    int timesSeen = 0;
    bool inSlotNow = false; // the slot holds it, as far as the editor knows
};

struct SnapshotRow
{
    uint32_t id = 0;
    juce::String date;
    bool pinned = false;
    int differing = 0; // slots that hold something else now
};

/** "Received", "Written", "Transmitted", "Backed up", "Restored". */
juce::String originText (ProgramHistory::Origin origin);
/** Local time, "2026-12-13 15:47". */
juce::String dateText (juce::int64 millis);

std::vector<Row> versionsOf (const ProgramHistory& history, int slot, const Record& slotNow);

/** `slotNow` gives the record each slot (0..399) holds now, as far as the editor knows; `known`
    says whether it knows (none given: every slot is known). */
std::vector<SnapshotRow> snapshots (const ProgramHistory& history, const std::function<Record (int)>& slotNow,
                                    const std::function<bool (int)>& known = {});
/** The slots the snapshot holds a version of that may hold something else now (they differ, or
    what they hold is not known), with the snapshot's record of each: what restoring it sends. */
std::vector<std::pair<int, Record>> differences (const ProgramHistory& history, const ProgramHistory::Snapshot& snapshot,
                                                 const std::function<Record (int)>& slotNow,
                                                 const std::function<bool (int)>& known = {});

/** The snapshot list's action for one snapshot. */
juce::String restoreWholeText (const SnapshotRow& row);
}
