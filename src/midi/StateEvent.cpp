/*
 * Turns a code from the engine's queue back into a Decoded kind with up to two numbers. The top
 * twelve bits pick the kind: below 0xFF they are a channel status, and other kinds match a
 * constant's top bits alone.
 */
#include "midi/StateEvent.h"
#include "model/ParTable.h"

namespace StateEvent
{
namespace
{
constexpr uint32_t kindOf (int32_t code) noexcept { return (uint32_t) code >> 20; }
}

Decoded decode (int32_t code) noexcept
{
    const auto u = (uint32_t) code;
    const auto hi = kindOf (code);
    using D = Decoded;

    if (hi < 0xFF)
    {
        // Channel codes add the channel as 1..16 to the status nibble, so channel 16 carries into
        // the next kind (its pitch bend would read 0xF0); the kind is taken from channel 1's code.
        const auto kind = (hi - 1) & ~0xFu;
        // For example, a pitch wheel on channel 16 reads 0xF0; minus one gives 0xEF, masked to
        // 0xE0.
        if (kind == kindOf (pitchWheel (0, 0, 0)))
            return { D::pitchWheel, (int) ((u >> 7) & 0x7F) };
        // Only controller number 1 counts; its value is the low seven bits.
        if (kind == kindOf (controller (0, 0, 0)) && ((u >> 7) & 0x7F) == 1)
            return { D::modWheel, (int) (u & 0x7F) };
        return {};
    }

    if (hi == kindOf (parameterChangedBase))
    {
        // parameterChanged (5, 64) adds 5 × 1024 + 64, so bits 10 and up give 5 and the low byte
        // gives 64.
        const auto parameter = (int) ((u >> 10) & 0x7FF);
        if (parameter >= ParTable::programSelector)
            return {};
        return { D::parameter, parameter, (int) (u & 0xFF) };
    }

    const std::pair<int32_t, D::Kind> plain[] = {
        { editBufferChanged, D::programChanged }, { instrumentOnline, D::online }, { instrumentOffline, D::offline },
        { transferFinished, D::transferEnded }, { mirrorChanged, D::groupsChanged }, { hostThruDropped, D::hostThruDropped },
        { channelChanged, D::channelChanged }, { writeChecked, D::writeChecked }, { editBufferReceived, D::programReceived },
        { editNotSent, D::notSent }, { hostProgramChanged, D::presetChanged }, { keyVelocityChanged, D::velocityShown },
        { keyOctaveChanged, D::octaveShown }, { openProgramFinder, D::openFinder }, { fileNotice, D::fileNotice },
        { editedSoundSent, D::editedSoundSent }, { historyChanged, D::historyChanged },
        { backupDone, D::backupDone },
    };
    for (const auto& [event, kind] : plain)
        if (hi == kindOf (event))
            return { kind };

    // The group is in bits 8 to 15 and the program in the low byte, as transfer builds them.
    if (hi == kindOf (transferProgress))
        return { D::transferProgress, (int) ((u >> 8) & 0xFF), (int) (u & 0xFF) };
    return {};
}
}
