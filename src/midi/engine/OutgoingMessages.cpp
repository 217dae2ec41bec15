/*
 * Builds and sends everything that goes to the instrument through the ports object, tracking which
 * NRPN number and value bytes the instrument last heard so a repeated parameter can be sent as one
 * or two controllers instead of four. Parameter sends and raw NRPN sends share one spin lock and
 * one scratch buffer; raw NRPNs and a change of output port reset the tracking, so the next
 * parameter is sent in full. Sends that find the output closed raise a single "not sent" event,
 * which stays quiet until the editor calls notSentNoticeShown.
 */
#include "midi/engine/OutgoingMessages.h"
#include "midi/MidiCntrState.h"
#include "midi/StateEvent.h"

OutgoingMessages::OutgoingMessages (MidiCntrState& e, MIDI_PORTS_Control& p, const ParTable& table)
    : engine (e), ports (p), parTable (table)
{
    // Room for the four controller events of one NRPN, so building one on the audio thread does
    // not grow the buffer.
    nrpnScratch.ensureSize (256);
}

void OutgoingMessages::forgetLastNrpn() noexcept
{
    const juce::SpinLock::ScopedLockType sl (nrpnLock);
    // lastNrpnDelayMs is kept, but -1 never matches a parameter that passes the range check, so
    // the next send takes the full four-controller form.
    lastNrpnParameter = lastValueMsb = lastValueLsb = -1;
}

void OutgoingMessages::sendParameter (int parameter, int value, double delayMs, double sampleRate)
{
    // Counted as an edit before any check, so an out-of-range parameter or a closed output still
    // marks the sound edited.
    engine.getInstrumentSync().soundEdited();
    const auto number = parTable.getNrpnOfParam (parameter);
    if (! juce::isPositiveAndBelow (parameter, ParTable::numNrpns))
        return;
    if (! ports.isOutputOpen())
    {
        engine.getInstrumentSync().editNotSent();
        notSent();
        return;
    }

    // Number 300 gives nMsb 2 and nLsb 44; value 1000 gives vMsb 7 and vLsb 104.
    const int nMsb = number >> 7, nLsb = number - nMsb * 128;
    const int vMsb = (value / 128) & 0x7F, vLsb = value % 128;
    const auto channel = engine.getMidiChannel();

    // Held while the buffer is built and handed to the port, so the instrument never hears a
    // data byte meant for another parameter's number.
    const juce::SpinLock::ScopedLockType sl (nrpnLock);

    auto& buffer = nrpnScratch;
    buffer.clear();
    const auto add = [&] (int controller, int data) { buffer.addEvent (juce::MidiMessage::controllerEvent (channel, controller, data), 0); };

    // Sent with another delay than the last, the short form could reach the instrument before or
    // after messages that name another number: only the full form is safe then.
    if (parameter != lastNrpnParameter || delayMs != lastNrpnDelayMs)
    {
        add (99, nMsb);
        add (98, nLsb);
        add (6, vMsb);
        add (38, vLsb);
        lastNrpnParameter = parameter;
        lastNrpnDelayMs = delayMs;
        lastValueMsb = vMsb;
    }
    else if (vMsb == lastValueMsb)
    {
        // Nothing sent at all when both value bytes match what was last sent for this parameter.
        if (vLsb == lastValueLsb)
            return;
        add (38, vLsb);
    }
    else
    {
        add (6, vMsb);
        add (38, vLsb);
        lastValueMsb = vMsb;
    }

    lastValueLsb = vLsb;

    // A positive delay goes through the delayed path, which needs the sample rate; zero or less is
    // sent at once.
    if (delayMs > 0.0)
        ports.sendDelayed (buffer, delayMs, sampleRate);
    else
        ports.sendNow (buffer);
}

void OutgoingMessages::sendNrpn (int number, int value)
{
    if (! ports.isOutputOpen())
        return;

    const auto channel = engine.getMidiChannel();

    // The instrument's NRPN number is now this one: the next parameter must name its own again.
    const juce::SpinLock::ScopedLockType sl (nrpnLock);
    lastNrpnParameter = lastValueMsb = lastValueLsb = -1;

    auto& buffer = nrpnScratch;
    buffer.clear();
    // Each byte is masked to seven bits: number 300 with value 1000 sends 99=2, 98=44, 6=7,
    // 38=104.
    for (const auto& [controller, data] : { std::pair { 99, (number >> 7) & 0x7F }, std::pair { 98, number & 0x7F },
                                            std::pair { 6, (value >> 7) & 0x7F }, std::pair { 38, value & 0x7F } })
        buffer.addEvent (juce::MidiMessage::controllerEvent (channel, controller, data), 0);
    ports.sendNow (buffer);
}

void OutgoingMessages::sendProgramSelect (int bank, int program)
{
    const auto channel = engine.getMidiChannel();
    // Bank select (controller 32) goes first so the program change that follows picks in that
    // bank.
    ports.sendController (channel, 32, bank);
    ports.sendProgramChange (channel, program);
}

void OutgoingMessages::sendNoteOn (int channel, int note, int velocity)
{
    if (! ports.isOutputOpen())
        notSent();
    ports.sendNoteOn (channel, note, velocity);
}

void OutgoingMessages::sendNoteOff (int channel, int note)                     { ports.sendNoteOff (channel, note); }
void OutgoingMessages::sendController (int channel, int controller, int value) { ports.sendController (channel, controller, value); }

void OutgoingMessages::sendEditBufferDump (const ProgramSysex::Record& record)
{
    sendSysEx (ProgramSysex::editBufferDump (record));
}

void OutgoingMessages::sendProgramDump (int group, int program, const ProgramSysex::Record& record)
{
    sendSysEx (ProgramSysex::programDump (group, program, record));
}

void OutgoingMessages::sendSysEx (const ProgramSysex::Message& message)
{
    ports.sendSysEx (message.data(), message.size());
}

void OutgoingMessages::notSent() noexcept
{
    // exchange returns the earlier flag, so only the first unsent edit or note since
    // notSentNoticeShown posts the event.
    if (! notSentNoticePending.exchange (true))
        engine.postEvent (StateEvent::editNotSent);
}
