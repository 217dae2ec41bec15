/*
 * Keeps one entry per group behind a single mutex, so a transfer thread's marks and the editor's
 * reads never meet a half-written entry, and converts the ten entries to and from the file form of
 * nine bytes a group. replace is a compare-and-set under that same lock.
 */
#include "groups/GroupKnowledge.h"

void GroupKnowledge::mark (int group, Known how, juce::int64 time)
{
    set (group, { how, time });
}

GroupKnowledge::Entry GroupKnowledge::get (int group) const
{
    // A group outside 0..9 reads as the default entry, not known; set and replace ignore it
    // likewise.
    if (! juce::isPositiveAndBelow (group, numGroups))
        return {};
    const std::lock_guard<std::mutex> held (lock);
    return entries[(size_t) group];
}

void GroupKnowledge::set (int group, const Entry& entry)
{
    if (! juce::isPositiveAndBelow (group, numGroups))
        return;
    const std::lock_guard<std::mutex> held (lock);
    entries[(size_t) group] = entry;
}

bool GroupKnowledge::replace (int group, const Entry& expected, const Entry& entry)
{
    if (! juce::isPositiveAndBelow (group, numGroups))
        return false;
    const std::lock_guard<std::mutex> held (lock);
    // Check and write happen under one hold of the lock, so no mark can land in between.
    if (! (entries[(size_t) group] == expected))
        return false;
    entries[(size_t) group] = entry;
    return true;
}

juce::MemoryBlock GroupKnowledge::bytes() const
{
    juce::MemoryBlock out (fileSize, true);
    auto* b = static_cast<uint8_t*> (out.getData());
    const std::lock_guard<std::mutex> held (lock);
    for (const auto& entry : entries)
    {
        b[0] = (uint8_t) entry.known;
        // Least significant byte first: a time of 0x0102 writes 0x02, then 0x01, then six zero
        // bytes.
        for (int i = 0; i < 8; ++i)
            b[1 + i] = (uint8_t) ((uint64_t) entry.time >> (8 * i));
        b += entrySize;
    }
    return out;
}

GroupKnowledge::Entry GroupKnowledge::entryFrom (const uint8_t* b) noexcept
{
    Entry entry;
    // a byte this editor never writes reads as never: better unknown than a false claim
    entry.known = b[0] <= (uint8_t) Known::sent ? (Known) b[0] : Known::never;
    uint64_t time = 0;
    for (int i = 0; i < 8; ++i)
        time |= (uint64_t) b[1 + i] << (8 * i);
    // A never entry always reads with time 0, so it compares equal to a default Entry in replace.
    entry.time = entry.known == Known::never ? 0 : (juce::int64) time;
    return entry;
}

void GroupKnowledge::read (const void* data, size_t size)
{
    const auto* b = static_cast<const uint8_t*> (data);
    const std::lock_guard<std::mutex> held (lock);
    for (size_t g = 0; g < entries.size(); ++g)
        entries[g] = b != nullptr && size >= (g + 1) * entrySize ? entryFrom (b + g * entrySize) : Entry {};
}

juce::String GroupKnowledge::describe (int group) const
{
    const auto entry = get (group);
    if (entry.known == Known::never)
        return "not yet received from the instrument";
    return juce::String (entry.known == Known::received ? "received " : "sent ")
           + juce::Time (entry.time).formatted ("%d %b %Y %H:%M");
}
