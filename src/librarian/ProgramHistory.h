#pragma once

#include "model/ProgramSysex.h"

#include <juce_core/juce_core.h>

#include <array>
#include <functional>
#include <vector>

/** The instrument's memory over time. Every program that enters or leaves a slot through the
    editor is kept as a version of that slot: its record, and each time and way it was seen there
    (received, written, transmitted, backed up before an overwrite, restored). A record seen in a
    slot again is not kept twice: its version gains a sighting. Every complete receive of all 400
    slots is also a snapshot: the version each slot held then.

    Everything lives in one append-only file of the settings folder that every instance shares.
    The file starts with an eight-byte header; each entry after it is framed by its length and a
    checksum of its bytes, so a tail torn by a crash is noticed, ignored and reported, never
    fatal, and cut off before the next append. Appends are made under the folder's lock after
    taking in what other instances appended, so every id is given once. The store is bounded:
    once it holds `pruneAt` versions, or its file `pruneBytes`, it is rewritten with the
    `keptVersions` seen last, never dropping the newest version of any slot nor a version a pinned
    snapshot holds; each version keeps its first sighting and the `keptSightings` after it seen
    last, and the `keptSnapshots` newest snapshots stay beside the pinned ones. A version takes
    about 150 bytes of the file: 100,000 are some 15 MB.

    Message thread only. */
class ProgramHistory
{
public:
    using Record = ProgramSysex::Record;

    enum class Origin : uint8_t
    {
        received = 1,    // the instrument sent it
        written = 2,     // WRITE put it there
        transmitted = 3, // a group transmission put it there
        backedUp = 4,    // what the slot held just before an overwrite
        restored = 5     // put back from this history
    };

    static constexpr int numSlots = 400;
    static constexpr size_t keptVersions = 100000;
    static constexpr size_t pruneAt = 120000;
    static constexpr juce::int64 pruneBytes = 32 * 1024 * 1024; // half of what the editor reads
    static constexpr size_t keptSightings = 16;
    static constexpr size_t keptSnapshots = 100;
    static constexpr uint32_t noVersion = 0;

    struct Sighting
    {
        juce::int64 time = 0; // milliseconds since 1970
        Origin origin = Origin::received;
    };

    struct Version
    {
        uint32_t id = noVersion;
        int slot = 0;
        Record record {};
        Sighting first, last; // when it was first and last seen in its slot
        int timesSeen = 0;
        uint64_t lastOrder = 0; // where its last sighting lies among all entries: a tie of times goes by it
    };

    struct Snapshot
    {
        uint32_t id = 0;
        juce::int64 time = 0;
        std::vector<uint32_t> versions; // one a slot; noVersion where a slot is unknown
        bool pinned = false;
    };

    /** One entry as the file holds it. */
    struct Entry
    {
        enum Kind : uint8_t { version = 1, sighting = 2, snapshot = 3, pin = 4 };
        Kind kind = version;
        uint32_t id = 0;                  // the version's or snapshot's own, or the one a sighting or pin names
        int slot = 0;                     // version
        Origin origin = Origin::received; // version, sighting
        juce::int64 time = 0;             // version, sighting, snapshot
        const uint8_t* record = nullptr;  // version: its 128 bytes, where they were read or are kept
        std::vector<uint32_t> versions;   // snapshot
        bool pinned = false;              // pin
        size_t offset = 0, frameSize = 0; // where its frame lies in the bytes read
    };

    struct Parsed
    {
        size_t entries = 0;
        size_t usedBytes = 0;  // up to the end of the last whole frame
        bool headerOk = false;
        juce::String problem;  // what was ignored, and why; empty when all was whole
    };

    static constexpr size_t headerSize = 8;
    static constexpr size_t frameOverhead = 8; // the payload's length and checksum

    /** The file's bytes from the start: every whole frame whose checksum holds, in order, up to
        the first that does not, which ends the reading. Frames of an unknown kind or size (a
        later version's) are passed over. Pure, for any bytes. */
    static Parsed parse (const uint8_t* bytes, size_t size, const std::function<void (const Entry&)>& each);
    static juce::MemoryBlock header();
    /** One entry framed as the file holds it. */
    static void frame (const Entry& entry, juce::MemoryBlock& appendTo);
    static uint32_t checksum (const uint8_t* bytes, size_t size) noexcept;

    explicit ProgramHistory (juce::File file);

    /** Takes in the file, or what other instances appended since; false when it could not be read
        (then nothing is appended over it). What was ignored is said by `getProblem`. */
    bool refresh();
    const juce::String& getProblem() const noexcept { return problem; }

    struct Seen
    {
        int slot = 0;
        Record record {};
    };
    /** Programs seen in their slots at `time`: each becomes a new version of its slot, or a new
        sighting of the version with the same record. One append. Returns the version ids in
        order, or nothing when the file could not be written. */
    std::vector<uint32_t> record (const std::vector<Seen>& programs, Origin origin, juce::int64 time);
    /** All 400 slots as received at `time`, kept as one snapshot: a slot whose version seen last
        holds the record (the receive has just recorded it) is not seen again; the others are
        recorded as received. Returns the snapshot's id; 0 when not written. */
    uint32_t snapshot (const std::vector<Record>& slots, juce::int64 time);
    bool pin (uint32_t snapshotId, bool pinned);

    /** A slot's versions, the one seen last first. */
    std::vector<const Version*> historyOf (int slot) const;
    /** Every time a version was seen, oldest first. */
    std::vector<Sighting> sightingsOf (uint32_t id) const;
    const Version* find (uint32_t id) const;
    const std::vector<Snapshot>& getSnapshots() const noexcept { return snapshots; }
    size_t numVersions() const noexcept { return versions.size(); }
    const juce::File& getFile() const noexcept { return file; }

    /** Rewrites the store with the `keep` versions seen last, and those it must never lose, with
        the sightings and snapshots it keeps (see the class); `record` and `snapshot` do it on
        their own past `pruneAt` or `pruneBytes`. */
    bool prune (size_t keep = keptVersions);

private:
    void clear();
    void take (const Entry& e);
    /** Under the folder lock: what others appended, then the entries `build` makes, appended. */
    bool append (const std::function<std::vector<Entry>()>& build);
    uint32_t nextId() noexcept { return ++lastId; }
    bool pruneDue() const noexcept { return versions.size() >= pruneAt || readUpTo >= pruneBytes; }
    /** The entry that records `record` seen in `slot`: a sighting of the version holding it (in the
        store or made earlier in `batch`), or a new version. */
    Entry entryFor (int slot, const Record& record, Origin origin, juce::int64 time, const std::vector<Entry>& batch);
    const Version* at (uint32_t id) const noexcept;
    void writeVersion (const Version& v, juce::MemoryBlock& out) const;

    juce::File file;
    juce::String problem;
    std::vector<Version> versions;              // in the order they were first seen
    std::vector<int32_t> indexOfId;             // id → place in `versions`, -1 for none
    std::array<std::vector<int32_t>, numSlots> bySlot; // places in `versions`
    struct Extra
    {
        uint32_t id;
        Sighting seen;
    };
    std::vector<Extra> extraSightings; // every sighting after a version's first, in file order
    std::vector<Snapshot> snapshots;
    uint32_t lastId = 0;
    uint64_t entriesTaken = 0;
    juce::int64 readUpTo = 0;      // the file's bytes taken in
    juce::uint64 fileIdentity = 0; // a prune makes a new file
};
