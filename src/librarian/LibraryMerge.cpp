/*
 * Performs a three-way merge of a shared library, treating each list as a multiset of records
 * keyed by content. Key wraps a pointer and compares the records it points to, and KeyHash hashes
 * them with RecordIndex::hashOf. merge first drops from mine the copies others deleted, then
 * appends the copies others added that this instance did not also add.
 */
#include "librarian/LibraryMerge.h"
#include "librarian/RecordIndex.h"

#include <unordered_map>

namespace LibraryMerge
{
namespace
{
struct Key
{
    // Key only borrows the record, so the vectors counted must outlive the maps; all of them live
    // within one merge call.
    const ProgramSysex::Record* record;
    bool operator== (const Key& o) const noexcept { return *record == *o.record; }
};

struct KeyHash
{
    size_t operator() (const Key& k) const noexcept { return (size_t) RecordIndex::hashOf (k.record->data()); }
};

using Counts = std::unordered_map<Key, int, KeyHash>;

Counts countsOf (const Records& records)
{
    Counts counts;
    counts.reserve (records.size());
    for (const auto& r : records)
        ++counts[Key { &r }];
    return counts;
}

int countIn (const Counts& counts, const ProgramSysex::Record& r)
{
    const auto it = counts.find (Key { &r });
    return it == counts.end() ? 0 : it->second;
}
}

Result merge (const Records& base, const Records& mine, const Records& now)
{
    const auto baseCounts = countsOf (base);
    const auto nowCounts = countsOf (now);
    const auto mineCounts = countsOf (mine);

    Result result;
    result.records.reserve (mine.size() + now.size());

    // what others deleted: copies the base had and the file no longer has
    Counts deletedElsewhere;
    for (const auto& [key, n] : baseCounts)
        if (const auto gone = n - countIn (nowCounts, *key.record); gone > 0)
            deletedElsewhere[key] = gone;

    for (const auto& r : mine)
    {
        const auto it = deletedElsewhere.find (Key { &r });
        // The earliest copies in mine are dropped first. Any drop sets taken, because the result
        // then differs from mine.
        if (it != deletedElsewhere.end() && it->second > 0)
        {
            --it->second;
            result.taken = true;
            continue;
        }
        result.records.push_back (r);
    }

    // what others added: copies the file has beyond the base's, unless this instance added the
    // same program too (each library adds a program once)
    Counts addedHere;
    for (const auto& [key, n] : mineCounts)
        if (const auto added = n - countIn (baseCounts, *key.record); added > 0)
            addedHere[key] = added;

    Counts seenInNow;
    for (const auto& r : now)
    {
        // k counts the copies of this record seen so far. The first copies, up to the base's
        // count, were already there, so only copies beyond that are additions.
        const auto k = ++seenInNow[Key { &r }];
        if (k <= countIn (baseCounts, r))
            continue;

        const auto it = addedHere.find (Key { &r });
        // A copy matching one this instance added is skipped because mine already carries it; the
        // counter makes each such copy cancel only one addition.
        if (it != addedHere.end() && it->second > 0)
        {
            --it->second;
            continue;
        }
        result.records.push_back (r);
        result.taken = true;
    }
    return result;
}
}
