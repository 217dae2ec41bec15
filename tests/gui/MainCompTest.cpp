/*
 * Tests the editor's main component from outside. Each test builds an `EditorRig` (or a bare
 * `ProcessorRig`) and drives keys, bar buttons, menus, overlays, transfers and file commands. It
 * then checks the effects through the instrument's message log (`wire`), the engine's events, the
 * status lines and the stored settings. Menus and file dialogs are answered through the rig's
 * `pick` and `shownItems` or through replaced `chooseFile` and `writeFile` functions, so no real
 * popup blocks a test. Several tests first toggle the About overlay shut, because a first editor
 * may open it and it would take the keys.
 */
#include "EditorRig.h"
#include "MouseEvents.h"
#include "gui/editor/MIDI_Setup.h"
#include "gui/frontpanel/Global_Container.h"
#include "model/ValueFormat.h"
#include "store/SettingsFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// `a` is taken by value, so appending `b` returns a new byte vector and leaves the caller's left
// operand untouched.
Bytes operator+ (Bytes a, const Bytes& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

bool startsWith (const Bytes& message, const Bytes& prefix)
{
    // The size check comes first, so `std::equal` never reads past the end of a message shorter
    // than the prefix.
    return message.size() >= prefix.size() && std::equal (prefix.begin(), prefix.end(), message.begin());
}
}

TEST (MainCompAbout, OpensForTwoSecondsWithTheFirstEditorOfAnInstanceOnly)
{
    ProcessorRig rig;
    // The first editor created for a processor opens About on its own, auto-closing and holding
    // the keys.
    std::unique_ptr<juce::AudioProcessorEditor> first (rig.processor->createEditor());
    auto* main = dynamic_cast<MorvexAudioProcessorEditor&> (*first).getMainComp();
    ASSERT_TRUE (main->getOverlays().isOpen (OverlayHost::about));
    EXPECT_TRUE (main->getOverlays().getAbout()->isAutoClosing());
    EXPECT_EQ (main->getActivePanel(), MainComp::aboutPanelCode);
    EXPECT_EQ (main->getOverlays().getAbout()->getVersionLine(), "Version 1.4.0 - April 20, 2023");

    // Escape closes it and gives the keys back to the front panel.
    EXPECT_TRUE (main->keyPlayed (main->getActivePanel(), MainComp::keyEscape, false, false, false));
    EXPECT_FALSE (main->getOverlays().isOpen (OverlayHost::about));
    EXPECT_EQ (main->getActivePanel(), MainComp::frontPanel);
    // Destroying the first editor before the second is created shows that the welcome belongs to
    // the instance, not to whichever editor happens to exist.
    first.reset();

    std::unique_ptr<juce::AudioProcessorEditor> second (rig.processor->createEditor());
    EXPECT_FALSE (dynamic_cast<MorvexAudioProcessorEditor&> (*second).getMainComp()->getOverlays().isOpen (OverlayHost::about));

    // Opened from the FILE menu it stays until clicked, and shows the chosen model.
    rig.engine().getSettings().setInt (SettingsBlock::modelOffset, 1);
    auto* again = dynamic_cast<MorvexAudioProcessorEditor&> (*second).getMainComp();
    again->getCommands().invoke (EditorCommands::about);
    ASSERT_TRUE (again->getOverlays().isOpen (OverlayHost::about));
    EXPECT_FALSE (again->getOverlays().getAbout()->isAutoClosing());
    EXPECT_EQ (again->getOverlays().getAbout()->getModel(), 1);
    // A click on the About panel is imitated by its change message, which closes a
    // non-auto-closing panel.
    again->getOverlays().getAbout()->sendSynchronousChangeMessage(); // as its click does
    EXPECT_FALSE (again->getOverlays().isOpen (OverlayHost::about));
    pumpPending();
}

TEST (MainCompKeys, ShortcutsActOrPassAsTheirPanelAllows)
{
    EditorRig rig;
    constexpr int none = MainComp::frontPanel, about = MainComp::aboutPanelCode, groups = MainComp::groupManagerPanel;
    // `shift` defaults to false, so the four-value rows test without Shift. The last block repeats
    // keys with Shift held to show that Shift changes nothing there.
    const struct { int panel, key; bool ctrl, consumed, shift = false; } cases[] = {
        { none, 'T', true, true },   { none, 't', true, true },   { about, 'T', true, false },
        { none, 'R', true, true },   { groups, 'R', true, false }, { none, 'W', true, true },
        { none, 'H', true, true },   { none, 'F', true, true },   { none, 'n', true, true },
        { none, 'Q', true, false },  { none, 200, true, false },
        { none, 200, false, true },  { about, 203, false, true }, { about, 204, false, true },
        { none, 205, false, true },  { none, 206, false, true },  { none, 207, false, true },
        { none, 208, false, false }, { none, 211, false, false },
        { none, 27, false, true },   { groups, 27, false, true },
        { none, 30, false, true },   { none, 31, false, true },   { none, 28, false, true },
        { none, 29, false, true },   { none, 13, false, true },
        { none, 'a', false, false }, { none, 32, false, false },
        // Shift counts only where a shortcut has it (Ctrl+Shift+Z); elsewhere the key is the same
        { none, 'H', true, true, true }, { none, 'N', true, true, true }, { about, 'T', true, false, true },
        { none, 205, false, true, true }, { none, 27, false, true, true }, { none, 'Q', true, false, true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (rig.main->keyPlayed (c.panel, c.key, c.shift, false, c.ctrl), c.consumed)
            << "panel " << c.panel << " key " << c.key << (c.ctrl ? " with ctrl" : "") << (c.shift ? " with shift" : "");
}

TEST (MainCompKeys, EscapeClosesEachOverlayAndTheKeysGoBackToThePlayer)
{
    EditorRig rig;
    if (rig.main->getOverlays().isOpen (OverlayHost::about))
        rig.main->getOverlays().toggle (OverlayHost::about);
    rig.editor->addToDesktop (0);
    rig.editor->setVisible (true);
    auto* peer = rig.editor->getPeer();
    ASSERT_NE (peer, nullptr);
    auto& main = *rig.main;
    auto& player = main.getKeyboard().getKeyPlayer();

    // Each row pairs an opener with a test of openness. The MIDI setup and write panel count as
    // open while their component exists, and the others ask the overlay host.
    const struct { const char* what; std::function<void()> open; std::function<bool()> isOpen; } overlays[] = {
        { "About", [&] { main.getOverlays().toggle (OverlayHost::about); }, [&] { return main.getOverlays().isOpen (OverlayHost::about); } },
        { "MIDI setup", [&] { main.getOverlays().toggle (OverlayHost::midiSetup); }, [&] { return main.getOverlays().getMidiSetup() != nullptr; } },
        { "group manager", [&] { main.getOverlays().toggle (OverlayHost::groupManager); }, [&] { return main.getOverlays().isOpen (OverlayHost::groupManager); } },
        { "write panel", [&] { main.getOverlays().toggle (OverlayHost::writePanel); }, [&] { return main.getOverlays().getWritePanel() != nullptr; } },
    };
    for (const auto& o : overlays)
    {
        SCOPED_TRACE (o.what);
        o.open();
        ASSERT_TRUE (o.isOpen());
        // a click into the overlay leaves the keys with the editor, not with its player
        main.grabKeyboardFocus();
        ASSERT_TRUE (pumpUntil ([&] { return main.hasKeyboardFocus (false); }));

        // Escape goes through the desktop peer, so it follows the real routing to the focused
        // component.
        peer->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
        EXPECT_FALSE (o.isOpen());
        // Each closing must also hand the active panel back to the front panel and focus back to
        // the key player.
        EXPECT_EQ (main.getActivePanel(), MainComp::frontPanel);
        EXPECT_TRUE (pumpUntil ([&] { return player.hasKeyboardFocus (false); }));
    }

    // a value menu of the instrument's globals, dismissed, gives them back as well
    main.getOverlays().toggle (OverlayHost::midiSetup);
    main.getOverlays().getMidiSetup()->toggleGlobals();
    GlbCont* box = nullptr;
    for (auto* control : main.getOverlays().getMidiSetup()->getGlobals()->getControls())
        if (control->getKind() == GlbCont::valueBox && box == nullptr)
            box = control;
    ASSERT_NE (box, nullptr);
    // The value box's menu is answered with 0 at once, standing for a menu dismissed without a
    // choice, so no real popup is shown.
    box->chooseFromMenu = [] (const juce::PopupMenu&) { return 0; };
    main.grabKeyboardFocus();
    ASSERT_TRUE (pumpUntil ([&] { return main.hasKeyboardFocus (false); }));
    box->mouseDown (MouseEvents::at (*box, 5, 5));
    box->mouseUp (MouseEvents::at (*box, 5, 5));
    EXPECT_TRUE (pumpUntil ([&] { return player.hasKeyboardFocus (false); }));
    main.getOverlays().toggle (OverlayHost::midiSetup);

    // and the computer keys play at once, with no click into the editor first
    rig.engine().getSettings().setByte (SettingsBlock::keyPlayOffset, 1);
    // the setup asked for the globals as it opened: that request must be on the wire before the log starts
    rig.settle();
    rig.instrument->clearLog();
    // A Shift+Z press through the peer must produce exactly this note message as the first one
    // logged.
    peer->handleKeyPress (juce::KeyPress ('Z', juce::ModifierKeys::shiftModifier, 0));
    EXPECT_EQ (rig.wire (1).front(), (Bytes { 0x90, 24, 100 }));
    rig.editor->removeFromDesktop();
    pumpPending();
}

TEST (MainCompCommands, SendAndReceiveReachTheInstrumentFromKeysButtonsAndMenus)
{
    // Each case holds a command to run on a fresh rig, the start of the single message expected on
    // the wire, and the engine events it must raise.
    struct Case
    {
        const char* what;
        std::function<void (EditorRig&)> command;
        Bytes start; // what the one message on the wire starts with
        std::vector<int32_t> events;
    };
    // The dump is given only as a prefix because its body carries the program. The request is
    // complete, ending in 0xF7.
    const Bytes editBufferDump { 0xF0, 0x01, 0x32, 0x03 }, editBufferRequest { 0xF0, 0x01, 0x32, 0x06, 0xF7 };
    const Case cases[] = {
        { "Ctrl+T", [] (EditorRig& r) { EXPECT_TRUE (r.main->keyPlayed (0, 'T', false, false, true)); }, editBufferDump, { StateEvent::editBufferChanged } },
        { "SEND, current preset", [] (EditorRig& r) { r.pick = EditorCommands::sendCurrentProgram; r.main->stsButtonClicked (r.main->getAppBar().getButton (AppBar::sendId), AppBar::sendId); },
          editBufferDump, { StateEvent::editBufferChanged } },
        { "Ctrl+R", [] (EditorRig& r) { EXPECT_TRUE (r.main->keyPlayed (0, 'r', false, false, true)); }, editBufferRequest, {} },
        { "RECV", [] (EditorRig& r) { r.main->stsButtonClicked (r.main->getAppBar().getButton (AppBar::recvId), AppBar::recvId); },
          editBufferRequest, {} },
    };

    for (const auto& c : cases)
    {
        // A new rig per case keeps the wire log and event list of one command apart from the next.
        EditorRig rig;
        rig.instrument->setSilent (true); // its answer would be another test's business
        c.command (rig);
        const auto wire = rig.wire (1);
        EXPECT_EQ (wire.size(), 1u) << c.what;
        EXPECT_TRUE (startsWith (wire.front(), c.start)) << c.what;
        // A start that ends in 0xF7 is already a whole message, so it is compared exactly, not
        // just as a prefix.
        if (c.start.back() == 0xF7)
        {
            EXPECT_EQ (wire.front(), c.start) << c.what;
        }
        EXPECT_EQ (rig.events(), c.events) << c.what;
    }
}

TEST (MainCompEvents, ShowTheInstrumentsStateAsTheyArrive)
{
    EditorRig rig;
    // Events given together are handled in order, so the later online state is the one the status
    // shows.
    rig.main->handleEvents ({ StateEvent::instrumentOffline, StateEvent::instrumentOnline });
    EXPECT_EQ (rig.main->getStatusText(), "SEQUENTIAL:  PROPHET~5/10 ON-LINE");

    // from the engine, through the asynchronous update
    rig.engine().postEvent (StateEvent::instrumentOffline);
    ASSERT_TRUE (pumpUntil ([&] { return rig.main->getStatusText().endsWith ("OFF-LINE"); }, 2000));
}

TEST (MainCompEvents, TheChannelShownFollowsTheInstrumentsGlobals)
{
    EditorRig rig;
    auto& label = rig.main->getAppBar().getChannelLabel();
    ASSERT_EQ (label.getText(), "Channel: 1");

    // the instrument, set to channel 5, answers the editor's request for its globals
    rig.instrument->setGlobal (2, 5);
    rig.engine().requestGlobals();
    EXPECT_TRUE (pumpUntil ([&] { return label.getText() == "Channel: 5"; })) << label.getText();
    // The engine's channel follows the answer too, not just the label text.
    EXPECT_EQ (rig.engine().getMidiChannel(), 5);
}

TEST (MainCompTransfers, ProgressBlocksTheOverlaysUntilItEnds)
{
    EditorRig rig;
    // The steps below stand for the instrument's answers: the real ones, coming on their own,
    // could finish the transfer before the test looks at it.
    rig.instrument->setSilent (true);
    if (rig.main->getOverlays().isOpen (OverlayHost::about)) // the first opening's welcome
        rig.main->getOverlays().toggle (OverlayHost::about);
    // Starting through the main component's transfers opens the progress overlay at once, and the
    // first program request goes out.
    rig.main->getTransfers().startTransfer (MidiCntrState::receiveOneGroup, 9);
    auto* progress = rig.main->getOverlays().getProgress();
    ASSERT_NE (progress, nullptr);
    EXPECT_TRUE (rig.engine().isBusy());
    EXPECT_EQ (rig.wire (1).front(), (Bytes { 0xF0, 0x01, 0x32, 0x05, 0x09, 0x00, 0xF7 })) << "asks for group 10's first program";

    // Overlays stay shut while it runs.
    rig.main->getOverlays().toggle (OverlayHost::about);
    EXPECT_FALSE (rig.main->getOverlays().isOpen (OverlayHost::about));
    // F5 is still consumed while the transfer runs, yet the overlay check above shows that it
    // opens nothing.
    EXPECT_TRUE (rig.main->keyPlayed (0, MainComp::keyF5, false, false, false));

    // Each step gives the group and program reported and the bar position and text expected.
    // Program 45 lies past the 40 slots and is expected at position 40. Group 2, program 45 reads
    // as bank 6, program 6, because 45 = 5 × 8 + 5 and both are shown counting from 1. Group 9,
    // program 39 is listed as Factory Gr 5 Bn 5 Prg 8.
    const struct { int group, program, position; const char* text; } steps[] = {
        { 2, 0, 0, "User: Gr 3 Bn 1 Prg 1" },
        { 2, 45, 40, "User: Gr 3 Bn 6 Prg 6" },
        { 9, 39, 39, "Factory: Gr 5 Bn 5 Prg 8" },
    };
    for (const auto& s : steps)
    {
        progress->showProgress (s.group, s.program);
        EXPECT_EQ (progress->getPosition(), s.position);
        // The fill is 9 units per position, so position 40 fills 360.
        EXPECT_EQ (progress->getFillWidth(), s.position * 9);
        EXPECT_EQ (progress->getText(), s.text);
    }

    // CANCEL ends it and the overlays open again.
    rig.main->stsButtonClicked (&progress->getCancelButton(), ProgBar::cancelId);
    EXPECT_EQ (rig.main->getOverlays().getProgress(), nullptr);
    EXPECT_FALSE (rig.engine().isBusy());
    EXPECT_EQ (rig.engine().getTransferKind(), MidiCntrState::noTransfer);
    rig.main->getOverlays().toggle (OverlayHost::about);
    EXPECT_TRUE (rig.main->getOverlays().isOpen (OverlayHost::about));
    pumpPending();
}

TEST (MainCompTransfers, ATransferGoesOnWithTheEditorClosedAndTheNextEditorShowsIt)
{
    EditorRig rig;
    auto& engine = rig.engine();
    // A 60000 timeout keeps the transfer waiting at slot 5 for the whole test instead of failing
    // the slot.
    engine.getGroupTransfer().setAnswerTimeout (60000.0); // held at slot 5 until the test answers
    rig.instrument->setSilentAfter (5);
    rig.main->getTransfers().startTransfer (MidiCntrState::receiveOneGroup, 3);
    // `settled` counts the slots answered; the instrument answers five and then goes silent.
    ASSERT_TRUE (pumpUntil ([&] { return engine.getTransferStatus().settled == 5; }));

    const auto reopen = [&]
    {
        // The processor makes a new editor, and `rig.main` must be refreshed to point into it.
        rig.editor.reset (dynamic_cast<MorvexAudioProcessorEditor*> (rig.processor->createEditor()));
        rig.main = rig.editor->getMainComp();
    };

    // The host closes the window: the transfer is not abandoned, and the next window shows it
    // where it is, with its CANCEL.
    rig.editor.reset();
    EXPECT_TRUE (engine.isBusy());
    reopen();
    auto* progress = rig.main->getOverlays().getProgress();
    ASSERT_NE (progress, nullptr);
    // After five answers the bar names slot index 4 (bank 1, program 5), the last one received,
    // while the transfer waits for slot 5.
    EXPECT_EQ (progress->getText(), "User: Gr 4 Bn 1 Prg 5");
    EXPECT_TRUE (progress->getOverallText().startsWith ("5 of 40 programs received")) << progress->getOverallText();
    // a program asked for ahead of the answers moves neither: the bar names what the count counts
    rig.main->handleEvents ({ StateEvent::transfer (3, 7) });
    EXPECT_EQ (progress->getText(), "User: Gr 4 Bn 1 Prg 5");
    EXPECT_TRUE (progress->getOverallText().startsWith ("5 of 40 programs received")) << progress->getOverallText();
    EXPECT_TRUE (progress->getCancelButton().isVisible());
    EXPECT_TRUE (rig.main->getKeyboard().getStatus().startsWith ("5 OF 40")) << "the status line too";
    rig.main->getOverlays().toggle (OverlayHost::about);
    EXPECT_FALSE (rig.main->getOverlays().isOpen (OverlayHost::about)) << "other panels stay shut meanwhile";

    // It ends with no window open; the next one says how it went.
    rig.editor.reset();
    // The answers are reset and slot 5's dump is fed in by hand while no editor exists, and the
    // rest of the group then follows.
    rig.instrument->resetProgramAnswers();
    rig.instrument->sendToSystem (ProgramSysex::programDump (3, 5, rig.instrument->getProgram (3, 5)));
    ASSERT_TRUE (waitUntil ([&] { return ! engine.isBusy(); }, 5000));
    reopen();
    pumpPending();
    EXPECT_EQ (rig.main->getOverlays().getProgress(), nullptr);
    // The next editor shows the final count in the status line, with no progress overlay left
    // open.
    EXPECT_EQ (rig.main->getKeyboard().getStatus(), "40 OF 40 PROGRAMS RECEIVED");
    // Showing the result in a reopened editor clears the transfer status's `unseen` flag.
    EXPECT_FALSE (engine.getTransferStatus().unseen);
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ (engine.getInstrumentBank (3).programRecord (i), rig.instrument->getProgram (3, i)) << i;

    // and what arrived is on disk without waiting for the plug-in to close
    const auto expected = rig.instrument->getProgram (3, 39);
    EXPECT_TRUE (pumpUntil ([&]
    {
        const auto groups = rig.folder.read (SettingsFolder::groupsFileName);
        // The offset is 13 + 3 × 5120 + 39 × 128 = 20365, that is, group 3 of 40-program, 128-byte
        // groups (40 × 128 = 5120) and program 39 in it. The file must hold all 128 bytes there.
        const size_t at = 13 + 3 * 5120 + 39 * 128;
        return groups.size() >= at + 128 && std::equal (expected.begin(), expected.end(), groups.begin() + (std::ptrdiff_t) at);
    }));
}

TEST (MainCompTransfers, SlotsThatNeverAnsweredAreListedAndRetryFetchesThem)
{
    EditorRig rig;
    auto& engine = rig.engine();
    // A 20 timeout lets unanswered slots fail quickly, so the report comes within the 5000 wait.
    engine.getGroupTransfer().setAnswerTimeout (20.0);
    rig.instrument->setUnanswered (4, 7, true);
    rig.instrument->setUnanswered (4, 30, true);
    rig.main->getTransfers().startTransfer (MidiCntrState::receiveOneGroup, 4);
    // The transfer ends in a report, not a closed overlay, because two slots never answered.
    ASSERT_TRUE (pumpUntil ([&] { return rig.main->getOverlays().getProgress() != nullptr && rig.main->getOverlays().getProgress()->isReport(); }, 5000));

    auto* progress = rig.main->getOverlays().getProgress();
    EXPECT_EQ (progress->getOverallText(), "38 of 40 programs received");
    // Slot 7 reads as bank 1, program 8, and slot 30 as bank 4, program 7 (30 = 3 × 8 + 6), both
    // counted from 1.
    EXPECT_EQ (progress->getReportLines(), (juce::StringArray { "The instrument did not answer for:", "  User: Gr 5 Bn 1 Prg 8",
                                                                "  User: Gr 5 Bn 4 Prg 7" }));
    EXPECT_TRUE (progress->getRetryButton().isVisible());
    EXPECT_FALSE (progress->getCancelButton().isVisible());
    EXPECT_FALSE (engine.isBusy());
    // F6 is played while the report is showing, and the group manager must stay shut until the
    // report is closed.
    rig.main->keyPlayed (MainComp::frontPanel, MainComp::keyF6, false, false, false);
    EXPECT_FALSE (rig.main->getOverlays().isOpen (OverlayHost::groupManager)) << "the report is read first";

    rig.instrument->setUnanswered (4, 7, false);
    rig.instrument->setUnanswered (4, 30, false);
    // The log is cleared before the retry, so only the retry's requests are compared below.
    rig.instrument->clearLog();
    rig.main->stsButtonClicked (&progress->getRetryButton(), ProgBar::retryId);
    ASSERT_TRUE (pumpUntil ([&] { return ! engine.isBusy() && rig.main->getOverlays().getProgress() == nullptr; }, 5000));
    // The retry asks again for just slots 7 and 30, in that order, and for no other slot.
    EXPECT_EQ (rig.wire (2), (std::vector<Bytes> { ProgramSysex::programDumpRequest (4, 7), ProgramSysex::programDumpRequest (4, 30) }));
    EXPECT_EQ (rig.main->getKeyboard().getStatus(), "2 OF 2 PROGRAMS RECEIVED");
    EXPECT_EQ (engine.getInstrumentBank (4).programRecord (30), rig.instrument->getProgram (4, 30));
}

TEST (MainCompTransfers, AnInstrumentThatStopsAnsweringIsReportedInsteadOfWaitedFor)
{
    EditorRig rig;
    auto& engine = rig.engine();
    engine.getGroupTransfer().setAnswerTimeout (20.0);
    rig.instrument->resetProgramAnswers();
    // Slots 5 to 39, 35 of them, go unreceived. The report lists `maxListed` of them from slot 5
    // on and counts the remaining `35 - maxListed` in its last line.
    rig.instrument->setSilentAfter (5); // switched off after the fifth program
    rig.instrument->clearLog();
    rig.main->getTransfers().startTransfer (MidiCntrState::receiveOneGroup, 4);
    ASSERT_TRUE (pumpUntil ([&] { return rig.main->getOverlays().getProgress() != nullptr && rig.main->getOverlays().getProgress()->isReport(); }, 10000));

    auto* progress = rig.main->getOverlays().getProgress();
    EXPECT_EQ (progress->getOverallText(), "5 of 40 programs received");
    const auto& lines = progress->getReportLines();
    ASSERT_EQ (lines.size(), 2 + ProgBar::maxListed);
    EXPECT_EQ (lines[0], "The instrument stopped answering. Not received:");
    EXPECT_EQ (lines[1], "  User: Gr 5 Bn 1 Prg 6");
    EXPECT_EQ (lines[ProgBar::maxListed], "  User: Gr 5 Bn 2 Prg 3");
    EXPECT_EQ (lines[ProgBar::maxListed + 1], "  and " + juce::String (35 - ProgBar::maxListed) + " more");
    EXPECT_TRUE (progress->getRetryButton().isVisible());
    EXPECT_FALSE (engine.isBusy());

    // three slots in a row went unanswered, each asked for again; the rest were never asked for
    rig.settle();
    int requests = 0;
    for (const auto& m : rig.instrument->messages())
        requests += m.bytes.size() == 7 && m.bytes[3] == 0x05 ? 1 : 0;
    // Five answered requests, then `maxSilentSlots` slots each asked once plus `maxRetries` more
    // times, before the transfer gives up.
    EXPECT_EQ (requests, 5 + GroupTransfer::maxSilentSlots * (1 + GroupTransfer::maxRetries));
}

TEST (MainCompTransfers, DumpsTheInstrumentDidNotTakeAreReportedAndSentAgain)
{
    EditorRig rig;
    auto& engine = rig.engine();
    for (int i = 0; i < 40; ++i)
    {
        auto record = rig.instrument->getProgram (2, i); // other than the instrument holds
        // For i from 0 to 39, 1 + i runs 1 to 40 and is never a multiple of 121, so byte 17
        // changes whenever it starts below 121. Every editor copy then differs from the
        // instrument's.
        record[17] = (uint8_t) ((record[17] + 1 + i) % 121);
        engine.getInstrumentBank (2).storeProgram (i, record);
    }
    const auto before = rig.instrument->getProgram (2, 1);
    // The first dump sent is cut on the cable, and the first whole dump, for slot 1, is ignored.
    // Both must show up in the report.
    rig.instrument->cutProgramDumps (1);    // the first breaks off on the cable...
    rig.instrument->ignoreProgramDumps (1); // ...and the first to arrive whole is not taken in
    // asked once, naming the slots; Cancel sends nothing
    rig.main->getTransfers().startTransfer (MidiCntrState::transmitOneGroup, 2, 1);
    auto* question = rig.main->getOverlays().getProgress();
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->getOverallText(), "Replace programs on the instrument?");
    EXPECT_EQ (question->getReportLines(), juce::StringArray ("Replace U:3 1 1 to U:3 5 8 on the instrument (40 programs) with User Group 2 of this editor?",
                                                              "Group U2 was never received from the instrument: this editor's copy may hold the built-in programs"));
    EXPECT_EQ (question->getCloseButton().getCaption(), "Cancel");
    EXPECT_FALSE (engine.isBusy());
    // Closing the question, captioned "Cancel", sends nothing and says so on the status line.
    rig.main->stsButtonClicked (&question->getCloseButton(), ProgBar::closeId);
    EXPECT_EQ (rig.main->getKeyboard().getStatus(), "Nothing sent");
    EXPECT_TRUE (heard (rig).empty());

    rig.main->getTransfers().startTransfer (MidiCntrState::transmitOneGroup, 2, 2);
    question = rig.main->getOverlays().getProgress();
    ASSERT_NE (question, nullptr);
    EXPECT_TRUE (question->getReportLines()[0].endsWith ("with User Group 3 of this editor?"));
    // In the question, the retry button stands for "Transmit", so pressing it starts the send.
    rig.main->stsButtonClicked (&question->getRetryButton(), ProgBar::retryId); // "Transmit"
    ASSERT_TRUE (pumpUntil ([&] { return rig.main->getOverlays().getProgress() != nullptr && rig.main->getOverlays().getProgress()->isReport(); }, 20000));

    auto* progress = rig.main->getOverlays().getProgress();
    EXPECT_EQ (progress->getOverallText(), "40 of 40 programs sent");
    EXPECT_EQ (progress->getReportLines(), juce::StringArray ({ "The instrument did not take:", "  User: Gr 3 Bn 1 Prg 1",
                                                                 "  User: Gr 3 Bn 1 Prg 2" }));
    // Slot 1's dump was ignored, so the instrument still holds its old program there.
    EXPECT_EQ (rig.instrument->getProgram (2, 1), before);
    EXPECT_EQ (progress->getRetryButton().getCaption(), "Send again");

    rig.main->stsButtonClicked (&progress->getRetryButton(), ProgBar::retryId);
    ASSERT_TRUE (pumpUntil ([&] { return ! engine.isBusy() && rig.main->getOverlays().getProgress() == nullptr; }, 10000));
    // Sending again covers only the two slots not taken, and afterwards all 40 slots on the
    // instrument match the editor.
    EXPECT_EQ (rig.main->getKeyboard().getStatus(), "2 OF 2 PROGRAMS SENT");
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ (rig.instrument->getProgram (2, i), engine.getInstrumentBank (2).programRecord (i)) << i;
}

TEST (MainCompLayout, TheKeyboardScaleFollowsTheWidthHoweverTheWindowGotThereAndAfterReopening)
{
    // The strip is 1,182 units wide at its own size: narrower windows shrink it until every key
    // fits, wider ones leave it at its own size.
    const auto expected = [] (int width) { return juce::jmin (1.0f, (float) width / 1182.0f); };
    struct Step { int width, height; };
    struct Case { const char* what; std::vector<Step> steps; bool reopen; };
    std::vector<Step> drag;
    // The drag runs 1400, 1380, … 1000, which is 21 sizes in steps of 20.
    for (int w = 1400; w >= 1000; w -= 20)
        drag.push_back ({ w, 600 });
    const Case cases[] = {
        { "a drag from 1400 to 1000 in small steps", drag, false },
        { "a height-only resize after shrinking to 700", { { 1000, 600 }, { 700, 600 }, { 700, 500 } }, false },
        { "reopening after shrinking to 700", { { 1000, 600 }, { 700, 600 } }, true },
        { "wider again after shrinking", { { 700, 600 }, { 1400, 600 } }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EditorRig rig;
        for (const auto& step : c.steps)
            rig.editor->setSize (step.width, step.height);
        if (c.reopen)
        {
            // Reopening makes a new editor that must take the stored size and scale, not the
            // defaults.
            rig.editor.reset (dynamic_cast<MorvexAudioProcessorEditor*> (rig.processor->createEditor()));
            rig.main = rig.editor->getMainComp();
        }

        const auto width = c.steps.back().width;
        ASSERT_EQ (rig.main->getWidth(), width);
        EXPECT_NEAR (rig.main->getKeyboardScale(), expected (width), 0.002f);
        auto& strip = rig.main->getKeyboard();
        // The strip is 172 high at full scale. At 700 wide, 172 × 0.5922 ≈ 101.9, which truncates
        // to 101.
        EXPECT_EQ (strip.getHeight(), (int) (172.0f * rig.main->getKeyboardScale()));
        EXPECT_LE (strip.getKeys().getRight(), width + 1) << "every key in the window";
        // The scale is stored in thousandths: at 700 wide, 0.5922 is stored as 592.
        EXPECT_EQ (rig.engine().getSettings().getInt (SettingsBlock::keyboardScaleOffset), (int) (rig.main->getKeyboardScale() * 1000.0f));
    }
}

TEST (MainCompLayout, ResizingAndZoomingLeaveNoEmptyArea)
{
    // An area nothing paints shows as a flat band; the panel's own texture has grain in every row
    // (the bars' edges and the strip's top line are flat, but only a few rows high).
    const struct { int width, height, zoomPermille; } cases[] = {
        { 1000, 644, 1000 }, { 1600, 644, 500 }, { 2426, 644, 750 }, { 700, 644, 600 }, { 640, 396, 500 }, { 1764, 480, 1000 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.width << "x" << c.height << " at " << c.zoomPermille);
        EditorRig rig;
        if (rig.main->getOverlays().isOpen (OverlayHost::about))
            rig.main->getOverlays().toggle (OverlayHost::about);
        // Zoom is given in thousandths, so 500 sets half size.
        rig.main->setZoom ((float) c.zoomPermille / 1000.0f);
        rig.editor->setSize (c.width, c.height);
        // The editor panel is laid out again explicitly before the snapshot, so it reflects the
        // new zoom and size.
        rig.main->getEditorPanel().layoutPanel();
        pumpPending();

        const auto image = rig.editor->createComponentSnapshot (rig.editor->getLocalBounds());
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        int flatRows = 0, longestFlat = 0;
        for (int y = 0; y < image.getHeight(); ++y)
        {
            // A row is flat when every pixel equals the row's first one. The loop stops at the
            // first pixel that differs.
            const auto first = pixels.getPixelColour (0, y);
            bool flat = true;
            for (int x = 1; x < image.getWidth() && flat; ++x)
                flat = pixels.getPixelColour (x, y) == first;
            // `flatRows` counts consecutive flat rows and restarts at 0 on any textured row. The
            // longest run must stay under 8.
            flatRows = flat ? flatRows + 1 : 0;
            longestFlat = juce::jmax (longestFlat, flatRows);
        }
        EXPECT_LT (longestFlat, 8);
    }
}

TEST (MainCompLayout, ZoomHandleClampsToHalfAndFullSize)
{
    EditorRig rig;
    auto& settings = rig.engine().getSettings();
    // The cases fit a panel height of 14 + 330 × zoom: 0.5 gives 179, 1.0 gives 344 and 0.8 gives
    // 278. A drag of 14 + 264 therefore lands at 0.8, while 100 and 1000 fall outside and are
    // clamped to 0.5 and 1.0.
    const struct { int dragged; float zoom; int stored, panelHeight; } cases[] = {
        { 100, 0.5f, 500, 179 }, { 1000, 1.0f, 1000, 344 }, { 14 + 264, 0.8f, 800, 278 },
    };
    for (const auto& c : cases)
    {
        rig.main->zoomHandleMoved (c.dragged);
        EXPECT_FLOAT_EQ (rig.main->getZoom(), c.zoom) << c.dragged;
        EXPECT_EQ (settings.getInt (SettingsBlock::editorScaleOffset), c.stored) << c.dragged;
        EXPECT_EQ (rig.main->getEditorPanelBounds().getHeight(), c.panelHeight) << c.dragged;
        // The edit bar starts under the 24-high app bar plus the panel, and the keyboard 100 below
        // the edit bar's top.
        EXPECT_EQ (rig.main->getEditBarBounds().getY(), c.panelHeight + 24) << c.dragged;
        EXPECT_EQ (rig.main->getKeyboardBounds().getY(), c.panelHeight + 124) << c.dragged;
    }
}

TEST (MainCompMenus, PasteWaitsForTheFirstCopy)
{
    EditorRig rig;
    rig.main->getCommands().invoke (EditorCommands::editMenu);
    ASSERT_EQ (rig.shownItems.size(), 5);
    EXPECT_EQ (rig.shownItems[4], "Select Program by Name");
    EXPECT_TRUE (rig.shownItems[2].startsWith ("Copy Program: "));
    // Before any copy, the Paste item carries an empty name, leaving just "Paste ".
    EXPECT_EQ (rig.shownItems[3], "Paste ");
    const auto find = rig.main->getCommands().menu ({ EditorCommands::findProgram });
    juce::PopupMenu::MenuItemIterator item (find);
    ASSERT_TRUE (item.next());
    // `commandModifier` is Ctrl on Windows and Linux and Cmd on macOS, so the expected text
    // matches whichever platform runs the test.
    EXPECT_EQ (item.getItem().shortcutKeyDescription, juce::KeyPress ('f', juce::ModifierKeys::commandModifier, 0).getTextDescriptionWithIcons())
        << "the key beside the name";

    EXPECT_FALSE (rig.main->getCommands().invoke (EditorCommands::pasteProgram));
    EXPECT_TRUE (rig.events().empty()) << "nothing to paste yet";

    auto record = rig.engine().getEditBuffer();
    // The program name is written as 16 bytes at offset 65, padded with spaces. The menu later
    // shows it without the padding.
    std::memcpy (record.data() + 65, "Clipboard Lead  ", 16);
    rig.engine().storeProgram (false, 0, 0, record);
    rig.main->getCommands().invoke (EditorCommands::copyProgram);
    EXPECT_TRUE (rig.main->getClipboard().has_value());

    // another program comes in; paste brings the copied one back
    auto other = record;
    std::memcpy (other.data() + 65, "Something Else  ", 16);
    rig.engine().storeProgram (false, 0, 0, other);
    // Reading the events drains them, so the check after the paste sees only the paste's own
    // event.
    rig.events();

    rig.main->getCommands().invoke (EditorCommands::editMenu);
    EXPECT_EQ (rig.shownItems[3], "Paste Clipboard Lead");
    rig.main->getCommands().invoke (EditorCommands::pasteProgram);
    EXPECT_EQ (rig.engine().getEditBuffer(), record);
    EXPECT_EQ (rig.events(), std::vector<int32_t> { StateEvent::editBufferChanged });
}

TEST (MainCompMenus, ChannelModelParamAndSendMenus)
{
    EditorRig rig;
    auto& label = rig.main->getAppBar().getChannelLabel();
    EXPECT_EQ (label.getText(), "Channel: 1");

    // `pick` is the menu answer the rig gives. Picking the channel already set must raise no
    // event.
    rig.pick = EditorCommands::channel (1); // the channel already set: nothing changes
    rig.main->getCommands().invoke (EditorCommands::channelMenu);
    EXPECT_EQ (rig.shownItems.size(), 16);
    EXPECT_EQ (rig.shownItems[15], "Channel 16");
    EXPECT_TRUE (rig.events().empty());

    rig.pick = EditorCommands::channel (5);
    // A click on the channel label is imitated by its change message, which opens the channel
    // menu.
    label.sendSynchronousChangeMessage(); // a click on the label
    EXPECT_EQ (rig.engine().getMidiChannel(), 5);
    EXPECT_EQ (label.getText(), "Channel: 5");
    EXPECT_EQ (rig.events(), std::vector<int32_t> { StateEvent::channelChanged });

    rig.pick = EditorCommands::prophet10;
    // Ctrl+H opens the model menu, and picking the second model stores model offset 1.
    EXPECT_TRUE (rig.main->keyPlayed (0, 'h', false, false, true));
    EXPECT_EQ (rig.shownItems, juce::StringArray ({ "Model Prophet~5", "Model Prophet~10" }));
    EXPECT_EQ (rig.engine().getSettings().getInt (SettingsBlock::modelOffset), 1);

    rig.pick = 0;
    rig.main->getCommands().invoke (EditorCommands::paramMenu);
    EXPECT_EQ (rig.shownItems, juce::StringArray ({ "Poly Mode", "Oscillators", "Mixer", "Filter" }));

    // The plug-in's preset 0 goes out as the edit buffer.
    rig.pick = EditorCommands::sendPreset;
    rig.main->getCommands().invoke (EditorCommands::sendMenu);
    EXPECT_EQ (rig.shownItems[1], "Preset: Poly Brass");
    EXPECT_EQ (rig.engine().getEditBuffer(), rig.engine().getPluginBank().programRecord (0));
    EXPECT_TRUE (startsWith (rig.wire (1).back(), { 0xF0, 0x01, 0x32, 0x03 }));
}

TEST (MainCompMenus, CopyTakesTheProgramWithoutSendingIt)
{
    EditorRig rig;
    rig.pick = EditorCommands::copyProgram;
    rig.main->getCommands().invoke (EditorCommands::editMenu);
    // Copy takes the program into the clipboard and redraws the panel, but sends nothing to the
    // instrument.
    EXPECT_TRUE (rig.main->getClipboard().has_value());
    EXPECT_EQ (rig.events(), std::vector<int32_t> { StateEvent::editBufferChanged }) << "the panel shows it again";
    EXPECT_TRUE (heard (rig).empty()) << "nothing on the wire";
}

TEST (MainCompMenus, ModelAndChannelMenusTickTheCurrentChoiceAndAModelShowsAtOnce)
{
    EditorRig rig;
    if (rig.main->getOverlays().isOpen (OverlayHost::about)) // the first opening's welcome
        rig.main->getOverlays().toggle (OverlayHost::about);
    rig.main->getCommands().invoke (EditorCommands::channelMenu);
    EXPECT_EQ (rig.tickedItems, juce::StringArray ("Channel 1"));
    rig.pick = EditorCommands::channel (7);
    rig.main->getCommands().invoke (EditorCommands::channelMenu);
    // With `pick` 0 the menu is only shown, so `tickedItems` reports what is ticked after channel
    // 7 was chosen.
    rig.pick = 0;
    rig.main->getCommands().invoke (EditorCommands::channelMenu);
    EXPECT_EQ (rig.tickedItems, juce::StringArray ("Channel 7"));

    rig.main->getCommands().invoke (EditorCommands::modelMenu);
    EXPECT_EQ (rig.tickedItems, juce::StringArray ("Model Prophet~5"));

    // the edit bar's logo changes with the choice, in the editor already open
    auto& bar = rig.main->getEditBar();
    // Snapshots only the logo's bounds, so the comparison below sees just the logo.
    const auto logo = [&bar] { return bar.createComponentSnapshot (bar.getLogoBounds()); };
    const auto prophet5 = logo();
    rig.pick = EditorCommands::prophet10;
    rig.main->getCommands().invoke (EditorCommands::modelMenu);
    EXPECT_EQ (bar.getModel(), 1);
    const auto prophet10 = logo();
    bool changed = false;
    // The loops stop at the first differing pixel, and one difference is enough to show the logo
    // was redrawn.
    for (int y = 0; y < prophet5.getHeight() && ! changed; ++y)
        for (int x = 0; x < prophet5.getWidth() && ! changed; ++x)
            changed = prophet5.getPixelAt (x, y) != prophet10.getPixelAt (x, y);
    EXPECT_TRUE (changed) << "the Prophet-10's logo is drawn";
    rig.pick = 0;
    rig.main->getCommands().invoke (EditorCommands::modelMenu);
    EXPECT_EQ (rig.tickedItems, juce::StringArray ("Model Prophet~10"));

    // an About panel open at the time shows the chosen model's picture too
    rig.main->getOverlays().toggle (OverlayHost::about);
    ASSERT_TRUE (rig.main->getOverlays().isOpen (OverlayHost::about));
    EXPECT_EQ (rig.main->getOverlays().getAbout()->getModel(), 1);
    // Invoking the model command directly updates both an open About panel and the edit bar at
    // once.
    rig.main->getCommands().invoke (EditorCommands::prophet5);
    EXPECT_EQ (rig.main->getOverlays().getAbout()->getModel(), 0);
    EXPECT_EQ (bar.getModel(), 0);
    rig.main->getOverlays().toggle (OverlayHost::about);
    pumpPending();
}

TEST (MainCompMenus, EachBarMenuOpensUnderItsOwnControlAndGivesTheKeysBackToThePlayer)
{
    EditorRig rig;
    if (rig.main->getOverlays().isOpen (OverlayHost::about))
        rig.main->getOverlays().toggle (OverlayHost::about);
    // Clearing `chooseFromMenu` makes the component show real popup menus, which is why the editor
    // is put on the desktop.
    rig.main->chooseFromMenu = nullptr; // the real menus, on the screen
    rig.editor->addToDesktop (0);
    rig.editor->setVisible (true);
    auto& bar = rig.main->getAppBar();
    auto& player = rig.main->getKeyboard().getKeyPlayer();
    auto* modal = juce::ModalComponentManager::getInstance();

    const struct { const char* what; EditorCommands::Id show; juce::Component* anchor; } cases[] = {
        { "FILE", EditorCommands::fileMenu, bar.getButton (AppBar::fileId) },
        { "EDIT", EditorCommands::editMenu, bar.getButton (AppBar::editId) },
        { "PARAM", EditorCommands::paramMenu, bar.getButton (AppBar::paramId) },
        { "SEND", EditorCommands::sendMenu, bar.getButton (AppBar::sendId) },
        { "MODEL", EditorCommands::modelMenu, bar.getButton (AppBar::modelId) },
        { "channel", EditorCommands::channelMenu, &bar.getChannelLabel() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // a click on the bar leaves the keys with the editor, not with its player
        rig.main->grabKeyboardFocus();
        ASSERT_TRUE (pumpUntil ([&] { return rig.main->hasKeyboardFocus (false); }));

        rig.main->getCommands().invoke (c.show);
        // The menu opens asynchronously as a modal component, so the loop pumps until one exists.
        ASSERT_TRUE (pumpUntil ([&] { return modal->getNumModalComponents() > 0; }));
        const auto menuX = modal->getModalComponent (0)->getScreenX();
        // The menu's left edge must lie within 10 pixels of its anchor control's left edge on the
        // screen.
        EXPECT_NEAR (menuX, c.anchor->getScreenX(), 10) << "opens under its own control";

        juce::PopupMenu::dismissAllActiveMenus();
        // Dismissing the menu must hand focus to the key player, even though the editor held it
        // before the menu opened.
        EXPECT_TRUE (pumpUntil ([&] { return modal->getNumModalComponents() == 0 && player.hasKeyboardFocus (false); }));
    }
    rig.editor->removeFromDesktop();
}

TEST (MainCompBar, ShowsItsButtonsInTheirPlacesWithTheirTooltips)
{
    EditorRig rig;
    auto& bar = rig.main->getAppBar();
    EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (0, 0, rig.main->getWidth(), 24));

    juce::StringArray captions;
    for (auto* b : bar.getButtons())
    {
        captions.add (b->getCaption());
        // `captions.size() - 1` is the index of the button just added, so buttons sit 54 apart
        // from x 40, each 50 × 16 at y 3.
        EXPECT_EQ (b->getBounds(), juce::Rectangle<int> (40 + 54 * (captions.size() - 1), 3, 50, 16)) << b->getCaption();
    }
    EXPECT_EQ (captions.joinIntoString (" "), "BANKS FILE EDIT MIDI PARAM SEND RECV WRITE MODEL");
    EXPECT_EQ (bar.getButton (AppBar::banksId)->getTooltip(), "Program Banks  ( F6 )");
    EXPECT_EQ (bar.getButton (AppBar::sendId)->getTooltip(), "Send Current Preset  (Ctrl+ T)");
    EXPECT_EQ (bar.getButton (AppBar::recvId)->getTooltip(), "Receive Current Program  (Ctrl+ R)");
    EXPECT_EQ (bar.getButton (AppBar::midiId)->getTooltip(), "MIDI Settings  ( F7 )");
    EXPECT_EQ (bar.getMenuButton().getTooltip(), "Preset Manager  ( F5 )");
    // The channel label starts 18 to the right of the last button.
    EXPECT_EQ (bar.getChannelLabel().getX(), bar.getButtons().getLast()->getRight() + 18);
}

TEST (MainCompStatus, TheStatusLineSaysWhatJustHappenedToTheProgram)
{
    EditorRig rig;
    auto& strip = rig.main->getKeyboard();
    // Engine notifications are dispatched by hand and then the message queue is pumped, so status
    // updates are shown before each check.
    const auto showEvents = [&] { rig.engine().dispatchPendingNotifications(); pumpPending(); };

    rig.main->getCommands().invoke (EditorCommands::sendCurrentProgram);
    EXPECT_EQ (strip.getStatus(), "Program sent");
    rig.settle(); // the dump is in before the instrument's program is changed under it

    // the instrument's answer to RECV, named
    auto answer = namedRecord ("Brass Stab");
    rig.instrument->setEditBuffer (answer);
    rig.main->stsButtonClicked (rig.main->getAppBar().getButton (AppBar::recvId), AppBar::recvId);
    // The RECV answer comes asynchronously, so the loop dispatches notifications on every pass
    // until the named status appears.
    EXPECT_TRUE (pumpUntil ([&] { rig.engine().dispatchPendingNotifications(); return strip.getStatus() == "Program received: Brass Stab"; }))
        << strip.getStatus();

    // no output: a panel edit and a note both say they went nowhere, and so does SEND
    rig.engine().selectOutputPort (0);
    showEvents();
    rig.main->getCommands().invoke (EditorCommands::sendCurrentProgram);
    EXPECT_EQ (strip.getStatus(), "Not connected: program not sent");
    // Changing control 17 on the panel is an edit that has nowhere to go.
    rig.main->getEditorPanel().getSurface().getControl (17)->applyValue (30);
    showEvents();
    EXPECT_EQ (strip.getStatus(), "Not connected: edit not sent");

    rig.main->showNotice ("something else");
    rig.engine().sendNoteOn (1, 60, 100);
    rig.engine().sendNoteOff (1, 60);
    showEvents();
    // A notice in between does not suppress the next "not connected" message: the note played also
    // reports it.
    EXPECT_EQ (strip.getStatus(), "Not connected: edit not sent") << "told again for the next one";
}

TEST (MainCompFiles, TheFileMenuLoadsAProgramAndSavesOneThatLoadsBack)
{
    EditorRig rig;
    const auto& folder = rig.folder;
    std::vector<juce::File> answers;
    std::vector<FileMan::Request> asked;
    rig.main->getFileCommands().chooseFile = [&] (const FileMan::Request& request, std::function<void (const juce::File&)> done)
    {
        asked.push_back (request);
        ASSERT_FALSE (answers.empty());
        const auto answer = answers.front();
        answers.erase (answers.begin());
        done (answer);
    };
    const auto showTheEdits = [&]
    {
        rig.settle();
        rig.engine().dispatchPendingNotifications();
        pumpPending();
    };

    // A .syx file from another tool: its dump is played, shown on the panel and told to the host.
    auto record = rig.engine().getEditBuffer();
    auto& table = rig.engine().getParTable();
    // Three below the parameter's maximum keeps byte 17 in range while moving it away from the
    // default.
    record[17] = (uint8_t) (table.getMaximum (17) - 3);
    std::memcpy (record.data() + 65, "From A File     ", 16);
    // Another message comes before the dump in the file, so the loader has to find the program
    // dump inside it.
    folder.write ("Lead.syx", Bytes { 0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7 } + ProgramSysex::editBufferDump (record));
    answers = { folder.file ("Lead.syx") };
    rig.main->getCommands().invoke (EditorCommands::loadProgram);
    EXPECT_EQ (asked.back().filter, "*.p5_p;*.syx;");
    EXPECT_EQ (rig.engine().getEditBuffer(), record);
    EXPECT_EQ (rig.main->getKeyboard().getStatus(), "LOADED Lead.syx");
    showTheEdits();
    // The expected text comes from the same formatter the panel uses, so the panel and the host
    // must show the same value.
    const auto cutoffText = ValueFormat::formatValue (table.getDisplayFormat (17), record[17]);
    EXPECT_EQ (rig.main->getEditorPanel().getSurface().getControl (17)->getDisplayText(), cutoffText);
    EXPECT_EQ (rig.hostText ("FILTER CUTOFF"), cutoffText);

    rig.main->getCommands().invoke (EditorCommands::fileMenu);
    // The save item carries the current program's name.
    EXPECT_EQ (rig.shownItems, juce::StringArray ({ "Load Single Program", "Save From A File", "About" }));

    // Saved under a typed name without extension: the program file's own is added, and the file,
    // of a program from no slot, is its edit-buffer dump.
    answers = { folder.file ("Saved") };
    rig.main->getCommands().invoke (EditorCommands::saveProgram);
    EXPECT_EQ (asked.back().title, "Save Prophet~5/10 Program");
    EXPECT_EQ (asked.back().initialFile.getFileName(), "From A File");
    EXPECT_EQ (folder.read ("Saved.p5_p"), ProgramSysex::editBufferDump (record));
    EXPECT_TRUE (rig.main->getKeyboard().getStatus().contains ("SAVED Saved.p5_p"));

    // Stored as it is in the current slot, it is saved addressed to that slot; and loads back.
    const auto group = rig.engine().getCurrentBank(), index = rig.engine().getCurrentProgram();
    // The current slot is made to hold the same record, so the save addresses the dump to that
    // slot instead.
    rig.engine().getInstrumentBank (group).storeProgram (index, record);
    answers = { folder.file ("Slot.p5_p") };
    rig.main->getCommands().invoke (EditorCommands::saveProgram);
    EXPECT_EQ (folder.read ("Slot.p5_p"), ProgramSysex::programDump (group, index, record));
    // A different program is loaded first, so loading the file back is visible as a change.
    rig.engine().storeProgram (false, 0, 0, rig.engine().getPluginBank().programRecord (3));
    answers = { folder.file ("Slot.p5_p") };
    rig.main->getCommands().invoke (EditorCommands::loadProgram);
    EXPECT_EQ (rig.engine().getEditBuffer(), record);

    // A file with no program in it changes nothing and says so; a cancelled dialog says nothing.
    folder.write ("Notes.p5_p", Bytes (300, 'x'));
    // Two answers are queued: the file with no program for this load, then an empty file standing
    // for a cancelled dialog on the next load.
    answers = { folder.file ("Notes.p5_p"), juce::File() };
    rig.main->getCommands().invoke (EditorCommands::loadProgram);
    EXPECT_EQ (rig.engine().getEditBuffer(), record);
    EXPECT_TRUE (rig.main->getKeyboard().getStatus().contains ("NO PROGRAM FOUND IN Notes.p5_p"));
    // The status is cleared first, so an empty status afterwards shows that the cancel wrote
    // nothing.
    rig.main->getKeyboard().setStatus ({});
    rig.main->getCommands().invoke (EditorCommands::loadProgram);
    EXPECT_EQ (rig.main->getKeyboard().getStatus(), "");
}

TEST (MainCompFiles, AFailedSaveKeepsTheOldFileAndSaysSo)
{
    EditorRig rig;
    const auto& folder = rig.folder;
    juce::File answer;
    rig.main->getFileCommands().chooseFile = [&] (const FileMan::Request&, std::function<void (const juce::File&)> done) { done (answer); };

    // A write that fails half-way leaves the old file byte for byte.
    const Bytes old { 0xF0, 0x01, 0x32, 0x03, 0x01, 0x02, 0xF7, 0x0A, 0x0B, 0x0C };
    folder.write ("Old.p5_p", old);
    rig.main->getFileCommands().writeFile = [] (const juce::File& file, const void* data, size_t size)
    {
        // The replacement writes half the bytes and then always reports failure, so the replace
        // must leave the old file as it was.
        return SafeFile::replace (file, [&] (juce::OutputStream& out) { return out.write (data, size / 2) && false; });
    };
    answer = folder.file ("Old.p5_p");
    rig.main->getCommands().invoke (EditorCommands::saveProgram);
    EXPECT_EQ (folder.read ("Old.p5_p"), old);
    EXPECT_TRUE (rig.main->getKeyboard().getStatus().startsWith ("NOT SAVED: Old.p5_p")) << rig.main->getKeyboard().getStatus();

    // A folder that cannot be made (a file stands where it would be).
    rig.main->getFileCommands().writeFile = SafeFile::replaceWith;
    folder.write ("NotAFolder", old);
    // The target lies under a path that is a file, so its folder cannot be created. The file
    // standing there must be left as it was.
    answer = folder.file ("NotAFolder").getChildFile ("Lead.p5_p");
    rig.main->getCommands().invoke (EditorCommands::saveProgram);
    EXPECT_TRUE (rig.main->getKeyboard().getStatus().startsWith ("NOT SAVED: Lead.p5_p"));
    EXPECT_EQ (folder.read ("NotAFolder"), old);
}
