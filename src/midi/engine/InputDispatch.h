#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <vector>

class MidiCntrState;

/** What arrives from the instrument's port: channel messages acted on or shown (or passed to the
    host with MIDI In to host), NRPNs reported to the host, SysEx put together from its pieces and
    dispatched (program dumps to a transfer, a selection's check or the mirror; the edit buffer;
    the globals, which also say the instrument is on-line).

    Threads: the MIDI input thread only; the NRPN bytes and the SysEx being assembled are its own,
    reserved up front. What it hands on goes through the engine's lock-free events and short
    locks held by their owners: the transfer's, the mirror's, the globals', the selection check's
    and the history keeper's answer lists, the host bridge's and the current sound's. The MIDI
    channel the instrument's globals name is set from here too. */
class InputDispatch
{
public:
    /** Far above any message of the instrument's. */
    static constexpr size_t maximumSysexSize = 65536;

    explicit InputDispatch (MidiCntrState& engine);

    void handleMessage (const juce::MidiMessage& message);
    /** The port gave part of a SysEx and then something else: what was assembled is dispatched. */
    void handlePartialSysex();

    /** A program change from the instrument without a bank select stays in this group. */
    void setBank (int group) noexcept { inputBank = group; }

private:
    bool passesInThru (const juce::MidiMessage& message);
    void bankSelect (int value) noexcept;
    void handleController (int channel, int controller, int value);
    void appendToSysex (const juce::uint8* data, int size);
    void dispatchSysex (const std::vector<uint8_t>& m);
    void handleProgramDump (const std::vector<uint8_t>& m);
    void handleEditBufferDump (const std::vector<uint8_t>& m);
    void handleGlobalDump (const std::vector<uint8_t>& m);

    MidiCntrState& engine;
    // The group the instrument's next program change selects in, as it last set it with controller 32.
    std::atomic<int> inputBank { 0 };
    uint8_t incomingNrpnMsb = 0xFF, incomingNrpnLsb = 0xFF, incomingDataMsb = 0;
    std::vector<uint8_t> sysexAssembly, sysexDispatch;
};
