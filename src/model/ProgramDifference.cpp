/*
 * Compares two program records byte by byte and writes one line per difference, naming each byte
 * through the ParTable and formatting its values through ValueFormat. The name bytes are compared
 * as one block and reported once; the category byte has its own wording.
 */
#include "model/ProgramDifference.h"
#include "model/DSI_Program.h"
#include "model/ValueFormat.h"

namespace ProgramDifference
{
namespace
{
const juce::String arrow = " " + juce::String::charToString (0x2192) + " ";

juce::String nameOf (const ProgramSysex::Record& record)
{
    DSI_Program program;
    program.setRaw (record.data());
    return program.getName().trimEnd();
}
}

juce::StringArray between (const ParTable& table, const ProgramSysex::Record& from, const ProgramSysex::Record& to)
{
    juce::StringArray lines;
    constexpr int nameEnd = DSI_Program::nameOffset + DSI_Program::nameLength;
    // However many characters differ, the name gives exactly one line.
    if (! std::equal (from.begin() + DSI_Program::nameOffset, from.begin() + nameEnd, to.begin() + DSI_Program::nameOffset))
        lines.add ("NAME \"" + nameOf (from) + "\"" + arrow + "\"" + nameOf (to) + "\"");

    for (int p = 0; p < (int) from.size(); ++p)
    {
        const auto a = from[(size_t) p], b = to[(size_t) p];
        if (a == b || (p >= DSI_Program::nameOffset && p < nameEnd))
            continue;

        if (p == DSI_Program::categoryOffset)
        {
            lines.add ("CATEGORY " + ValueFormat::categoryName (a) + arrow + ValueFormat::categoryName (b));
            continue;
        }

        // the host's name tells the two oscillators apart, where the panel's section does
        const auto host = table.getHostOfParam (p);
        // Rows 0 and 1 are both FREQUENCY; their host names, OSC A FREQ and OSC B FREQ, tell them
        // apart. Host 0 is the program selector, so host > 0 excludes it.
        const auto name = host > 0 && table.getParamOfHost (host) == p ? table.getHostName (host) : table.getName (p);
        const auto format = table.getDisplayFormat (p);
        lines.add ((name.isNotEmpty() ? name : "BYTE " + juce::String (p)) + " "
                   + ValueFormat::formatValue (format, a) + arrow + ValueFormat::formatValue (format, b));
    }
    return lines;
}
}
