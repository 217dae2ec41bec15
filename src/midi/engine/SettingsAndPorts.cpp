/*
 * Holds the settings block read from the settings file and copies each option into an atomic that
 * other threads read, while each setter writes both the atomic and the byte in the block. load
 * reads the file and hands the block to use, which refreshes every atomic from it. Port choices
 * come from a separate ports file; openSavedPorts looks the saved names up in the device lists and
 * opens them by entry, where entry 0 stands for no port. Opening either port resets the instrument
 * sync state and tells the engine the ports changed.
 */
#include "midi/engine/SettingsAndPorts.h"
#include "midi/MidiCntrState.h"

SettingsAndPorts::SettingsAndPorts (MidiCntrState& e, MidiDeviceSeam& d, MIDI_PORTS_Control& p)
    : engine (e), devices (d), ports (p)
{
}

void SettingsAndPorts::load()
{
    // A short file gives the defaults, and is rewritten with them at the first save.
    auto& files = engine.getSharedFiles();
    const auto read = files.readSettings();
    use (SettingsBlock::fromFileBytes (read.bytes.getData(), read.bytes.getSize()));
    // When no settings file exists, syncSettings writes one now from the block just used.
    files.settingsLoaded (read);
    if (! read.exists)
        files.syncSettings();
}

void SettingsAndPorts::use (const SettingsBlock& block)
{
    settings = block;
    // The channel byte is taken as stored; only setMidiChannel limits it. The flags count only
    // byte 1 as on, but host thru counts any byte but the switched-off marker as on.
    midiChannel = settings.getByte (SettingsBlock::midiChannelOffset);
    inThru = settings.getByte (SettingsBlock::inThruOffset) == 1;
    programChangeAutomation = settings.getByte (SettingsBlock::programChangeAutomationOffset) == 1;
    sendClock = settings.getByte (SettingsBlock::sendClockOffset) == 1;
    hostThru = settings.getByte (SettingsBlock::hostThruOffset) != SettingsBlock::hostThruSwitchedOff;
    // The first six delays sit four bytes apart from delaysOffset (delay 2 at delaysOffset + 8);
    // the seventh has its own offset.
    for (int i = 0; i < 6; ++i)
        delays[(size_t) i] = settings.getInt (SettingsBlock::delaysOffset + 4 * i);
    delays[6] = settings.getInt (SettingsBlock::seventhDelayOffset);
}

void SettingsAndPorts::setMidiChannel (int channel)
{
    // Out-of-range channels are pulled into 1..16: 0 becomes 1, 20 becomes 16.
    const auto c = juce::jlimit (1, 16, channel);
    midiChannel = c;
    settings.setByte (SettingsBlock::midiChannelOffset, (uint8_t) c);
}

void SettingsAndPorts::setInThru (bool on)
{
    inThru = on;
    settings.setByte (SettingsBlock::inThruOffset, on ? 1 : 0);
}

void SettingsAndPorts::setHostThru (bool on)
{
    hostThru = on;
    settings.setByte (SettingsBlock::hostThruOffset, on ? 1 : SettingsBlock::hostThruSwitchedOff);
}

void SettingsAndPorts::setProgramChangeAutomation (bool on)
{
    programChangeAutomation = on;
    settings.setByte (SettingsBlock::programChangeAutomationOffset, on ? 1 : 0);
}

void SettingsAndPorts::setSendClock (bool on)
{
    sendClock = on;
    settings.setByte (SettingsBlock::sendClockOffset, on ? 1 : 0);
}

void SettingsAndPorts::setLatency (int mode, const std::array<int, numDelays>& newDelays)
{
    for (int i = 0; i < numDelays; ++i)
        delays[(size_t) i] = newDelays[(size_t) i];
    latencyMode = mode;

    // The marker is written with every latency change, followed by the six delays at four-byte
    // steps, the mode and the seventh delay, matching the layout use reads the delays from.
    settings.setInt (SettingsBlock::latencyMarkerOffset, SettingsBlock::latencyMarker);
    for (int i = 0; i < 6; ++i)
        settings.setInt (SettingsBlock::delaysOffset + 4 * i, newDelays[(size_t) i]);
    settings.setInt (SettingsBlock::latencyModeOffset, mode);
    settings.setInt (SettingsBlock::seventhDelayOffset, newDelays[6]);
}

int SettingsAndPorts::getDelay (int index) const noexcept
{
    // An index outside 0..6 gives a delay of 0 instead of reading past the array.
    return juce::isPositiveAndBelow (index, numDelays) ? delays[(size_t) index].load() : 0;
}

//==============================================================================
void SettingsAndPorts::loadPortSettings()
{
    // Reset first, so a missing or unparsable ports file leaves the defaults, and that file is
    // rewritten by syncPorts.
    portSettings = {};
    auto& files = engine.getSharedFiles();
    const auto read = files.readPorts();
    if (! read.exists)
    {
        files.syncPorts();
        return;
    }

    const auto& data = read.bytes;
    // The current sysex size choice is passed in and only taken back when the file parses.
    int choice = ports.getSysexSizeChoice();
    if (! PortSettings::parse (data.getData(), data.getSize(), portSettings, choice))
    {
        files.syncPorts();
        return;
    }
    ports.setSysexSizeChoice (choice);
}

void SettingsAndPorts::openSavedPorts()
{
    openSavedPort (portSettings.input, true);
    openSavedPort (portSettings.output, false);
}

void SettingsAndPorts::openSavedPort (const juce::String& name, bool isInput)
{
    // Short names ("", "NO") and the file's own "NONE" are no device names: the port stays closed,
    // and the system's device list is not read for nothing (a host scanning the plug-in makes an
    // instance again and again).
    if (name.length() < 3 || name == PortSettings::none)
        return;

    const auto names = isInput ? devices.getInputNames() : devices.getOutputNames();
    // The saved name must match a present device exactly; a device not found leaves the port
    // closed.
    const auto index = names.indexOf (name, false);
    if (index < 0)
        return;

    // Entries count from 1, since entry 0 means no port.
    if (isInput)
        openInput (index + 1);
    else
        openOutput (index + 1);
}

void SettingsAndPorts::openInput (int entry)
{
    auto& sync = engine.getInstrumentSync();
    // Contact counts as lost before the port changes, since the new port may reach another
    // instrument or none.
    sync.contactLost();
    sync.inUse();
    ports.openInput (entry, &engine);
    engine.portsChanged();
}

void SettingsAndPorts::openOutput (int entry)
{
    // A new device has heard no NRPN number yet, and may be another instrument.
    engine.getOutgoing().forgetLastNrpn();
    auto& sync = engine.getInstrumentSync();
    sync.contactLost();
    sync.inUse();
    ports.openOutput (entry);
    // outputOpened is told only when the device actually opened.
    if (ports.isOutputOpen())
        sync.outputOpened();
    engine.portsChanged();
}

void SettingsAndPorts::selectInputPort (int entry)
{
    const auto names = devices.getInputNames();
    // Entry 0 saves the none marker; an entry beyond the device list keeps the saved name but is
    // still passed on to openInput.
    if (entry == 0)
        portSettings.input = PortSettings::none;
    else if (entry >= 1 && entry <= names.size())
        portSettings.input = names[entry - 1];

    openInput (entry);
}

void SettingsAndPorts::selectOutputPort (int entry)
{
    const auto names = devices.getOutputNames();
    // Same as for the input: 0 saves none, an entry past the list keeps the saved name and is
    // still opened by number.
    if (entry == 0)
        portSettings.output = PortSettings::none;
    else if (entry >= 1 && entry <= names.size())
        portSettings.output = names[entry - 1];

    openOutput (entry);
}
