#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** A file of the settings folder that every instance on the machine may write: two songs, two
    tracks, the standalone app beside the host. Whoever writes it reads it as it is now and writes
    back a merge of their own changes onto that, under one lock held across processes, so two
    instances never interleave a read and a write, and none writes back a stale copy.

    The file remembers how it looked when this instance last read or wrote it (its identity, size
    and time), so a change made by another instance is noticed without reading the file. */
class SharedFile
{
public:
    /** No file the editor writes comes near this: a library of 100,000 programs is about 13 MB and
        the same programs as SysEx about 16 MB. Anything larger is refused before it is read. */
    static constexpr juce::int64 largestFile = 64 * 1024 * 1024;

    struct Read
    {
        juce::MemoryBlock bytes;
        bool exists = false;
        bool tooLarge = false;
        bool failed = false; // there, but could not be read
    };

    struct Written
    {
        bool ok = true;
        bool changed = false;      // the file now holds other bytes than before
        juce::String reason;       // why not, when not ok
        juce::MemoryBlock bytes;   // what the file holds now (when ok)
    };

    explicit SharedFile (juce::File target);

    const juce::File& getFile() const noexcept { return file; }

    /** The file as it is now; what it looked like is remembered. */
    Read read();

    /** Whether another writer has replaced the file since this instance last read or wrote it. */
    bool changedSinceSeen() const;

    /** Under the lock: reads the file as it is now, asks `merge` what it should hold, and writes
        that in one step when it differs. `merge` gets the file's bytes (empty when it is missing,
        too large or unreadable) and whether they could be read. */
    Written update (const std::function<juce::MemoryBlock (const Read& now)>& merge);

    /** Any work on the folder's shared files, across processes: held while `fn` runs. Returns
        false, running nothing, when the lock could not be had in a few seconds. */
    static bool withFolderLock (const std::function<void()>& fn);

    /** A file the user picked, read whole unless it is larger than any the editor writes. */
    static Read readPicked (const juce::File& picked);

private:
    struct Stamp
    {
        juce::uint64 identity = 0;
        juce::int64 size = -1;
        juce::int64 time = 0;
        bool operator== (const Stamp& o) const noexcept { return identity == o.identity && size == o.size && time == o.time; }
    };

    static Stamp stampOf (const juce::File& f);
    Read readLocked();

    juce::File file;
    Stamp seen;
    mutable juce::CriticalSection seenLock;
};
