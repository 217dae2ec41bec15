#include "midi/engine/HostMidiBridge.h"
#include "groups/ProgramLocation.h"
#include "midi/MidiCntrState.h"
#include "midi/SampleRateIndex.h"
#include "midi/StateEvent.h"

#include <optional>

HostMidiBridge::HostMidiBridge (MidiCntrState& e, MIDI_PORTS_Control& p) : engine (e), ports (p) {}

void HostMidiBridge::setSampleRate (int sampleRateHz) noexcept
{
    storedSampleRate = sampleRateHz;
    sampleRateIndex = morvex::sampleRateIndex (sampleRateHz);
}

int HostMidiBridge::currentLatencyDelay() const noexcept
{
    return engine.getLatencyMode() < 100 ? engine.getDelay (sampleRateIndex.load()) : 0;
}

void HostMidiBridge::passToHost (const juce::MidiMessage& message)
{
    const juce::ScopedLock sl (engineLock);
    toHost.add (message, juce::Time::getMillisecondCounter());
    toHostWaiting.store (true, std::memory_order_release);
}

bool HostMidiBridge::passesHostThru (const juce::MidiMessage& message) noexcept
{
    if (message.isProgramChange())
        return false;

    if (message.isController())
    {
        switch (message.getControllerNumber())
        {
            case 6: case 32: case 38: case 98: case 99: return false;
            default: return true;
        }
    }

    return true;
}

void HostMidiBridge::handleHostInput (const juce::MidiMessage& message, MIDI_PORTS_Control::Block* thru, int samplePosition)
{
    const auto channel = message.getChannel();

    if (message.isController())
    {
        const auto controller = message.getControllerNumber();
        const auto value = message.getControllerValue();

        if (controller == 32)
        {
            if (ProgramLocation::isGroupSelect (value))
                hostBank = value;
        }
        else if (controller != 0)
        {
            engine.postEvent (StateEvent::controller (channel, controller, value));
        }
    }
    else if (message.isProgramChange())
    {
        const auto index = hostBank.load() * ProgramLocation::programsPerGroup + message.getProgramChangeNumber();
        if (index == engine.loadedProgramIndex())
            return;

        // Passing the track on, the selection takes its place among the track's notes: a note
        // before it keeps the old sound, one after it gets the new.
        if (thru == nullptr)
        {
            engine.selectProgram (index, true, false);
        }
        else if (engine.loadProgram (index, InstrumentSync::Origin::programSelect, false))
        {
            const auto wire = (uint8_t) (MIDI_PORTS_Control::wireChannel (engine.getMidiChannel()) - 1);
            const uint8_t bankSelect[] = { (uint8_t) (0xB0 | wire), 32, (uint8_t) engine.getCurrentBank() };
            const uint8_t programChange[] = { (uint8_t) (0xC0 | wire), (uint8_t) engine.getCurrentProgram() };
            thru->add (bankSelect, 3, samplePosition);
            thru->add (programChange, 2, samplePosition);
        }
    }
    else if (message.isNoteOn())
    {
        engine.postEvent (StateEvent::noteOn (channel, message.getNoteNumber(), message.getVelocity()));
    }
    else if (message.isNoteOff())
    {
        engine.postEvent (StateEvent::noteOff (channel, message.getNoteNumber()));
    }
    else if (message.isPitchWheel())
    {
        const auto value = message.getPitchWheelValue();
        engine.postEvent (StateEvent::pitchWheel (channel, (value >> 7) & 0x7F, value & 0x7F));
    }
}

void HostMidiBridge::hostThruDropped() noexcept
{
    droppedHostThru.fetch_add (1, std::memory_order_relaxed);
    // One notice until the editor has shown it: a burst must not fill the queue.
    if (! hostThruNoticePending.exchange (true))
        engine.postEvent (StateEvent::hostThruDropped);
}

void HostMidiBridge::handleHostMidi (juce::MidiBuffer& hostBuffer, int numSamples, int rate)
{
    // Most blocks carry nothing either way: they need not touch the lock.
    if (hostBuffer.isEmpty() && ! toHostWaiting.load (std::memory_order_acquire))
        return;

    const juce::ScopedLock sl (engineLock);

    // Every message of the block is late by the same delay, the first included: a note off at
    // the start of a block must not overtake the note on near the end of the block before. And
    // blocks come when the host computes them, not when they play: a block started early must
    // not put its messages before those of the block before.
    std::optional<MIDI_PORTS_Control::Block> thru;
    if (engine.isHostThruOn() && ports.isOutputOpen() && ! hostBuffer.isEmpty())
        thru.emplace (ports, juce::Time::getMillisecondCounterHiRes() + currentLatencyDelay(),
                      rate > 0 ? (double) rate : 44100.0, lastThruDueMs);

    for (const auto metadata : hostBuffer)
    {
        if (metadata.numBytes <= 0)
            continue;

        // As from the instrument's port: a channel message without all its data bytes is no
        // message, and acting on it would read bytes it does not have.
        const auto status = metadata.data[0];
        if (status >= 0x80 && status < 0xF0 && metadata.numBytes < juce::MidiMessage::getMessageLengthFromFirstByte (status))
            continue;

        // A SysEx is never acted on here, only passed on; made into a message it would allocate.
        if (metadata.data[0] == 0xF0)
        {
            if (! thru)
                continue;
            if (! thru->add (metadata.data, metadata.numBytes, metadata.samplePosition))
                hostThruDropped();
            continue;
        }

        const auto message = metadata.getMessage();
        if (thru && passesHostThru (message) && ! thru->add (metadata.data, metadata.numBytes, metadata.samplePosition))
            hostThruDropped();

        handleHostInput (message, thru ? &*thru : nullptr, metadata.samplePosition);
    }

    if (thru)
        lastThruDueMs = thru->finish();

    hostBuffer.clear();
    toHost.moveInto (hostBuffer, numSamples);
    toHostWaiting.store (false, std::memory_order_release);
}
