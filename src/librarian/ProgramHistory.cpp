/*
 * Keeps the program history as a log of frames behind an 8-byte magic header: each frame holds a
 * length word, a checksum word and a payload of one kind (version, sighting, snapshot or pin).
 * `refresh` reads only what was appended since `readUpTo`, and `take` folds each entry into
 * `versions`, the id and slot indexes, `extraSightings` and `snapshots`. `append` holds the folder
 * lock, refreshes first so that `build` hands out ids after every entry already in the file, cuts
 * off a torn end, writes, then takes what it wrote. `record`, `snapshot` and `pin` write through
 * `append`. `prune` rewrites the whole file and reads it again from the start.
 */
#include "librarian/ProgramHistory.h"
#include "store/SafeFile.h"
#include "store/SharedFile.h"

#include <algorithm>
#include <cstring>

namespace
{
// Compared whole against the first `headerSize` bytes in `parse`; `refresh` also puts it in front
// of an appended tail so that the tail parses on its own.
constexpr uint8_t magic[ProgramHistory::headerSize] = { 'P', '5', 'H', 'I', 'S', 'T', 0, 1 };
constexpr size_t recordSize = (size_t) ProgramSysex::recordSize;
// Kind, id, slot (16 bits), origin, time, then the record; `decode` reads the fields at offsets 0,
// 1, 5, 7, 8 and 16.
constexpr size_t versionSize = 1 + 4 + 2 + 1 + 8 + recordSize;
// Kind, id, origin, time, at offsets 0, 1, 5 and 6.
constexpr size_t sightingSize = 1 + 4 + 1 + 8;
// Kind, id, time, then one version id for each slot, starting at offset 13.
constexpr size_t snapshotSize = 1 + 4 + 8 + 4 * (size_t) ProgramHistory::numSlots;
constexpr size_t pinSize = 1 + 4 + 1;
// Sizes the stack buffer in `frame`; `parse` treats any length above it as damage.
constexpr size_t largestPayload = snapshotSize;

uint32_t read32 (const uint8_t* p) noexcept
{
    // Little-endian, whatever the machine: bytes 01 02 03 04 read as 0x04030201.
    return (uint32_t) p[0] | ((uint32_t) p[1] << 8) | ((uint32_t) p[2] << 16) | ((uint32_t) p[3] << 24);
}

juce::int64 read64 (const uint8_t* p) noexcept
{
    return (juce::int64) ((uint64_t) read32 (p) | ((uint64_t) read32 (p + 4) << 32));
}

// Returns the pointer past the four bytes written, so that calls chain as in `put64` and `frame`.
uint8_t* put32 (uint8_t* p, uint32_t v) noexcept
{
    for (int i = 0; i < 4; ++i)
        *p++ = (uint8_t) (v >> (8 * i));
    return p;
}

uint8_t* put64 (uint8_t* p, juce::int64 v) noexcept
{
    return put32 (put32 (p, (uint32_t) ((uint64_t) v & 0xFFFFFFFFu)), (uint32_t) ((uint64_t) v >> 32));
}

bool validOrigin (uint8_t o) noexcept
{
    // Accepts any value from `received` to `restored`, so it relies on the origins being numbered
    // contiguously between those two.
    return o >= (uint8_t) ProgramHistory::Origin::received && o <= (uint8_t) ProgramHistory::Origin::restored;
}

/** The payload's entry; false for one this reader does not know (a later version's, say). */
bool decode (const uint8_t* p, size_t size, ProgramHistory::Entry& e)
{
    using Entry = ProgramHistory::Entry;
    // The kind is set before the checks, so an entry rejected here can be left partly filled;
    // `parse` then skips it.
    e.kind = (Entry::Kind) p[0];
    switch (p[0])
    {
        case Entry::version:
            if (size != versionSize || ! validOrigin (p[7]))
                return false;
            e.id = read32 (p + 1);
            // A little-endian 16-bit slot: bytes 0x2C and 0x01 give 300, which the check below
            // rejects unless `numSlots` is larger.
            e.slot = (int) p[5] | ((int) p[6] << 8);
            e.origin = (ProgramHistory::Origin) p[7];
            e.time = read64 (p + 8);
            e.record = p + 16;
            // A version carrying the `noVersion` id is dropped, because that id marks an empty
            // reference everywhere else.
            return e.id != ProgramHistory::noVersion && e.slot < ProgramHistory::numSlots;

        case Entry::sighting:
            if (size != sightingSize || ! validOrigin (p[5]))
                return false;
            e.id = read32 (p + 1);
            e.origin = (ProgramHistory::Origin) p[5];
            e.time = read64 (p + 6);
            return true;

        case Entry::snapshot:
            if (size != snapshotSize)
                return false;
            e.id = read32 (p + 1);
            e.time = read64 (p + 5);
            e.versions.resize ((size_t) ProgramHistory::numSlots);
            for (size_t s = 0; s < e.versions.size(); ++s)
                e.versions[s] = read32 (p + 13 + 4 * s);
            // Id 0 is refused because `snapshot` returns 0 to mean that nothing was written.
            return e.id != 0;

        case Entry::pin:
            // The pin flag must be exactly 0 or 1.
            if (size != pinSize || p[5] > 1)
                return false;
            e.id = read32 (p + 1);
            e.pinned = p[5] == 1;
            return true;

        default:
            return false;
    }
}

juce::String bytesText (size_t bytes)
{
    // 1 gives "1 byte"; 0 or 5 give "0 bytes" and "5 bytes".
    return juce::String ((juce::int64) bytes) + (bytes == 1 ? " byte" : " bytes");
}

bool seenLater (const ProgramHistory::Version* a, const ProgramHistory::Version* b)
{
    // two sightings in the same millisecond (a backup, then the write it was taken for) go by
    // the order they were kept in
    if (a->last.time != b->last.time)
        return a->last.time > b->last.time;
    // Newest first: the later time wins, then the sighting taken later, then the higher id, so
    // every sort using this is total and repeatable.
    return a->lastOrder != b->lastOrder ? a->lastOrder > b->lastOrder : a->id > b->id;
}
}

//==============================================================================
uint32_t ProgramHistory::checksum (const uint8_t* bytes, size_t size) noexcept
{
    // Eight bytes a step: reading 15 MB of history costs little more than reading the file.
    // The words are taken little-endian, as on every machine the editor runs on.
    auto h = 0x9E3779B97F4A7C15ull ^ (uint64_t) size;
    // Whole eight-byte words first; whatever is left over is fewer than eight bytes.
    size_t i = 0;
    for (; i + 8 <= size; i += 8)
    {
        uint64_t w;
        std::memcpy (&w, bytes + i, 8);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 29;
    }
    uint64_t w = 0;
    // The 0..7 remaining bytes are zero-padded; mixing their count into the top bits keeps a zero
    // tail from hashing like no tail. For example, 13 bytes give one whole word, then a tail of 5
    // with 5 << 59 mixed in.
    std::memcpy (&w, bytes + i, size - i);
    h = (h ^ w ^ ((uint64_t) (size - i) << 59)) * 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 32;
    // The 64-bit state is folded, then cut to the 32-bit word a frame stores.
    return (uint32_t) h;
}

juce::MemoryBlock ProgramHistory::header()
{
    return { magic, sizeof (magic) };
}

void ProgramHistory::frame (const Entry& e, juce::MemoryBlock& out)
{
    // Room for the two frame words and the largest payload; the words are filled in once the
    // payload's length is known.
    uint8_t buffer[frameOverhead + largestPayload];
    auto* const payload = buffer + frameOverhead;
    auto* p = payload;
    *p++ = (uint8_t) e.kind;
    // Every kind begins with its kind byte and its id, as `decode` expects.
    p = put32 (p, e.id);
    switch (e.kind)
    {
        case Entry::version:
            *p++ = (uint8_t) (e.slot & 0xFF);
            *p++ = (uint8_t) (e.slot >> 8);
            *p++ = (uint8_t) e.origin;
            p = put64 (p, e.time);
            std::memcpy (p, e.record, recordSize);
            p += recordSize;
            break;
        case Entry::sighting:
            *p++ = (uint8_t) e.origin;
            p = put64 (p, e.time);
            break;
        case Entry::snapshot:
            p = put64 (p, e.time);
            for (size_t s = 0; s < (size_t) numSlots; ++s)
                p = put32 (p, s < e.versions.size() ? e.versions[s] : noVersion);
            break;
        case Entry::pin:
            *p++ = e.pinned ? 1 : 0;
            break;
    }

    const auto length = (size_t) (p - payload);
    // The length word comes first and the payload's checksum second, at the offsets `parse` reads.
    put32 (put32 (buffer, (uint32_t) length), checksum (payload, length));
    out.append (buffer, frameOverhead + length);
}

ProgramHistory::Parsed ProgramHistory::parse (const uint8_t* bytes, size_t size, const std::function<void (const Entry&)>& each)
{
    Parsed result;
    // An empty input yields no entries, no problem, and `headerOk` left false.
    if (size == 0)
        return result;
    if (size < headerSize || ! std::equal (magic, magic + headerSize, bytes))
    {
        result.problem = "not a program history (" + bytesText (size) + ")";
        return result;
    }

    result.headerOk = true;
    size_t at = headerSize;
    // `usedBytes` always ends where the last whole, checksummed frame does, so a reader can resume
    // from there.
    result.usedBytes = at;
    Entry e;
    while (at < size)
    {
        const auto left = size - at;
        const auto length = left < frameOverhead ? 0 : (size_t) read32 (bytes + at);
        // The loop stops when there is no room for a frame's words, when the length is impossible,
        // or when the frame runs past the end.
        if (left < frameOverhead || length > largestPayload || length > left - frameOverhead)
        {
            // A zero or oversized length means damage at that offset; a frame cut short means a
            // torn end. For example, 5 stray bytes at the end give "a torn entry at the end: 5
            // bytes ignored".
            result.problem = (left >= frameOverhead && (length == 0 || length > largestPayload)
                                  ? "a damaged entry at byte " + juce::String ((juce::int64) at)
                                  : juce::String ("a torn entry at the end"))
                             + ": " + bytesText (left) + " ignored";
            break;
        }
        const auto* payload = bytes + at + frameOverhead;
        // A bad checksum stops the read here: nothing after it is trusted, and `usedBytes` keeps
        // the previous frame's end.
        if (length == 0 || checksum (payload, length) != read32 (bytes + at + 4))
        {
            result.problem = "a damaged entry at byte " + juce::String ((juce::int64) at) + ": " + bytesText (left) + " ignored";
            break;
        }

        // A well-framed payload that does not decode is stepped over but not counted, so entries
        // of an unknown kind do not stop the read.
        if (decode (payload, length, e))
        {
            e.offset = at;
            e.frameSize = frameOverhead + length;
            ++result.entries;
            if (each != nullptr)
                each (e);
        }
        at += frameOverhead + length;
        result.usedBytes = at;
    }
    return result;
}

//==============================================================================
ProgramHistory::ProgramHistory (juce::File f) : file (std::move (f))
{
}

void ProgramHistory::clear()
{
    // Does not touch `problem`; it empties the history so that the next `refresh` reads from byte
    // 0.
    versions.clear();
    indexOfId.clear();
    for (auto& slot : bySlot)
        slot.clear();
    extraSightings.clear();
    snapshots.clear();
    lastId = 0;
    entriesTaken = 0;
    readUpTo = 0;
    fileIdentity = 0;
}

const ProgramHistory::Version* ProgramHistory::at (uint32_t id) const noexcept
{
    // `indexOfId` maps an id to its place in `versions`, with -1 for ids that are not versions
    // (snapshot ids, or ids never read).
    if (id >= indexOfId.size() || indexOfId[id] < 0)
        return nullptr;
    return &versions[(size_t) indexOfId[id]];
}

const ProgramHistory::Version* ProgramHistory::find (uint32_t id) const
{
    return at (id);
}

void ProgramHistory::take (const Entry& e)
{
    // Counts every entry taken, of any kind; versions and sightings use it as `lastOrder` to break
    // ties between equal times.
    ++entriesTaken;
    switch (e.kind)
    {
        case Entry::version:
        {
            // A second version with an id already held is ignored; the first one read stays.
            if (at (e.id) != nullptr)
                return;
            Version v;
            v.id = e.id;
            v.slot = e.slot;
            std::memcpy (v.record.data(), e.record, recordSize);
            v.first = v.last = { e.time, e.origin };
            v.timesSeen = 1;
            v.lastOrder = entriesTaken;
            if (e.id >= indexOfId.size())
                indexOfId.resize ((size_t) e.id + 1, -1);
            // Set before the push_back, so `versions.size()` is the new element's index.
            indexOfId[e.id] = (int32_t) versions.size();
            bySlot[(size_t) e.slot].push_back ((int32_t) versions.size());
            versions.push_back (v);
            lastId = std::max (lastId, e.id);
            return;
        }

        case Entry::sighting:
        {
            // A sighting of a version that is not held is dropped, and it is not kept in
            // `extraSightings` either.
            if (at (e.id) == nullptr)
                return;
            auto& v = versions[(size_t) indexOfId[e.id]];
            ++v.timesSeen;
            // An older sighting read later still counts in `timesSeen` but does not move `last`;
            // an equal time does move it.
            if (e.time >= v.last.time)
            {
                v.last = { e.time, e.origin };
                v.lastOrder = entriesTaken;
            }
            // `first` holds only the version's own sighting; each later one is kept here in file
            // order, which `sightingsOf` and `prune` rely on.
            extraSightings.push_back ({ e.id, { e.time, e.origin } });
            return;
        }

        case Entry::snapshot:
        {
            // Snapshot ids come from the same sequence as version ids, so `lastId` follows both.
            lastId = std::max (lastId, e.id);
            Snapshot s;
            s.id = e.id;
            s.time = e.time;
            s.versions = e.versions;
            // A reference to a version that is not held becomes `noVersion`.
            for (auto& v : s.versions)
                if (at (v) == nullptr)
                    v = noVersion;
            snapshots.push_back (std::move (s));
            return;
        }

        case Entry::pin:
            // A pin entry read before its snapshot finds nothing to mark; `prune` writes each pin
            // after its snapshot for this reason.
            for (auto& s : snapshots)
                if (s.id == e.id)
                    s.pinned = e.pinned;
            return;
    }
}

bool ProgramHistory::refresh()
{
    // No file means an empty history, and this counts as success.
    if (! file.existsAsFile())
    {
        clear();
        return true;
    }

    const auto identity = file.getFileIdentifier();
    const auto size = file.getSize();
    // A different file identity, or a file shorter than what was read, means the file was
    // rewritten: all state goes and `readUpTo` restarts at 0.
    if (identity != fileIdentity || size < readUpTo)
    {
        // rewritten by a prune, here or in another instance: read again from the start
        clear();
        fileIdentity = identity;
    }
    if (size == readUpTo)
        return true;
    // Refuses to read, and leaves the in-memory history as it was.
    if (size > SharedFile::largestFile)
    {
        problem = "The program history is larger than the editor ever writes: it is left alone";
        return false;
    }

    juce::FileInputStream in (file);
    if (! in.openedOk())
    {
        problem = "Could not read the program history: " + in.getStatus().getErrorMessage();
        return false;
    }

    // what was appended since reads as a file of its own behind the header
    const auto from = readUpTo;
    juce::MemoryBlock bytes;
    if (from == 0)
    {
        // A first read reserves for the most versions the file's size could hold.
        versions.reserve ((size_t) size / (frameOverhead + versionSize) + 16);
    }
    else
    {
        // The appended tail gets the magic in front of it, so `parse` accepts it as a file of its
        // own.
        bytes.append (magic, sizeof (magic));
        in.setPosition (from);
    }
    in.readIntoMemoryBlock (bytes);

    const auto parsed = parse (static_cast<const uint8_t*> (bytes.getData()), bytes.getSize(), [this] (const Entry& e) { take (e); });
    if (! parsed.headerOk)
    {
        problem = "The program history file is not one the editor wrote: it is left alone";
        return false;
    }
    // The prepended header is counted in `usedBytes`, so it is taken off. For example, `readUpTo`
    // 1000 and a sound tail of 300 bytes give 1000 + 308 − 8 = 1308. A torn tail is left out, so
    // the next read starts again at the last sound frame.
    readUpTo = from + (juce::int64) parsed.usedBytes - (from == 0 ? 0 : (juce::int64) headerSize);
    // A damaged or torn end is reported in `problem`, yet the call still succeeds with what came
    // before it.
    problem = parsed.problem.isEmpty() ? juce::String() : "The program history ended in " + parsed.problem;
    return true;
}

bool ProgramHistory::append (const std::function<std::vector<Entry>()>& build)
{
    bool ok = false;
    juce::String reason;
    const auto locked = SharedFile::withFolderLock ([&]
    {
        if (! refresh())
        {
            reason = problem;
            return;
        }

        // A missing or empty file gets the header first.
        const auto fresh = ! file.existsAsFile() || file.getSize() == 0;
        const auto entries = build();
        juce::MemoryBlock bytes;
        if (fresh)
            bytes.append (magic, sizeof (magic));
        for (const auto& e : entries)
            frame (e, bytes);

        // `juce::FileOutputStream` opens an existing file positioned at its end, so the position
        // is compared with `readUpTo` below.
        juce::FileOutputStream out (file);
        if (! out.openedOk())
        {
            reason = "Could not open the program history: " + out.getStatus().getErrorMessage();
            return;
        }
        // a frame torn by a crash goes, so that what follows it can be read
        if (fresh || out.getPosition() != readUpTo)
        {
            if (! out.setPosition (fresh ? 0 : readUpTo) || out.truncate().failed())
            {
                reason = "Could not mend the program history's torn end";
                return;
            }
        }
        ok = out.write (bytes.getData(), bytes.getSize());
        out.flush();
        ok = ok && out.getStatus().wasOk();
        if (! ok)
        {
            reason = "Could not write the program history: " + out.getStatus().getErrorMessage();
            return;
        }

        // Entries are taken only after the write succeeded, so memory never holds what the file
        // lacks.
        for (const auto& e : entries)
            take (e);
        // The new end becomes `readUpTo`, so the next refresh reads nothing this instance wrote
        // itself.
        readUpTo = out.getPosition();
        fileIdentity = file.getFileIdentifier();
        problem.clear();
    });

    if (locked && ok)
        return true;

    // ids given to entries never written are given again
    clear();
    refresh();
    problem = locked ? reason : juce::String ("The program history stayed locked by another instance: not written");
    return false;
}

ProgramHistory::Entry ProgramHistory::entryFor (int slot, const Record& record, Origin origin, juce::int64 time,
                                                const std::vector<Entry>& batch)
{
    // a slot holds a few hundred versions at most: compared whole, no index is needed
    uint32_t found = noVersion;
    // Every version of the slot is compared; when more than one holds the same bytes, the last in
    // `bySlot` order gives the id.
    for (const auto index : bySlot[(size_t) slot])
        if (versions[(size_t) index].record == record)
            found = versions[(size_t) index].id;
    // a slot seen twice in one batch with the same record is one version too
    for (const auto& made : batch)
        if (found == noVersion && made.kind == Entry::version && made.slot == slot
            && std::memcmp (made.record, record.data(), recordSize) == 0)
            found = made.id;

    Entry e;
    e.time = time;
    e.origin = origin;
    e.id = found;
    e.kind = Entry::sighting;
    // No match makes a new version; `e.record` points into the caller's record, which must outlive
    // the framing in `append`.
    if (found == noVersion)
    {
        e.kind = Entry::version;
        e.id = nextId();
        e.slot = slot;
        e.record = record.data();
    }
    return e;
}

std::vector<uint32_t> ProgramHistory::record (const std::vector<Seen>& programs, Origin origin, juce::int64 time)
{
    std::vector<uint32_t> ids;
    const auto written = append ([&]
    {
        // `ids` is filled inside `build`, so the ids match the entries actually written; a slot
        // out of range gets `noVersion` and no entry.
        ids.clear();
        std::vector<Entry> entries;
        entries.reserve (programs.size());
        for (const auto& p : programs)
        {
            if (! juce::isPositiveAndBelow (p.slot, numSlots))
            {
                ids.push_back (noVersion);
                continue;
            }
            entries.push_back (entryFor (p.slot, p.record, origin, time, entries));
            ids.push_back (entries.back().id);
        }
        return entries;
    });

    // An empty result means nothing was written; otherwise there is one id per program, in order.
    if (! written)
        return {};
    if (pruneDue())
        prune();
    return ids;
}

uint32_t ProgramHistory::snapshot (const std::vector<Record>& slots, juce::int64 time)
{
    // Only a full set of `numSlots` records makes a snapshot; 0 means none was written.
    if (slots.size() != (size_t) numSlots)
        return 0;

    uint32_t id = 0;
    const auto written = append ([&]
    {
        std::vector<Entry> entries;
        Entry snap;
        snap.kind = Entry::snapshot;
        snap.time = time;
        snap.versions.assign (slots.size(), noVersion);
        for (int s = 0; s < numSlots; ++s)
        {
            // the receive that made the snapshot has just seen most slots: no second sighting
            const Version* latest = nullptr;
            for (const auto index : bySlot[(size_t) s])
                if (latest == nullptr || seenLater (&versions[(size_t) index], latest))
                    latest = &versions[(size_t) index];
            // A slot whose most recently seen version already holds these bytes is only
            // referenced, with no new sighting written.
            if (latest != nullptr && latest->record == slots[(size_t) s])
            {
                snap.versions[(size_t) s] = latest->id;
                continue;
            }
            // Any other slot gets a sighting or a new version, as `received`.
            entries.push_back (entryFor (s, slots[(size_t) s], Origin::received, time, entries));
            snap.versions[(size_t) s] = entries.back().id;
        }
        // The snapshot takes the next id after any versions made above it.
        snap.id = id = nextId();
        entries.push_back (std::move (snap));
        return entries;
    });
    if (! written)
        return 0;
    if (pruneDue())
        prune();
    return id;
}

bool ProgramHistory::pin (uint32_t snapshotId, bool pinned)
{
    // Writes one pin entry, whether or not the id names a snapshot; `take` ignores ids it does not
    // hold.
    return append ([&]
    {
        Entry e;
        e.kind = Entry::pin;
        e.id = snapshotId;
        e.pinned = pinned;
        return std::vector<Entry> { e };
    });
}

std::vector<const ProgramHistory::Version*> ProgramHistory::historyOf (int slot) const
{
    std::vector<const Version*> out;
    if (! juce::isPositiveAndBelow (slot, numSlots))
        return out;
    out.reserve (bySlot[(size_t) slot].size());
    for (const auto index : bySlot[(size_t) slot])
        out.push_back (&versions[(size_t) index]);
    // Newest first, by `seenLater`.
    std::sort (out.begin(), out.end(), seenLater);
    return out;
}

std::vector<ProgramHistory::Sighting> ProgramHistory::sightingsOf (uint32_t id) const
{
    std::vector<Sighting> out;
    if (const auto* v = at (id))
    {
        out.push_back (v->first);
        for (const auto& extra : extraSightings)
            if (extra.id == id)
                out.push_back (extra.seen);
        // `first` followed by the extras, stable-sorted by time, so sightings with equal times
        // keep their file order.
        std::stable_sort (out.begin(), out.end(), [] (const Sighting& a, const Sighting& b) { return a.time < b.time; });
    }
    return out;
}

void ProgramHistory::writeVersion (const Version& v, juce::MemoryBlock& out) const
{
    Entry e;
    e.kind = Entry::version;
    e.id = v.id;
    e.slot = v.slot;
    e.record = v.record.data();
    // The version's own entry keeps its first sighting; later ones are rewritten as sighting
    // entries.
    e.origin = v.first.origin;
    e.time = v.first.time;
    frame (e, out);
}

bool ProgramHistory::prune (size_t keep)
{
    bool ok = false;
    const auto locked = SharedFile::withFolderLock ([&]
    {
        if (! refresh())
            return;
        ok = true;

        // never the newest version of a slot, nor one a pinned snapshot holds; then the ones seen last
        std::vector<char> kept (indexOfId.size(), 0);
        size_t count = 0;
        const auto keepId = [&] (uint32_t id)
        {
            if (id < kept.size() && at (id) != nullptr && kept[id] == 0)
            {
                kept[id] = 1;
                ++count;
            }
        };
        // Each slot's newest version is always kept, and so are pinned snapshots' versions below,
        // even past `keep`. For example, with `keep` 100, 5 newest plus 10 pinned leave room for
        // 85 more.
        for (int s = 0; s < numSlots; ++s)
            if (const auto history = historyOf (s); ! history.empty())
                keepId (history.front()->id);
        for (const auto& snap : snapshots)
            if (snap.pinned)
                for (const auto v : snap.versions)
                    keepId (v);
        std::vector<const Version*> rest;
        rest.reserve (versions.size());
        for (const auto& v : versions)
            rest.push_back (&v);
        std::sort (rest.begin(), rest.end(), seenLater);
        // The rest is filled by `seenLater` order until `count` reaches `keep`.
        for (const auto* v : rest)
            if (count < keep)
                keepId (v->id);

        juce::MemoryBlock bytes (magic, sizeof (magic));
        // Kept versions are written in the order they are held, which is the order they were read.
        for (const auto& v : versions)
            if (kept[v.id] != 0)
                writeVersion (v, bytes);
        // each version's sightings seen last, counted from the end
        std::vector<uint16_t> later (kept.size(), 0);
        std::vector<char> keepSighting (extraSightings.size(), 0);
        // Walking from the end keeps each kept version's last `keptSightings` sightings; the loop
        // below writes them in their original order.
        for (size_t k = extraSightings.size(); k-- > 0;)
            if (const auto id = extraSightings[k].id; kept[id] != 0 && later[id] < keptSightings)
            {
                ++later[id];
                keepSighting[k] = 1;
            }
        for (size_t k = 0; k < extraSightings.size(); ++k)
            if (const auto& extra = extraSightings[k]; keepSighting[k] != 0)
            {
                Entry e;
                e.kind = Entry::sighting;
                e.id = extra.id;
                e.origin = extra.seen.origin;
                e.time = extra.seen.time;
                frame (e, bytes);
            }
        // a snapshot stays while every version it holds does, pinned or among the newest
        size_t unpinnedAfter = 0;
        std::vector<char> keepSnapshot (snapshots.size(), 0);
        // From the end: every pinned snapshot, plus the newest `keptSnapshots` unpinned ones.
        for (size_t k = snapshots.size(); k-- > 0;)
            if (snapshots[k].pinned || unpinnedAfter++ < keptSnapshots)
                keepSnapshot[k] = 1;
        for (size_t k = 0; k < snapshots.size(); ++k)
        {
            const auto& snap = snapshots[k];
            if (keepSnapshot[k] == 0)
                continue;
            // A snapshot that refers to a version pruned above is dropped.
            if (! std::all_of (snap.versions.begin(), snap.versions.end(), [&] (uint32_t v) { return v == noVersion || kept[v] != 0; }))
                continue;
            Entry e;
            e.kind = Entry::snapshot;
            e.id = snap.id;
            e.time = snap.time;
            e.versions = snap.versions;
            frame (e, bytes);
            if (snap.pinned)
            {
                Entry p;
                p.kind = Entry::pin;
                p.id = snap.id;
                p.pinned = true;
                // The pin follows its snapshot, so rereading finds the snapshot to mark.
                frame (p, bytes);
            }
        }

        // Whether or not the replace succeeded, the history is read again from the start, so
        // memory matches whatever the file now holds.
        ok = SafeFile::replaceWith (file, bytes.getData(), bytes.getSize());
        clear();
        ok = refresh() && ok;
    });
    return locked && ok;
}
