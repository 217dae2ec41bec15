#pragma once

#include <cstdint>

/** The codes the engine queues for the editor. Channel codes carry the MIDI channel (1..16) in
    their top bits the way the instrument's status bytes would, plus note or controller and value. */
namespace StateEvent
{
constexpr int32_t editBufferChanged = 0x40000000;
constexpr int32_t instrumentOnline = 0x41000000;
constexpr int32_t instrumentOffline = 0x42000000;
constexpr int32_t transferFinished = 0x43000000;
constexpr int32_t transferProgress = 0x44000000;   // | group << 8 | program
constexpr int32_t mirrorChanged = 0x46000000;
constexpr int32_t hostThruDropped = 0x47000000;    // host MIDI too long to pass on
constexpr int32_t channelChanged = 0x48000000;
constexpr int32_t writeChecked = 0x49000000;       // a written program was asked back and compared
constexpr int32_t editBufferReceived = 0x4A000000; // the instrument sent its current program
constexpr int32_t editNotSent = 0x4B000000;        // an edit or a note found no output open
constexpr int32_t fileNotice = 0x4C000000;         // a shared file: a save failed, or another instance's change won
constexpr int32_t editedSoundSent = 0x4D000000;    // edits the closed output missed went out as a dump
constexpr int32_t historyChanged = 0x4E000000;     // the program history took in new versions
constexpr int32_t backupDone = 0x51000000;         // a slot about to be written was asked for what it holds
constexpr int32_t hostProgramChanged = 0x50000000;
constexpr int32_t keyVelocityChanged = 0x52100000;
constexpr int32_t keyOctaveChanged = 0x52200000;
constexpr int32_t openProgramFinder = 0x52300000;
constexpr int32_t parameterChangedBase = 0x10000000; // + parameter × 1024 + value

constexpr int32_t noteOff (int channel, int note)                { return ((channel + 128) << 20) | note; }
constexpr int32_t noteOn (int channel, int note, int velocity)   { return ((channel + 144) << 20) | (note << 7) | velocity; }
constexpr int32_t controller (int channel, int number, int value) { return ((channel + 176) << 20) | (number << 7) | value; }
constexpr int32_t pitchWheel (int channel, int msb, int lsb)     { return ((channel + 224) << 20) | (msb << 7) | lsb; }
constexpr int32_t transfer (int group, int program)              { return transferProgress | (group << 8) | program; }
constexpr int32_t parameterChanged (int parameter, int value)    { return parameterChangedBase + parameter * 1024 + value; }

/** What a code asks of whoever shows the engine's state. */
struct Decoded
{
    enum Kind
    {
        none, pitchWheel, modWheel, parameter, programChanged, online, offline, transferEnded,
        transferProgress, groupsChanged, presetChanged, velocityShown, octaveShown, openFinder, hostThruDropped,
        writeChecked, channelChanged, programReceived, notSent, fileNotice, editedSoundSent, historyChanged, backupDone
    };
    Kind kind = none;
    int a = 0, b = 0; // pitch wheel / mod wheel: the value; parameter: number, value; transfer: group, program

    bool operator== (const Decoded& o) const noexcept { return kind == o.kind && a == o.a && b == o.b; }
};

/** The code read back; a code of no kind shown (a note, another controller) decodes as none. */
Decoded decode (int32_t code) noexcept;
}
