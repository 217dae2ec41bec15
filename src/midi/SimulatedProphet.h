#pragma once

#include "midi/VirtualMidiEndpoint.h"
#include "model/GlobalSettings.h"
#include "model/ProgramSysex.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

/** A stand-in for the instrument's MIDI side, for tests and for trying the editor without the
    hardware. It keeps 400 program slots, an edit buffer, 100 global bytes and a MIDI channel
    (global 2; 0 listens on all channels), and it

    - answers the program (05), edit-buffer (06) and global (0E) requests with the instrument's
      dumps, on a thread of its own, after a delay if told so, whole or split into pieces;
    - applies NRPNs (controllers 99, 98, 6, 38), bank select (32) with program change, program
      dumps (stored) and edit-buffer dumps (played);
    - turns one of its own knobs on request: it then sends the NRPN like the instrument does;
    - plays its keys when told by a SysEx of the non-commercial ID 7D (pairs of note and
      velocity, 0 for a release), so a test that reaches it only through MIDI can have it play;
    - reads what it receives as the byte stream it is, so a SysEx sent in pieces is put together
      exactly as the instrument would;
    - logs every delivery it received, and every complete message, with the time it arrived;
    - can answer at the pace of a MIDI cable.
    It never goes wrong by itself: what a flaky cable or a busy instrument does to its answers is
    the test support's (a subclass decides it through the protected hooks below). */
class SimulatedProphet : public VirtualMidiEndpoint
{
public:
    static constexpr const char* defaultName = "Simulated Prophet-5";
    static constexpr uint8_t playKeysId = 0x7D;

    explicit SimulatedProphet (const juce::String& deviceName = defaultName);
    ~SimulatedProphet() override;

    /** The one simulated instrument the plug-in lists among its devices, shared by every instance
        in the process like a real device would be, and made anew (as if switched on) once none
        holds it any more. It answers at a MIDI cable's pace and keeps no log. */
    static std::shared_ptr<SimulatedProphet> shared();

    // --- VirtualMidiEndpoint
    juce::String getDeviceName() const override { return name; }
    bool isAvailable() const override { return available; }
    void receive (const juce::MidiMessage& delivery) override;
    void connectInput (juce::MidiInputCallback* callback) override;
    void disconnectInput (juce::MidiInputCallback* callback) override;

    // --- what was received
    struct Received
    {
        double time; // Time::getMillisecondCounterHiRes() on arrival
        std::vector<uint8_t> bytes;
    };

    std::vector<Received> deliveries() const;  // as the port handed them over
    std::vector<Received> messages() const;    // complete messages, SysEx put together
    void clearLog();

    /** Wait (at most timeoutMs) until at least count complete messages, or deliveries, arrived. */
    bool waitForMessages (size_t count, int timeoutMs) const;
    bool waitForDeliveries (size_t count, int timeoutMs) const;
    /** Wait (at most timeoutMs) until every answer or message it was given to send so far has
        been handed to the connected input, delays included. */
    bool waitUntilAnswered (int timeoutMs) const;

    // --- behaviour
    void setAvailable (bool canBeOpened) { available = canBeOpened; }
    /** Each answer leaves only after the time its bytes take on a MIDI cable, times `scale`
        (0: at once, apart from the answer delay). */
    void setWirePace (double scale);

    /** Starts counting answers to program requests again; answers already on their way are not
        given. */
    void resetProgramAnswers();
    /** Program requests answered so far (lost ones included) and the time the answers took, from
        a request's arrival to the dump being handed over, summed. */
    int getProgramAnswerCount() const;
    double getProgramAnswerMs() const;
    /** Answers to program requests that were handed over (not lost). */
    int getProgramAnswersHandedOver() const;
    /** Keeps no log (for long runs, where the log would only grow). */
    void setLogging (bool shouldLog);
    /** Appends every complete message received to a text file, one line of hex bytes each, so the
        wire can be watched from outside a running editor. The shared instrument does so when the
        environment names a file in MORVEX_SIMULATOR_WIRE. */
    void setWireFile (const juce::File& file);

    /** Turns a knob on the instrument: the edit buffer changes and the NRPN goes out. */
    void turnKnob (int parameter, int value);

    /** Sends any message as the instrument, through the same delivery path as its answers. */
    void sendToSystem (const std::vector<uint8_t>& bytes);

    // --- the instrument's memory
    ProgramSysex::Record getProgram (int group, int index) const;
    void setProgram (int group, int index, const ProgramSysex::Record& record);
    ProgramSysex::Record getEditBuffer() const;
    void setEditBuffer (const ProgramSysex::Record& record);
    GlobalSettings::Buffer getGlobals() const;
    void setGlobal (int index, uint8_t value);
    int getCurrentGroup() const;
    int getCurrentProgram() const;

protected:
    /** What becomes of an answer to a program request for (group, index): the instrument's own
        answers leave whole. Each hook below is called with the instrument's state locked. */
    enum class Answer { whole, lost, cut, wrongSlot, none };
    virtual Answer programAnswer (int /*group*/, int /*index*/) { return Answer::whole; }
    /** A program dump that arrived whole is stored unless this says it was lost on the way. */
    virtual bool losesProgramDump() { return false; }
    /** A program dump halfway in: true breaks it off there, as a pulled cable would. */
    virtual bool cutsProgramDump() { return false; }
    /** Whether anything is answered, after how long, and in pieces of how many bytes (0: whole). */
    virtual bool answers() { return true; }
    virtual int answerDelayMs() { return 0; }
    virtual int answerPieceSize() { return 0; }
    /** The payload bytes of a global dump. */
    virtual int globalDumpLength() { return GlobalSettings::bufferSize; }
    /** Answers are counted from the start again, in the same step (the state locked) as the count
        here, so no request falls between the two. */
    virtual void programAnswersReset() {}

private:
    struct Outgoing
    {
        double time;
        juce::MidiMessage message;
        double requestTime = 0.0; // a program dump's: when its request arrived
    };

    void handleByte (uint8_t byte, double time);
    void handleMessage (const std::vector<uint8_t>& message, double time);
    void handleChannelMessage (const std::vector<uint8_t>& message);
    void handleSysex (const std::vector<uint8_t>& message);
    void answer (const std::vector<uint8_t>& message, double requestTime = 0.0);
    void answerProgramRequest (int group, int index);
    int sendingChannel() const;
    /** The sender's loop: hands each answer over when its time has come. */
    void deliver (const juce::Thread& thread);
    bool waitUntil (const std::vector<Received>& log, size_t count, int timeoutMs) const;

    const juce::String name;

    mutable juce::CriticalSection stateLock;
    juce::File wireFile;
    std::array<ProgramSysex::Record, 400> slots {};
    ProgramSysex::Record editBuffer {};
    GlobalSettings::Buffer globals {};
    int currentGroup = 0, currentProgram = 0, pendingBank = 0;
    int nrpnMsb = 0x7F, nrpnLsb = 0x7F, dataMsb = 0;

    // receiving as a byte stream
    uint8_t runningStatus = 0;
    std::vector<uint8_t> partial;
    bool inSysex = false;
    bool skippingCutDump = false; // the lost half of a cut dump, up to the next status byte
    std::vector<Received> deliveryLog, messageLog;

    // answering
    double wirePace = 0.0, messageTime = 0.0;
    int programAnswers = 0;
    // guarded by outLock
    double wireBusyUntil = 0.0;
    int programAnswersTimed = 0;
    double programAnswerMs = 0.0;
    bool logging = true;
    std::atomic<bool> available { true };
    mutable juce::CriticalSection outLock;
    std::vector<Outgoing> outgoing;
    std::atomic<uint64_t> answersQueued { 0 }, answersHandedOver { 0 };
    juce::CriticalSection deliverLock; // held while the connected callback runs
    juce::MidiInputCallback* connected = nullptr;
    juce::WaitableEvent wake;

    /** The thread of the answers: an object of its own, started once this one is made, so that it
        never makes a virtual call on an instrument whose subclass is still being made or ended. */
    class Sender final : public juce::Thread
    {
    public:
        explicit Sender (SimulatedProphet& p) : juce::Thread ("Simulated instrument"), prophet (p) {}
        void run() override { prophet.deliver (*this); }

    private:
        SimulatedProphet& prophet;
    };
    Sender sender { *this };
};
