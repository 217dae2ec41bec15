/*
 * Tests that the engine's instrument sync sends the edit buffer to a simulated instrument at the
 * right moments. The moments covered are after a host restore settles, on whole-program
 * replacement, on reopening a closed output, on paste, and on standalone reset. It must never echo
 * back what the instrument sent, and polling must start only once an instance is used. SyncRig
 * turns polling off and drives `poll` from its own millisecond clock, so each test decides exactly
 * when time passes. Sent dumps are read back by unpacking the edit-buffer messages the instrument
 * logged.
 */
#include "EditorRig.h"
#include "model/DSI_Program.h"

#include <thread>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations") // the legacy parameter interface

namespace
{
/** The edit-buffer dumps among what the instrument heard, unpacked. */
std::vector<ProgramSysex::Record> dumpsHeard (ProcessorRig& rig)
{
    // Only messages with both the dump length and the dump command byte at index 3 are unpacked;
    // other traffic such as requests or program changes is skipped.
    std::vector<ProgramSysex::Record> records;
    for (const auto& m : heard (rig))
        if (m.size() == (size_t) ProgramSysex::editBufferDumpSize && m[3] == ProgramSysex::editBufferDumpCommand)
        {
            DSI_Program program;
            // The payload starts at a fixed offset into the message, and exactly packedSize bytes
            // are unpacked into a program whose record is then compared as a whole.
            program.unpack (m.data() + ProgramSysex::editBufferDumpPayload, (size_t) ProgramSysex::packedSize);
            records.push_back (program.getData());
        }
    return records;
}

/** A processor on the simulated instrument whose keeping in step is driven by the test's clock. */
struct SyncRig : ProcessorRig
{
    // The base rig's `connect` flag is passed through; every test here uses the default, connected
    // form except those that build a plain ProcessorRig.
    explicit SyncRig (bool connect = true) : ProcessorRig (connect)
    {
        // With automatic polling off, the sync only advances when `after` calls `poll`, so nothing
        // goes out between the test's own steps.
        sync().setPolling (false);
        // Clearing the log and draining events drops what construction produced, so later checks
        // see only what the test itself caused.
        instrument->clearLog();
        events();
    }

    InstrumentSync& sync() { return engine().getInstrumentSync(); }

    /** Lets `ms` pass on the sync's clock. */
    void after (double ms)
    {
        // The clock only moves forward by `ms`; `after (0)` polls at the same instant, which lets
        // the sync notice pending work without any delay elapsing.
        now += ms;
        sync().poll (now);
    }

    /** The sync sees the restore, and the host's restoring is over. */
    void settle()
    {
        after (0);
        // The first poll registers the restore and the second lands a full settle period later. A
        // dump may follow here, which the recall-waiting test relies on.
        after (InstrumentSync::recallSettleMs);
    }

    std::vector<ProgramSysex::Record> dumps() { return dumpsHeard (*this); }

    bool heardEditBufferRequest()
    {
        const auto all = heard (*this);
        // Matches only a complete logged message equal to these five bytes, not one that merely
        // contains them.
        return std::find (all.begin(), all.end(), Bytes { 0xF0, 0x01, 0x32, 0x06, 0xF7 }) != all.end();
    }

    // Starts from the real high-resolution counter so the simulated times passed to `poll` are in
    // the same range as real ones.
    double now = juce::Time::getMillisecondCounterHiRes();
};

// Builds a saved state on an unconnected rig, so making it sends nothing to the instrument used by
// the test.
juce::MemoryBlock editedState (int preset, int cutoff)
{
    ProcessorRig source (false);
    source.processor->setCurrentProgram (preset);
    // Parameter 19 is normalised over 120, so cutoff 33 becomes 33/120 and reappears as 33 at
    // record byte 17, as the later checks expect.
    source.processor->setParameter (19, (float) cutoff / 120.0f);
    juce::MemoryBlock chunk;
    source.processor->getStateInformation (chunk);
    return chunk;
}
}

TEST (InstrumentSync, AProjectsSoundGoesToTheInstrumentOnceTheHostHasFinishedRestoring)
{
    const auto chunk = editedState (4, 33);

    SyncRig rig;
    auto& p = *rig.processor;

    // Hosts restore more than once while a project opens: one dump, after the last of them.
    for (int i = 0; i < 3; ++i)
    {
        p.setStateInformation (chunk.getData(), (int) chunk.getSize());
        // Each restore comes 100 ms after the previous one, which keeps the settle period from
        // running out between them.
        rig.after (100);
    }
    EXPECT_TRUE (rig.dumps().empty()) << "nothing while the host is still restoring";

    // The settle period is counted from the last restore; the extra second then gives the single
    // dump time to go out.
    rig.after (InstrumentSync::recallSettleMs);
    rig.after (1000);
    const auto dumps = rig.dumps();
    ASSERT_EQ (dumps.size(), 1u);
    EXPECT_EQ (dumps[0], rig.engine().getEditBuffer());
    // Byte 17 of the record holds the cutoff that editedState put in, showing the dump carries the
    // restored sound and not the initial one.
    EXPECT_EQ (dumps[0][17], 33);
    EXPECT_FALSE (rig.sync().isRecallSettling());
    EXPECT_EQ (rig.instrument->getEditBuffer(), rig.engine().getEditBuffer());
}

TEST (InstrumentSync, NoRecallIsSentWithTheOptionOffOrTheOutputClosed)
{
    const auto chunk = editedState (4, 33);

    for (const auto closed : { false, true })
    {
        SCOPED_TRACE (closed ? "output closed" : "option off");
        SyncRig rig;
        if (closed)
            rig.engine().selectOutputPort (0);
        else
            rig.engine().setSendProgramOnLoad (false);

        // The same restore as the first test, but with either the send-on-load option off or the
        // output port set to 0.
        rig.processor->setStateInformation (chunk.getData(), (int) chunk.getSize());
        rig.settle();
        rig.after (1000);

        if (closed)
            rig.engine().selectOutputPort (1); // open again, to hear that nothing was sent
        EXPECT_TRUE (rig.dumps().empty());
    }
}

TEST (InstrumentSync, AProgramChosenAsAWholeGoesToTheInstrumentOnceWithTheOptionOn)
{
    struct Case
    {
        const char* what;
        std::function<void (SyncRig&)> replace;
    };

    const auto stored = [] (uint8_t cutoff)
    {
        auto record = ParTable::initialRecord();
        record[17] = cutoff;
        // The initial record with only byte 17 changed, so each case differs from the starting
        // sound.
        return ProgramSysex::Record (record);
    };

    const Case cases[] = {
        { "host preset", [] (SyncRig& r) { r.processor->setCurrentProgram (7); } },
        { "loaded file", [&] (SyncRig& r) { r.engine().storeProgram (false, 0, 0, stored (21)); } },
        { "library entry", [&] (SyncRig& r)
          {
              juce::MemoryOutputStream chunk;
              // A 28-byte header precedes the raw record in the chunk handed to the program-state
              // call.
              chunk.write ("Ph_5MorvexSettingsVersion100", 28);
              const auto record = stored (22);
              chunk.write (record.data(), record.size());
              r.processor->setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getDataSize());
          } },
    };

    for (const auto on : { true, false })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.what) + (on ? ", option on" : ", option off"));
            SyncRig rig;
            rig.engine().setSendProgramChanges (on);
            c.replace (rig);
            // The zero-delay poll picks up the replacement; the next poll, a second later, lets
            // any dump finish going out.
            rig.after (0);
            rig.after (1000);

            const auto dumps = rig.dumps();
            // With program changes on, each of the three ways gives exactly one dump; with them
            // off, none.
            ASSERT_EQ (dumps.size(), on ? 1u : 0u);
            if (on)
            {
                EXPECT_EQ (dumps[0], rig.engine().getEditBuffer());
            }
        }
}

TEST (InstrumentSync, WhatAClosedOutputMissedGoesOutOnceItOpensAgain)
{
    const auto stored = []
    {
        auto record = ParTable::initialRecord();
        record[17] = 21;
        return ProgramSysex::Record (record);
    }();
    const struct
    {
        const char* what;
        std::function<void (SyncRig&)> whileClosed;
        // A value of 0 or above is the cutoff expected in the dump once the output reopens.
        int cutoffSent; // -1: nothing is sent
    } cases[] = {
        { "a knob turned", [] (SyncRig& r) { r.processor->setParameter (19, 53.0f / 120.0f); }, 53 },
        { "a program chosen as a whole", [&] (SyncRig& r) { r.engine().storeProgram (false, 0, 0, stored); }, 21 },
        { "nothing", [] (SyncRig&) {}, -1 },
        { "a knob turned, then the instrument's own program", [] (SyncRig& r)
          {
              r.processor->setParameter (19, 53.0f / 120.0f);
              // Storing the current edit buffer with the instrument as origin makes the earlier
              // knob edit count as already matching the instrument, so nothing is owed.
              r.engine().storeProgram (false, 0, 0, r.engine().getEditBuffer(), InstrumentSync::Origin::instrument);
          }, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SyncRig rig;
        rig.engine().selectOutputPort (0);
        c.whileClosed (rig);
        rig.after (0);
        rig.after (1000);
        // Draining events here keeps this phase's events out of the check for editedSoundSent
        // after the port reopens.
        rig.events();
        // Unsent edits are flagged exactly in the cases that later expect a dump.
        EXPECT_EQ (rig.sync().hasUnsentEdits(), c.cutoffSent >= 0);

        rig.engine().selectOutputPort (1);
        rig.after (0);
        rig.after (1000);
        const auto dumps = rig.dumps();
        ASSERT_EQ (dumps.size(), c.cutoffSent >= 0 ? 1u : 0u);
        const auto events = rig.events();
        // The sync also reports the send as a state event, and only when a dump was actually sent.
        const auto told = std::find (events.begin(), events.end(), StateEvent::editedSoundSent) != events.end();
        EXPECT_EQ (told, c.cutoffSent >= 0);
        if (c.cutoffSent >= 0)
        {
            EXPECT_EQ (dumps[0][17], c.cutoffSent);
            EXPECT_EQ (rig.instrument->getEditBuffer(), rig.engine().getEditBuffer());
        }
    }
}

TEST (InstrumentSync, APastedProgramGoesOnceAndACopyItSentItselfGoesNoMore)
{
    for (const auto on : { true, false })
    {
        SCOPED_TRACE (on ? "option on" : "option off");
        EditorRig rig;
        auto& sync = rig.engine().getInstrumentSync();
        sync.setPolling (false);
        rig.engine().setSendProgramChanges (on);

        // Copy sends the program itself, as the SEND command does.
        rig.main->getCommands().invoke (EditorCommands::copyProgram);
        const auto copied = rig.engine().getEditBuffer();
        rig.processor->setCurrentProgram (5);
        // One second past real time, so this poll flushes everything the copy and the preset
        // change queued.
        const auto now = juce::Time::getMillisecondCounterHiRes() + 1000.0;
        sync.poll (now);
        // `heard` waits for what was sent to arrive; clearing the log afterwards leaves only what
        // the paste sends.
        heard (rig); // all of that has arrived
        rig.instrument->clearLog();

        rig.main->getCommands().invoke (EditorCommands::pasteProgram);
        EXPECT_EQ (rig.engine().getEditBuffer(), copied);
        // Polls 10 ms and 1000 ms after the flush, mirroring the zero-delay and one-second polls
        // used elsewhere.
        sync.poll (now + 10.0);
        sync.poll (now + 1000.0);

        const auto dumps = dumpsHeard (rig);
        ASSERT_EQ (dumps.size(), on ? 1u : 0u);
        if (on)
        {
            EXPECT_EQ (dumps[0], copied);
        }
    }
}

TEST (InstrumentSync, ThePluginsResetInTheStandaloneAppGoesToTheInstrument)
{
    // The app makes its processor at start, and a new one for "Reset to default state".
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    { SyncRig start; }
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    SyncRig reset;
    // Restores the default wrapper type so rigs made by later tests are not treated as standalone.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

    reset.after (0);
    const auto dumps = reset.dumps();
    ASSERT_EQ (dumps.size(), 1u);
    EXPECT_EQ (dumps[0], reset.engine().getEditBuffer());
}

TEST (InstrumentSync, WhatTheInstrumentSentIsNeverSentBack)
{
    SyncRig rig;
    auto record = ParTable::initialRecord();
    record[17] = 99;
    rig.instrument->setEditBuffer (record);

    // The user picks a preset, and before it goes out the instrument's own program arrives.
    rig.processor->setCurrentProgram (2);
    // The replacement count rises when the instrument's answer replaces the edit buffer; waiting
    // on it avoids checking before the reply lands.
    const auto count = rig.sync().replacementCount();
    rig.engine().sendRequest (MidiCntrState::editBufferRequest, 0, 0);
    ASSERT_TRUE (pumpUntil ([&] { return rig.sync().replacementCount() > count; }));
    // The instrument's cutoff of 99 has replaced the chosen preset's, so the pending preset is
    // superseded rather than sent.
    EXPECT_EQ (rig.engine().getEditBuffer()[17], 99);

    rig.after (0);
    rig.after (1000);
    EXPECT_TRUE (rig.dumps().empty());
    EXPECT_EQ (rig.instrument->getEditBuffer()[17], 99);

    // A program change from the instrument, too.
    rig.instrument->sendToSystem ({ 0xC0, 0x05 });
    ASSERT_TRUE (pumpUntil ([&] { return rig.engine().getCurrentProgram() == 5; }));
    // Even a full second later, no dump follows the instrument's own program change.
    rig.after (1000);
    EXPECT_TRUE (rig.dumps().empty());
}

TEST (InstrumentSync, GoingOnLineAsksForTheInstrumentsProgramUnlessARecallWaits)
{
    // A new instance: the panel starts from what the instrument plays.
    {
        SyncRig rig;
        auto record = ParTable::initialRecord();
        record[17] = 101;
        rig.instrument->setEditBuffer (record);

        rig.engine().requestGlobals();
        ASSERT_TRUE (pumpUntil ([&] { return rig.engine().isOnline(); }));
        const auto count = rig.sync().replacementCount();
        rig.after (0);
        // The edit-buffer request goes out on the first poll after coming online, and only for
        // this first contact.
        ASSERT_TRUE (rig.heardEditBufferRequest());
        ASSERT_TRUE (pumpUntil ([&] { return rig.sync().replacementCount() > count; }));
        EXPECT_EQ (rig.engine().getEditBuffer()[17], 101);

        // Asking again while in contact (every change in the MIDI setup does) asks no program.
        rig.instrument->clearLog();
        rig.engine().requestGlobals();
        ASSERT_TRUE (pumpUntil ([&] { return rig.engine().isOnline(); }));
        rig.after (0);
        EXPECT_FALSE (rig.heardEditBufferRequest());
    }

    // A sound of the user's own on the panel is not wiped out by the instrument's.
    {
        SyncRig rig;
        // 0.25 × 120 = 30, which must still be in the edit buffer after going online, since no
        // request was sent to replace it.
        rig.processor->setParameter (19, 0.25f);
        rig.engine().requestGlobals();
        ASSERT_TRUE (pumpUntil ([&] { return rig.engine().isOnline(); }));
        rig.after (0);
        EXPECT_FALSE (rig.heardEditBufferRequest());
        EXPECT_EQ (rig.engine().getEditBuffer()[17], 30);
    }

    // A project opened before the instrument answered: its sound goes again, nothing is asked.
    {
        const auto chunk = editedState (4, 33);
        SyncRig rig;
        rig.processor->setStateInformation (chunk.getData(), (int) chunk.getSize());
        rig.settle();
        ASSERT_EQ (rig.dumps().size(), 1u);
        // The dump went out during settle, yet the recall stays waiting because no instrument had
        // answered when it was sent.
        EXPECT_TRUE (rig.sync().isRecallWaiting()) << "no instrument has answered yet";

        rig.instrument->clearLog();
        rig.engine().requestGlobals();
        ASSERT_TRUE (pumpUntil ([&] { return rig.engine().isOnline(); }));
        rig.after (0);
        const auto dumps = rig.dumps();
        // Coming online re-sends the waiting recall instead of asking for the instrument's
        // program, then clears the waiting flag.
        ASSERT_EQ (dumps.size(), 1u);
        EXPECT_EQ (dumps[0][17], 33);
        EXPECT_FALSE (rig.heardEditBufferRequest());
        EXPECT_FALSE (rig.sync().isRecallWaiting());
        EXPECT_EQ (rig.engine().getEditBuffer()[17], 33);
    }
}

TEST (InstrumentSync, TheHostHearsTheNewValuesWithoutGestures)
{
    SyncRig rig;
    auto& p = *rig.processor;
    HostRecorder host;
    p.addListener (&host);

    // Every recorded entry must be of kind 'v', and each listed parameter must appear with the
    // processor's current value.
    const auto expectValuesOnly = [&] (const char* what, const std::vector<int>& hosts)
    {
        SCOPED_TRACE (what);
        const auto entries = host.entries();
        for (const auto& e : entries)
            EXPECT_EQ (e.kind, 'v') << e;
        for (const auto h : hosts)
            EXPECT_NE (std::find_if (entries.begin(), entries.end(), [&] (const HostRecorder::Entry& e) { return e.index == h && e.value == p.getParameter (h); }),
                       entries.end()) << "host parameter " << h;
        host.clear();
    };

    // A preset chosen by the host: told at once. FILTER CUTOFF (19) and VOLUME (1) differ between
    // the initial program and "Poly Brass".
    ASSERT_NE (p.getParameter (19), (float) rig.engine().getPluginBank().programRecord (0)[17] / 120.0f);
    p.setCurrentProgram (0);
    expectValuesOnly ("host preset", { 19 });

    // A program from the instrument: told from the message thread's next poll.
    auto record = ParTable::initialRecord();
    record[17] = 5;
    rig.instrument->setEditBuffer (record);
    const auto count = rig.sync().replacementCount();
    rig.engine().sendRequest (MidiCntrState::editBufferRequest, 0, 0);
    ASSERT_TRUE (pumpUntil ([&] { return rig.sync().replacementCount() > count; }));
    // The replacement arrived off the message thread; the host hears about it only on this poll.
    rig.after (0);
    expectValuesOnly ("instrument's program", { 19 });

    // Nothing new, nothing told.
    rig.after (0);
    p.setCurrentProgram (0);
    p.setCurrentProgram (0);
    host.clear();
    // Choosing the already-current program again must produce no host entries.
    p.setCurrentProgram (0);
    EXPECT_TRUE (host.entries().empty());

    p.removeListener (&host);
}

TEST (InstrumentSync, PollsOnlyOnceTheInstanceIsUsedAndThenCatchesUpOnWhatWasReplaced)
{
    // A host scanning its plug-ins makes, asks and closes an instance: nothing for it to poll.
    const auto project = editedState (2, 30);
    // `polls` is whether the case alone should start polling; scanning-style calls must not.
    const struct { const char* what; std::function<void (ProcessorRig&)> use; bool polls; } cases[] = {
        { "nothing", [] (ProcessorRig&) {}, false },
        { "names asked", [] (ProcessorRig& r) { r.processor->getProgramName (3); r.processor->getParameterName (5); }, false },
        { "audio", [] (ProcessorRig& r) { r.processor->prepareToPlay (48000.0, 512); }, true },
        { "an editor", [] (ProcessorRig& r) { std::unique_ptr<juce::AudioProcessorEditor> (r.processor->createEditor()); }, true },
        { "a project", [&] (ProcessorRig& r) { r.processor->setStateInformation (project.getData(), (int) project.getSize()); }, true },
        { "a port", [] (ProcessorRig& r) { r.engine().selectOutputPort (1); }, true },
        { "a preset on the message thread", [] (ProcessorRig& r) { r.processor->setCurrentProgram (4); }, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ProcessorRig rig (false);
        EXPECT_FALSE (rig.engine().getInstrumentSync().isPolling());
        c.use (rig);
        EXPECT_EQ (rig.engine().getInstrumentSync().isPolling(), c.polls);
        // Pending message-thread work from each case is run before the next rig is made.
        pumpPending();
    }

    // A preset a host chose from a thread of its own before any use is told to the host once the
    // polling starts.
    ProcessorRig rig (false);
    auto& p = *rig.processor;
    HostRecorder host;
    p.addListener (&host);
    // A preset set from another thread does not start polling on its own.
    std::thread ([&] { p.setCurrentProgram (5); }).join();
    EXPECT_FALSE (rig.engine().getInstrumentSync().isPolling());
    p.prepareToPlay (48000.0, 512);
    // Once audio preparation starts polling, the preset chosen earlier reaches the host listener.
    EXPECT_TRUE (pumpUntil ([&] { return ! host.entries().empty(); }));
    p.removeListener (&host);
}
