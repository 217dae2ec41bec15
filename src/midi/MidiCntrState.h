#pragma once

#include "groups/Bank_Program.h"
#include "groups/GroupKnowledge.h"
#include "librarian/ProgramHistory.h"
#include "midi/CurrentSound.h"
#include "midi/GroupTransfer.h"
#include "midi/InstrumentSync.h"
#include "midi/MIDI_PORTS_Control.h"
#include "midi/MidiDeviceSeam.h"
#include "midi/MidiDevices.h"
#include "midi/SharedFileSync.h"
#include "midi/StateEvent.h"
#include "midi/StoredSource.h"
#include "midi/engine/ComputerKeyPlayer.h"
#include "midi/engine/EngineEvents.h"
#include "midi/engine/HistoryKeeper.h"
#include "midi/engine/HostMidiBridge.h"
#include "midi/engine/InputDispatch.h"
#include "midi/engine/OutgoingMessages.h"
#include "midi/engine/SelectionCheck.h"
#include "midi/engine/SettingsAndPorts.h"
#include "midi/engine/TransferTarget.h"
#include "model/GlobalSettings.h"
#include "model/ParTable.h"
#include "store/SettingsFolder.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>

class SoundHistory;

/** The MIDI engine: everything that outlives an editor window. It owns the ports, the settings,
    the parameter table, the mirror of the instrument's memory and the plug-in's own bank, and it
    is the one road to and from the instrument.

    It is a thin front over parts with one thread each, which the rest of the code may take alone:
    SettingsAndPorts (message thread), OutgoingMessages (any thread),
    ComputerKeyPlayer (message thread), InputDispatch (MIDI input thread), HostMidiBridge (audio
    thread), EngineEvents (posted anywhere, drained on the message thread), SelectionCheck and
    HistoryKeeper (noted anywhere, acted on by the message thread), and TransferTarget (the
    transfer's thread, or the input thread as answers arrive). What stays here is the program selection, the mirror and the globals,
    detection, and the transfers' and WRITE's front end, on the message thread unless said.

    Construction reads the settings file, the ports file (and opens the saved ports) and the
    program groups file; destruction writes the settings and the groups and closes the ports. */
class MidiCntrState : public juce::MidiInputCallback,
                      public juce::ChangeBroadcaster
{
public:
    static constexpr int numInstrumentBanks = ProgramLocation::numGroups;
    static constexpr int numDelays = SettingsAndPorts::numDelays;
    static constexpr size_t maximumSysexSize = InputDispatch::maximumSysexSize;
    static constexpr size_t eventQueueSize = EngineEvents::queueSize;
    using HostParam = EngineEvents::HostParam;

    /** What a group transfer covers; the values are the group manager's transfer kinds. */
    enum TransferKind
    {
        noTransfer = GroupTransfer::none,
        receiveOneGroup = GroupTransfer::receiveOneGroup,
        receiveUserGroups = GroupTransfer::receiveUserGroups,
        receiveFactoryGroups = GroupTransfer::receiveFactoryGroups,
        receiveAllGroups = GroupTransfer::receiveAllGroups,
        transmitOneGroup = GroupTransfer::transmitOneGroup,
        transmitUserGroups = GroupTransfer::transmitUserGroups,
        transmitFactoryGroups = GroupTransfer::transmitFactoryGroups
    };

    enum RequestKind
    {
        programRequest = 5,
        editBufferRequest = 6,
        globalsRequest = 14
    };

    /** The plug-in's engine uses the computer's devices plus the simulated instrument, and the
        shared settings folder; tests give their own devices and folder. Given a clock of their
        own (milliseconds), group transfers take their time from it and get no thread: whoever
        gave it calls getGroupTransfer().service() as that clock moves on. */
    explicit MidiCntrState (std::shared_ptr<MidiDeviceSeam> devices = MidiDevices::standard(),
                            const juce::File& settingsFolder = SettingsFolder::folder(),
                            std::function<double()> transferClock = nullptr);
    ~MidiCntrState() override;

    // --- files
    const juce::File& getSettingsFolder() const noexcept { return settingsFolder; }
    SettingsBlock& getSettings() noexcept { return settingsAndPorts.getSettings(); }
    const SettingsBlock& getSettings() const noexcept { return settingsAndPorts.getSettings(); }
    /** Writes what this instance changed in the settings or the groups now, merged onto the file
        as another instance may have left it; the files are also kept in step on their own. */
    void saveSettings();
    void saveBanks();
    SharedFileSync& getSharedFiles() noexcept { return sharedFiles; }

    // --- ports
    MIDI_PORTS_Control& getPorts() noexcept { return ports; }
    const PortSettings& getPortSettings() const noexcept { return settingsAndPorts.getPortSettings(); }
    void loadPortSettings() { settingsAndPorts.loadPortSettings(); }
    void savePortSettings() { sharedFiles.syncPorts(); }
    void openInput (int entry) { settingsAndPorts.openInput (entry); }
    void openOutput (int entry) { settingsAndPorts.openOutput (entry); }
    void selectInputPort (int entry) { settingsAndPorts.selectInputPort (entry); }
    void selectOutputPort (int entry) { settingsAndPorts.selectOutputPort (entry); }

    // --- the engine's parts
    SettingsAndPorts& getSettingsAndPorts() noexcept { return settingsAndPorts; }
    OutgoingMessages& getOutgoing() noexcept { return outgoing; }
    ComputerKeyPlayer& getKeyPlayer() noexcept { return keyPlayer; }
    HostMidiBridge& getHostBridge() noexcept { return hostBridge; }
    EngineEvents& getEvents() noexcept { return events; }
    SelectionCheck& getSelectionCheck() noexcept { return selectionCheck; }
    HistoryKeeper& getHistoryKeeper() noexcept { return historyKeeper; }

    // --- data
    ParTable& getParTable() noexcept { return parTable; }
    Bank_Program& getInstrumentBank (int group) noexcept;
    Bank_Program& getPluginBank() noexcept { return pluginBank; }
    GlobalSettings::Buffer getGlobals() const;
    /** Global `index` := value (0..127), then sent as the global's NRPN when it has one, also
        when the byte already held that value (the instrument may have drifted from the copy).
        Returns true when the stored byte changed. Message thread. */
    bool setGlobal (int index, int value);

    int getMidiChannel() const noexcept { return settingsAndPorts.getMidiChannel(); }
    void setMidiChannel (int channel) { settingsAndPorts.setMidiChannel (channel); }

    /** The channel menu's change: takes the channel and tells the editor, if it differs. */
    void changeChannel (int channel);

    // --- the current program: a group (bank) and a program within it
    int getCurrentBank() const noexcept    { return currentBank.load(); }
    int getCurrentProgram() const noexcept { return currentProgram.load(); }
    void selectProgram (int index, bool sendToPort, bool notifyHost);
    /** Makes (group, index) current with the mirror's record as it stands, which the instrument
        then hears as the edit buffer (when program changes are sent), not as its own slot. */
    void selectStoredProgram (int group, int index);
    /** A program change from the instrument in group `bank`: loaded unless it is the program
        already loaded. */
    void programChangeIn (int bank, int program);
    /** bank × 40 + program of the loaded program; -1 before any. */
    int loadedProgramIndex() const noexcept;
    /** Message thread: a program selected since the last call, from a group this editor's copy
        is not known to match, is asked of the instrument (on-line, both ports open, no transfer
        running), so the panel shows what it plays. Selections may come from the audio thread,
        which must not send requests: they only leave the slot here. */
    void confirmSelection() { selectionCheck.confirm(); }
    /** Message thread: the answers to those requests correct the mirror, unless the slot was
        changed here meanwhile, and the sound, while it is still that slot's program unedited. */
    void applySlotAnswers() { selectionCheck.applyAnswers(); }

    // --- the instrument's memory over time
    /** A program seen entering or leaving a slot of the instrument; kept in the program history
        at the next `keepHistory`. Any thread but the audio thread. */
    void noteInHistory (int group, int program, const ProgramSysex::Record& record, ProgramHistory::Origin origin)
    {
        historyKeeper.note (group, program, record, origin);
    }
    /** Message thread (the instrument sync's poll): what was noted goes into the program history,
        and a complete receive of all 400 slots becomes a snapshot. A failure is told and logged. */
    void keepHistory() { historyKeeper.keep(); }
    /** The program history, taken in from its file on first use. Message thread. */
    ProgramHistory& getProgramHistory() { return historyKeeper.get(); }
    using StoredSource = ::StoredSource;

    /** A loaded or pasted program: into the mirror at (bank, program), or as the edit buffer. */
    void storeProgram (bool toBank, int bank, int program, const ProgramSysex::Record& record,
                       InstrumentSync::Origin origin = InstrumentSync::Origin::user, StoredSource source = {});
    /** What the instrument plays and the panel shows: while COMPARE is on, the stored program.
        Whatever takes the musician's sound takes getCurrentSound().withEdits() instead. */
    ProgramSysex::Record getEditBuffer() const noexcept { return pluginBank.single(); }
    /** The sound being edited, its source, the current preset and COMPARE: every replacement of
        the edit buffer as a whole goes through it. */
    CurrentSound& getCurrentSound() noexcept { return currentSound; }
    const CurrentSound& getCurrentSound() const noexcept { return currentSound; }
    /** One parameter set, sent to the instrument as its NRPN and shown: what an undo of a knob
        turn does. The host hears of it from whoever called. Message thread. */
    void restoreParameter (int parameter, int value);
    InstrumentSync& getInstrumentSync() noexcept { return instrumentSync; }

    /** The undo history of the sound, kept by the processor; null without one. Message thread. */
    SoundHistory* getSoundHistory() const noexcept { return soundHistory; }
    void setSoundHistory (SoundHistory* history) noexcept { soundHistory = history; }

    // --- who reports panel edits to the host (the processor)
    void addCableListener (Cable_Listener* listener) { events.addCableListener (listener); }
    void removeCableListener (Cable_Listener* listener) { events.removeCableListener (listener); }
    /** A panel edit: every cable listener reports it to the host. Message thread. */
    void paramEdited (int parameter, int value) { events.paramEdited (parameter, value); }

    // --- options
    bool isSendClockOn() const noexcept           { return settingsAndPorts.isSendClockOn(); }
    void setSendClock (bool on)                   { settingsAndPorts.setSendClock (on); }
    int getBlockSize() const noexcept             { return hostBridge.getBlockSize(); }
    void setBlockSize (int numSamples) noexcept   { hostBridge.setBlockSize (numSamples); }
    bool isInThruOn() const noexcept              { return settingsAndPorts.isInThruOn(); }
    bool isHostThruOn() const noexcept            { return settingsAndPorts.isHostThruOn(); }
    bool isProgramChangeAutomationOn() const noexcept { return settingsAndPorts.isProgramChangeAutomationOn(); }
    void setInThru (bool on)                      { settingsAndPorts.setInThru (on); }
    void setHostThru (bool on)                    { settingsAndPorts.setHostThru (on); }
    void setProgramChangeAutomation (bool on)     { settingsAndPorts.setProgramChangeAutomation (on); }
    /** "Send Program on Project Load" and "Send Program Changes": both on unless switched off. */
    bool isSendProgramOnLoadOn() const noexcept   { return getSettings().getByte (SettingsBlock::sendOnLoadOffOffset) == 0; }
    bool isSendProgramChangesOn() const noexcept  { return getSettings().getByte (SettingsBlock::sendChangesOffOffset) == 0; }
    void setSendProgramOnLoad (bool on) noexcept  { getSettings().setByte (SettingsBlock::sendOnLoadOffOffset, on ? 0 : 1); }
    void setSendProgramChanges (bool on) noexcept { getSettings().setByte (SettingsBlock::sendChangesOffOffset, on ? 0 : 1); }
    /** The group manager's "Use Loaded Data": a program picked in its list is taken from the
        mirror as it stands instead of being selected on the instrument. Off at start. */
    bool isLoadStoredProgramsOn() const noexcept  { return settingsAndPorts.isLoadStoredProgramsOn(); }
    void setLoadStoredPrograms (bool on) noexcept { settingsAndPorts.setLoadStoredPrograms (on); }

    // --- detection: off-line from a request until the instrument's global dump answers
    bool isOnline() const noexcept { return globalDumpReceived.load(); }
    /** Whether to offer, once, to receive all 400 programs: on-line, with no group of this
        editor's copy ever received from the instrument or sent to it, and never answered. */
    bool shouldOfferFullReceive() const;
    /** The offer was answered, either way: it is not made again, by any instance. */
    void fullReceiveOfferAnswered() noexcept { getSettings().setByte (SettingsBlock::fullReceiveOfferedOffset, 1); }
    static const juce::String fullReceiveQuestion;

    // --- group transfers: they run here, so they go on with the editor closed
    /** Starts a transfer of `kind`: `group` is the group one-group kinds fetch or write to; a
        one-group transmission writes `sourceGroup`'s programs (the current group when -1).
        A transmission first asks for what the slots hold, as backups for the program history,
        while that option is on and the answers can be heard (unless `backUpFirst` is false: the
        musician chose to send without). False while one runs, or while the output is closed. */
    bool startTransfer (int kind, int group, int sourceGroup = -1, bool backUpFirst = true);
    /** Why a transfer of `kind` cannot start now, as the status line says it; empty when it can.
        A receive needs both ports (it asks, then listens); a transmission needs the output. */
    juce::String transferRefusal (int kind) const;
    /** Why WRITE cannot go out now; empty when it can. */
    juce::String writeRefusal() const;
    static const juce::String noInputText, noOutputText, noOutputWriteText;
    /** What a transmission must ask before it replaces programs on the instrument, naming the
        slots: "Replace U:3 1 1 to U:3 5 8 on the instrument (40 programs) with User Group 2 of this
        editor?"; empty for a receive. */
    juce::String transmitQuestion (int kind, int group, int sourceGroup = -1) const;
    /** Said with the question when a group about to be sent was never received from the
        instrument (nor sent to it): the editor's copy may still be the built-in programs. */
    juce::String transmitWarning (int kind, int group, int sourceGroup = -1) const;
    /** Sends earlier programs back to their slots (slot 0..399, record), backed up first like a
        transmission, and asked back; each becomes the editor's copy of its slot as it goes. */
    bool startRestore (const std::vector<std::pair<int, ProgramSysex::Record>>& programs, bool backUpFirst = true);
    /** Ends the running transfer, keeping what arrived. */
    void cancelTransfer();
    /** The transmission held back for slots that gave no backup, sent without backups. */
    bool sendHeldTransfer();

    // --- backups: what a WRITE or a transmission is about to replace, kept in the history
    bool isBackupOn() const noexcept  { return getSettings().getByte (SettingsBlock::backupOffOffset) == 0; }
    void setBackup (bool on) noexcept { getSettings().setByte (SettingsBlock::backupOffOffset, on ? 0 : 1); }
    /** Whether overwrites are backed up now: the option is on, the answers can be heard and the
        history can keep them. Message thread. */
    bool backsUp();
    /** Said with an overwrite's question when a backup is wanted but cannot be taken; else empty. */
    juce::String backupNote();
    static const juce::String noBackupText;
    /** Asks for what (group, index) holds before a write replaces it; event backupDone follows.
        False when no backup is taken now (see `backsUp`) or a transfer runs. */
    bool backUpSlot (int group, int index);
    GroupTransfer::Backup getBackup() const { return transfer.backup(); }
    /** Fetches again only the slots the last receive gave up on (not while a port it needs is
        closed). */
    bool retryFailedTransfer();
    GroupTransfer::Status getTransferStatus() const;
    /** The editor has shown how the last transfer ended. */
    void transferReportSeen() { transfer.markSeen(); }
    GroupTransfer& getGroupTransfer() noexcept { return transfer; }
    /** Whether and when each group was last received or sent whole. */
    GroupKnowledge& getGroupKnowledge() noexcept { return groupKnowledge; }

    /** The write panel's WRITE, or a restore from the program history (`origin` says which to the
        history): the record goes into the mirror at (group, index) and into the
        instrument's memory there, becomes the edit buffer and makes that slot current; then the
        slot is asked back and compared, and event writeChecked says how that went. False, with
        nothing changed, while the output is closed. */
    bool writeProgram (int group, int index, const ProgramSysex::Record& record,
                       ProgramHistory::Origin origin = ProgramHistory::Origin::written);
    /** What WRITE must ask before it replaces the program in (group, index) with `record`:
        "Replace U:3 1 3 Brass Stab with Glass Pad?"; empty when the slot is where the sound came
        from, or holds that very record in a group known to match the instrument. */
    juce::String writeQuestion (int group, int index, const ProgramSysex::Record& record) const;
    /** Where the write panel opens: the sound's own slot when it has one, else the last slot
        written, else the current slot. */
    GroupTransfer::Slot writeTarget() const;
    GroupTransfer::WriteCheck getWriteCheck() const { return transfer.writeCheck(); }
    /** A transfer runs, or a write waits for its slot's backup. */
    bool isBusy() const noexcept      { return transfer.isRunning() || transfer.isBackingUpSlot(); }
    bool isReceiving() const noexcept { return transfer.isReceiving(); }
    int getTransferKind() const noexcept { return transfer.getKind(); }

    // --- the editor
    /** True the first time an editor is built for this plug-in instance, false after. */
    bool firstEditorOpened() noexcept { return ! editorOpenedBefore.exchange (true); }

    // --- computer-key play (message thread): see ComputerKeyPlayer
    static constexpr const char* noteLetters = ComputerKeyPlayer::noteLetters;
    bool keyPlay (int code) { return keyPlayer.keyPlay (code); }
    bool noteOnFromKey (int offset) { return keyPlayer.noteOnFromKey (offset); }
    void noteOffFromKey (int note) { keyPlayer.noteOffFromKey (note); }
    void keyRelease (const std::function<bool (int letterIndex)>& held) { keyPlayer.keyRelease (held); }
    bool isKeyNoteOn (int note) const noexcept { return keyPlayer.isKeyNoteOn (note); }
    void releaseKeyNotes() { keyPlayer.releaseKeyNotes(); }
    const juce::String& getKeyStatus() const noexcept { return keyPlayer.getKeyStatus(); }
    void clearKeyStatus() { keyPlayer.clearKeyStatus(); }
    static juce::String noteName (int note) { return ComputerKeyPlayer::noteName (note); }

    // --- events for the editor and edits for the host: see EngineEvents
    void postEvent (int32_t code) { events.post (code); }
    void addStateListener (stateListener* listener) { events.addStateListener (listener); }
    void removeStateListener (stateListener* listener) { events.removeStateListener (listener); }
    void drainEvents (std::vector<int32_t>& out) { events.drain (out); }
    void drainHostParams (std::vector<HostParam>& out) { events.drainHostParams (out); }
    void dispatchPendingNotifications() { events.dispatchPending(); }
    void reportToHost (int parameter, int value) { events.reportToHost (parameter, value); }

    // --- the host's MIDI, once per block on the audio thread: see HostMidiBridge
    void handleHostMidi (juce::MidiBuffer& hostBuffer, int numSamples, int sampleRate)
    {
        hostBridge.handleHostMidi (hostBuffer, numSamples, sampleRate);
    }
    void setSampleRate (int sampleRateHz) noexcept { hostBridge.setSampleRate (sampleRateHz); }
    int getSampleRate() const noexcept { return hostBridge.getSampleRate(); }
    int getSampleRateIndex() const noexcept { return hostBridge.getSampleRateIndex(); }
    int currentLatencyDelay() const noexcept { return hostBridge.currentLatencyDelay(); }

    // --- latency (per sample-rate index; applied while the mode is below 100)
    int getLatencyMode() const noexcept { return settingsAndPorts.getLatencyMode(); }
    int getDelay (int index) const noexcept { return settingsAndPorts.getDelay (index); }
    /** Takes a new delay list at once (clock, host thru and automated parameters all read it). */
    void setLatency (int mode, const std::array<int, numDelays>& newDelays) { settingsAndPorts.setLatency (mode, newDelays); }

    // --- sending to the instrument (see OutgoingMessages); nothing is sent while the output is closed
    void sendParameter (int parameter, int value, double delayMs, double sampleRate)
    {
        outgoing.sendParameter (parameter, value, delayMs, sampleRate);
    }
    void sendNrpn (int number, int value) { outgoing.sendNrpn (number, value); }
    void sendProgramSelect (int bank, int program) { outgoing.sendProgramSelect (bank, program); }
    void sendNoteOn (int channel, int note, int velocity) { outgoing.sendNoteOn (channel, note, velocity); }
    void sendNoteOff (int channel, int note) { outgoing.sendNoteOff (channel, note); }
    void sendController (int channel, int controller, int value) { outgoing.sendController (channel, controller, value); }
    /** To the instrument and, in the host's next block, to the host. */
    void sendPitchWheelToAll (int channel, int value);
    void sendRequest (int kind, int bank, int program);
    void requestGlobals();
    void sendEditBufferDump (const ProgramSysex::Record& record) { outgoing.sendEditBufferDump (record); }
    void sendProgramDump (int group, int program, const ProgramSysex::Record& record)
    {
        outgoing.sendProgramDump (group, program, record);
    }
    void sendSysEx (const ProgramSysex::Message& message) { outgoing.sendSysEx (message); }

    size_t getDroppedHostThruCount() const noexcept { return hostBridge.getDroppedHostThruCount(); }
    void hostThruNoticeShown() noexcept { hostBridge.hostThruNoticeShown(); }
    void notSentNoticeShown() noexcept { outgoing.notSentNoticeShown(); }

    // --- messages for the host
    juce::CriticalSection& getEngineLock() noexcept { return hostBridge.getEngineLock(); }
    ToHostBuffer& getToHostBuffer() noexcept { return hostBridge.getToHostBuffer(); }

    // --- juce::MidiInputCallback, on the MIDI driver's thread: see InputDispatch
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override { input.handleMessage (message); }
    void handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int, double) override { input.handlePartialSysex(); }

private:
    // The parts act on the engine as its own code does.
    friend class CurrentSound;
    friend class SharedFileSync;
    friend class SettingsAndPorts;
    friend class HostMidiBridge;
    friend class InputDispatch;

    /** Makes program `index` current and loads it into the edit buffer; false (nothing changes)
        past the last group. Any thread (the audio thread, for the host's program changes). */
    bool loadProgram (int index, InstrumentSync::Origin origin, bool notifyHost);
    /** (bank, program) is current: a program change without a bank select stays in that group. */
    void makeCurrent (int bank, int program) noexcept;
    /** The ports changed: off-line until the instrument answers again. */
    void portsChanged();
    /** MIDI input thread: a global dump applied to the copy of the globals (`copy` gets them),
        returning how many globals it held; the instrument is on-line. */
    int globalDumpArrived (const uint8_t* data, size_t size, GlobalSettings::Buffer& copy);
    double transferNow() const { return transferClock != nullptr ? transferClock() : juce::Time::getMillisecondCounterHiRes(); }

    const std::shared_ptr<MidiDeviceSeam> devices;
    const juce::File settingsFolder;
    MIDI_PORTS_Control ports;
    ParTable parTable;
    SettingsAndPorts settingsAndPorts { *this, *devices, ports };

    std::array<std::unique_ptr<Bank_Program>, numInstrumentBanks> instrumentBanks;
    Bank_Program pluginBank { "Program Group" };
    mutable juce::SpinLock globalsLock;
    GlobalSettings::Buffer globals {};
    std::atomic<bool> globalDumpReceived { false };
    std::atomic<int> lastWritten { -1 }; // group × 40 + program
    GroupKnowledge groupKnowledge;
    std::atomic<int> currentBank { 0 }, currentProgram { 0 };
    SoundHistory* soundHistory = nullptr; // message thread only
    std::atomic<bool> editorOpenedBefore { false };

    EngineEvents events { *this };
    OutgoingMessages outgoing { *this, ports, parTable };
    ComputerKeyPlayer keyPlayer { *this };
    HostMidiBridge hostBridge { *this, ports };
    InputDispatch input { *this };
    SelectionCheck selectionCheck { *this };
    HistoryKeeper historyKeeper { *this };
    InstrumentSync instrumentSync { *this };
    SharedFileSync sharedFiles { *this };
    CurrentSound currentSound { *this };

    // Last, so the transfer's thread has stopped before anything it uses goes.
    const std::function<double()> transferClock;
    TransferTarget transferTarget { *this };
    GroupTransfer transfer { transferTarget, transferClock == nullptr };
};
