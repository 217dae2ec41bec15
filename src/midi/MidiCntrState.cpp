/*
 * Holds the editor's state for one instrument: its groups of programs, the global settings, the
 * ports, the current sound and group transfers. The constructor fills the groups from the shared
 * files before it opens any port, and the destructor cancels work, closes the input and syncs the
 * files before it closes the output. Program selection funnels through `loadProgram` and
 * `makeCurrent`, which set `currentBank` and `currentProgram` and hand the new record to
 * `currentSound` tagged with an `InstrumentSync::Origin`. Transfers and writes first ask
 * `transferRefusal` or `writeRefusal`, where an empty text means they may go ahead, and they time
 * everything with `transferNow()`.
 */
#include "midi/MidiCntrState.h"
#include "groups/GroupsDataFile.h"
#include "groups/ProgramLocation.h"

MidiCntrState::MidiCntrState (std::shared_ptr<MidiDeviceSeam> deviceSeam, const juce::File& folder,
                              std::function<double()> clock)
    : devices (std::move (deviceSeam)),
      settingsFolder (folder),
      ports (*devices),
      transferClock (std::move (clock))
{
    settingsAndPorts.load();
    settingsAndPorts.loadPortSettings();

    // Groups 0 to 4 are named "User Bank n" and the rest "Factory Bank n"; for example g = 7 gives
    // "Factory Bank 7".
    for (int g = 0; g < numInstrumentBanks; ++g)
        instrumentBanks[(size_t) g] = std::make_unique<Bank_Program> (g < 5 ? "User Bank " + juce::String (g)
                                                                             : "Factory Bank " + juce::String (g));

    // The array holds plain pointers into `instrumentBanks`, so `GroupsDataFile::load` writes the
    // saved programs straight into the banks that the editor uses.
    GroupsDataFile::Groups groups {};
    for (int g = 0; g < numInstrumentBanks; ++g)
        groups[(size_t) g] = instrumentBanks[(size_t) g].get();

    const auto read = sharedFiles.readGroups();
    GroupsDataFile::load (read.bytes.getData(), read.bytes.getSize(), groups);
    // Each file is told that it was loaded, and is given the same read result that was parsed.
    sharedFiles.groupsLoaded (read);
    const auto known = sharedFiles.readKnown();
    groupKnowledge.read (known.bytes.getData(), known.bytes.getSize());
    sharedFiles.knownLoaded (known);
    pluginBank.initialise (true);
    // the sound the plug-in starts with is unedited until someone edits it
    currentSound.arrived = pluginBank.single();

    // Last: from here on the instrument may answer at any moment, into the groups and the sound.
    settingsAndPorts.openSavedPorts();
}

MidiCntrState::~MidiCntrState()
{
    // Events and the shared files stop first, so nothing reacts to the teardown that follows.
    events.stop();
    sharedFiles.stop();
    transferTarget.cancelPendingSave();
    // nothing more goes to the instrument, nor into the groups being saved
    transfer.cancel (transferNow());
    // The input closes before the sync, so no answer can change the groups while they are being
    // written.
    ports.closeInput();
    // only what this instance changed, laid onto what the others saved meanwhile
    sharedFiles.syncSettings();
    sharedFiles.syncGroups();
    sharedFiles.syncKnown();
    ports.closeOutput();
}

//==============================================================================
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
    // The group is clamped, so any value maps to an existing bank: -3 gives bank 0, and a number
    // past the end gives the last bank.
    return *instrumentBanks[(size_t) juce::jlimit (0, numInstrumentBanks - 1, group)];
}

void MidiCntrState::changeChannel (int channel)
{
    // Selecting the channel already in use posts no `channelChanged` event.
    if (channel == getMidiChannel())
        return;

    setMidiChannel (channel);
    postEvent (StateEvent::channelChanged);
}

GlobalSettings::Buffer MidiCntrState::getGlobals() const
{
    // Returns a copy taken under the lock, so the caller never sees a half-applied dump.
    const juce::SpinLock::ScopedLockType sl (globalsLock);
    return globals;
}

bool MidiCntrState::setGlobal (int index, int value)
{
    // An out-of-range index changes nothing and sends nothing.
    if (! juce::isPositiveAndBelow (index, GlobalSettings::bufferSize))
        return false;

    // The value is clamped to a MIDI data byte: 200 becomes 127 and -5 becomes 0.
    const auto byte = (uint8_t) juce::jlimit (0, 127, value);
    bool changed = false;
    {
        const juce::SpinLock::ScopedLockType sl (globalsLock);
        changed = globals[(size_t) index] != byte;
        globals[(size_t) index] = byte;
    }

    // The NRPN goes out even when the byte did not change; a global whose number is 0 is only
    // stored. The return value reports only whether the stored byte differed.
    if (const auto number = GlobalSettings::global (index).nrpn; number != 0)
        sendNrpn (number, byte);
    return changed;
}

int MidiCntrState::globalDumpArrived (const uint8_t* data, size_t size, GlobalSettings::Buffer& copy)
{
    int received = 0;
    {
        // The dump is applied and copied under one lock, so `copy` is exactly the buffer the dump
        // produced.
        const juce::SpinLock::ScopedLockType sl (globalsLock);
        received = GlobalSettings::applyGlobalDump (data, size, globals);
        copy = globals;
    }
    // This is the only place shown that sets the flag again after `requestGlobals` or
    // `portsChanged` cleared it.
    globalDumpReceived = true;
    return received;
}

// Because of the exchange, repeated port changes post `instrumentOffline` only once, and only when
// a dump had been received.
void MidiCntrState::portsChanged()
{
    // whatever answered before may not be there any more: on-line again only once it answers
    if (globalDumpReceived.exchange (false))
        postEvent (StateEvent::instrumentOffline);
}

//==============================================================================
void MidiCntrState::sendPitchWheelToAll (int channel, int value)
{
    // The value is masked to 14 bits, so 0x4000 becomes 0. The host receives the wire channel,
    // while the ports receive the channel as passed.
    hostBridge.passToHost (juce::MidiMessage::pitchWheel (MIDI_PORTS_Control::wireChannel (channel), value & 0x3FFF));
    ports.sendPitchWheel (channel, value);
}

// `bank` and `program` matter only for `programRequest`, and an unknown kind sends nothing.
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
    // The instrument is treated as offline until its answer to the request arrives through
    // `globalDumpArrived`.
    globalDumpReceived = false;
    postEvent (StateEvent::instrumentOffline);
    sendRequest (globalsRequest, 0, 0);
}

//==============================================================================
// Program selection

void MidiCntrState::selectProgram (int index, bool sendToPort, bool notifyHost)
{
    // Told to select it, the instrument plays its own copy; otherwise the selection came from it.
    if (! loadProgram (index, sendToPort ? InstrumentSync::Origin::programSelect : InstrumentSync::Origin::instrument, notifyHost))
        return;

    // A negative index leaves bank and program at -1, so no program change goes out for it.
    const auto bank = getCurrentBank(), program = getCurrentProgram();
    if (sendToPort && bank >= 0 && program >= 0)
        sendProgramSelect (bank, program);
}

// The `user` origin lets `InstrumentSync` send the dump when "Send Program Changes" is on.
void MidiCntrState::selectStoredProgram (int group, int index)
{
    if (! ProgramLocation::isValid (group, index))
        return;
    makeCurrent (group, index);
    currentSound.replace (instrumentBanks[(size_t) group]->programRecord (index), InstrumentSync::Origin::user,
                          StoredSource::inSlot (group, index));
}

// An index splits into group and slot: with index = 2 * programsPerGroup + 5, bank 2 and program 5
// become current.
bool MidiCntrState::loadProgram (int index, InstrumentSync::Origin origin, bool notifyHost)
{
    // Past the last group there is no program to load: a larger number changes nothing.
    if (index >= numInstrumentBanks * ProgramLocation::programsPerGroup)
        return false;

    // A negative index clears the selection, and the sound becomes an empty record with an empty
    // source.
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
    // Only a loaded bank has a stored record; otherwise the replacement carries no slot.
    const auto stored = juce::isPositiveAndBelow (bank, numInstrumentBanks);
    const auto record = stored ? instrumentBanks[(size_t) bank]->programRecord (program) : ProgramSysex::Record {};
    currentSound.replace (record, origin, stored ? StoredSource::inSlot (bank, program) : StoredSource {});
    // the instrument plays its own copy of the slot, which the editor's may not match
    if (origin == InstrumentSync::Origin::programSelect && stored)
        selectionCheck.selected (ProgramLocation::programNumber (bank, program));

    // The host hears of the selection only when the caller asks for it and program-change
    // automation is on.
    if (notifyHost && isProgramChangeAutomationOn())
        reportToHost (ParTable::programSelector, ProgramLocation::programNumber (bank, program));
    return true;
}

void MidiCntrState::makeCurrent (int bank, int program) noexcept
{
    // Every path that makes a slot current also moves the MIDI input and the host bridge to its
    // bank.
    currentBank = bank;
    currentProgram = program;
    // A program change arriving next, without a bank select, stays in this group.
    input.setBank (bank);
    hostBridge.setBank (bank);
}

int MidiCntrState::loadedProgramIndex() const noexcept
{
    const auto bank = getCurrentBank(), program = getCurrentProgram();
    // For example, bank 1 and program 3 give programsPerGroup + 3, and either part at -1 gives -1.
    return bank < 0 || program < 0 ? -1 : bank * ProgramLocation::programsPerGroup + program;
}

void MidiCntrState::programChangeIn (int bank, int program)
{
    // Compared with what is loaded, not with the pending bank: a bank select followed by the
    // same program number is a new program.
    const auto index = program + bank * ProgramLocation::programsPerGroup;
    if (index == loadedProgramIndex())
        return;

    // The program came from the instrument, so nothing is sent back to it.
    selectProgram (index, false, isProgramChangeAutomationOn());
    // The selection check is told only if the load took effect; an index past the last group
    // leaves the loaded index unchanged.
    if (index == loadedProgramIndex())
        selectionCheck.selected (index);
}


const juce::String MidiCntrState::fullReceiveQuestion = "Receive all 400 programs from the instrument now?";

// Offered only while online, only before the offer was ever recorded in the settings byte, and
// only while no group at all is known; one known group suppresses it.
bool MidiCntrState::shouldOfferFullReceive() const
{
    if (! isOnline() || getSettings().getByte (SettingsBlock::fullReceiveOfferedOffset) != 0)
        return false;
    for (int group = 0; group < numInstrumentBanks; ++group)
        if (groupKnowledge.isKnown (group))
            return false;
    return true;
}

void MidiCntrState::storeProgram (bool toBank, int bank, int program, const ProgramSysex::Record& record,
                                  InstrumentSync::Origin origin, StoredSource source)
{
    // Without `toBank` only the current sound changes, keeping the caller's origin and source.
    if (! toBank)
    {
        currentSound.replace (record, origin, source);
        return;
    }

    // An invalid slot, or a record identical to the stored one, leaves the bank and its knowledge
    // alone, yet both events are still posted.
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

// An empty result means go ahead. A transmission needs only the output, while a receive needs the
// input too, and the input is checked first, so a receive with neither port open reports the
// missing input.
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


// Returns an empty text for receives and for kinds with no slots. A negative `sourceGroup` means
// the current bank.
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
    // Adjacent duplicates are dropped: slots in groups 1, 1, 2 give the sources {1, 2}.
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
    // One unknown group reads "Group X was", and several are joined with commas under "Groups".
    return (unknown.size() == 1 ? "Group " + unknown[0] + " was" : "Groups " + unknown.joinIntoString (", ") + " were")
           + " never received from the instrument: this editor's copy may hold the built-in programs";
}

juce::String MidiCntrState::writeRefusal() const
{
    return ports.isOutputOpen() ? juce::String() : noOutputWriteText;
}

bool MidiCntrState::startTransfer (int kind, int group, int sourceGroup, bool backUpFirst)
{
    // A refused kind returns false without touching `transfer`.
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
        // Each flat slot number splits into group and index, the same way as in `loadProgram`.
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
    // Needs the backup option, an open input and a history that refreshes; the refresh runs on
    // every call.
    return isBackupOn() && ports.isInputOpen() && getProgramHistory().refresh();
}

// Makes the same checks in the same order as `backsUp`, but returns the reason as text; an empty
// text means a backup can be taken or none is wanted.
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
    // A held transfer is sent only if its kind passes the refusal check against the ports as they
    // are now.
    if (! status.held || transferRefusal (status.kind).isNotEmpty())
        return false;
    return transfer.sendHeld (transferNow());
}

bool MidiCntrState::backUpSlot (int group, int index)
{
    // When `backsUp` fails, `transfer.backUp` is never called.
    return backsUp() && transfer.backUp ({ group, index }, transferNow());
}

bool MidiCntrState::writeProgram (int group, int index, const ProgramSysex::Record& record, ProgramHistory::Origin origin)
{
    // the mirror must not claim a program the instrument never got
    if (! ProgramLocation::isValid (group, index) || writeRefusal().isNotEmpty())
        return false;

    // The mirror changes only after the refusal check, and the slot becomes current before the
    // sound is replaced.
    instrumentBanks[(size_t) group]->storeProgram (index, record);
    lastWritten = ProgramLocation::programNumber (group, index);
    makeCurrent (group, index);
    // `sentByCaller` makes `InstrumentSync` cancel anything pending instead of sending this sound
    // a second time.
    currentSound.replace (record, InstrumentSync::Origin::sentByCaller, StoredSource::inSlot (group, index));
    sendProgramDump (group, index, record);
    noteInHistory (group, index, record, origin);
    postEvent (StateEvent::mirrorChanged);

    // a write lost on the way leaves the old program in the slot: it is asked back and compared,
    // unless no answer could be heard
    const GroupTransfer::Slot slot { group, index };
    // A check is attempted only with the input open; if it is not attempted or is declined, the
    // write is recorded as unchecked.
    if (! ports.isInputOpen() || ! transfer.checkWrite (slot, record, transferNow()))
        transfer.writeUnchecked (slot, record);
    return true;
}

juce::String MidiCntrState::writeQuestion (int group, int index, const ProgramSysex::Record& record) const
{
    if (! ProgramLocation::isValid (group, index))
        return {};
    // No question is needed when the current sound came from this very slot, or when the group is
    // known and already holds this record.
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
    // Tries the current sound's slot first, then the last written slot, then the current
    // selection, where -1 is clamped to 0.
    if (const auto from = currentSound.source(); from.kind == StoredSource::slot)
        return { from.group, from.index };
    if (const auto written = lastWritten.load(); written >= 0)
        return { written / ProgramLocation::programsPerGroup, written % ProgramLocation::programsPerGroup };
    return { juce::jmax (0, getCurrentBank()), juce::jmax (0, getCurrentProgram()) };
}

bool MidiCntrState::retryFailedTransfer()
{
    // The refusal is judged for the kind of the last transfer, against the ports as they are now.
    if (transferRefusal (transfer.status (transferNow()).kind).isNotEmpty())
        return false;
    return transfer.retryFailed (transferNow());
}

GroupTransfer::Status MidiCntrState::getTransferStatus() const
{
    return transfer.status (transferNow());
}
