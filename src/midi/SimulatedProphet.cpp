/*
 * Simulates the instrument's MIDI side as a pipeline: receive() logs each delivery and feeds its
 * bytes one by one to a parser that rebuilds complete messages, and the parser keeps its state
 * across deliveries. Each complete message changes the slots, edit buffer or globals, or queues an
 * answer. Three locks split the work: stateLock covers memory, parser and logs; outLock covers the
 * queue of timed answers; deliverLock covers the connected callback. The Sender thread's deliver()
 * drains the queue into the callback. answer() is reached with stateLock held, so the subclass
 * hooks it calls see the state locked, and stateLock is always taken before outLock.
 */
#include "midi/SimulatedProphet.h"
#include "model/DSI_Program.h"
#include "model/ParTable.h"

#include <mutex>

namespace
{
// Counts the data bytes after a status byte: 0x90 gives 2, 0xC3 gives 1, 0xF2 gives 2 and 0xF6
// gives 0. SysEx start and real-time bytes are handled by handleByte before this is asked.
int dataBytesFor (uint8_t status)
{
    switch (status & 0xF0)
    {
        case 0xC0:
        case 0xD0: return 1;
        case 0xF0:
            switch (status)
            {
                case 0xF1: case 0xF3: return 1;
                case 0xF2: return 2;
                default: return 0;
            }
        default: return 2;
    }
}
}

SimulatedProphet::SimulatedProphet (const juce::String& deviceName)
    : name (deviceName)
{
    for (auto& slot : slots)
        slot = ParTable::initialRecord();
    editBuffer = ParTable::initialRecord();

    // The instrument's own start-up: no transposition, fine tune centred, channel 1, NRPN both ways.
    globals[0] = 12;
    globals[1] = 50;
    globals[2] = 1;
    globals[5] = 2;
    globals[6] = 2;

    outgoing.reserve (256);
    // The sender is the last member, so everything deliver() touches exists before the thread
    // starts.
    sender.startThread();
}

SimulatedProphet::~SimulatedProphet()
{
    // Waking the sender makes a pending wait in deliver() return at once instead of running out
    // its up to 50 ms.
    sender.signalThreadShouldExit();
    wake.signal();
    sender.stopThread (2000);
}

std::shared_ptr<SimulatedProphet> SimulatedProphet::shared()
{
    // Held by the instances that list it, not by a static: it goes, and its thread stops, with the
    // last of them, while the process still runs. A static would end it only as the process ends,
    // its thread still running while the library's own statics are already gone.
    static std::mutex lock;
    static std::weak_ptr<SimulatedProphet> current;
    // The lock makes the check and the creation one step, so two instances asking at once get the
    // same instrument.
    const std::scoped_lock hold (lock);
    if (auto existing = current.lock())
        return existing;

    auto made = std::make_shared<SimulatedProphet>();
    // A musician trying the editor on it sees a receive of 400 take the time a real one
    // takes over a cable (tests make their own, fast instruments). It runs for as long as the
    // editor does, so it keeps no log of what it heard: the log would only grow.
    made->setWirePace (1.0);
    made->setLogging (false);
    // Only an absolute path sets a wire file; an unset or relative value leaves wireFile empty,
    // and nothing is written.
    const auto wire = juce::SystemStats::getEnvironmentVariable ("MORVEX_SIMULATOR_WIRE", {});
    if (juce::File::isAbsolutePath (wire))
        made->setWireFile (wire);
    current = made;
    return made;
}

//==============================================================================
void SimulatedProphet::receive (const juce::MidiMessage& delivery)
{
    // The arrival time is read before the lock is taken, so time spent waiting for the lock is not
    // counted.
    const auto time = juce::Time::getMillisecondCounterHiRes();
    const auto* data = delivery.getRawData();
    const auto size = delivery.getRawDataSize();

    const juce::ScopedLock sl (stateLock);
    if (logging)
        deliveryLog.push_back ({ time, std::vector<uint8_t> (data, data + size) });

    // A message may span several deliveries, because partial and the parser flags outlive this
    // call.
    for (int i = 0; i < size; ++i)
        handleByte (data[i], time);
}

void SimulatedProphet::handleByte (uint8_t byte, double time)
{
    if (byte >= 0xF8) // real-time messages may appear anywhere, even inside a SysEx
    {
        handleMessage ({ byte }, time);
        return;
    }

    // After a cut dump, the leftover data bytes and its F7 are swallowed; the first other status
    // byte ends the skip and is then parsed normally.
    if (skippingCutDump)
    {
        if (byte < 0x80 || byte == 0xF7)
            return;
        skippingCutDump = false;
    }

    if (inSysex)
    {
        // The check runs before the byte is added, when exactly half a program dump has gathered.
        // The abandoned dump is dropped, and the current byte is parsed again with the skip
        // already on.
        if (partial.size() == (size_t) ProgramSysex::programDumpSize / 2 && partial[1] == ProgramSysex::manufacturerId
            && partial[3] == ProgramSysex::programDumpCommand && cutsProgramDump())
        {
            inSysex = false;
            partial.clear();
            skippingCutDump = true;
            handleByte (byte, time);
            return;
        }

        if (byte == 0xF7)
        {
            partial.push_back (byte);
            inSysex = false;
            // The bytes are moved out, and partial is cleared because a moved-from vector's
            // contents are not guaranteed.
            auto message = std::move (partial);
            partial.clear();
            handleMessage (message, time);
            return;
        }

        if (byte < 0x80)
        {
            partial.push_back (byte);
            return;
        }

        inSysex = false; // a status byte ends an unterminated SysEx, which is dropped
        partial.clear();
    }

    if (byte == 0xF0)
    {
        inSysex = true;
        // Running status ends with a SysEx, so data bytes after its F7 are dropped as stray until
        // a new status byte comes.
        runningStatus = 0;
        partial.assign (1, byte);
        return;
    }

    if (byte >= 0x80)
    {
        // A channel status sets running status and a system common status clears it. So 90 3C 40
        // 3E 40 yields two note-ons, while F2 followed by more data does not repeat.
        runningStatus = byte < 0xF0 ? byte : 0;
        partial.assign (1, byte);
        if (dataBytesFor (byte) == 0)
        {
            handleMessage (partial, time);
            partial.clear();
        }
        return;
    }

    if (partial.empty())
    {
        if (runningStatus == 0)
            return; // a stray data byte
        // An empty partial means the last message completed; running status restarts one from this
        // data byte.
        partial.assign (1, runningStatus);
    }

    partial.push_back (byte);
    if ((int) partial.size() == 1 + dataBytesFor (partial[0]))
    {
        handleMessage (partial, time);
        partial.clear();
    }
}

void SimulatedProphet::setWireFile (const juce::File& file)
{
    const juce::ScopedLock sl (stateLock);
    wireFile = file;
}

void SimulatedProphet::handleMessage (const std::vector<uint8_t>& message, double time)
{
    if (logging)
        messageLog.push_back ({ time, message });

    // Comparing with a default File tells whether a wire file was named. Each message reopens the
    // file and appends one hex line.
    if (wireFile != juce::File())
        wireFile.appendText (juce::String::toHexString (message.data(), (int) message.size()) + "\n");

    // Kept so that answerProgramRequest can time its dump from this request's arrival.
    messageTime = time;
    if (message[0] == 0xF0)
        handleSysex (message);
    else if (message[0] < 0xF0)
        handleChannelMessage (message);
}

void SimulatedProphet::handleChannelMessage (const std::vector<uint8_t>& message)
{
    // The low nibble gives channel 1 to 16; a listening channel of 0 accepts every channel.
    const int channel = (message[0] & 0x0F) + 1;
    const int listening = globals[2];
    if (listening != 0 && listening != channel)
        return;

    switch (message[0] & 0xF0)
    {
        case 0xB0:
        {
            const int value = message[2];
            switch (message[1])
            {
                case 99: nrpnMsb = value; break;
                case 98: nrpnLsb = value; break;
                case 6:  dataMsb = value; break;
                case 32: pendingBank = value; break;
                case 38:
                {
                    // Only controller 38 applies the NRPN, so 99, 98 and 6 must come first. For
                    // example, 99=0, 98=5, 6=1, 38=2 sets parameter 5 to 130. Values over 255 are
                    // clamped to 255, and a number can change both the edit buffer and a global.
                    const int number = nrpnMsb * 128 + nrpnLsb;
                    const int v = dataMsb * 128 + value;

                    if (number < 100)
                        editBuffer[(size_t) number] = (uint8_t) juce::jmin (v, 255);

                    for (int k = 0; k < GlobalSettings::numGlobals; ++k)
                        if (GlobalSettings::global (k).nrpn == number)
                            globals[(size_t) k] = (uint8_t) juce::jmin (v, 255);
                    break;
                }
                default: break;
            }
            break;
        }

        case 0xC0:
            // The bank comes from the last controller 32 (0 if none was seen). Bank 2 with program
            // 7 loads slot 87 into the edit buffer; anything out of range is ignored.
            if (pendingBank < 10 && message[1] < 40)
            {
                currentGroup = pendingBank;
                currentProgram = message[1];
                editBuffer = slots[(size_t) (currentGroup * 40 + currentProgram)];
            }
            break;

        default:
            break;
    }
}

void SimulatedProphet::handleSysex (const std::vector<uint8_t>& m)
{
    // The play-keys check comes before the manufacturer check. F0 7D 3C 40 F7 plays note 3C at
    // velocity 40, and a velocity of 0 turns 0x9n into the note-off 0x8n.
    if (m.size() >= 2 && m[1] == playKeysId)
    {
        // Someone at its keys: each (note, velocity) pair goes out as the instrument plays it.
        const auto status = (uint8_t) (0x90 | (sendingChannel() - 1));
        for (size_t i = 2; i + 2 < m.size(); i += 2)
            answer ({ m[i + 1] > 0 ? status : (uint8_t) (status - 0x10), m[i], m[i + 1] });
        return;
    }

    if (m.size() < 5 || m[1] != ProgramSysex::manufacturerId || m[2] != ProgramSysex::deviceId)
        return;

    switch (m[3])
    {
        case ProgramSysex::programDumpCommand:
            if (losesProgramDump())
                break;
            // The size check comes first, so the bank and program bytes are read only from a dump
            // of full length.
            if (m.size() >= (size_t) ProgramSysex::programDumpSize && m[4] < 10 && m[5] < 40)
            {
                DSI_Program program;
                program.unpack (m.data() + ProgramSysex::programDumpPayload, (size_t) ProgramSysex::packedSize);
                slots[(size_t) (m[4] * 40 + m[5])] = program.getData();
            }
            break;

        case ProgramSysex::editBufferDumpCommand:
            if (m.size() >= (size_t) ProgramSysex::editBufferDumpSize)
            {
                DSI_Program program;
                program.unpack (m.data() + ProgramSysex::editBufferDumpPayload, (size_t) ProgramSysex::packedSize);
                editBuffer = program.getData();
            }
            break;

        case ProgramSysex::programDumpRequestCommand:
            // A request must hold F0, the two ids, the command, bank, program and F7, which is 7
            // bytes.
            if (m.size() >= 7 && m[4] < 10 && m[5] < 40)
                answerProgramRequest (m[4], m[5]);
            break;

        case ProgramSysex::editBufferDumpRequestCommand:
            answer (ProgramSysex::editBufferDump (editBuffer));
            break;

        case ProgramSysex::globalParameterRequestCommand:
        {
            // The hook's length is clamped to 0 to bufferSize; the dump then adds F0, two ids, the
            // command and F7, for length + 5 bytes.
            const auto length = juce::jlimit (0, GlobalSettings::bufferSize, globalDumpLength());
            std::vector<uint8_t> dump ((size_t) length + 5);
            dump[0] = 0xF0;
            dump[1] = ProgramSysex::manufacturerId;
            dump[2] = ProgramSysex::deviceId;
            dump[3] = ProgramSysex::globalParameterDumpCommand;
            std::copy_n (globals.begin(), length, dump.begin() + 4);
            dump.back() = 0xF7;
            answer (dump);
            break;
        }

        default:
            break;
    }
}

//==============================================================================
void SimulatedProphet::answerProgramRequest (int group, int index)
{
    // Counted before the hook decides, so lost and unanswered requests are counted too.
    ++programAnswers;
    const auto fate = programAnswer (group, index);
    if (fate == Answer::lost || fate == Answer::none)
        return;

    // the neighbouring slot, as an instrument that lost count would answer
    const auto slot = fate == Answer::wrongSlot ? (group * 40 + index + 1) % 400 : group * 40 + index;
    auto dump = ProgramSysex::programDump (slot / 40, slot % 40, slots[(size_t) slot]);
    // A dropout on the cable: the dump stops halfway and never ends; the next message's first
    // byte is all that tells a receiver it is over.
    if (fate == Answer::cut)
        dump.resize (dump.size() / 2);
    answer (dump, messageTime);
}

void SimulatedProphet::answer (const std::vector<uint8_t>& message, double requestTime)
{
    if (! answers())
        return;

    // Only SysEx is split into pieces; a negative piece size or delay from a hook counts as 0.
    const auto pieceSize = juce::jmax (0, answerPieceSize());
    const auto piece = message.front() == 0xF0 && pieceSize > 0 ? (size_t) pieceSize : message.size();
    const auto delayMs = juce::jmax (0, answerDelayMs());

    {
        const juce::ScopedLock sl (outLock);
        // on a cable, an answer starts when the one before it has left
        auto time = juce::Time::getMillisecondCounterHiRes() + delayMs;
        if (wirePace > 0.0)
        {
            // A byte takes 10 bits at 31250 baud, 0.32 ms, times the pace: a 100-byte answer at
            // pace 1 takes 32 ms. Because wireBusyUntil is carried over, a second answer ends 32
            // ms after the first ends.
            time = std::max (time, wireBusyUntil) + wirePace * (double) message.size() * 10.0 * 1000.0 / 31250.0;
            wireBusyUntil = time;
        }
        for (size_t start = 0; start < message.size(); start += piece)
        {
            const auto length = std::min (piece, message.size() - start);
            // the answer counts as handed over with its last piece
            const auto last = start + length >= message.size();
            // Every piece shares the end time. Only the last piece carries requestTime, so
            // deliver() times each dump once, and other answers (requestTime 0) are never timed.
            outgoing.push_back ({ time, juce::MidiMessage (message.data() + start, (int) length), last ? requestTime : 0.0 });
            ++answersQueued;
        }
    }
    // Signalled after outLock is released, so deliver() wakes and works out its wait again.
    wake.signal();
}

void SimulatedProphet::sendToSystem (const std::vector<uint8_t>& bytes)
{
    // The lock keeps the promise that answer()'s hooks run with the state locked.
    const juce::ScopedLock sl (stateLock);
    answer (bytes);
}

int SimulatedProphet::sendingChannel() const
{
    // A listening channel of 0 (all channels) sends on channel 1.
    return juce::jlimit (1, 16, (int) globals[2]);
}

void SimulatedProphet::turnKnob (int parameter, int value)
{
    const juce::ScopedLock sl (stateLock);
    if (juce::isPositiveAndBelow (parameter, 100))
        editBuffer[(size_t) parameter] = (uint8_t) value;

    const auto status = (uint8_t) (0xB0 | (sendingChannel() - 1));
    // Sent in the order 99, 98, 6, 38, which is what handleChannelMessage needs to apply it.
    // Parameters outside 0 to 99 still go out but leave the edit buffer alone.
    const std::pair<int, int> controllers[] = { { 99, parameter >> 7 }, { 98, parameter & 0x7F },
                                                { 6, (value >> 7) & 0x7F }, { 38, value & 0x7F } };
    for (const auto& [controller, data] : controllers)
        answer ({ status, (uint8_t) controller, (uint8_t) data });
}

void SimulatedProphet::connectInput (juce::MidiInputCallback* callback)
{
    const juce::ScopedLock sl (deliverLock);
    connected = callback;
}

void SimulatedProphet::disconnectInput (juce::MidiInputCallback* callback)
{
    // Waits for a delivery in progress: after this the callback is never called again.
    const juce::ScopedLock sl (deliverLock);
    if (connected == callback)
        connected = nullptr;
}

void SimulatedProphet::deliver (const juce::Thread& thread)
{
    std::vector<juce::MidiMessage> due;

    while (! thread.threadShouldExit())
    {
        // The wait is capped at 50 ms even with nothing queued, so a request to exit is seen
        // within that time.
        auto waitMs = 50.0;
        {
            const juce::ScopedLock sl (outLock);
            const auto now = juce::Time::getMillisecondCounterHiRes();

            // Answers leave in the order they were given, each when its time has come.
            size_t n = 0;
            while (n < outgoing.size() && outgoing[n].time <= now)
            {
                if (outgoing[n].requestTime > 0.0)
                {
                    programAnswerMs += now - outgoing[n].requestTime;
                    ++programAnswersTimed;
                }
                due.push_back (outgoing[n++].message);
            }
            outgoing.erase (outgoing.begin(), outgoing.begin() + (std::ptrdiff_t) n);

            if (! outgoing.empty())
                waitMs = juce::jlimit (0.0, 50.0, outgoing.front().time - now);
        }

        {
            // Kept apart from outLock so answers can be queued while the callback runs. Answers
            // that come due while nothing is connected are dropped, yet counted as handed over.
            const juce::ScopedLock sl (deliverLock);
            for (const auto& message : due)
                if (connected != nullptr)
                    connected->handleIncomingMidiMessage (nullptr, message);
        }
        // Counted only after the callbacks return, so waitUntilAnswered ends after the receiver
        // has them.
        answersHandedOver += due.size();
        due.clear();

        // Waits at least 1 ms; a new answer or the destructor cuts the wait short.
        if (waitMs > 0.0)
            wake.wait (juce::jmax (1, (int) waitMs));
    }
}

//==============================================================================
std::vector<SimulatedProphet::Received> SimulatedProphet::deliveries() const
{
    const juce::ScopedLock sl (stateLock);
    return deliveryLog;
}

std::vector<SimulatedProphet::Received> SimulatedProphet::messages() const
{
    const juce::ScopedLock sl (stateLock);
    return messageLog;
}

void SimulatedProphet::clearLog()
{
    const juce::ScopedLock sl (stateLock);
    deliveryLog.clear();
    messageLog.clear();
}

bool SimulatedProphet::waitForMessages (size_t count, int timeoutMs) const
{
    return waitUntil (messageLog, count, timeoutMs);
}

bool SimulatedProphet::waitForDeliveries (size_t count, int timeoutMs) const
{
    return waitUntil (deliveryLog, count, timeoutMs);
}

bool SimulatedProphet::waitUntilAnswered (int timeoutMs) const
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    // Reads both counters without a lock and polls every millisecond. resetProgramAnswers adds the
    // cleared queue to the handed-over count, so the two counts can still meet.
    while (answersHandedOver.load() < answersQueued.load())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        juce::Thread::sleep (1);
    }
    return true;
}

bool SimulatedProphet::waitUntil (const std::vector<Received>& log, size_t count, int timeoutMs) const
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    for (;;)
    {
        {
            // The log is read under stateLock, which receive() holds while appending.
            const juce::ScopedLock sl (stateLock);
            if (log.size() >= count)
                return true;
        }
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        juce::Thread::sleep (2);
    }
}

void SimulatedProphet::setLogging (bool shouldLog)       { const juce::ScopedLock sl (stateLock); logging = shouldLog; }
void SimulatedProphet::setWirePace (double scale)        { const juce::ScopedLock sl (stateLock); wirePace = juce::jmax (0.0, scale); }

void SimulatedProphet::resetProgramAnswers()
{
    const juce::ScopedLock sl (stateLock);
    programAnswers = 0;
    // Called under stateLock before the queue is cleared, so no request falls between the hook's
    // reset and the count's.
    programAnswersReset();

    // answers already on their way no longer count, and are not given
    const juce::ScopedLock ol (outLock);
    // Dropped answers count as handed over, so waitUntilAnswered does not wait for them.
    answersHandedOver += outgoing.size();
    outgoing.clear();
    // With the queue empty, the next answer starts on a free wire.
    wireBusyUntil = 0.0;
    programAnswersTimed = 0;
    programAnswerMs = 0.0;
}

int SimulatedProphet::getProgramAnswerCount() const { const juce::ScopedLock sl (stateLock); return programAnswers; }
int SimulatedProphet::getProgramAnswersHandedOver() const { const juce::ScopedLock ol (outLock); return programAnswersTimed; }
double SimulatedProphet::getProgramAnswerMs() const { const juce::ScopedLock ol (outLock); return programAnswerMs; }

ProgramSysex::Record SimulatedProphet::getProgram (int group, int index) const
{
    const juce::ScopedLock sl (stateLock);
    // Only the combined index is checked, so group 0 index 45 reads slot 45, the slot of group 1
    // index 5; setProgram checks group and index apart.
    return juce::isPositiveAndBelow (group * 40 + index, 400) ? slots[(size_t) (group * 40 + index)] : ProgramSysex::Record {};
}

void SimulatedProphet::setProgram (int group, int index, const ProgramSysex::Record& record)
{
    const juce::ScopedLock sl (stateLock);
    if (juce::isPositiveAndBelow (group, 10) && juce::isPositiveAndBelow (index, 40))
        slots[(size_t) (group * 40 + index)] = record;
}

ProgramSysex::Record SimulatedProphet::getEditBuffer() const { const juce::ScopedLock sl (stateLock); return editBuffer; }
void SimulatedProphet::setEditBuffer (const ProgramSysex::Record& record) { const juce::ScopedLock sl (stateLock); editBuffer = record; }
GlobalSettings::Buffer SimulatedProphet::getGlobals() const { const juce::ScopedLock sl (stateLock); return globals; }
int SimulatedProphet::getCurrentGroup() const   { const juce::ScopedLock sl (stateLock); return currentGroup; }
int SimulatedProphet::getCurrentProgram() const { const juce::ScopedLock sl (stateLock); return currentProgram; }

void SimulatedProphet::setGlobal (int index, uint8_t value)
{
    const juce::ScopedLock sl (stateLock);
    // Only indexes below bufferSize are written; others are ignored.
    if (juce::isPositiveAndBelow (index, GlobalSettings::bufferSize))
        globals[(size_t) index] = value;
}
