#pragma once

#include "midi/MIDI_PORTS_Control.h"
#include "midi/ToHostBuffer.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

class MidiCntrState;

/** The host's MIDI, once per block: what the track sends is acted on (program changes select,
    notes and controllers are shown) and passed on to the instrument, late by the latency delay
    and in the track's order; what the instrument sent for the host (MIDI In to host, the pitch
    wheel) goes into the block.

    Threads: handleHostMidi is the audio thread's. It never allocates and takes the engine lock
    only in blocks that carry something either way; passToHost (the MIDI input thread, the
    message thread) takes the same lock for one append. The sample rate and block size are set by
    the host's threads and read anywhere. */
class HostMidiBridge
{
public:
    HostMidiBridge (MidiCntrState& engine, MIDI_PORTS_Control& ports);

    /** Audio thread: acts on and passes on the block's messages, then fills it with those waiting
        for the host. */
    void handleHostMidi (juce::MidiBuffer& hostBuffer, int numSamples, int sampleRate);
    /** Any thread but the audio thread: a message for the host's next block. */
    void passToHost (const juce::MidiMessage& message);

    /** A program change from the track without a bank select stays in this group. */
    void setBank (int group) noexcept { hostBank = group; }

    void setSampleRate (int sampleRateHz) noexcept;
    int getSampleRate() const noexcept { return storedSampleRate.load(); }
    int getSampleRateIndex() const noexcept { return sampleRateIndex.load(); }
    /** The delay for the current sample rate while the latency mode applies, else 0. */
    int currentLatencyDelay() const noexcept;
    int getBlockSize() const noexcept { return blockSize.load(); }
    // Every block: a store with no barrier, as nothing else is published with it.
    void setBlockSize (int numSamples) noexcept { blockSize.store (numSamples, std::memory_order_relaxed); }

    /** Host SysEx not passed on: longer than the audio thread's reserve
        (MIDI_PORTS_Control::realtimeSysexReserve), or too many waiting. */
    size_t getDroppedHostThruCount() const noexcept { return droppedHostThru.load(); }
    /** The editor has shown the notice of a dropped host message: the next drop posts one again. */
    void hostThruNoticeShown() noexcept { hostThruNoticePending = false; }

    juce::CriticalSection& getEngineLock() noexcept { return engineLock; }
    ToHostBuffer& getToHostBuffer() noexcept { return toHost; }

private:
    static bool passesHostThru (const juce::MidiMessage& message) noexcept;
    void handleHostInput (const juce::MidiMessage& message, MIDI_PORTS_Control::Block* thru, int samplePosition);
    void hostThruDropped() noexcept;

    MidiCntrState& engine;
    MIDI_PORTS_Control& ports;

    juce::CriticalSection engineLock;
    ToHostBuffer toHost;
    std::atomic<bool> toHostWaiting { false }; // set with the lock held, whenever toHost gains a message
    std::atomic<size_t> droppedHostThru { 0 };
    std::atomic<bool> hostThruNoticePending { false };
    double lastThruDueMs = 0.0; // the audio thread's: when the last host message passed on is due
    // The group the track's next program change selects in, as it last set it with controller 32.
    std::atomic<int> hostBank { 0 };
    std::atomic<int> blockSize { 0 };
    std::atomic<int> storedSampleRate { 44100 }, sampleRateIndex { 0 };
};
