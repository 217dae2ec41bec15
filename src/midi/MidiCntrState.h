#pragma once

#include "groups/Bank_Program.h"
#include "groups/GroupKnowledge.h"
#include "librarian/ProgramHistory.h"
#include "midi/MIDI_PORTS_Control.h"
#include "midi/MidiDeviceSeam.h"
#include "midi/MidiDevices.h"
#include "midi/CurrentSound.h"
#include "midi/EventQueue.h"
#include "midi/GroupTransfer.h"
#include "midi/InstrumentSync.h"
#include "midi/PortSettings.h"
#include "midi/SharedFileSync.h"
#include "midi/StateEvent.h"
#include "midi/StoredSource.h"
#include "midi/ToHostBuffer.h"
#include "midi/stateListener.h"
#include "model/GlobalSettings.h"
#include "model/ParTable.h"
#include "plugin/Cable_Listener.h"
#include "plugin/SettingsBlock.h"
#include "plugin/SettingsFolder.h"

#include <array>
#include <functional>

class SoundHistory;
#include <atomic>
#include <map>
#include <memory>

/** The MIDI engine: everything that outlives an editor window. It owns the ports, the settings,
    the parameter table, the mirror of the instrument's memory and the plug-in's own bank, and it
    is the one road to and from the instrument.

    Construction reads the settings file, the ports file (and opens the saved ports) and the
    program groups file; destruction writes the settings and the groups and closes the ports. */
class MidiCntrState : public juce::MidiInputCallback,
                      public juce::ChangeBroadcaster
{
public:
    static constexpr int numInstrumentBanks = 10;
    static constexpr int numDelays = 7;
    static constexpr size_t maximumSysexSize = 65536; // far above any message of the instrument's
    static constexpr size_t eventQueueSize = 4096;

    struct HostParam
    {
        int parameter = 0, value = 0;
    };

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
    SettingsBlock& getSettings() noexcept { return settings; }
    /** Writes what this instance changed in the settings or the groups now, merged onto the file
        as another instance may have left it; the files are also kept in step on their own. */
    void saveSettings();
    void saveBanks();
    SharedFileSync& getSharedFiles() noexcept { return sharedFiles; }

    // --- ports
    MIDI_PORTS_Control& getPorts() noexcept { return ports; }
    const PortSettings& getPortSettings() const noexcept { return portSettings; }
    void loadPortSettings();
    void savePortSettings();
    void openInput (int entry);
    void openOutput (int entry);
    void selectInputPort (int entry);
    void selectOutputPort (int entry);

    // --- data
    ParTable& getParTable() noexcept { return parTable; }
    Bank_Program& getInstrumentBank (int group) noexcept;
    Bank_Program& getPluginBank() noexcept { return pluginBank; }
    GlobalSettings::Buffer getGlobals() const;
    /** Global `index` := value (0..127), then sent as the global's NRPN when it has one, also
        when the byte already held that value (the instrument may have drifted from the copy).
        Returns true when the stored byte changed. Message thread. */
    bool setGlobal (int index, int value);

    int getMidiChannel() const noexcept { return midiChannel.load(); }
    void setMidiChannel (int channel);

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
    void confirmSelection();
    /** Message thread: the answers to those requests correct the mirror, unless the slot was
        changed here meanwhile, and the sound, while it is still that slot's program unedited. */
    void applySlotAnswers();

    // --- the instrument's memory over time
    /** A program seen entering or leaving a slot of the instrument; kept in the program history
        at the next `keepHistory`. Any thread but the audio thread. */
    void noteInHistory (int group, int program, const ProgramSysex::Record& record, ProgramHistory::Origin origin);
    /** Message thread (the instrument sync's poll): what was noted goes into the program history,
        and a complete receive of all 400 slots becomes a snapshot. A failure is told and logged. */
    void keepHistory();
    /** The program history, taken in from its file on first use. Message thread. */
    ProgramHistory& getProgramHistory();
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
    void addCableListener (Cable_Listener* listener);
    void removeCableListener (Cable_Listener* listener);
    /** A panel edit: every cable listener reports it to the host. Message thread. */
    void paramEdited (int parameter, int value);

    // --- options
    bool isSendClockOn() const noexcept           { return sendClock.load(); }
    void setSendClock (bool on);
    int getBlockSize() const noexcept             { return blockSize.load(); }
    // Every block: a store with no barrier, as nothing else is published with it.
    void setBlockSize (int numSamples) noexcept   { blockSize.store (numSamples, std::memory_order_relaxed); }
    bool isInThruOn() const noexcept              { return inThru.load(); }
    bool isHostThruOn() const noexcept            { return hostThru.load(); }
    bool isProgramChangeAutomationOn() const noexcept { return programChangeAutomation.load(); }
    void setInThru (bool on);
    void setHostThru (bool on);
    void setProgramChangeAutomation (bool on);
    /** "Send Program on Project Load" and "Send Program Changes": both on unless switched off. */
    bool isSendProgramOnLoadOn() const noexcept   { return settings.getByte (SettingsBlock::sendOnLoadOffOffset) == 0; }
    bool isSendProgramChangesOn() const noexcept  { return settings.getByte (SettingsBlock::sendChangesOffOffset) == 0; }
    void setSendProgramOnLoad (bool on) noexcept  { settings.setByte (SettingsBlock::sendOnLoadOffOffset, on ? 0 : 1); }
    void setSendProgramChanges (bool on) noexcept { settings.setByte (SettingsBlock::sendChangesOffOffset, on ? 0 : 1); }
    /** The group manager's "Use Loaded Data": a program picked in its list is taken from the
        mirror as it stands instead of being selected on the instrument. Off at start. */
    bool isLoadStoredProgramsOn() const noexcept      { return loadStoredPrograms.load(); }
    void setLoadStoredPrograms (bool on) noexcept     { loadStoredPrograms = on; }

    // --- detection: off-line from a request until the instrument's global dump answers
    bool isOnline() const noexcept { return globalDumpReceived.load(); }
    /** Whether to offer, once, to receive all 400 programs: on-line, with no group of this
        editor's copy ever received from the instrument or sent to it, and never answered. */
    bool shouldOfferFullReceive() const;
    /** The offer was answered, either way: it is not made again, by any instance. */
    void fullReceiveOfferAnswered() noexcept { settings.setByte (SettingsBlock::fullReceiveOfferedOffset, 1); }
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
    bool isBackupOn() const noexcept  { return settings.getByte (SettingsBlock::backupOffOffset) == 0; }
    void setBackup (bool on) noexcept { settings.setByte (SettingsBlock::backupOffOffset, on ? 0 : 1); }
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

    // --- computer-key play (message thread): notes from the computer's letter keys
    /** The letters that play the notes of one octave, C to B, from the base note up. */
    static constexpr const char* noteLetters = "zsxdcvgbhnjm";
    /** A key for the player, as a lower-case character code: a note letter, u/i (velocity down/up),
        o/p (octave down/up), or 64 (every note off). Returns whether it was taken. */
    bool keyPlay (int code);
    /** The note at base note + offset, unless it is 128 or above or already on from a key. */
    bool noteOnFromKey (int offset);
    void noteOffFromKey (int note);
    /** A key went up or down: the first note letter that is no longer held (`held` tells, by its
        position in noteLetters) but whose note is still on gets its note off; one per call. */
    void keyRelease (const std::function<bool (int letterIndex)>& held);
    bool isKeyNoteOn (int note) const noexcept { return juce::isPositiveAndBelow (note, 128) && keyNotes[(size_t) note] != 0; }
    /** Every note a computer key left on goes off (the keys can no longer be heard going up). */
    void releaseKeyNotes();
    /** What the last key did, for the keyboard's status line. */
    const juce::String& getKeyStatus() const noexcept { return keyStatus; }
    void clearKeyStatus() { keyStatus.clear(); }
    /** "C" … "B" for note % 12 followed by note / 12: note 60 is "C5". */
    static juce::String noteName (int note);

    // --- events for the editor and edits for the host
    void postEvent (int32_t code);
    void addStateListener (stateListener* listener);
    void removeStateListener (stateListener* listener);
    /** Message thread: takes every queued event, oldest first; when some could not be queued,
        codes that refresh everything the editor shows (the edit buffer, the groups, the on-line
        state, a transfer that has ended) come last. */
    void drainEvents (std::vector<int32_t>& out);
    /** Message thread: takes every queued (parameter, value) pair for the host. */
    void drainHostParams (std::vector<HostParam>& out) { hostParams.drainInto (out); }
    /** Delivers a pending listener notification now (for callers without a running message loop). */
    void dispatchPendingNotifications();
    void reportToHost (int parameter, int value);

    // --- the host's MIDI, once per block on the audio thread
    void handleHostMidi (juce::MidiBuffer& hostBuffer, int numSamples, int sampleRate);
    void setSampleRate (int sampleRateHz) noexcept;
    int getSampleRate() const noexcept { return storedSampleRate.load(); }
    int getSampleRateIndex() const noexcept { return sampleRateIndex.load(); }
    int currentLatencyDelay() const noexcept;

    // --- latency (per sample-rate index; applied while the mode is below 100)
    int getLatencyMode() const noexcept { return latencyMode.load(); }
    int getDelay (int index) const noexcept;
    /** Takes a new delay list at once (clock, host thru and automated parameters all read it). */
    void setLatency (int mode, const std::array<int, numDelays>& newDelays);

    // --- sending to the instrument; nothing is sent while the output is closed
    void sendParameter (int parameter, int value, double delayMs, double sampleRate);
    void sendNrpn (int number, int value);
    void sendProgramSelect (int bank, int program);
    void sendNoteOn (int channel, int note, int velocity);
    void sendNoteOff (int channel, int note);
    void sendController (int channel, int controller, int value);
    void sendPitchWheelToAll (int channel, int value);
    void sendRequest (int kind, int bank, int program);
    void requestGlobals();
    void sendEditBufferDump (const ProgramSysex::Record& record);
    void sendProgramDump (int group, int program, const ProgramSysex::Record& record);
    void sendSysEx (const ProgramSysex::Message& message);

    /** Host SysEx not passed on: longer than the audio thread's reserve
        (MIDI_PORTS_Control::realtimeSysexReserve), or too many waiting. */
    size_t getDroppedHostThruCount() const noexcept { return droppedHostThru.load(); }
    /** The editor has shown the notice of a dropped host message: the next drop posts one again. */
    void hostThruNoticeShown() noexcept { hostThruNoticePending = false; }
    /** The editor has said that an edit or a note went nowhere; the next one is told again. */
    void notSentNoticeShown() noexcept { notSentNoticePending = false; }

    // --- messages for the host
    juce::CriticalSection& getEngineLock() noexcept { return engineLock; }
    ToHostBuffer& getToHostBuffer() noexcept { return toHost; }

    // --- juce::MidiInputCallback, on the MIDI driver's thread
    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;
    void handlePartialSysexMessage (juce::MidiInput* source, const juce::uint8* data, int numBytesSoFar, double timestamp) override;

private:
    friend class CurrentSound;
    friend class SharedFileSync;

    /** Tells the state listeners, on the message thread, that events are waiting. Posting an
        event only sets a flag, so any thread (the audio thread too) may post without a lock or a
        message; the listeners hear of it within one tick. */
    class Notifier : public juce::Timer
    {
    public:
        static constexpr int intervalMs = 15;
        explicit Notifier (MidiCntrState& e) : engine (e) {}
        void timerCallback() override;

    private:
        MidiCntrState& engine;
    };

    bool passesInThru (const juce::MidiMessage& message);
    static bool passesHostThru (const juce::MidiMessage& message) noexcept;
    void handleInputController (int channel, int controller, int value);
    void bankSelect (std::atomic<int>& pending, int value) noexcept;
    void hostThruDropped() noexcept;
    /** An edit or a note with no output open: one notice until the editor has shown it. */
    void notSent() noexcept;
    void portsChanged();
    void handleHostInput (const juce::MidiMessage& message, MIDI_PORTS_Control::Block* thru, int samplePosition);
    /** Makes program `index` current and loads it into the edit buffer; false (nothing changes)
        past the last group. */
    bool loadProgram (int index, InstrumentSync::Origin origin, bool notifyHost);
    void makeCurrent (int bank, int program) noexcept;
    void appendToSysex (const juce::uint8* data, int size);
    void dispatchSysex (const std::vector<uint8_t>& m);
    void handleProgramDump (const std::vector<uint8_t>& m);
    void handleEditBufferDump (const std::vector<uint8_t>& m);
    void handleGlobalDump (const std::vector<uint8_t>& m);

    void loadSettings();
    /** The block becomes the engine's settings, and what the engine keeps of it follows. */
    void useSettings (const SettingsBlock& block);
    void openSavedPort (const juce::String& name, bool isInput);
    void forgetLastNrpn() noexcept;
    juce::File file (const char* name) const { return settingsFolder.getChildFile (name); }

    const std::shared_ptr<MidiDeviceSeam> devices;
    const juce::File settingsFolder;

    SettingsBlock settings;
    std::atomic<int> midiChannel { 1 };
    PortSettings portSettings;
    MIDI_PORTS_Control ports;
    ParTable parTable;

    std::array<std::unique_ptr<Bank_Program>, numInstrumentBanks> instrumentBanks;
    Bank_Program pluginBank { "Program Group" };
    mutable juce::SpinLock globalsLock;
    GlobalSettings::Buffer globals {};
    std::atomic<bool> globalDumpReceived { false };
    std::atomic<int> lastWritten { -1 }; // group × 40 + program
    // A selection waiting to be asked of the instrument (group × 40 + program, -1 none).
    std::atomic<int> selectionToConfirm { -1 };
    // The slots asked of the instrument after a selection: when (the millisecond counter; 0 not
    // asked), set on the message thread, taken by the MIDI input thread as the answer arrives,
    // which leaves the answer for the message thread to apply.
    static constexpr juce::uint32 slotAnswerWaitMs = 5000;
    std::array<std::atomic<juce::uint32>, numInstrumentBanks * 40> askedAt {};
    struct SlotAnswer
    {
        int slot;
        ProgramSysex::Record record;
    };
    juce::SpinLock slotAnswersLock;
    std::vector<SlotAnswer> slotAnswers;
    std::map<int, ProgramSysex::Record> askedRecords; // message thread: what the mirror held when asked

    // Programs seen coming to or leaving the instrument, from the MIDI input thread or the
    // message thread, for the message thread to keep; and a snapshot due.
    struct HistoryNote
    {
        int slot;
        ProgramSysex::Record record;
        ProgramHistory::Origin origin;
        juce::int64 time;
    };
    juce::SpinLock historyNotesLock;
    std::vector<HistoryNote> historyNotes;
    /** Notes the history could not take yet are kept for the next try, up to this many. */
    static constexpr size_t maxWaitingNotes = 4 * ProgramLocation::numPrograms;
    std::atomic<bool> snapshotDue { false };
    std::unique_ptr<ProgramHistory> programHistory; // message thread, made on first use
    GroupKnowledge groupKnowledge;

    std::atomic<int> currentBank { 0 }, currentProgram { 0 };
    // The group the next program change selects in, as each sender last set it with controller 32.
    std::atomic<int> inputBank { 0 }, hostBank { 0 };
    std::atomic<bool> inThru { false }, hostThru { true }, programChangeAutomation { false }, sendClock { false };
    std::atomic<bool> loadStoredPrograms { false };
    std::atomic<int> blockSize { 0 };
    juce::Array<Cable_Listener*> cableListeners; // message thread only
    SoundHistory* soundHistory = nullptr;        // message thread only
    std::atomic<bool> editorOpenedBefore { false };

    std::array<std::atomic<int>, numDelays> delays {};
    std::atomic<int> latencyMode { 0 };
    std::atomic<int> storedSampleRate { 44100 }, sampleRateIndex { 0 };

    // The MIDI input thread's own state: the NRPN being received and the SysEx being assembled.
    uint8_t incomingNrpnMsb = 0xFF, incomingNrpnLsb = 0xFF, incomingDataMsb = 0;
    std::vector<uint8_t> sysexAssembly, sysexDispatch;

    EventQueue<int32_t, eventQueueSize> stateEvents;
    EventQueue<HostParam, eventQueueSize> hostParams;
    juce::Array<stateListener*> stateListeners; // message thread only
    // Notes switched on by a computer key, with the channel each went out on (0: off), and the note
    // each letter played: the note off goes where the note on went, whatever changed meanwhile.
    std::array<uint8_t, 128> keyNotes {};         // message thread
    std::array<int, 12> letterNotes { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 };
    juce::String keyStatus;
    std::atomic<bool> eventsWaiting { false }, eventsLost { false };
    Notifier notifier { *this };
    juce::MidiBuffer nrpnScratch; // reserved once, so sending never allocates

    // What the instrument last heard of parameter NRPNs, so repeats can be left out.
    juce::SpinLock nrpnLock;
    int lastNrpnParameter = -1, lastValueMsb = -1, lastValueLsb = -1;
    double lastNrpnDelayMs = 0.0;

    juce::CriticalSection engineLock;
    ToHostBuffer toHost;
    std::atomic<bool> toHostWaiting { false }; // set with the lock held, whenever toHost gains a message
    std::atomic<size_t> droppedHostThru { 0 };
    std::atomic<bool> hostThruNoticePending { false };
    std::atomic<bool> notSentNoticePending { false };
    double lastThruDueMs = 0.0; // the audio thread's: when the last host message passed on is due

    InstrumentSync instrumentSync { *this };
    SharedFileSync sharedFiles { *this };
    CurrentSound currentSound { *this };

    /** What a transfer does, done by the engine. */
    class TransferTarget final : public GroupTransfer::Target
    {
    public:
        explicit TransferTarget (MidiCntrState& e) : engine (e) {}
        void requestProgram (int group, int program) override;
        void sendProgram (int group, int program, const ProgramSysex::Record& record) override;
        ProgramSysex::Record storedProgram (int group, int program) override;
        void storeProgram (int group, int program, const ProgramSysex::Record& record) override;
        void post (int32_t event) override;
        void groupsComplete (bool received, const std::vector<int>& groups) override;
        void backedUp (int group, int program, const ProgramSysex::Record& record) override;

    private:
        MidiCntrState& engine;
    };

    /** Writes the groups file on the message thread, when a transfer has ended. */
    class GroupsSaver final : public juce::AsyncUpdater
    {
    public:
        explicit GroupsSaver (MidiCntrState& e) : engine (e) {}
        void handleAsyncUpdate() override { engine.sharedFiles.syncGroups(); }

    private:
        MidiCntrState& engine;
    };
    GroupsSaver groupsSaver { *this };

    // Last, so the transfer's thread has stopped before anything it uses goes.
    const std::function<double()> transferClock;
    double transferNow() const { return transferClock != nullptr ? transferClock() : juce::Time::getMillisecondCounterHiRes(); }
    TransferTarget transferTarget { *this };
    GroupTransfer transfer { transferTarget, transferClock == nullptr };
};
