// The program history's file as a crash or another program may leave it: any bytes. Every entry
// the reader returns lies whole inside what it used, its checksum holds, and framed again it is
// the very bytes it was read from; nothing past the first bad frame is taken.
#include "librarian/ProgramHistory.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    size_t previousEnd = ProgramHistory::headerSize;
    const auto parsed = ProgramHistory::parse (data, size, [&] (const ProgramHistory::Entry& e)
    {
        if (e.offset < previousEnd || e.frameSize < ProgramHistory::frameOverhead || e.offset + e.frameSize > size)
            __builtin_trap();
        previousEnd = e.offset + e.frameSize;

        const auto* payload = data + e.offset + ProgramHistory::frameOverhead;
        const auto length = e.frameSize - ProgramHistory::frameOverhead;
        uint32_t stored = 0;
        for (int i = 0; i < 4; ++i)
            stored |= (uint32_t) data[e.offset + 4 + (size_t) i] << (8 * i);
        if (ProgramHistory::checksum (payload, length) != stored)
            __builtin_trap();
        if (e.kind == ProgramHistory::Entry::version
            && (e.record < payload || e.record + ProgramSysex::recordSize > payload + length || e.slot >= ProgramHistory::numSlots))
            __builtin_trap();

        juce::MemoryBlock again;
        ProgramHistory::frame (e, again);
        if (again.getSize() != e.frameSize || std::memcmp (again.getData(), data + e.offset, e.frameSize) != 0)
            __builtin_trap();
    });

    if (parsed.usedBytes > size || (parsed.headerOk && parsed.usedBytes < previousEnd))
        __builtin_trap();
    if (! parsed.headerOk && parsed.entries != 0)
        __builtin_trap();
    if (parsed.headerOk && parsed.usedBytes < size && parsed.problem.isEmpty())
        __builtin_trap(); // bytes left unread are said
    return 0;
}
