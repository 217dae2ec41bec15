#pragma once

#include "midi/MIDI_PORTS_Control.h"
#include "model/ParTable.h"
#include "model/ProgramSysex.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

class MidiCntrState;

/** Everything the engine sends to the instrument, and the NRPN repeats it leaves out: a
    parameter's number is named again only when another number came between, or the value's high
    byte only when it changed. Nothing is sent while the output is closed; an edit or a note that
    went nowhere is told once, until the editor has shown it.

    Threads: the message thread (panel edits, notes, dumps), the transfer's thread and the MIDI
    input thread (an answer that moves a transfer on sends the next request or dump), and the
    audio thread (automated parameters, with a delay). The NRPN state is held under
    a spin lock only while one message is built and handed to the port, so the instrument never
    hears a data byte meant for another parameter's number; the buffer is reserved once, so
    sending never allocates. */
class OutgoingMessages
{
public:
    OutgoingMessages (MidiCntrState& engine, MIDI_PORTS_Control& ports, const ParTable& table);

    void sendParameter (int parameter, int value, double delayMs, double sampleRate);
    void sendNrpn (int number, int value);
    void sendProgramSelect (int bank, int program);
    void sendNoteOn (int channel, int note, int velocity);
    void sendNoteOff (int channel, int note);
    void sendController (int channel, int controller, int value);
    void sendEditBufferDump (const ProgramSysex::Record& record);
    void sendProgramDump (int group, int program, const ProgramSysex::Record& record);
    void sendSysEx (const ProgramSysex::Message& message);

    /** The instrument may have heard anything since: the next parameter names its number. */
    void forgetLastNrpn() noexcept;
    /** The editor has said that an edit or a note went nowhere; the next one is told again. */
    void notSentNoticeShown() noexcept { notSentNoticePending = false; }

private:
    /** An edit or a note with no output open: one notice until the editor has shown it. */
    void notSent() noexcept;

    MidiCntrState& engine;
    MIDI_PORTS_Control& ports;
    const ParTable& parTable;

    juce::SpinLock nrpnLock;
    int lastNrpnParameter = -1, lastValueMsb = -1, lastValueLsb = -1;
    double lastNrpnDelayMs = 0.0;
    juce::MidiBuffer nrpnScratch;
    std::atomic<bool> notSentNoticePending { false };
};
