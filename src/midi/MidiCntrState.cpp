#include "midi/MidiCntrState.h"
#include "groups/GroupsDataFile.h"
#include "groups/ProgramLocation.h"
#include "midi/SampleRateIndex.h"
#include "model/DSI_Program.h"
#include "plugin/SafeFile.h"
#include "plugin/SettingsFolder.h"

#include <cstring>
#include <optional>

MidiCntrState::MidiCntrState (std::shared_ptr<MidiDeviceSeam> deviceSeam, const juce::File& folder,
                              std::function<double()> clock)
    : devices (std::move (deviceSeam)),
      settingsFolder (folder),
      ports (*devices),
      transferClock (std::move (clock))
{
    sysexAssembly.reserve (4096);
    sysexDispatch.reserve (4096);
    nrpnScratch.ensureSize (256);
    // before a port opens: from then on the instrument sync's poll may run on the message thread
    slotAnswers.reserve (16);
    historyNotes.reserve (ProgramLocation::numPrograms);

    loadSettings();

    loadPortSettings();
    openSavedPort (portSettings.input, true);
    openSavedPort (portSettings.output, false);

    for (int g = 0; g < numInstrumentBanks; ++g)
        instrumentBanks[(size_t) g] = std::make_unique<Bank_Program> (g < 5 ? "User Bank " + juce::String (g)
                                                                             : "Factory Bank " + juce::String (g));

    GroupsDataFile::Groups groups {};
    for (int g = 0; g < numInstrumentBanks; ++g)
        groups[(size_t) g] = instrumentBanks[(size_t) g].get();

    const auto read = sharedFiles.readGroups();
    GroupsDataFile::load (read.bytes.getData(), read.bytes.getSize(), groups);
    sharedFiles.groupsLoaded (read);
    const auto known = sharedFiles.readKnown();
    groupKnowledge.read (known.bytes.getData(), known.bytes.getSize());
    sharedFiles.knownLoaded (known);
    pluginBank.initialise (true);
    // the sound the plug-in starts with is unedited until someone edits it
    currentSound.arrived = pluginBank.single();

}

MidiCntrState::~MidiCntrState()
{
    notifier.stopTimer();
    sharedFiles.stop();
    groupsSaver.cancelPendingUpdate();
    // nothing more goes to the instrument, nor into the groups being saved
    transfer.cancel (transferNow());
    ports.closeInput();
    // only what this instance changed, laid onto what the others saved meanwhile
    sharedFiles.syncSettings();
    sharedFiles.syncGroups();
    sharedFiles.syncKnown();
    ports.closeOutput();
}

//==============================================================================
void MidiCntrState::loadSettings()
{
    // A short file gives the defaults, and is rewritten with them at the first save.
    const auto read = sharedFiles.readSettings();
    useSettings (SettingsBlock::fromFileBytes (read.bytes.getData(), read.bytes.getSize()));
    sharedFiles.settingsLoaded (read);
    if (! read.exists)
        saveSettings();
}

void MidiCntrState::useSettings (const SettingsBlock& block)
{
    settings = block;
    midiChannel = settings.getByte (SettingsBlock::midiChannelOffset);
    inThru = settings.getByte (SettingsBlock::inThruOffset) == 1;
    programChangeAutomation = settings.getByte (SettingsBlock::programChangeAutomationOffset) == 1;
    sendClock = settings.getByte (SettingsBlock::sendClockOffset) == 1;
    hostThru = settings.getByte (SettingsBlock::hostThruOffset) != SettingsBlock::hostThruSwitchedOff;
    for (int i = 0; i < 6; ++i)
        delays[(size_t) i] = settings.getInt (SettingsBlock::delaysOffset + 4 * i);
    delays[6] = settings.getInt (SettingsBlock::seventhDelayOffset);
}

void MidiCntrState::saveSettings()
{
    sharedFiles.syncSettings();
}

void MidiCntrState::saveBanks()
{
    sharedFiles.syncGroups();
}

Bank_Program& MidiCntrState::getInstrumentBank (int group) noexcept
{
    return *instrumentBanks[(size_t) juce::jlimit (0, numInstrumentBanks - 1, group)];
}

void MidiCntrState::setMidiChannel (int channel)
{
    const auto c = juce::jlimit (1, 16, channel);
    midiChannel = c;
    settings.setByte (SettingsBlock::midiChannelOffset, (uint8_t) c);
}

void MidiCntrState::changeChannel (int channel)
{
    if (channel == getMidiChannel())
        return;

    setMidiChannel (channel);
    postEvent (StateEvent::channelChanged);
}

GlobalSettings::Buffer MidiCntrState::getGlobals() const
{
    const juce::SpinLock::ScopedLockType sl (globalsLock);
    return globals;
}

bool MidiCntrState::setGlobal (int index, int value)
{
    if (! juce::isPositiveAndBelow (index, GlobalSettings::bufferSize))
        return false;

    const auto byte = (uint8_t) juce::jlimit (0, 127, value);
    bool changed = false;
    {
        const juce::SpinLock::ScopedLockType sl (globalsLock);
        changed = globals[(size_t) index] != byte;
        globals[(size_t) index] = byte;
    }

    if (const auto number = GlobalSettings::global (index).nrpn; number != 0)
        sendNrpn (number, byte);
    return changed;
}

void MidiCntrState::setInThru (bool on)
{
    inThru = on;
    settings.setByte (SettingsBlock::inThruOffset, on ? 1 : 0);
}

void MidiCntrState::setHostThru (bool on)
{
    hostThru = on;
    settings.setByte (SettingsBlock::hostThruOffset, on ? 1 : SettingsBlock::hostThruSwitchedOff);
}

void MidiCntrState::setProgramChangeAutomation (bool on)
{
    programChangeAutomation = on;
    settings.setByte (SettingsBlock::programChangeAutomationOffset, on ? 1 : 0);
}

void MidiCntrState::setSendClock (bool on)
{
    sendClock = on;
    settings.setByte (SettingsBlock::sendClockOffset, on ? 1 : 0);
}

void MidiCntrState::addCableListener (Cable_Listener* listener)
{
    if (listener != nullptr)
        cableListeners.addIfNotAlreadyThere (listener);
}

void MidiCntrState::removeCableListener (Cable_Listener* listener)
{
    cableListeners.removeFirstMatchingValue (listener);
}

void MidiCntrState::paramEdited (int parameter, int value)
{
    for (int i = cableListeners.size(); --i >= 0;)
        cableListeners.getUnchecked (i)->paramEdited (parameter, value);
}

void MidiCntrState::setSampleRate (int sampleRateHz) noexcept
{
    storedSampleRate = sampleRateHz;
    sampleRateIndex = morvex::sampleRateIndex (sampleRateHz);
}

int MidiCntrState::currentLatencyDelay() const noexcept
{
    return latencyMode.load() < 100 ? getDelay (sampleRateIndex.load()) : 0;
}

void MidiCntrState::setLatency (int mode, const std::array<int, numDelays>& newDelays)
{
    for (int i = 0; i < numDelays; ++i)
        delays[(size_t) i] = newDelays[(size_t) i];
    latencyMode = mode;

    settings.setInt (SettingsBlock::latencyMarkerOffset, SettingsBlock::latencyMarker);
    for (int i = 0; i < 6; ++i)
        settings.setInt (SettingsBlock::delaysOffset + 4 * i, newDelays[(size_t) i]);
    settings.setInt (SettingsBlock::latencyModeOffset, mode);
    settings.setInt (SettingsBlock::seventhDelayOffset, newDelays[6]);
}

int MidiCntrState::getDelay (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, numDelays) ? delays[(size_t) index].load() : 0;
}

//==============================================================================
void MidiCntrState::loadPortSettings()
{
    portSettings = {};
    const auto read = sharedFiles.readPorts();
    if (! read.exists)
    {
        savePortSettings();
        return;
    }

    const auto& data = read.bytes;
    int choice = ports.getSysexSizeChoice();
    if (! PortSettings::parse (data.getData(), data.getSize(), portSettings, choice))
    {
        savePortSettings();
        return;
    }
    ports.setSysexSizeChoice (choice);
}

void MidiCntrState::savePortSettings()
{
    sharedFiles.syncPorts();
}

void MidiCntrState::openSavedPort (const juce::String& name, bool isInput)
{
    // Short names ("", "NO") and the file's own "NONE" are no device names: the port stays closed,
    // and the system's device list is not read for nothing (a host scanning the plug-in makes an
    // instance again and again).
    if (name.length() < 3 || name == PortSettings::none)
        return;

    const auto names = isInput ? devices->getInputNames() : devices->getOutputNames();
    const auto index = names.indexOf (name, false);
    if (index < 0)
        return;

    if (isInput)
        openInput (index + 1);
    else
        openOutput (index + 1);
}

void MidiCntrState::openInput (int entry)
{
    instrumentSync.contactLost();
    instrumentSync.inUse();
    ports.openInput (entry, this);
    portsChanged();
}

void MidiCntrState::openOutput (int entry)
{
    // A new device has heard no NRPN number yet, and may be another instrument.
    forgetLastNrpn();
    instrumentSync.contactLost();
    instrumentSync.inUse();
    ports.openOutput (entry);
    if (ports.isOutputOpen())
        instrumentSync.outputOpened();
    portsChanged();
}

void MidiCntrState::portsChanged()
{
    // whatever answered before may not be there any more: on-line again only once it answers
    if (globalDumpReceived.exchange (false))
        postEvent (StateEvent::instrumentOffline);
}

void MidiCntrState::selectInputPort (int entry)
{
    const auto names = devices->getInputNames();
    if (entry == 0)
        portSettings.input = PortSettings::none;
    else if (entry >= 1 && entry <= names.size())
        portSettings.input = names[entry - 1];

    openInput (entry);
}

void MidiCntrState::selectOutputPort (int entry)
{
    const auto names = devices->getOutputNames();
    if (entry == 0)
        portSettings.output = PortSettings::none;
    else if (entry >= 1 && entry <= names.size())
        portSettings.output = names[entry - 1];

    openOutput (entry);
}

//==============================================================================
void MidiCntrState::forgetLastNrpn() noexcept
{
    const juce::SpinLock::ScopedLockType sl (nrpnLock);
    lastNrpnParameter = lastValueMsb = lastValueLsb = -1;
}

void MidiCntrState::sendParameter (int parameter, int value, double delayMs, double sampleRate)
{
    instrumentSync.soundEdited();
    const auto number = parTable.getNrpnOfParam (parameter);
    if (! juce::isPositiveAndBelow (parameter, ParTable::numNrpns))
        return;
    if (! ports.isOutputOpen())
    {
        instrumentSync.editNotSent();
        notSent();
        return;
    }

    const int nMsb = number >> 7, nLsb = number - nMsb * 128;
    const int vMsb = (value / 128) & 0x7F, vLsb = value % 128;
    const auto channel = getMidiChannel();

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

    if (delayMs > 0.0)
        ports.sendDelayed (buffer, delayMs, sampleRate);
    else
        ports.sendNow (buffer);
}

void MidiCntrState::sendNrpn (int number, int value)
{
    if (! ports.isOutputOpen())
        return;

    const auto channel = getMidiChannel();

    // The instrument's NRPN number is now this one: the next parameter must name its own again.
    const juce::SpinLock::ScopedLockType sl (nrpnLock);
    lastNrpnParameter = lastValueMsb = lastValueLsb = -1;

    auto& buffer = nrpnScratch;
    buffer.clear();
    for (const auto& [controller, data] : { std::pair { 99, (number >> 7) & 0x7F }, std::pair { 98, number & 0x7F },
                                            std::pair { 6, (value >> 7) & 0x7F }, std::pair { 38, value & 0x7F } })
        buffer.addEvent (juce::MidiMessage::controllerEvent (channel, controller, data), 0);
    ports.sendNow (buffer);
}

void MidiCntrState::sendProgramSelect (int bank, int program)
{
    const auto channel = getMidiChannel();
    ports.sendController (channel, 32, bank);
    ports.sendProgramChange (channel, program);
}

void MidiCntrState::sendNoteOn (int channel, int note, int velocity)
{
    if (! ports.isOutputOpen())
        notSent();
    ports.sendNoteOn (channel, note, velocity);
}

void MidiCntrState::sendNoteOff (int channel, int note)               { ports.sendNoteOff (channel, note); }
void MidiCntrState::sendController (int channel, int controller, int value) { ports.sendController (channel, controller, value); }

void MidiCntrState::sendPitchWheelToAll (int channel, int value)
{
    {
        const juce::ScopedLock sl (engineLock);
        toHost.add (juce::MidiMessage::pitchWheel (MIDI_PORTS_Control::wireChannel (channel), value & 0x3FFF),
                    juce::Time::getMillisecondCounter());
        toHostWaiting.store (true, std::memory_order_release);
    }
    ports.sendPitchWheel (channel, value);
}

void MidiCntrState::sendRequest (int kind, int bank, int program)
{
    switch (kind)
    {
        case programRequest:    sendSysEx (ProgramSysex::programDumpRequest (bank, program)); break;
        case editBufferRequest: sendSysEx (ProgramSysex::editBufferDumpRequest()); break;
        case globalsRequest:    sendSysEx (ProgramSysex::globalParameterRequest()); break;
        default: break;
    }
}

void MidiCntrState::requestGlobals()
{
    globalDumpReceived = false;
    postEvent (StateEvent::instrumentOffline);
    sendRequest (globalsRequest, 0, 0);
}

void MidiCntrState::sendEditBufferDump (const ProgramSysex::Record& record)
{
    sendSysEx (ProgramSysex::editBufferDump (record));
}

void MidiCntrState::sendProgramDump (int group, int program, const ProgramSysex::Record& record)
{
    sendSysEx (ProgramSysex::programDump (group, program, record));
}

void MidiCntrState::sendSysEx (const ProgramSysex::Message& message)
{
    ports.sendSysEx (message.data(), message.size());
}


//==============================================================================
// Events for the editor, edits for the host

void MidiCntrState::postEvent (int32_t code)
{
    if (! stateEvents.push (code))
        eventsLost.store (true, std::memory_order_release);
    eventsWaiting.store (true, std::memory_order_release);
}

void MidiCntrState::drainEvents (std::vector<int32_t>& out)
{
    // Taken before the drain: whatever was lost before this moment is made good by refreshing
    // after everything that did arrive, so the editor never ends older than the engine.
    const auto lost = eventsLost.exchange (false, std::memory_order_acq_rel);
    stateEvents.drainInto (out);
    if (! lost)
        return;

    out.push_back (StateEvent::editBufferChanged);
    out.push_back (StateEvent::mirrorChanged);
    out.push_back (globalDumpReceived.load() ? StateEvent::instrumentOnline : StateEvent::instrumentOffline);
    // Transfers start on this thread: one not running now has ended, whether or not that was heard.
    if (! isBusy())
        out.push_back (StateEvent::transferFinished);
}

void MidiCntrState::Notifier::timerCallback()
{
    engine.dispatchPendingNotifications();
}

void MidiCntrState::dispatchPendingNotifications()
{
    if (! eventsWaiting.exchange (false, std::memory_order_acq_rel))
        return;

    // Last added first, as the listeners expect.
    for (int i = stateListeners.size(); --i >= 0;)
        if (auto* listener = stateListeners[i])
            listener->engineStateChanged();
}

void MidiCntrState::addStateListener (stateListener* listener)
{
    if (listener == nullptr)
        return;

    // What piled up while nobody listened is older than the edit buffer the new listener reads
    // as it starts: replayed after that, it would set the panel back.
    if (stateListeners.isEmpty())
    {
        stateEvents.discardAll();
        eventsLost = false;
    }

    stateListeners.addIfNotAlreadyThere (listener);
    notifier.startTimer (Notifier::intervalMs);
}

void MidiCntrState::removeStateListener (stateListener* listener)
{
    stateListeners.removeFirstMatchingValue (listener);
    if (stateListeners.isEmpty())
        notifier.stopTimer();
}

//==============================================================================
// Computer-key play

juce::String MidiCntrState::noteName (int note)
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    return names[((note % 12) + 12) % 12] + juce::String (note / 12);
}

bool MidiCntrState::keyPlay (int code)
{
    auto& s = settings;
    const auto velocity = s.getByte (SettingsBlock::keyVelocityOffset);
    const auto base = s.getByte (SettingsBlock::keyBaseNoteOffset);

    if (const auto* letter = std::strchr (noteLetters, code); letter != nullptr && code != 0)
        return noteOnFromKey ((int) (letter - noteLetters));

    switch (code)
    {
        case 'u':
        case 'i':
        {
            const auto changed = code == 'u' ? (velocity > 4 ? velocity - 5 : velocity)
                                             : (velocity < 122 ? velocity + 5 : velocity);
            s.setByte (SettingsBlock::keyVelocityOffset, (uint8_t) changed);
            keyStatus = "Note Velocity: " + juce::String (changed);
            postEvent (StateEvent::keyVelocityChanged);
            return true;
        }

        case 'o':
        case 'p':
        {
            const auto changed = code == 'o' ? (base > 0 ? base - 12 : base) : (base < 115 ? base + 12 : base);
            s.setByte (SettingsBlock::keyBaseNoteOffset, (uint8_t) juce::jmax (0, changed));
            keyStatus = "Octave " + juce::String (juce::jmax (0, changed) / 12 - 2);
            postEvent (StateEvent::keyOctaveChanged);
            return true;
        }

        case 64:
            // every note off, whatever switched it on
            for (int note = 0; note < 128; ++note)
                noteOffFromKey (note);
            letterNotes.fill (-1);
            return true;

        default:
            return false;
    }
}

bool MidiCntrState::noteOnFromKey (int offset)
{
    const auto note = offset + settings.getByte (SettingsBlock::keyBaseNoteOffset);
    if (! juce::isPositiveAndBelow (note, 128) || keyNotes[(size_t) note] != 0)
        return false;

    const auto channel = getMidiChannel();
    const auto velocity = settings.getByte (SettingsBlock::keyVelocityOffset);
    keyNotes[(size_t) note] = (uint8_t) juce::jlimit (1, 16, channel);
    if (juce::isPositiveAndBelow (offset, 12))
        letterNotes[(size_t) offset] = note;
    sendNoteOn (channel, note, velocity);
    keyStatus = "Play Chn: " + juce::String (channel) + " Key: " + noteName (note) + " Vel: " + juce::String (velocity);
    return true;
}

void MidiCntrState::noteOffFromKey (int note)
{
    if (! juce::isPositiveAndBelow (note, 128))
        return;

    const auto channel = keyNotes[(size_t) note] != 0 ? (int) keyNotes[(size_t) note] : getMidiChannel();
    keyNotes[(size_t) note] = 0;
    sendNoteOff (channel, note);
}

void MidiCntrState::keyRelease (const std::function<bool (int)>& held)
{
    if (settings.getByte (SettingsBlock::keyPlayOffset) != 1)
        return;

    keyStatus.clear();
    for (size_t i = 0; i < letterNotes.size(); ++i)
    {
        const auto note = letterNotes[i];
        if (note >= 0 && ! held ((int) i) && isKeyNoteOn (note))
        {
            letterNotes[i] = -1;
            noteOffFromKey (note);
            return;
        }
    }
}

void MidiCntrState::releaseKeyNotes()
{
    for (int note = 0; note < 128; ++note)
        if (isKeyNoteOn (note))
            noteOffFromKey (note);
    letterNotes.fill (-1);
}

void MidiCntrState::reportToHost (int parameter, int value)
{
    hostParams.push ({ parameter, value });
    sendChangeMessage();
}

//==============================================================================
// Program selection

void MidiCntrState::selectProgram (int index, bool sendToPort, bool notifyHost)
{
    // Told to select it, the instrument plays its own copy; otherwise the selection came from it.
    if (! loadProgram (index, sendToPort ? InstrumentSync::Origin::programSelect : InstrumentSync::Origin::instrument, notifyHost))
        return;

    const auto bank = getCurrentBank(), program = getCurrentProgram();
    if (sendToPort && bank >= 0 && program >= 0)
        sendProgramSelect (bank, program);
}

void MidiCntrState::selectStoredProgram (int group, int index)
{
    if (! ProgramLocation::isValid (group, index))
        return;
    makeCurrent (group, index);
    currentSound.replace (instrumentBanks[(size_t) group]->programRecord (index), InstrumentSync::Origin::user,
                          StoredSource::inSlot (group, index));
}

bool MidiCntrState::loadProgram (int index, InstrumentSync::Origin origin, bool notifyHost)
{
    // Past the last group there is no program to load: a larger number changes nothing.
    if (index >= numInstrumentBanks * ProgramLocation::programsPerGroup)
        return false;

    if (index < 0)
    {
        currentBank = -1;
        currentProgram = -1;
    }
    else
    {
        makeCurrent (index / ProgramLocation::programsPerGroup, index % ProgramLocation::programsPerGroup);
    }

    const auto bank = getCurrentBank(), program = getCurrentProgram();
    const auto stored = juce::isPositiveAndBelow (bank, numInstrumentBanks);
    const auto record = stored ? instrumentBanks[(size_t) bank]->programRecord (program) : ProgramSysex::Record {};
    currentSound.replace (record, origin, stored ? StoredSource::inSlot (bank, program) : StoredSource {});
    // the instrument plays its own copy of the slot, which the editor's may not match
    if (origin == InstrumentSync::Origin::programSelect && stored)
        selectionToConfirm.store (ProgramLocation::programNumber (bank, program));

    if (notifyHost && isProgramChangeAutomationOn())
        reportToHost (ParTable::programSelector, ProgramLocation::programNumber (bank, program));
    return true;
}

void MidiCntrState::makeCurrent (int bank, int program) noexcept
{
    currentBank = bank;
    currentProgram = program;
    // A program change arriving next, without a bank select, stays in this group.
    inputBank = bank;
    hostBank = bank;
}

int MidiCntrState::loadedProgramIndex() const noexcept
{
    const auto bank = getCurrentBank(), program = getCurrentProgram();
    return bank < 0 || program < 0 ? -1 : bank * ProgramLocation::programsPerGroup + program;
}

void MidiCntrState::bankSelect (std::atomic<int>& pending, int value) noexcept
{
    // Bank selects for groups the instrument does not have (meant, perhaps, for another
    // instrument on the same cable) are not ours to act on.
    if (juce::isPositiveAndBelow (value, numInstrumentBanks))
        pending = value;
}

void MidiCntrState::programChangeIn (int bank, int program)
{
    // Compared with what is loaded, not with the pending bank: a bank select followed by the
    // same program number is a new program.
    const auto index = program + bank * ProgramLocation::programsPerGroup;
    if (index == loadedProgramIndex())
        return;

    selectProgram (index, false, isProgramChangeAutomationOn());
    if (index == loadedProgramIndex())
        selectionToConfirm.store (index);
}

void MidiCntrState::confirmSelection()
{
    applySlotAnswers();

    const auto index = selectionToConfirm.exchange (-1);
    if (index < 0 || index != loadedProgramIndex())
        return;
    const auto group = index / ProgramLocation::programsPerGroup, program = index % ProgramLocation::programsPerGroup;
    if (groupKnowledge.isKnown (group) || ! isOnline() || ! ports.isInputOpen() || ! ports.isOutputOpen() || isBusy())
        return;
    // the sound on the panel must still be what the selection put there
    if (! (currentSound.source() == StoredSource::inSlot (group, program)))
        return;

    askedRecords[index] = instrumentBanks[(size_t) group]->programRecord (program);
    askedAt[(size_t) index].store (juce::jmax ((juce::uint32) 1, juce::Time::getMillisecondCounter()));
    sendRequest (programRequest, group, program);
}

void MidiCntrState::applySlotAnswers()
{
    std::vector<SlotAnswer> arrived;
    {
        const juce::SpinLock::ScopedLockType sl (slotAnswersLock);
        arrived.swap (slotAnswers);
    }

    for (const auto& answer : arrived)
    {
        noteInHistory (answer.slot / ProgramLocation::programsPerGroup, answer.slot % ProgramLocation::programsPerGroup,
                       answer.record, ProgramHistory::Origin::received);
        const auto asked = askedRecords.find (answer.slot);
        if (asked == askedRecords.end())
            continue;
        const auto held = asked->second;
        askedRecords.erase (asked);

        const auto group = answer.slot / ProgramLocation::programsPerGroup, program = answer.slot % ProgramLocation::programsPerGroup;
        auto& bank = *instrumentBanks[(size_t) group];
        // changed in the editor since it was asked: that is the musician's, not to be overwritten
        if (bank.programRecord (program) != held || answer.record == held)
            continue;
        bank.storeProgram (program, answer.record);
        postEvent (StateEvent::mirrorChanged);

        // an edit, or another sound, since the selection is the musician's too
        const auto slot = StoredSource::inSlot (group, program);
        if (loadedProgramIndex() == answer.slot && currentSound.source() == slot && ! currentSound.isComparing()
            && currentSound.withEdits() == held)
            currentSound.replace (answer.record, InstrumentSync::Origin::slotAnswer, slot);
    }

    // asked and never answered: a dump of that slot arriving now is the instrument's own doing
    const auto now = juce::Time::getMillisecondCounter();
    for (auto it = askedRecords.begin(); it != askedRecords.end();)
    {
        auto& at = askedAt[(size_t) it->first];
        if (const auto when = at.load(); when == 0 || now - when >= slotAnswerWaitMs)
        {
            at.store (0);
            it = askedRecords.erase (it);
        }
        else
        {
            ++it;
        }
    }
}

void MidiCntrState::noteInHistory (int group, int program, const ProgramSysex::Record& record, ProgramHistory::Origin origin)
{
    if (! ProgramLocation::isValid (group, program))
        return;
    const juce::SpinLock::ScopedLockType sl (historyNotesLock);
    historyNotes.push_back ({ ProgramLocation::programNumber (group, program), record, origin, juce::Time::currentTimeMillis() });
}

ProgramHistory& MidiCntrState::getProgramHistory()
{
    if (programHistory == nullptr)
    {
        programHistory = std::make_unique<ProgramHistory> (file (SettingsFolder::historyFileName));
        // a tail torn by a crash, or a file it cannot read, is said; what could be read is kept
        programHistory->refresh();
        if (const auto& problem = programHistory->getProblem(); problem.isNotEmpty())
            sharedFiles.tell (problem);
    }
    return *programHistory;
}

void MidiCntrState::keepHistory()
{
    std::vector<HistoryNote> notes;
    {
        const juce::SpinLock::ScopedLockType sl (historyNotesLock);
        notes.swap (historyNotes);
    }
    const auto snapshot = snapshotDue.exchange (false);
    if (notes.empty() && ! snapshot)
        return;

    auto& history = getProgramHistory();
    bool ok = true;
    // one append for each run of notes of one origin, dated by its first; what could not be
    // written waits for the next try (a backup is never dropped for a lock held a moment too long)
    for (size_t from = 0; from < notes.size();)
    {
        auto to = from;
        std::vector<ProgramHistory::Seen> seen;
        while (to < notes.size() && notes[to].origin == notes[from].origin)
        {
            seen.push_back ({ notes[to].slot, notes[to].record });
            ++to;
        }
        if (history.record (seen, notes[from].origin, notes[from].time).empty())
        {
            ok = false;
            const juce::SpinLock::ScopedLockType sl (historyNotesLock);
            historyNotes.insert (historyNotes.begin(), notes.begin() + (std::ptrdiff_t) from, notes.end());
            if (historyNotes.size() > maxWaitingNotes)
                historyNotes.erase (historyNotes.begin(), historyNotes.end() - (std::ptrdiff_t) maxWaitingNotes);
            break;
        }
        from = to;
    }

    if (snapshot && ok)
    {
        std::vector<ProgramSysex::Record> slots;
        slots.reserve ((size_t) ProgramLocation::numPrograms);
        for (int g = 0; g < numInstrumentBanks; ++g)
            for (int p = 0; p < ProgramLocation::programsPerGroup; ++p)
                slots.push_back (instrumentBanks[(size_t) g]->programRecord (p));
        ok = history.snapshot (slots, juce::Time::currentTimeMillis()) != 0;
    }
    if (snapshot && ! ok)
        snapshotDue = true; // taken once the history can be written again

    postEvent (StateEvent::historyChanged);
    if (ok)
        sharedFiles.reportSuccess (SettingsFolder::historyFileName);
    else
        sharedFiles.reportFailure (SettingsFolder::historyFileName, history.getProblem());
}

const juce::String MidiCntrState::fullReceiveQuestion = "Receive all 400 programs from the instrument now?";

bool MidiCntrState::shouldOfferFullReceive() const
{
    if (! isOnline() || settings.getByte (SettingsBlock::fullReceiveOfferedOffset) != 0)
        return false;
    for (int group = 0; group < numInstrumentBanks; ++group)
        if (groupKnowledge.isKnown (group))
            return false;
    return true;
}

void MidiCntrState::storeProgram (bool toBank, int bank, int program, const ProgramSysex::Record& record,
                                  InstrumentSync::Origin origin, StoredSource source)
{
    if (! toBank)
    {
        currentSound.replace (record, origin, source);
        return;
    }

    if (ProgramLocation::isValid (bank, program) && instrumentBanks[(size_t) bank]->programRecord (program) != record)
    {
        instrumentBanks[(size_t) bank]->storeProgram (program, record);
        // changed here, not on the instrument: the group no longer matches it
        groupKnowledge.forget (bank);
    }
    postEvent (StateEvent::mirrorChanged);
    postEvent (StateEvent::editBufferChanged);
}

void MidiCntrState::restoreParameter (int parameter, int value)
{
    if (! juce::isPositiveAndBelow (parameter, ParTable::numNrpns))
        return;
    pluginBank.setSingleByte (parameter, (uint8_t) value);
    sendParameter (parameter, value, 0.0, 0.0);
    instrumentSync.soundEdited();
    postEvent (StateEvent::parameterChanged (parameter, value));
}

//==============================================================================
// Group transfers

const juce::String MidiCntrState::noInputText = "No MIDI input chosen: open MIDI setup (F7)";
const juce::String MidiCntrState::noOutputText = "No MIDI output chosen: open MIDI setup (F7)";
const juce::String MidiCntrState::noOutputWriteText = "No MIDI output chosen: nothing written";

juce::String MidiCntrState::transferRefusal (int kind) const
{
    // With nowhere to send, a receive could only time out slot by slot and a transmission would
    // count dumps that never left; with nothing to listen to, a receive would blame the instrument.
    if (! GroupTransfer::isTransmission (kind) && ! ports.isInputOpen())
        return noInputText;
    if (! ports.isOutputOpen())
        return noOutputText;
    return {};
}


juce::String MidiCntrState::transmitQuestion (int kind, int group, int sourceGroup) const
{
    if (! GroupTransfer::isTransmission (kind))
        return {};
    const auto slots = GroupTransfer::slotsFor (kind, group);
    if (slots.empty())
        return {};

    const auto source = sourceGroup >= 0 ? sourceGroup : currentBank.load();
    const auto what = kind == GroupTransfer::transmitOneGroup ? ProgramLocation::groupName (source) + " of this editor"
                                                              : "this editor's copies";
    return "Replace " + ProgramLocation::slotText (slots.front().group, slots.front().program) + " to "
           + ProgramLocation::slotText (slots.back().group, slots.back().program) + " on the instrument ("
           + juce::String ((int) slots.size()) + " programs) with " + what + "?";
}

juce::String MidiCntrState::transmitWarning (int kind, int group, int sourceGroup) const
{
    if (! GroupTransfer::isTransmission (kind))
        return {};
    std::vector<int> sources;
    if (kind == GroupTransfer::transmitOneGroup)
        sources.push_back (sourceGroup >= 0 ? sourceGroup : currentBank.load());
    else
        for (const auto& slot : GroupTransfer::slotsFor (kind, group))
            if (sources.empty() || sources.back() != slot.group)
                sources.push_back (slot.group);

    juce::StringArray unknown;
    for (const auto g : sources)
        if (! groupKnowledge.isKnown (g))
            unknown.add (ProgramLocation::groupShortName (g));
    if (unknown.isEmpty())
        return {};
    return (unknown.size() == 1 ? "Group " + unknown[0] + " was" : "Groups " + unknown.joinIntoString (", ") + " were")
           + " never received from the instrument: this editor's copy may hold the built-in programs";
}

juce::String MidiCntrState::writeRefusal() const
{
    return ports.isOutputOpen() ? juce::String() : noOutputWriteText;
}

bool MidiCntrState::startTransfer (int kind, int group, int sourceGroup, bool backUpFirst)
{
    if (transferRefusal (kind).isNotEmpty())
        return false;
    // what is written is asked back when the answers can be heard, and what it replaces asked for first
    const auto source = sourceGroup >= 0 ? sourceGroup : currentBank.load();
    if (! transfer.start (kind, group, source, transferNow(), ports.isInputOpen(), backUpFirst && backsUp()))
        return false;
    // another group's programs in this group's place: the editor's copy of the place no longer matches
    if (kind == GroupTransfer::transmitOneGroup && source != group)
        groupKnowledge.forget (group);
    return true;
}

bool MidiCntrState::startRestore (const std::vector<std::pair<int, ProgramSysex::Record>>& programs, bool backUpFirst)
{
    if (transferRefusal (GroupTransfer::transmitSlots).isNotEmpty())
        return false;
    std::vector<GroupTransfer::Slot> slots;
    std::vector<ProgramSysex::Record> records;
    for (const auto& [slot, record] : programs)
    {
        slots.push_back ({ slot / ProgramLocation::programsPerGroup, slot % ProgramLocation::programsPerGroup });
        records.push_back (record);
    }
    return transfer.startSlots (std::move (slots), std::move (records), transferNow(), ports.isInputOpen(), backUpFirst && backsUp());
}

void MidiCntrState::cancelTransfer()
{
    transfer.cancel (transferNow());
}

const juce::String MidiCntrState::noBackupText = "No backup can be taken of what it replaces: no MIDI input.";

bool MidiCntrState::backsUp()
{
    return isBackupOn() && ports.isInputOpen() && getProgramHistory().refresh();
}

juce::String MidiCntrState::backupNote()
{
    if (! isBackupOn())
        return {};
    if (! ports.isInputOpen())
        return noBackupText;
    // a history that cannot be written to would lose every backup taken
    if (auto& history = getProgramHistory(); ! history.refresh())
        return "No backup can be kept: " + history.getProblem();
    return {};
}

bool MidiCntrState::sendHeldTransfer()
{
    const auto status = transfer.status (transferNow());
    if (! status.held || transferRefusal (status.kind).isNotEmpty())
        return false;
    return transfer.sendHeld (transferNow());
}

bool MidiCntrState::backUpSlot (int group, int index)
{
    return backsUp() && transfer.backUp ({ group, index }, transferNow());
}

bool MidiCntrState::writeProgram (int group, int index, const ProgramSysex::Record& record, ProgramHistory::Origin origin)
{
    // the mirror must not claim a program the instrument never got
    if (! ProgramLocation::isValid (group, index) || writeRefusal().isNotEmpty())
        return false;

    instrumentBanks[(size_t) group]->storeProgram (index, record);
    lastWritten = ProgramLocation::programNumber (group, index);
    makeCurrent (group, index);
    currentSound.replace (record, InstrumentSync::Origin::sentByCaller, StoredSource::inSlot (group, index));
    sendProgramDump (group, index, record);
    noteInHistory (group, index, record, origin);
    postEvent (StateEvent::mirrorChanged);

    // a write lost on the way leaves the old program in the slot: it is asked back and compared,
    // unless no answer could be heard
    const GroupTransfer::Slot slot { group, index };
    if (! ports.isInputOpen() || ! transfer.checkWrite (slot, record, transferNow()))
        transfer.writeUnchecked (slot, record);
    return true;
}

juce::String MidiCntrState::writeQuestion (int group, int index, const ProgramSysex::Record& record) const
{
    if (! ProgramLocation::isValid (group, index))
        return {};
    if (currentSound.source() == StoredSource::inSlot (group, index))
        return {};
    // a group never received is the built-in programs here: what the slot holds is not known
    const auto held = instrumentBanks[(size_t) group]->programRecord (index);
    const auto known = groupKnowledge.isKnown (group);
    if (known && held == record)
        return {};
    return "Replace " + ProgramLocation::slotText (group, index) + " "
           + (known ? Bank_Program::nameFrom (held).trim() : juce::String ("(not yet received from the instrument)"))
           + " with " + Bank_Program::nameFrom (record).trim() + "?";
}

GroupTransfer::Slot MidiCntrState::writeTarget() const
{
    if (const auto from = currentSound.source(); from.kind == StoredSource::slot)
        return { from.group, from.index };
    if (const auto written = lastWritten.load(); written >= 0)
        return { written / ProgramLocation::programsPerGroup, written % ProgramLocation::programsPerGroup };
    return { juce::jmax (0, getCurrentBank()), juce::jmax (0, getCurrentProgram()) };
}

bool MidiCntrState::retryFailedTransfer()
{
    if (transferRefusal (transfer.status (transferNow()).kind).isNotEmpty())
        return false;
    return transfer.retryFailed (transferNow());
}

GroupTransfer::Status MidiCntrState::getTransferStatus() const
{
    return transfer.status (transferNow());
}

void MidiCntrState::TransferTarget::requestProgram (int group, int program)
{
    engine.sendRequest (programRequest, group, program);
}

void MidiCntrState::TransferTarget::sendProgram (int group, int program, const ProgramSysex::Record& record)
{
    engine.sendProgramDump (group, program, record);
    // a restore's programs become the editor's copy as they go, as a WRITE's does
    const auto restoring = engine.transfer.getKind() == GroupTransfer::transmitSlots;
    if (restoring && ProgramLocation::isValid (group, program))
        engine.getInstrumentBank (group).storeProgram (program, record);
    engine.noteInHistory (group, program, record, restoring ? ProgramHistory::Origin::restored : ProgramHistory::Origin::transmitted);
}

ProgramSysex::Record MidiCntrState::TransferTarget::storedProgram (int group, int program)
{
    return engine.getInstrumentBank (group).programRecord (program);
}

void MidiCntrState::TransferTarget::storeProgram (int group, int program, const ProgramSysex::Record& record)
{
    engine.noteInHistory (group, program, record, ProgramHistory::Origin::received);
    engine.getInstrumentBank (group).storeProgram (program, record);
}

void MidiCntrState::TransferTarget::groupsComplete (bool received, const std::vector<int>& groups)
{
    const auto now = juce::Time::currentTimeMillis();
    for (const auto group : groups)
        engine.groupKnowledge.mark (group, received ? GroupKnowledge::Known::received : GroupKnowledge::Known::sent, now);
    // the whole instrument as it was: a snapshot
    if (received && groups.size() == (size_t) numInstrumentBanks)
        engine.snapshotDue = true;
}

void MidiCntrState::TransferTarget::backedUp (int group, int program, const ProgramSysex::Record& record)
{
    engine.noteInHistory (group, program, record, ProgramHistory::Origin::backedUp);
}

void MidiCntrState::TransferTarget::post (int32_t event)
{
    // A finished transfer may have fetched hundreds of programs: they go to disk now, with or
    // without an editor, not only when the plug-in closes, so a crash of the host later loses
    // none of them.
    if (event == StateEvent::transferFinished)
        engine.groupsSaver.triggerAsyncUpdate();
    engine.postEvent (event);
}

//==============================================================================
// From the instrument, on the MIDI driver's thread

bool MidiCntrState::passesInThru (const juce::MidiMessage& message)
{
    const auto* raw = message.getRawData();
    const auto status = raw[0];

    if (status == 0xF0 || status < 0x80) // a SysEx, or the rest of one arriving in pieces
        return false;

    if (message.isController())
    {
        switch (message.getControllerNumber())
        {
            case 6: case 7: case 38: case 98: case 99:
                return false;
            case 32:
                bankSelect (inputBank, message.getControllerValue());
                return true;
            default:
                return true;
        }
    }

    if (message.isProgramChange())
        programChangeIn (inputBank.load(), message.getProgramChangeNumber());

    return true;
}

void MidiCntrState::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    const auto* raw = message.getRawData();
    const auto size = message.getRawDataSize();
    if (size <= 0)
        return;

    // A channel message without all its data bytes is no message (and would be read past its end).
    if (raw[0] >= 0x80 && raw[0] < 0xF0 && size < juce::MidiMessage::getMessageLengthFromFirstByte (raw[0]))
        return;

    if (isInThruOn() && passesInThru (message))
    {
        const juce::ScopedLock sl (engineLock);
        toHost.add (message, juce::Time::getMillisecondCounter());
        toHostWaiting.store (true, std::memory_order_release);
        return;
    }

    const auto status = raw[0];
    const auto channel = (status & 0x0F) + 1;

    if (status >= 0xF8)
        return; // real-time bytes belong to no other message, not even a SysEx being assembled

    switch (status & 0xF0)
    {
        case 0x90:
            postEvent (raw[2] > 0 ? StateEvent::noteOn (channel, raw[1], raw[2]) : StateEvent::noteOff (channel, raw[1]));
            return;

        case 0x80:
            postEvent (StateEvent::noteOff (channel, raw[1]));
            return;

        case 0xB0:
            handleInputController (channel, raw[1], raw[2]);
            return;

        case 0xC0:
            programChangeIn (inputBank.load(), raw[1]);
            return;

        case 0xE0:
            postEvent (StateEvent::pitchWheel (channel, raw[2], raw[1]));
            return;

        case 0xA0:
        case 0xD0:
            return; // pressure: nothing to act on, and never part of a SysEx

        default:
            break;
    }

    if (status == 0xF0)
        sysexAssembly.clear();
    else if (sysexAssembly.empty())
        return;

    appendToSysex (raw, size);
}

void MidiCntrState::handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int, double)
{
    if (sysexAssembly.empty())
        return;

    sysexDispatch.assign (sysexAssembly.begin(), sysexAssembly.end());
    sysexAssembly.clear();
    dispatchSysex (sysexDispatch);
}

void MidiCntrState::appendToSysex (const juce::uint8* data, int size)
{
    if (sysexAssembly.size() + (size_t) size > maximumSysexSize)
    {
        sysexAssembly.clear(); // a SysEx that never ends is no message of the instrument's
        return;
    }

    sysexAssembly.insert (sysexAssembly.end(), data, data + size);

    if (sysexAssembly.front() == 0xF0 && sysexAssembly.back() == 0xF7)
    {
        sysexDispatch.assign (sysexAssembly.begin(), sysexAssembly.end());
        sysexAssembly.clear();
        dispatchSysex (sysexDispatch);
    }
}

void MidiCntrState::handleInputController (int channel, int controller, int value)
{
    switch (controller)
    {
        case 1:  postEvent (StateEvent::controller (channel, controller, value)); break;
        case 6:  incomingDataMsb = (uint8_t) value; break;
        case 7:  reportToHost (89, value); break;
        case 32: bankSelect (inputBank, value); break;
        case 98: incomingNrpnLsb = (uint8_t) value; break;
        case 99: incomingNrpnMsb = (uint8_t) value; break;

        case 38:
        {
            const auto number = incomingNrpnMsb * 128 + incomingNrpnLsb;
            const auto parameter = parTable.getParamOfNrpn (number);
            if ((parameter == 0 && number != 0) || parameter > ParTable::programSelector)
                return;
            reportToHost (parameter, incomingDataMsb * 128 + value);
            break;
        }

        default:
            break;
    }
}

void MidiCntrState::dispatchSysex (const std::vector<uint8_t>& m)
{
    const auto n = m.size();
    if (n >= 4 && m[3] == 0x06 && m[1] == 0x7E)
        return; // a universal identity reply

    if (n < 4 || m[2] != ProgramSysex::deviceId)
        return;

    switch (m[3])
    {
        case ProgramSysex::programDumpCommand:         handleProgramDump (m); break;
        case ProgramSysex::editBufferDumpCommand:      handleEditBufferDump (m); break;
        case ProgramSysex::globalParameterDumpCommand: handleGlobalDump (m); break;
        default: break;
    }
}

void MidiCntrState::handleProgramDump (const std::vector<uint8_t>& m)
{
    if (m.size() < (size_t) ProgramSysex::programDumpSize)
        return;

    DSI_Program program;
    program.unpack (m.data() + ProgramSysex::programDumpPayload, (size_t) ProgramSysex::packedSize);
    const auto record = program.getData();
    const int group = m[4], index = m[5];

    // Only slots the instrument has are stored; a dump naming another is not the instrument's.
    if (! ProgramLocation::isValid (group, index))
        return;

    // During a transfer, and for answers to it that come late, the dump only fills the mirror.
    if (transfer.dumpArrived (group, index, record, transferNow()))
        return;

    // the answer for a selection: the message thread weighs it against what changed meanwhile
    const auto slot = ProgramLocation::programNumber (group, index);
    auto asked = askedAt[(size_t) slot].load();
    if (asked != 0 && juce::Time::getMillisecondCounter() - asked < slotAnswerWaitMs
        && askedAt[(size_t) slot].compare_exchange_strong (asked, 0))
    {
        const juce::SpinLock::ScopedLockType sl (slotAnswersLock);
        slotAnswers.push_back ({ slot, record });
        return;
    }

    noteInHistory (group, index, record, ProgramHistory::Origin::received);
    makeCurrent (group, index);
    instrumentBanks[(size_t) group]->storeProgram (index, record);
    postEvent (StateEvent::mirrorChanged);
    currentSound.replace (record, InstrumentSync::Origin::instrument, StoredSource::inSlot (group, index));
}

void MidiCntrState::handleEditBufferDump (const std::vector<uint8_t>& m)
{
    if (m.size() < (size_t) ProgramSysex::editBufferDumpSize)
        return;

    DSI_Program program;
    program.unpack (m.data() + ProgramSysex::editBufferDumpPayload, (size_t) ProgramSysex::packedSize);
    currentSound.replace (program.getData(), InstrumentSync::Origin::instrument, StoredSource::from (StoredSource::instrument));
    postEvent (StateEvent::editBufferReceived);
}

void MidiCntrState::handleGlobalDump (const std::vector<uint8_t>& m)
{
    GlobalSettings::Buffer copy;
    int received = 0;
    {
        const juce::SpinLock::ScopedLockType sl (globalsLock);
        received = GlobalSettings::applyGlobalDump (m.data(), m.size(), globals);
        copy = globals;
    }
    globalDumpReceived = true;

    // A dump cut short before the channel tells nothing about it: the channel stays.
    if (received > GlobalSettings::midiChannelGlobal)
    {
        const auto channel = GlobalSettings::channelFromGlobals (copy, getMidiChannel());
        if (channel != getMidiChannel())
        {
            setMidiChannel (channel);
            postEvent (StateEvent::channelChanged);
        }
    }

    postEvent (StateEvent::instrumentOnline);
    instrumentSync.instrumentAnswered();
}

//==============================================================================
// The host's MIDI, on the audio thread

bool MidiCntrState::passesHostThru (const juce::MidiMessage& message) noexcept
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

void MidiCntrState::handleHostInput (const juce::MidiMessage& message, MIDI_PORTS_Control::Block* thru, int samplePosition)
{
    const auto channel = message.getChannel();

    if (message.isController())
    {
        const auto controller = message.getControllerNumber();
        const auto value = message.getControllerValue();

        if (controller == 32)
            bankSelect (hostBank, value);
        else if (controller != 0)
            postEvent (StateEvent::controller (channel, controller, value));
    }
    else if (message.isProgramChange())
    {
        const auto index = hostBank.load() * ProgramLocation::programsPerGroup + message.getProgramChangeNumber();
        if (index == loadedProgramIndex())
            return;

        // Passing the track on, the selection takes its place among the track's notes: a note
        // before it keeps the old sound, one after it gets the new.
        if (thru == nullptr)
        {
            selectProgram (index, true, false);
        }
        else if (loadProgram (index, InstrumentSync::Origin::programSelect, false))
        {
            const auto wire = (uint8_t) (MIDI_PORTS_Control::wireChannel (getMidiChannel()) - 1);
            const uint8_t bankSelect[] = { (uint8_t) (0xB0 | wire), 32, (uint8_t) getCurrentBank() };
            const uint8_t programChange[] = { (uint8_t) (0xC0 | wire), (uint8_t) getCurrentProgram() };
            thru->add (bankSelect, 3, samplePosition);
            thru->add (programChange, 2, samplePosition);
        }
    }
    else if (message.isNoteOn())
    {
        postEvent (StateEvent::noteOn (channel, message.getNoteNumber(), message.getVelocity()));
    }
    else if (message.isNoteOff())
    {
        postEvent (StateEvent::noteOff (channel, message.getNoteNumber()));
    }
    else if (message.isPitchWheel())
    {
        const auto value = message.getPitchWheelValue();
        postEvent (StateEvent::pitchWheel (channel, (value >> 7) & 0x7F, value & 0x7F));
    }
}

void MidiCntrState::notSent() noexcept
{
    if (! notSentNoticePending.exchange (true))
        postEvent (StateEvent::editNotSent);
}

void MidiCntrState::hostThruDropped() noexcept
{
    droppedHostThru.fetch_add (1, std::memory_order_relaxed);
    // One notice until the editor has shown it: a burst must not fill the queue.
    if (! hostThruNoticePending.exchange (true))
        postEvent (StateEvent::hostThruDropped);
}

void MidiCntrState::handleHostMidi (juce::MidiBuffer& hostBuffer, int numSamples, int rate)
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
    if (isHostThruOn() && ports.isOutputOpen() && ! hostBuffer.isEmpty())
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
