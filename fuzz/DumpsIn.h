#pragma once

#include "model/DSI_Program.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

/** How a file holds its dumps: as SysEx messages (each from an F0 to the next F7), or as blocks of
    a program dump's length that begin with F0 and end with F7, whatever lies between. */
enum class DumpForm { messages, blocks };

/** Every record a reader could honestly take from the bytes: each dump of a program dump's or an
    edit-buffer dump's length, unpacked, in the order the bytes hold them. */
inline std::vector<ProgramSysex::Record> dumpsIn (const uint8_t* data, size_t size, DumpForm form)
{
    std::vector<ProgramSysex::Record> found;
    for (size_t i = 0; i < size; ++i)
    {
        if (data[i] != ProgramSysex::sysexStart)
            continue;
        size_t length = 0;
        if (form == DumpForm::blocks)
        {
            length = (size_t) ProgramSysex::programDumpSize;
            if (i + length > size || data[i + length - 1] != ProgramSysex::sysexEnd)
                continue;
        }
        else
        {
            const auto* end = std::find (data + i + 1, data + size, ProgramSysex::sysexEnd);
            if (end == data + size)
                break;
            length = (size_t) (end - (data + i)) + 1;
        }
        DSI_Program program;
        if ((length == (size_t) ProgramSysex::programDumpSize || length == (size_t) ProgramSysex::editBufferDumpSize)
            && program.load (data + i, length))
            found.push_back (program.getData());
    }
    return found;
}

/** Whether each record read is one of those, in their order: nothing made up, nothing reordered. */
inline bool takenInOrderFrom (const std::vector<ProgramSysex::Record>& records, const std::vector<ProgramSysex::Record>& dumps)
{
    auto next = dumps.begin();
    for (const auto& r : records)
    {
        next = std::find (next, dumps.end(), r);
        if (next == dumps.end())
            return false;
        ++next;
    }
    return true;
}
