#pragma once

#include "midi/MIDI_PORTS_Control.h"
#include "midi/MidiDeviceSeam.h"
#include "midi/PortSettings.h"
#include "store/SettingsBlock.h"

#include <array>
#include <atomic>
#include <memory>

class MidiCntrState;

/** The engine's settings and its two ports: the settings block as the settings file keeps it,
    the options every thread reads, the latency delays, the chosen ports and their opening.

    Threads: the message thread changes all of it and opens and closes the ports. The options, the
    channel and the delays are also read on the audio thread and the MIDI input thread, so each is
    kept in an atomic beside its byte in the block; the block itself is the message thread's,
    but for the channel, which the MIDI input thread sets when the instrument's globals name
    another. */
class SettingsAndPorts
{
public:
    static constexpr int numDelays = 7;

    SettingsAndPorts (MidiCntrState& engine, MidiDeviceSeam& devices, MIDI_PORTS_Control& ports);

    // --- the settings file (read and written through the shared file sync)
    /** Reads the settings file; a short file gives the defaults, written at the first save. */
    void load();
    /** The block becomes the engine's settings, and what the engine keeps of it follows. */
    void use (const SettingsBlock& block);
    SettingsBlock& getSettings() noexcept { return settings; }
    const SettingsBlock& getSettings() const noexcept { return settings; }

    // --- options (any thread reads; the message thread sets)
    int getMidiChannel() const noexcept { return midiChannel.load(); }
    void setMidiChannel (int channel);
    bool isInThruOn() const noexcept { return inThru.load(); }
    bool isHostThruOn() const noexcept { return hostThru.load(); }
    bool isProgramChangeAutomationOn() const noexcept { return programChangeAutomation.load(); }
    bool isSendClockOn() const noexcept { return sendClock.load(); }
    void setInThru (bool on);
    void setHostThru (bool on);
    void setProgramChangeAutomation (bool on);
    void setSendClock (bool on);
    bool isLoadStoredProgramsOn() const noexcept { return loadStoredPrograms.load(); }
    void setLoadStoredPrograms (bool on) noexcept { loadStoredPrograms = on; }

    // --- latency (per sample-rate index; applied while the mode is below 100)
    int getLatencyMode() const noexcept { return latencyMode.load(); }
    int getDelay (int index) const noexcept;
    void setLatency (int mode, const std::array<int, numDelays>& newDelays);

    // --- the ports (message thread)
    const PortSettings& getPortSettings() const noexcept { return portSettings; }
    void loadPortSettings();
    /** Opens the ports the ports file names, where they are present. */
    void openSavedPorts();
    void openInput (int entry);
    void openOutput (int entry);
    void selectInputPort (int entry);
    void selectOutputPort (int entry);

private:
    friend class SharedFileSync; // merges the ports file's choices with this instance's

    void openSavedPort (const juce::String& name, bool isInput);

    MidiCntrState& engine;
    MidiDeviceSeam& devices;
    MIDI_PORTS_Control& ports;

    SettingsBlock settings;
    std::atomic<int> midiChannel { 1 };
    std::atomic<bool> inThru { false }, hostThru { true }, programChangeAutomation { false }, sendClock { false };
    std::atomic<bool> loadStoredPrograms { false };
    std::array<std::atomic<int>, numDelays> delays {};
    std::atomic<int> latencyMode { 0 };
    PortSettings portSettings;
};
