/*
 * Checks StateEvent::decode against a table that pairs each encoded code with the Decoded action
 * it must give. An empty action marks a code that decode ignores. The table covers pitch wheel and
 * controller codes on both ends of the channel range, note events, panel parameter changes, the
 * fixed state codes, transfer progress, and codes with unknown high bits.
 */
#include "midi/StateEvent.h"

#include <gtest/gtest.h>

TEST (StateEvents, DecodeEveryKindOfCode)
{
    using A = StateEvent::Decoded;
    // Controller 1 becomes modWheel on channels 1 and 16 alike, while controller 7 and both note
    // events decode to nothing. Parameter numbers 17 and 99 are accepted and 100 is not. The pitch
    // wheel keeps only its MSB, so (64, 0) and (5, 127) give 64 and 5.
    const struct { int32_t code; A action; } cases[] = {
        { StateEvent::pitchWheel (1, 64, 0), { A::pitchWheel, 64 } },       // the LSB is not shown
        { StateEvent::pitchWheel (16, 5, 127), { A::pitchWheel, 5 } },
        { StateEvent::controller (3, 1, 99), { A::modWheel, 99 } },
        { StateEvent::controller (16, 1, 7), { A::modWheel, 7 } },
        { StateEvent::noteOn (16, 60, 100), {} },
        { StateEvent::controller (3, 7, 99), {} },
        { StateEvent::noteOn (1, 60, 100), {} },
        { StateEvent::noteOff (1, 60), {} },
        { StateEvent::parameterChanged (17, 60), { A::parameter, 17, 60 } },
        { StateEvent::parameterChanged (99, 1), { A::parameter, 99, 1 } },
        { StateEvent::parameterChanged (100, 1), {} },                    // the program selector is no panel control
        { 0x20000000, {} },
        { StateEvent::editBufferChanged, { A::programChanged } },
        { StateEvent::instrumentOnline, { A::online } },
        { StateEvent::instrumentOffline, { A::offline } },
        { StateEvent::transferFinished, { A::transferEnded } },
        { StateEvent::transfer (7, 12), { A::transferProgress, 7, 12 } },
        { StateEvent::mirrorChanged, { A::groupsChanged } },
        { StateEvent::channelChanged, { A::channelChanged } },
        { StateEvent::hostProgramChanged, { A::presetChanged } },
        { StateEvent::keyVelocityChanged, { A::velocityShown } },
        { StateEvent::keyOctaveChanged, { A::octaveShown } },
        { StateEvent::openProgramFinder, { A::openFinder } },
        { StateEvent::hostThruDropped, { A::hostThruDropped } },
        { StateEvent::writeChecked, { A::writeChecked } },
        { StateEvent::editBufferReceived, { A::programReceived } },
        { StateEvent::editNotSent, { A::notSent } },
        { StateEvent::historyChanged, { A::historyChanged } },
        { StateEvent::backupDone, { A::backupDone } },
        { 0x4F000000, {} },
        { (int32_t) 0xF0000000, {} },
    };

    // A failing case prints its code in hex, so it can be matched against the table.
    for (const auto& c : cases)
        EXPECT_TRUE (StateEvent::decode (c.code) == c.action) << std::hex << c.code;
}
