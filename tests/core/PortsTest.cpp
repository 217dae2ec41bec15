/*
 * Checks how the ports settings file is read and written by PortSettings, and how the engine opens
 * MIDI ports from the saved names. The file is text fields, each ended by its own marker byte:
 * input name, output name, a third name and a sysex size. Parse cases cover missing, repeated and
 * misordered markers. The engine tests run through EngineRig, which supplies virtual devices and a
 * settings folder, and check that ports are found by name, that failure or NONE leaves them
 * closed, that reopening under load delivers whole messages, and that input arriving the moment a
 * port opens is handled.
 */
#include "store/SettingsFolder.h"
#include "support/EngineTestSupport.h"

namespace
{
// Joins the parts byte for byte with no separators, so the marker strings are what divide the
// fields.
Bytes portsFile (std::initializer_list<std::string> parts)
{
    Bytes bytes;
    for (const auto& part : parts)
        bytes.insert (bytes.end(), part.begin(), part.end());
    return bytes;
}

// The four markers end the input, output, third and sysex-size fields, in that order.
const std::string inMark = "\x0f", outMark = "\x10", thirdMark = "\x11", endMark = "\x12";
}

TEST (PortSettings, FileBytesGiveSettings)
{
    const struct
    {
        const char* what;
        Bytes file;
        const char *input, *output, *thirdName, *sysex;
        int choice;
        bool usable;
    } cases[] = {
        { "complete", portsFile ({ "Synth In", inMark, "Synth Out", outMark, "NONE", thirdMark, "1", endMark }), "Synth In", "Synth Out", "NONE", "1", 1, true },
        { "input only", portsFile ({ "NONE", inMark }), "NONE", "NONE", "NONE", "0", 0, true },
        { "input name, nothing else", portsFile ({ "Keys", inMark }), "Keys", "NONE", "NONE", "0", 0, true },
        { "no third marker: output stays", portsFile ({ "A In", inMark, "B Out", outMark }), "A In", "NONE", "NONE", "0", 0, true },
        { "size text not a number", portsFile ({ "X12", inMark, "Y12", outMark, "Z", thirdMark, "abc", endMark }), "X12", "Y12", "Z", "0", 0, true },
        { "size 0", portsFile ({ "X12", inMark, "Y12", outMark, "Z", thirdMark, "0", endMark }), "X12", "Y12", "Z", "0", 0, true },
        { "last marker counts", portsFile ({ "a", inMark, "b", inMark, "Out", outMark, "T", thirdMark, "1", endMark }), "a\x0f" "b", "Out", "T", "1", 1, true },
        { "markers out of order read nothing past them", portsFile ({ "x", outMark, "In", inMark, "T", thirdMark }), "x\x10In", "", "In\x0fT", "0", 0, true },
        { "two bytes: rewrite", portsFile ({ "ab" }), "NONE", "NONE", "NONE", "0", 0, false },
        { "empty", Bytes {}, "NONE", "NONE", "NONE", "0", 0, false },
    };

    // Each case parses into fresh settings. Fields the file does not reach keep the defaults
    // "NONE" and "0", and the choice is 1 only when the sysex text reads "1". A file of two bytes
    // or fewer reads as unusable.
    for (const auto& c : cases)
    {
        PortSettings settings;
        int choice = 0;
        EXPECT_EQ (PortSettings::parse (c.file.data(), c.file.size(), settings, choice), c.usable) << c.what;
        EXPECT_EQ (settings.input, juce::String (c.input)) << c.what;
        EXPECT_EQ (settings.output, juce::String (c.output)) << c.what;
        EXPECT_EQ (settings.third, juce::String (c.thirdName)) << c.what;
        EXPECT_EQ (settings.sysexSize, juce::String (c.sysex)) << c.what;
        EXPECT_EQ (choice, c.choice) << c.what;
    }
}

TEST (PortSettings, SaveAndLoadRoundTrip)
{
    PortSettings saved;
    // A non-ASCII input name checks that the name survives the round trip as UTF-8.
    saved.input = juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 MIDI In"));
    saved.output = "USB MIDI Out 2";
    saved.third = "Third";
    saved.sysexSize = "1";

    const auto bytes = saved.serialise();
    PortSettings loaded;
    int choice = 0;
    ASSERT_TRUE (PortSettings::parse (bytes.getData(), bytes.getSize(), loaded, choice));
    EXPECT_EQ (loaded.input, saved.input);
    EXPECT_EQ (loaded.output, saved.output);
    EXPECT_EQ (loaded.third, saved.third);
    EXPECT_EQ (choice, 1);

    // The default file is four default fields plus four markers: 4 + 1 + 4 + 1 + 4 + 1 + 1 + 1 =
    // 17 bytes. The literal is split after "\x11" because C++ would otherwise read the following
    // "0" as part of that hex escape.
    EXPECT_EQ (PortSettings().serialise(), juce::MemoryBlock ("NONE\x0fNONE\x10NONE\x11" "0\x12", 17));
}

TEST (Ports, AFreshStartWritesTheDefaultsAndOpensNothing)
{
    EngineRig rig;
    auto& engine = rig.start();
    EXPECT_FALSE (engine.getPorts().isInputOpen());
    EXPECT_FALSE (engine.getPorts().isOutputOpen());
    // A fresh start with no settings file writes the default file and opens no port.
    EXPECT_EQ (rig.folder.read (SettingsFolder::portsFileName), portsFile ({ "NONE", inMark, "NONE", outMark, "NONE", thirdMark, "0", endMark }));
}

TEST (Ports, ASavedPortIsFoundByNameAfterTheListChangedOrder)
{
    // The two other devices come first, which puts the instrument at output index 2.
    EngineRig rig ({ "Other One", "Other Two" });
    {
        auto& engine = rig.startConnected();
        EXPECT_TRUE (engine.getPorts().isOutputOpen());
        EXPECT_EQ (engine.getPorts().getOutputIndex(), 2);
        engine.getPorts().setSysexSizeChoice (1);
        engine.savePortSettings();
        rig.stop();
    }

    // Restarting with the instrument listed first: the saved name now resolves to index 0, so
    // ports are looked up by name, not by saved index.
    rig.devices->setVirtualDevices ({ rig.instrument, std::make_shared<SimulatedProphet> ("Other One") });
    auto& engine = rig.start();
    EXPECT_TRUE (engine.getPorts().isInputOpen());
    EXPECT_TRUE (engine.getPorts().isOutputOpen());
    EXPECT_EQ (engine.getPorts().getOutputIndex(), 0);
    EXPECT_EQ (engine.getPorts().getSysexSizeChoice(), 1);

    // And it talks to the right device.
    engine.sendRequest (MidiCntrState::editBufferRequest, 0, 0);
    // A request sent after the restart must reach the instrument itself.
    EXPECT_TRUE (rig.instrument->waitForMessages (1, 2000));
}

TEST (Ports, SavedNamesThatOpenNothing)
{
    const struct { const char* what; std::string name; std::vector<juce::String> devices; int expectedIndex; } cases[] = {
        { "two characters", "AB", { "AB" }, -1 },
        { "the file's word for no port", "NONE", { "NONE" }, -1 },
        { "device gone", "Gone Synth", { "Another" }, -1 },
        { "case differs", "simulated prophet-5", {}, -1 },
        { "first of two alike", "Twin", { "Twin", "Twin" }, 0 },
    };

    // Names that are too short, "NONE", absent or differing in case open no output. With two
    // devices of the same name, the first is opened. In every case the saved name is kept in the
    // settings as written.
    for (const auto& c : cases)
    {
        EngineRig rig (c.devices);
        rig.folder.write (SettingsFolder::portsFileName, portsFile ({ c.name, inMark, c.name, outMark, "NONE", thirdMark, "0", endMark }));
        auto& engine = rig.start();

        EXPECT_EQ (engine.getPorts().isOutputOpen(), c.expectedIndex >= 0) << c.what;
        EXPECT_EQ (engine.getPorts().getOutputIndex(), c.expectedIndex) << c.what;
        EXPECT_EQ (engine.getPortSettings().output, juce::String (c.name)) << c.what << ": the name is kept";
    }
}

TEST (Ports, ADeviceThatFailsToOpenStaysClosedAndSendsNothing)
{
    EngineRig rig;
    rig.instrument->setAvailable (false);
    auto& engine = rig.startConnected();

    // A device that cannot open leaves the output closed, but the settings still hold its name.
    EXPECT_FALSE (engine.getPorts().isOutputOpen());
    EXPECT_EQ (engine.getPorts().getOutputIndex(), 0);
    EXPECT_EQ (engine.getPortSettings().output, SimulatedProphet::defaultName);
    engine.sendParameter (3, 1, 0, 48000);
    engine.requestGlobals();
    rig.settle();
    // Nothing was delivered, so sends to a closed port are dropped.
    EXPECT_TRUE (rig.instrument->deliveries().empty());
}

TEST (Ports, ChoosingNoneClosesAndIsRemembered)
{
    EngineRig rig;
    auto& engine = rig.startConnected();
    // Index 0 in the port lists stands for no port, and choosing it closes the port and stores
    // "NONE".
    engine.selectInputPort (0);
    engine.selectOutputPort (0);
    EXPECT_FALSE (engine.getPorts().isInputOpen());
    EXPECT_FALSE (engine.getPorts().isOutputOpen());
    EXPECT_EQ (engine.getPortSettings().input, "NONE");
    engine.savePortSettings();
    rig.stop();

    auto& again = rig.start();
    EXPECT_FALSE (again.getPorts().isInputOpen());
    EXPECT_FALSE (again.getPorts().isOutputOpen());
}

TEST (Ports, ClosingWhileAnotherThreadSendsIsSafe)
{
    EngineRig rig;
    auto& engine = rig.startConnected();
    std::atomic<bool> running { true };

    // Sends controller values continuously while the main thread closes and reopens the output 50
    // times.
    std::thread sender ([&]
    {
        int v = 0;
        while (running)
            engine.sendParameter (17, (v++) % 120, 0, 48000);
    });

    for (int i = 0; i < 50; ++i)
    {
        engine.openOutput (0);
        engine.openOutput (1);
    }

    running = false;
    sender.join();

    // The port still works, and nothing was mangled on its way: every delivery is one whole
    // controller message of an NRPN on the instrument's channel.
    EXPECT_TRUE (engine.getPorts().isOutputOpen());
    rig.settle();
    const auto before = rig.instrument->deliveries().size();
    engine.sendParameter (3, 121, 0, 48000); // another number: the full form
    const auto all = rig.wire (before + 4);
    // Per the MIDI standard, 0xB0 is a control change on channel 1. Every delivery has to be that
    // whole 3-byte message.
    for (const auto& m : all)
        ASSERT_TRUE (m.size() == 3 && m[0] == 0xB0) << "a delivery of " << m.size() << " bytes";
    std::vector<int> last;
    // The last four controller numbers, 99, 98, 6 and 38, are the standard NRPN select MSB and LSB
    // followed by data entry MSB and LSB, and the final data byte carries the value 121.
    for (auto m = all.end() - 4; m != all.end(); ++m)
        last.push_back ((*m)[1]);
    EXPECT_EQ (last, (std::vector<int> { 99, 98, 6, 38 }));
    EXPECT_EQ (all.back()[2], 121);
}

TEST (Ports, AnInstrumentThatSpeaksTheMomentItsPortOpensFindsTheEngineReady)
{
    // A device that has something to say as soon as it is connected (a dump queued for another
    // instance on a shared instrument, a program change from a player): the saved input opens as
    // the engine starts, and what arrives must find the groups and the sound already made.
    struct Chatty final : VirtualMidiEndpoint
    {
        juce::String getDeviceName() const override { return "Chatty"; }
        void receive (const juce::MidiMessage&) override {}
        // Delivers a program dump and a program change synchronously from inside connectInput, so
        // they arrive before the engine's start has returned.
        void connectInput (juce::MidiInputCallback* callback) override
        {
            const auto dump = ProgramSysex::programDump (2, 3, record);
            callback->handleIncomingMidiMessage (nullptr, juce::MidiMessage (dump.data(), (int) dump.size()));
            callback->handleIncomingMidiMessage (nullptr, juce::MidiMessage::programChange (1, 7));
        }
        void disconnectInput (juce::MidiInputCallback*) override {}
        ProgramSysex::Record record = ParTable::initialRecord();
    };

    EngineRig rig;
    auto chatty = std::make_shared<Chatty>();
    // Changing byte 20 makes the dumped record differ from the initial record, so the check at the
    // end shows that the dump was stored.
    chatty->record[20] = 99;
    rig.devices->setVirtualDevices ({ chatty, rig.instrument });
    rig.folder.write (SettingsFolder::portsFileName, portsFile ({ "Chatty", inMark, "NONE", outMark, "NONE", thirdMark, "0", endMark }));

    auto& engine = rig.start();
    EXPECT_TRUE (engine.getPorts().isInputOpen());
    EXPECT_EQ (engine.getInstrumentBank (2).programRecord (3), chatty->record);
    // The dump targets group 2 and the following program change selects program 7, so the loaded
    // index is 2 * 40 + 7 = 87.
    EXPECT_EQ (engine.loadedProgramIndex(), 2 * 40 + 7) << "the program change after the dump selects in its group";
}
