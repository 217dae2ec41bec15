/*
 * Turns ProgramHistory data into rows for the history window. versionsOf lists one slot's versions
 * in the order historyOf returns them, labels each with date, origin, trimmed name and category,
 * and marks those equal to the slot's current record. snapshots walks the stored snapshots in
 * reverse and, through differences, counts for each one the slots that restoring it would change.
 */
#include "librarian/HistoryList.h"
#include "groups/Bank_Program.h"
#include "model/DSI_Program.h"
#include "model/ValueFormat.h"

namespace HistoryList
{
juce::String originText (ProgramHistory::Origin origin)
{
    switch (origin)
    {
        case ProgramHistory::Origin::received:    return "Received";
        case ProgramHistory::Origin::written:     return "Written";
        case ProgramHistory::Origin::transmitted: return "Transmitted";
        case ProgramHistory::Origin::backedUp:    return "Backed up";
        case ProgramHistory::Origin::restored:    return "Restored";
    }
    // Reached only for an Origin value outside the listed cases, which gives empty text.
    return {};
}

juce::String dateText (juce::int64 millis)
{
    // Formatted in local time to the minute, without seconds.
    return juce::Time (millis).formatted ("%Y-%m-%d %H:%M");
}

std::vector<Row> versionsOf (const ProgramHistory& history, int slot, const Record& slotNow)
{
    std::vector<Row> rows;
    for (const auto* v : history.historyOf (slot))
    {
        Row row;
        row.id = v->id;
        row.date = dateText (v->last.time);
        row.origin = originText (v->last.origin);
        row.name = Bank_Program::nameFrom (v->record).trimEnd();
        // The category comes from the record's byte at categoryOffset.
        row.category = ValueFormat::categoryName (v->record[(size_t) DSI_Program::categoryOffset]);
        row.timesSeen = v->timesSeen;
        // Compares the whole record byte for byte with what the slot holds now.
        row.inSlotNow = v->record == slotNow;
        rows.push_back (row);
    }
    return rows;
}

std::vector<std::pair<int, Record>> differences (const ProgramHistory& history, const ProgramHistory::Snapshot& snapshot,
                                                 const std::function<Record (int)>& slotNow, const std::function<bool (int)>& known)
{
    std::vector<std::pair<int, Record>> out;
    for (size_t s = 0; s < snapshot.versions.size(); ++s)
        if (const auto* v = history.find (snapshot.versions[s]))
            if ((known && ! known ((int) s)) || slotNow ((int) s) != v->record)
                out.emplace_back ((int) s, v->record);
    return out;
}

std::vector<SnapshotRow> snapshots (const ProgramHistory& history, const std::function<Record (int)>& slotNow,
                                    const std::function<bool (int)>& known)
{
    std::vector<SnapshotRow> rows;
    const auto& all = history.getSnapshots();
    // Reverse iteration lists the snapshots in the opposite of getSnapshots' order.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        rows.push_back ({ it->id, dateText (it->time), it->pinned, (int) differences (history, *it, slotNow, known).size() });
    return rows;
}

juce::String restoreWholeText (const SnapshotRow& row)
{
    return "Restore the whole instrument as it was on " + row.date;
}
}
