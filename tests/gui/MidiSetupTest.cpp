/*
 * Tests the editor's MIDI setup overlay against a simulated instrument. They check that it opens
 * showing the engine's ports, toggles and latency, and that each change goes back into the engine,
 * its settings bytes and the settings or ports files. The local SetupRig opens the window, sends
 * its popup menus through a test callback, waits for the engine to come online and clears the
 * instrument's log, so each test sees only the traffic it causes. Tests drive the window with
 * direct mouse events, button callbacks and menu choices, then pump the message loop until answers
 * or delayed closes arrive. Several tests build a second MidiCntrState on the same folder to check
 * what the next start reads back.
 */
#include "EditorRig.h"
#include "MouseEvents.h"
#include "PlayingHead.h"
#include "store/SettingsFolder.h"

#include <gtest/gtest.h>

using MouseEvents::at;

namespace
{
/** An editor with the MIDI setup window open; its menus pick `pick` (0: dismissed). */
struct SetupRig : EditorRig
{
    SetupRig()
    {
        // The about overlay is toggled first, so the setup window opens while another overlay is
        // up.
        main->getOverlays().toggle (OverlayHost::about);
        main->getOverlays().toggle (OverlayHost::midiSetup);
        setup = main->getOverlays().getMidiSetup();
        // Replacing chooseFromMenu keeps every popup out of a real modal menu loop. Each menu
        // shown is counted, and the returned id is whatever pickFrom gives, 0 meaning dismissed.
        setup->chooseFromMenu = [this] (const juce::PopupMenu& menu) { ++menusShown; return pickFrom (menu); };
        // The wait for the engine to be online comes before settling. The log is cleared last, so
        // startup traffic never counts as something a test's click sent.
        pumpUntil ([this] { return engine().isOnline(); });
        settle();
        pumpPending();
        instrument->clearLog();
    }

    // A press and release at the same point, by default 5 pixels into the component, is enough to
    // fire a toggle or label click.
    void click (juce::Component& c, float x = 5.0f, float y = 5.0f)
    {
        c.mouseDown (at (c, x, y));
        c.mouseUp (at (c, x, y));
    }

    // Polls the instrument's log for up to 1000 ms for a message equal to these exact bytes, and
    // returns false on timeout. Callers clear the log before the action they test, or an earlier
    // request would satisfy it.
    bool askedForGlobals()
    {
        const Bytes request { 0xF0, 0x01, 0x32, 0x0E, 0xF7 };
        return pumpUntil ([&]
        {
            for (const auto& m : instrument->messages())
                if (m.bytes == request)
                    return true;
            return false;
        }, 1000);
    }

    // Owned by the overlay host and only valid while the window stays open.
    MIDI_Setup* setup = nullptr;
    int menusShown = 0;
};
}

TEST (MidiSetup, OpensWithThePortsOptionsAndLatencyOfTheEngine)
{
    ProcessorRig rig;
    // Every option is set on the engine before the editor exists, so the values checked below can
    // only have been read when the window opened.
    rig.engine().setSendClock (true);
    rig.engine().setInThru (true);
    rig.engine().getSettings().setByte (SettingsBlock::keyPlayOffset, 1);
    // The first delay entry is 120, the value the sync slider has to show.
    rig.engine().setLatency (0, { 120, 5, 0, 0, 0, 0, 0 });
    rig.engine().setSendProgramChanges (false);
    std::unique_ptr<juce::AudioProcessorEditor> editor (rig.processor->createEditor());
    auto* main = dynamic_cast<MorvexAudioProcessorEditor&> (*editor).getMainComp();
    main->getOverlays().toggle (OverlayHost::midiSetup);
    auto* setup = main->getOverlays().getMidiSetup();
    ASSERT_NE (setup, nullptr);
    EXPECT_FALSE (main->getOverlays().isOpen (OverlayHost::about)); // the setup window closed it

    // Both port lists start with NONE at entry 0, which makes the simulated instrument's port
    // entry 1.
    EXPECT_EQ (setup->getInputNames(), juce::StringArray ("NONE", SimulatedProphet::defaultName));
    EXPECT_EQ (setup->getOutputNames(), juce::StringArray ("NONE", SimulatedProphet::defaultName));
    EXPECT_EQ (setup->getInputEntry(), 1);
    EXPECT_EQ (setup->getOutputEntry(), 1);
    EXPECT_TRUE (setup->isInputOpen());
    EXPECT_TRUE (setup->isOutputOpen());

    // Clock, in-thru, the computer keys (play-offset byte 1) and sending changes (switched off)
    // follow the setters above. Automation, host thru and send-on-load keep the values a fresh
    // engine starts with.
    const std::pair<MIDI_Setup::Toggle, bool> toggles[] = {
        { MIDI_Setup::clockToggle, true }, { MIDI_Setup::automationToggle, false }, { MIDI_Setup::hostThruToggle, true },
        { MIDI_Setup::inThruToggle, true }, { MIDI_Setup::sendOnLoadToggle, true }, { MIDI_Setup::sendChangesToggle, false },
        { MIDI_Setup::computerKeysToggle, true } };
    for (const auto& [t, on] : toggles)
        EXPECT_EQ (setup->getToggle (t).isChecked(), on) << t;

    EXPECT_EQ (setup->getSync().getSlider().getValue(), 120); // 44100 Hz: delay entry 0
    EXPECT_EQ (setup->getSysexLabel().getText(), "256");
    EXPECT_EQ (setup->getManualLabel().getName(), "glbLabel");
    EXPECT_EQ (setup->getManualLabel().getText(), MIDI_Setup::manualText());
    EXPECT_TRUE (setup->getManualLabel().getText().endsWith ("depending on connection"));

    // the window asks the instrument, which answers: on line
    EXPECT_TRUE (pumpUntil ([&] { return setup->getStatusLabel().getText() == "SEQUENTIAL:  PROPHET~5/10 ON-LINE"; }));
}

TEST (MidiSetup, WithoutAnyDeviceThePortBoxesOpenNoMenu)
{
    ScratchFolder folder;
    // Passing false to MidiDevices gives the processor no ports at all, so each box holds only
    // NONE.
    MorvexAudioProcessor processor (std::make_shared<MidiDevices> (false), folder.folder);
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    auto* main = dynamic_cast<MorvexAudioProcessorEditor&> (*editor).getMainComp();
    main->getOverlays().toggle (OverlayHost::midiSetup);
    auto& setup = *main->getOverlays().getMidiSetup();
    int menus = 0;
    // The chooser counts calls, so a nonzero count would show that a menu was opened for a box
    // with nothing to choose.
    setup.chooseFromMenu = [&menus] (const juce::PopupMenu&) { ++menus; return 1; };

    // The port boxes are areas of the setup component, not child components, so the clicks go to
    // the setup at each box's centre.
    for (const auto box : { setup.inputBox(), setup.outputBox() })
        setup.mouseDown (at (setup, (float) box.getCentreX(), (float) box.getCentreY()));
    EXPECT_EQ (menus, 0);
    EXPECT_EQ (setup.getInputNames(), juce::StringArray ("NONE"));
    EXPECT_TRUE (pumpUntil ([&] { return setup.getStatusLabel().getText() == "SEQUENTIAL:  PROPHET~5/10 OFF-LINE"; }));
}

TEST (MidiSetup, EachOptionSetsTheEngineAndItsSettingsByteAndAsksForTheGlobals)
{
    // Pairs a toggle with the settings byte it writes and a getter for the engine flag it drives.
    struct Case
    {
        MIDI_Setup::Toggle toggle;
        int offset;
        std::function<bool (MidiCntrState&)> flag;
    };
    const Case cases[] = {
        { MIDI_Setup::clockToggle, SettingsBlock::sendClockOffset, [] (MidiCntrState& e) { return e.isSendClockOn(); } },
        { MIDI_Setup::automationToggle, SettingsBlock::programChangeAutomationOffset, [] (MidiCntrState& e) { return e.isProgramChangeAutomationOn(); } },
        { MIDI_Setup::hostThruToggle, SettingsBlock::hostThruOffset, [] (MidiCntrState& e) { return e.isHostThruOn(); } },
        { MIDI_Setup::inThruToggle, SettingsBlock::inThruOffset, [] (MidiCntrState& e) { return e.isInThruOn(); } },
    };

    SetupRig rig;
    const auto settingsFile = rig.folder.file (SettingsFolder::settingsFileName);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.toggle);
        auto& toggle = rig.setup->getToggle (c.toggle);
        const auto was = c.flag (rig.engine());
        // Deleting the file and clearing the log before each click means the saved file and the
        // globals request can only come from that click.
        settingsFile.deleteFile();
        rig.instrument->clearLog();

        rig.click (toggle);
        EXPECT_EQ (c.flag (rig.engine()), ! was);
        // host thru's "off" has a value of its own (a fresh machine's 0 means on)
        const auto off = c.toggle == MIDI_Setup::hostThruToggle ? SettingsBlock::hostThruSwitchedOff : 0;
        // Switching on writes 1. Switching off writes 0, except for host thru, which writes
        // hostThruSwitchedOff.
        EXPECT_EQ (rig.engine().getSettings().getByte (c.offset), was ? off : 1);
        EXPECT_TRUE (rig.askedForGlobals());
        EXPECT_TRUE (settingsFile.existsAsFile());
    }

    // the computer-key toggle writes its byte and nothing else
    rig.instrument->clearLog();
    settingsFile.deleteFile();
    rig.click (rig.setup->getToggle (MIDI_Setup::computerKeysToggle));
    EXPECT_EQ (rig.engine().getSettings().getByte (SettingsBlock::keyPlayOffset), 1);
    // Settling lets anything the click queued run before the log is checked, so an empty log
    // really means nothing was sent.
    rig.settle();
    EXPECT_TRUE (rig.instrument->messages().empty());
    EXPECT_FALSE (settingsFile.existsAsFile());
}

TEST (MidiSetup, KeepingTheInstrumentInStepIsOnAtFirstAndSwitchesOffIntoTheSettingsFile)
{
    // These bytes record "switched off": 1 turns the option off, and the 0 of a fresh file leaves
    // it on.
    const std::pair<MIDI_Setup::Toggle, int> options[] = { { MIDI_Setup::sendOnLoadToggle, SettingsBlock::sendOnLoadOffOffset },
                                                           { MIDI_Setup::sendChangesToggle, SettingsBlock::sendChangesOffOffset } };
    SetupRig rig;
    const auto settingsFile = rig.folder.file (SettingsFolder::settingsFileName);
    for (const auto& [toggle, offset] : options)
    {
        SCOPED_TRACE (toggle);
        EXPECT_TRUE (rig.setup->getToggle (toggle).isChecked());
        settingsFile.deleteFile();
        rig.click (rig.setup->getToggle (toggle));
        EXPECT_FALSE (rig.setup->getToggle (toggle).isChecked());
        EXPECT_EQ (rig.engine().getSettings().getByte (offset), 1);
        EXPECT_TRUE (settingsFile.existsAsFile());
    }
    EXPECT_FALSE (rig.engine().isSendProgramOnLoadOn());
    EXPECT_FALSE (rig.engine().isSendProgramChangesOn());

    // the next start keeps them off; switched on again, they are on
    MidiCntrState next (std::make_shared<MidiDevices> (false), rig.folder.folder);
    EXPECT_FALSE (next.isSendProgramOnLoadOn());
    EXPECT_FALSE (next.isSendProgramChangesOn());
    // Clicking again turns the option back on in the running engine.
    rig.click (rig.setup->getToggle (MIDI_Setup::sendChangesToggle));
    EXPECT_TRUE (rig.engine().isSendProgramChangesOn());
}

TEST (MidiSetup, HostThruIsOnAtFirstAndSwitchedOffStaysOffAtTheNextStart)
{
    // The folder starts without a settings file, so host thru begins on.
    SetupRig rig; // a machine's first run
    auto& toggle = rig.setup->getToggle (MIDI_Setup::hostThruToggle);
    ASSERT_TRUE (rig.engine().isHostThruOn());
    ASSERT_TRUE (toggle.isChecked());
    rig.click (toggle);
    ASSERT_FALSE (rig.engine().isHostThruOn());

    // the next start reads the settings file the toggle wrote
    MidiCntrState next (std::make_shared<MidiDevices> (false), rig.folder.folder);
    EXPECT_EQ (next.getSettings().getByte (SettingsBlock::hostThruOffset), SettingsBlock::hostThruSwitchedOff);
    EXPECT_FALSE (next.isHostThruOn());

    // a file from before the switched-off value existed holds 0, as a fresh machine's does: on
    next.getSettings().setByte (SettingsBlock::hostThruOffset, 0);
    next.saveSettings();
    MidiCntrState older (std::make_shared<MidiDevices> (false), rig.folder.folder);
    EXPECT_TRUE (older.isHostThruOn());
}

TEST (MidiSetup, ChoosingTheInstrumentsPortsBringsItOnLineAndTheSameEntryReopens)
{
    // With false the rig starts with the output port closed, as checked below, so the ports have
    // to be picked in the window.
    ProcessorRig rig (false);
    std::unique_ptr<juce::AudioProcessorEditor> editor (rig.processor->createEditor());
    auto* main = dynamic_cast<MorvexAudioProcessorEditor&> (*editor).getMainComp();
    main->getOverlays().toggle (OverlayHost::midiSetup);
    auto& setup = *main->getOverlays().getMidiSetup();
    juce::StringArray shown;
    // Records the items of each menu shown and always returns id 2. With NONE first and the
    // instrument second, id 2 picks the instrument.
    setup.chooseFromMenu = [&shown] (const juce::PopupMenu& menu)
    {
        shown.clear();
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            shown.add (it.getItem().text);
        return 2; // the simulated instrument
    };
    EXPECT_FALSE (rig.engine().getPorts().isOutputOpen());

    const auto clickBox = [&setup] (juce::Rectangle<int> box)
    {
        setup.mouseDown (at (setup, (float) box.getCentreX(), (float) box.getCentreY()));
    };
    clickBox (setup.outputBox());
    EXPECT_EQ (shown, juce::StringArray ("NONE", SimulatedProphet::defaultName));
    clickBox (setup.inputBox());
    EXPECT_TRUE (setup.isOutputOpen());
    EXPECT_TRUE (setup.isInputOpen());
    EXPECT_TRUE (pumpUntil ([&] { return setup.getStatusLabel().getText().endsWith ("ON-LINE"); }));

    // the entry already chosen: the port opens again and the instrument is asked again
    rig.instrument->clearLog();
    clickBox (setup.outputBox());
    EXPECT_TRUE (rig.engine().getPorts().isOutputOpen());
    EXPECT_TRUE (rig.instrument->waitForMessages (1, 1000));
    EXPECT_EQ (rig.instrument->messages().front().bytes, (Bytes { 0xF0, 0x01, 0x32, 0x0E, 0xF7 }));

    // OK closes the window and keeps the ports for the next start
    const auto portsFile = rig.folder.file (SettingsFolder::portsFileName);
    // Deleting the ports file first shows that OK itself wrote the chosen port names.
    portsFile.deleteFile();
    setup.stsButtonClicked (&setup.getOkButton(), MIDI_Setup::okId);
    EXPECT_EQ (main->getOverlays().getMidiSetup(), nullptr);
    EXPECT_TRUE (portsFile.loadFileAsString().contains (SimulatedProphet::defaultName));
}

TEST (MidiSetup, TheGlobalsPanelSendsEveryChoiceAndShowsTheInstrumentsValues)
{
    SetupRig rig;
    rig.setup->stsButtonClicked (&rig.setup->getGlobalsButton(), MIDI_Setup::globalsId);
    auto* globals = rig.setup->getGlobals();
    ASSERT_NE (globals, nullptr);
    // The manual label stays hidden while the globals panel covers its place.
    EXPECT_FALSE (rig.setup->getManualLabel().isVisible());
    auto& controls = globals->getControls();
    ASSERT_EQ (controls.size(), GlobalSettings::numGlobals);

    // "Slave" for MIDI CLOCK MODE, then the same again: sent both times
    const std::vector<Bytes> slave { { 0xB0, 99, 8 }, { 0xB0, 98, 3 }, { 0xB0, 6, 0 }, { 0xB0, 38, 2 } };
    // Two rounds of the same menu choice, with the log cleared each time, show that a repeated
    // choice is not dropped as unchanged.
    for (int round = 0; round < 2; ++round)
    {
        rig.instrument->clearLog();
        controls[3]->menuChosen (3);
        EXPECT_EQ (rig.wire (4), slave) << round;
    }

    // the instrument's own values, as its dump brings them
    rig.instrument->setGlobal (0, 0);
    rig.instrument->setGlobal (1, 100);
    rig.main->getOverlays().midiSetupAction (MIDI_SetupListener::globalsRequested, 0);
    // The engine's value for global 1 reaching 100 marks that the dump has been handled and the
    // controls updated.
    ASSERT_TRUE (pumpUntil ([&] { return rig.engine().getGlobals()[1] == 100; }));
    // Each control maps the raw value to its own display: a raw 0 reads "-12" on control 0, and a
    // raw 100 reads "50" on control 1 with knob frame 60.
    EXPECT_EQ (controls[0]->valueText (controls[0]->getValue()), "-12");
    EXPECT_EQ (controls[1]->valueText (controls[1]->getValue()), "50");
    EXPECT_EQ (controls[1]->knobFrame(), 60);

    // the close box: closed a moment later, and the manual settings are back
    const auto box = globals->getCloseBox().getCentre();
    globals->mouseDown (at (*globals, (float) box.x, (float) box.y));
    // The panel is still there straight after the click, because the close happens later on the
    // message loop.
    EXPECT_NE (rig.setup->getGlobals(), nullptr);
    EXPECT_TRUE (pumpUntil ([&] { return rig.setup->getGlobals() == nullptr; }, 1000));
    EXPECT_TRUE (rig.setup->getManualLabel().isVisible());
}

TEST (MidiSetup, TheSysExSizeMenuSetsThePortsChoice)
{
    SetupRig rig;
    // Item 2 is the second menu entry, stored in the ports as choice 1, and the label takes that
    // entry's text.
    rig.pick = 2;
    rig.click (rig.setup->getSysexLabel());
    EXPECT_EQ (rig.shownItems, juce::StringArray ("256", "SySex Size"));
    EXPECT_EQ (rig.engine().getPorts().getSysexSizeChoice(), 1);
    EXPECT_EQ (rig.setup->getSysexLabel().getText(), "SySex Size");
}

TEST (MidiSetup, TheDelaySliderTimesTheNextClockSend)
{
    SetupRig rig;
    rig.processor->setRateAndBufferSizeDetails (44100.0, 512);
    rig.processor->prepareToPlay (44100.0, 512);
    // The window is closed and opened again after prepareToPlay so it reads the 44100 Hz rate now
    // in use.
    rig.engine().setSendClock (true);
    // the window shows the rate the host runs at now
    rig.main->getOverlays().toggle (OverlayHost::midiSetup);
    rig.main->getOverlays().toggle (OverlayHost::midiSetup);
    auto& slider = rig.main->getOverlays().getMidiSetup()->getSync().getSlider();

    // the bar runs from x 18 for 164 pixels over 0..1000 ms: 41 pixels are 250 ms
    slider.mouseDown (at (slider, 59.0f, 9.0f));
    slider.mouseUp (at (slider, 59.0f, 9.0f));
    EXPECT_EQ (slider.getValue(), 250);
    EXPECT_EQ (rig.engine().currentLatencyDelay(), 250);
    EXPECT_EQ (rig.engine().getSettings().getInt (SettingsBlock::delaysOffset), 250);
    ASSERT_TRUE (rig.askedForGlobals()); // what the reopening sent is out of the way

    PlayingHead head;
    // Each block moves the play head by 512 / 44100 × 2, about 0.0232 beats. Eight blocks cover
    // about 93 ms of song time.
    rig.processor->setPlayHead (&head);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer host;
    rig.instrument->clearLog();
    const auto sent = juce::Time::getMillisecondCounterHiRes();
    for (int block = 0; block < 8; ++block)
    {
        rig.processor->processBlock (buffer, host);
        head.ppq += 512.0 / 44100.0 * 2.0; // 120 beats a minute
    }
    // Finds the first delivery that starts with one of the three clock-related status bytes and
    // reports when it arrived.
    const auto clockArrived = [&] (double& time)
    {
        for (const auto& d : rig.instrument->deliveries())
            if (! d.bytes.empty() && (d.bytes[0] == 0xF8 || d.bytes[0] == 0xFB || d.bytes[0] == 0xF2))
            {
                time = d.time;
                return true;
            }
        return false;
    };
    double arrived = 0.0;
    ASSERT_TRUE (pumpUntil ([&] { return clockArrived (arrived); }, 3000));
    // Arrival is measured from just before the first block. The 245 ms bound leaves 5 ms of slack
    // under the 250 ms delay.
    EXPECT_GE (arrived - sent, 245.0);
    // The play head is a local, so the processor drops it before it goes out of scope.
    rig.processor->setPlayHead (nullptr);
}

TEST (MidiSetup, F7AndTheMidiButtonToggleItExceptDuringATransfer)
{
    SetupRig rig;
    // The rig opened the window, so F7 closes it.
    EXPECT_TRUE (rig.main->keyPlayed (MainComp::frontPanel, MainComp::keyF7, false, false, false));
    EXPECT_EQ (rig.main->getOverlays().getMidiSetup(), nullptr);

    // With the instrument silent, the transfer stays busy waiting for its first answer, and the
    // MIDI button must do nothing during that time.
    rig.instrument->setSilent (true); // the transfer waits for its first answer
    ASSERT_TRUE (rig.engine().startTransfer (MidiCntrState::receiveOneGroup, 0));
    rig.main->stsButtonClicked (rig.main->getAppBar().getButton (AppBar::midiId), AppBar::midiId);
    EXPECT_EQ (rig.main->getOverlays().getMidiSetup(), nullptr);
    // Cancelling the transfer and turning replies back on leaves the engine idle, so the next
    // click opens the window.
    rig.engine().cancelTransfer();
    rig.instrument->setSilent (false);

    rig.main->stsButtonClicked (rig.main->getAppBar().getButton (AppBar::midiId), AppBar::midiId);
    ASSERT_NE (rig.main->getOverlays().getMidiSetup(), nullptr);
    // it covers the whole editor, and follows its size
    rig.editor->setSize (900, 600);
    EXPECT_EQ (rig.main->getOverlays().getMidiSetup()->getBounds(), rig.main->getLocalBounds());
}

TEST (MidiSetup, TheComputerKeyDrawingNamesEveryKeyBlackOrWhite)
{
    juce::StringArray drawn;
    for (const auto& key : MIDI_Setup::keyAssignment())
        drawn.add (key.letter + " " + key.note + (key.black ? " (black)" : ""));
    EXPECT_EQ (drawn.joinIntoString (", "), "Z C, S C# (black), X D, D D# (black), C E, V F, G F# (black), B G, H G# (black), "
                                            "N A, J A# (black), M B");

    // and each letter plays the note it is drawn with
    ProcessorRig rig;
    rig.settle();
    rig.instrument->clearLog();
    // The base-note byte divided by 12 gives the octave digit added to each note name. For
    // example, a base note of 48 gives "4", so Z is expected as C4.
    const auto octave = juce::String (rig.engine().getSettings().getByte (SettingsBlock::keyBaseNoteOffset) / 12);
    for (const auto& key : MIDI_Setup::keyAssignment())
        ASSERT_TRUE (rig.engine().keyPlay (key.letter.toLowerCase()[0])) << key.letter;
    const auto played = rig.wire (12);
    ASSERT_EQ (played.size(), 12u);
    for (size_t i = 0; i < played.size(); ++i)
        EXPECT_EQ (MidiCntrState::noteName (played[i][1]), MIDI_Setup::keyAssignment()[i].note + octave) << i;
}

TEST (MidiSetup, TheStandaloneGreysTheOptionsOnlyAHostGivesAMeaningTo)
{
    for (const auto standalone : { false, true })
    {
        SCOPED_TRACE (standalone ? "standalone" : "in a host");
        // the framework's wrapper says what it is before it makes the processor
        juce::AudioProcessor::setTypeOfNextNewPlugin (standalone ? juce::AudioProcessor::wrapperType_Standalone
                                                                 : juce::AudioProcessor::wrapperType_Undefined);
        EditorRig rig;
        // It is reset at once so that processors made later, in this loop or other tests, are not
        // marked standalone.
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        rig.main->getOverlays().toggle (OverlayHost::midiSetup);
        auto& setup = *rig.main->getOverlays().getMidiSetup();
        EXPECT_EQ (setup.areHostOptionsShown(), ! standalone);
        for (int t = 0; t < MIDI_Setup::numToggles; ++t)
            EXPECT_EQ (setup.getToggle ((MIDI_Setup::Toggle) t).isEnabled(), ! standalone || ! MIDI_Setup::isHostOnly ((MIDI_Setup::Toggle) t)) << t;
        EXPECT_EQ (setup.getSync().isEnabled(), ! standalone) << "the latency";
        // The window is closed and pending messages are pumped before the rig is destroyed at the
        // end of each round.
        rig.main->getOverlays().toggle (OverlayHost::midiSetup);
        pumpPending();
    }
}
