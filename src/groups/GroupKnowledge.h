#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <mutex>

/** What the editor knows of each group as the instrument holds it: whether, and when, its 40
    programs were last received from the instrument or sent to it whole. The editor's copy of the
    instrument's memory starts as the built-in programs, which the instrument may long since have
    replaced: a group never received nor sent is shown as not known to match.

    Kept in a file of its own beside the groups file, one entry of `entrySize` bytes a group (how,
    then the time in milliseconds since 1970, least significant byte first); a missing or short
    file reads as "never" for every group it lacks. Any thread: a transfer marks its groups from
    its own thread. */
class GroupKnowledge
{
public:
    enum class Known : uint8_t
    {
        never = 0,
        received = 1,
        sent = 2
    };

    struct Entry
    {
        Known known = Known::never;
        juce::int64 time = 0; // milliseconds since 1970

        bool operator== (const Entry& o) const noexcept { return known == o.known && time == o.time; }
    };

    static constexpr int numGroups = 10;
    static constexpr int entrySize = 9;
    static constexpr int fileSize = numGroups * entrySize;

    void mark (int group, Known how, juce::int64 time);
    Entry get (int group) const;
    void set (int group, const Entry& entry);
    /** The editor's copy of the group was changed here (a file, the factory programs, a paste):
        it is no longer known to match the instrument. */
    void forget (int group) { set (group, {}); }
    /** Sets the entry only while it is still `expected`: news taken from another instance never
        overwrites a mark made here meanwhile. */
    bool replace (int group, const Entry& expected, const Entry& entry);
    /** Does the editor's copy of the group match the instrument, as far as the editor knows? */
    bool isKnown (int group) const { return get (group).known != Known::never; }

    juce::MemoryBlock bytes() const;
    void read (const void* data, size_t size);
    static Entry entryFrom (const uint8_t* bytes) noexcept;

    /** As the group manager says it: "not yet received from the instrument", "received 13 Dec
        2026 09:30", "sent 13 Dec 2026 09:30". */
    juce::String describe (int group) const;

private:
    mutable std::mutex lock;
    std::array<Entry, numGroups> entries {};
};
