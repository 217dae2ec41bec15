/*
 * Tests a simulated instrument, a FaultyProphet, by feeding it raw MIDI bytes through a virtual
 * output port, with no engine in between. Each test builds a Wired fixture and sends byte messages
 * through it. It then checks either the answers gathered by the recording callback, or the
 * instrument's own state: its stored programs, edit buffer, globals, current group and program,
 * and the messages and deliveries it logged. The tests cover dump requests and their replies;
 * answers that are delayed, split or withheld; a SysEx split across several sends; parameter and
 * program changes; and the messages the instrument emits when it turns its own knobs.
 */
#include "support/EngineTestSupport.h"
#include "model/DSI_Program.h"
#include "midi/VirtualMidiOutputPort.h"

namespace
{
/** The simulated instrument with a port pair of its own, without an engine. */
struct Wired
{
    // The recorder is connected before the port's background thread starts, so it is in place
    // before any answer can come back.
    Wired()
    {
        instrument->connectInput (&answers);
        output.startBackgroundThread();
    }

    // The destructor body runs before any member is destroyed, so the instrument is still alive
    // when the recorder is disconnected.
    ~Wired() { instrument->disconnectInput (&answers); }

    // The byte count is cast to int for juce::MidiMessage, and the message is delivered at once
    // rather than scheduled.
    void send (const Bytes& bytes) { output.sendMessageNow (juce::MidiMessage (bytes.data(), (int) bytes.size())); }

    // The declaration order matters: output is initialised from instrument, so instrument must be
    // declared first.
    std::shared_ptr<FaultyProphet> instrument = std::make_shared<FaultyProphet>();
    RecordingCallback answers;
    VirtualMidiOutputPort output { instrument };
};

// Concatenates the pieces in order, so an answer that arrived split can be compared with the whole
// dump.
Bytes join (const std::vector<Bytes>& pieces)
{
    Bytes all;
    for (const auto& p : pieces)
        all.insert (all.end(), p.begin(), p.end());
    return all;
}
}

TEST (SimulatedProphet, AnswersRequestsWithTheInstrumentsDumps)
{
    Wired w;
    auto record = ParTable::initialRecord();
    // Marking one byte of the stored program makes its dump differ from the edit buffer, which
    // keeps the initial record.
    record[17] = 64;
    w.instrument->setProgram (3, 17, record);
    w.instrument->setGlobal (2, 5);

    w.send (ProgramSysex::programDumpRequest (3, 17));
    w.send (ProgramSysex::editBufferDumpRequest());
    w.send (ProgramSysex::globalParameterRequest());
    ASSERT_TRUE (w.answers.waitFor (3));

    const auto answers = w.answers.messages();
    EXPECT_EQ (answers[0], ProgramSysex::programDump (3, 17, record));
    EXPECT_EQ (answers[1], ProgramSysex::editBufferDump (ParTable::initialRecord()));
    // The global reply is 105 bytes: a four-byte header, the values, and a closing 0xF7. Global 2
    // sits at offset 4 + 2, so setGlobal (2, 5) shows up as 5 at index 6.
    ASSERT_EQ (answers[2].size(), 105u);
    EXPECT_EQ (Bytes (answers[2].begin(), answers[2].begin() + 4), (Bytes { 0xF0, 0x01, 0x32, 0x0F }));
    EXPECT_EQ (answers[2][4 + 2], 5);
    EXPECT_EQ (answers[2].back(), 0xF7);

    // Out-of-range requests are not answered.
    w.send ({ 0xF0, 0x01, 0x32, 0x05, 10, 0, 0xF7 });
    // Waiting until the instrument has handled the request means a count still at three shows
    // there was no reply, not merely a slow one.
    EXPECT_TRUE (w.instrument->waitUntilAnswered (2000));
    EXPECT_EQ (w.answers.messages().size(), 3u);
}

TEST (SimulatedProphet, AnswersLateInPiecesOrNotAtAll)
{
    Wired w;
    // Answers come after 150 ms, cut into pieces of 64 bytes.
    w.instrument->setAnswerDelay (150);
    w.instrument->setSysexPieceSize (64);

    const auto asked = juce::Time::getMillisecondCounterHiRes();
    w.send (ProgramSysex::editBufferDumpRequest());
    ASSERT_TRUE (w.answers.waitFor (3));

    const auto pieces = w.answers.messages();
    ASSERT_EQ (pieces.size(), 3u);
    EXPECT_EQ (pieces[0].size(), 64u);
    EXPECT_EQ (pieces[0][0], 0xF0);
    // The 157-byte edit buffer dump cut every 64 bytes gives 64, 64 and 157 - 128 = 29 bytes,
    // hence three pieces.
    EXPECT_EQ (pieces[2].size(), 157u - 128u);
    EXPECT_EQ (join (pieces), ProgramSysex::editBufferDump (ParTable::initialRecord()));
    // The bound is 145 rather than 150, allowing 5 ms for timer resolution.
    EXPECT_GE (w.answers.arrivalTimes().front() - asked, 145.0);

    // A silent instrument still handles the request, as waitUntilAnswered shows, but sends nothing
    // back.
    w.instrument->setSilent (true);
    w.send (ProgramSysex::globalParameterRequest());
    EXPECT_TRUE (w.instrument->waitUntilAnswered (2000));
    EXPECT_EQ (w.answers.messages().size(), 3u);
}

TEST (SimulatedProphet, PutsASysExSentInPiecesTogetherAsTheInstrumentWould)
{
    Wired w;
    auto record = ParTable::initialRecord();
    record[8] = 11;
    const auto dump = ProgramSysex::programDump (4, 39, record);

    // Pieces cut anywhere, with a clock byte in the middle as a real cable may carry. (A piece of
    // three bytes or fewer that starts with a data byte is no message the framework can hold.)
    w.send (Bytes (dump.begin(), dump.begin() + 100));
    w.send ({ 0xF8 });
    // This piece is four bytes long, so per the note above it can still be carried as a message of
    // its own.
    w.send (Bytes (dump.begin() + 100, dump.begin() + 104));
    w.send (Bytes (dump.begin() + 104, dump.end()));

    // The reassembled dump was stored: program 4/39 now holds the changed byte 11.
    EXPECT_EQ (w.instrument->getProgram (4, 39)[8], 11);
    const auto messages = w.instrument->messages();
    ASSERT_EQ (messages.size(), 2u);
    EXPECT_EQ (messages[0].bytes, Bytes { 0xF8 });
    EXPECT_EQ (messages[1].bytes, dump);
    // Four deliveries make two messages: the clock byte on its own, and the three dump pieces
    // joined into one SysEx.
    EXPECT_EQ (w.instrument->deliveries().size(), 4u);
}

TEST (SimulatedProphet, AppliesParameterAndProgramMessages)
{
    Wired w;
    auto stored = ParTable::initialRecord();
    stored[13] = 55;
    w.instrument->setProgram (7, 12, stored);

    // An NRPN on the first channel: CC 99 and CC 98 give parameter number 0 * 128 + 17 = 17, then
    // CC 6 and CC 38 give value 0 * 128 + 90 = 90.
    w.send ({ 0xB0, 99, 0 });
    w.send ({ 0xB0, 98, 17 });
    w.send ({ 0xB0, 6, 0 });
    w.send ({ 0xB0, 38, 90 });
    EXPECT_EQ (w.instrument->getEditBuffer()[17], 90);

    w.send ({ 0xB0, 38, 91 }); // the number is remembered
    EXPECT_EQ (w.instrument->getEditBuffer()[17], 91);

    w.send ({ 0xB1, 38, 5 }); // another channel: not for this instrument
    EXPECT_EQ (w.instrument->getEditBuffer()[17], 91);

    // With 8 in CC 99 the parameter number addresses the globals instead of the edit buffer:
    // global 3 receives 2.
    for (const Bytes& m : { Bytes { 0xB0, 99, 8 }, Bytes { 0xB0, 98, 3 }, Bytes { 0xB0, 6, 0 }, Bytes { 0xB0, 38, 2 } })
        w.send (m);
    EXPECT_EQ (w.instrument->getGlobals()[3], 2);

    // Bank select (CC 32) with 7 followed by program change 12 selects group 7, program 12, and
    // loads that stored program into the edit buffer; this is why byte 13 reads 55.
    w.send ({ 0xB0, 32, 7 });
    w.send ({ 0xC0, 12 });
    EXPECT_EQ (w.instrument->getCurrentGroup(), 7);
    EXPECT_EQ (w.instrument->getCurrentProgram(), 12);
    EXPECT_EQ (w.instrument->getEditBuffer()[13], 55);

    // A received edit buffer dump replaces the whole edit buffer.
    w.send (ProgramSysex::editBufferDump (ParTable::initialRecord()));
    EXPECT_EQ (w.instrument->getEditBuffer(), ParTable::initialRecord());
}

TEST (SimulatedProphet, TurnsItsOwnKnobs)
{
    Wired w;
    // With global 2 set to 4, the knob's messages go out with status 0xB3, the fourth channel.
    w.instrument->setGlobal (2, 4);
    w.instrument->turnKnob (17, 200);
    ASSERT_TRUE (w.answers.waitFor (4));

    // The value 200 is split as 1 * 128 + 72, giving 1 in CC 6 and 72 in CC 38.
    EXPECT_EQ (w.answers.messages(), (std::vector<Bytes> { { 0xB3, 99, 0 }, { 0xB3, 98, 17 }, { 0xB3, 6, 1 }, { 0xB3, 38, 72 } }));
    EXPECT_EQ (w.instrument->getEditBuffer()[17], 200);
}
