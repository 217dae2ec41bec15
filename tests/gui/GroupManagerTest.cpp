/*
 * Exercises the editor's group manager overlay, a BankComp showing an StsGrid, through the main
 * component's key handling, button clicks and menu commands. Each test then checks the engine's
 * banks, what the instrument hears, the status line under the keyboard and what the engine knows
 * of each group. ManagerRig builds on EditorRig: a test sets rig.pick before a command to answer
 * the menu it shows, and rig.shownItems holds that menu's texts. pumpPending and pumpUntil run
 * queued work so that asynchronous effects have landed before the assertions.
 */
#include "EditorRig.h"
#include "groups/FactoryData.h"
#include "gui/librarian/GroupMenus.h"
#include "librarian/ProgramFile.h"
#include "model/DSI_Program.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
/** An editor whose first opening's About panel is out of the way and whose instrument has heard
    nothing yet. */
struct ManagerRig : EditorRig
{
    ManagerRig()
    {
        // The About overlay would otherwise be open on a first start, and toggles and keys meant
        // for the group manager would meet it.
        if (main->getOverlays().isOpen (OverlayHost::about))
            main->getOverlays().toggle (OverlayHost::about);
        // Cleared last, so heard() in a test starts from nothing the construction sent.
        instrument->clearLog();
    }

    BankComp& manager() { return main->getGroupManager(); }
    StsGrid& grid() { return manager().getGrid(); }
};
}

TEST (GroupManager, OpensAndClosesUnderTheOverlayRules)
{
    ManagerRig rig;
    auto& main = *rig.main;
    // With 40 programs a group this is group 2, index 5, which F6 later shows as the grid's group
    // and selected row.
    rig.engine().selectProgram (2 * 40 + 5, false, false);
    auto edited = rig.engine().getEditBuffer();
    edited[17] = (uint8_t) (edited[17] + 1); // an edit not yet written anywhere
    rig.engine().storeProgram (false, 0, 0, edited);
    // Waiting until the instrument holds the edit makes the later check that opening keeps it
    // meaningful.
    ASSERT_TRUE (pumpUntil ([&] { return rig.instrument->getEditBuffer() == edited; })) << "the edit reaches the instrument";
    const auto panelHeight = main.getEditorPanelBounds().getHeight();
    // MIDI setup is opened first so the test can see F6 shut another overlay.
    main.getOverlays().toggle (OverlayHost::midiSetup);
    ASSERT_NE (main.getOverlays().getMidiSetup(), nullptr);
    rig.settle(); // its request for the globals, and the answer
    pumpPending();
    // Cleared after the globals exchange, so the F6 check sees only what opening the manager
    // sends.
    rig.instrument->clearLog();

    // F6 opens it over the editor on the current group and program, with the keyboard below it,
    // and shutting whatever else was open.
    EXPECT_TRUE (main.keyPlayed (MainComp::frontPanel, MainComp::keyF6, false, false, false));
    ASSERT_TRUE (main.getOverlays().isOpen (OverlayHost::groupManager));
    pumpPending();
    // Opening the group manager closed MIDI setup.
    EXPECT_EQ (main.getOverlays().getMidiSetup(), nullptr);
    EXPECT_EQ (main.getActivePanel(), MainComp::groupManagerPanel);
    EXPECT_EQ (rig.grid().getMode(), StsGrid::programMode);
    EXPECT_EQ (rig.grid().getGroup(), 2);
    EXPECT_EQ (rig.grid().getSelectedRow(), 5);
    // The keyboard sits directly under the manager and reaches the bottom of the main component.
    EXPECT_EQ (main.getKeyboardBounds().getY(), main.getGroupManagerBounds().getBottom());
    EXPECT_EQ (main.getKeyboardBounds().getBottom(), main.getHeight());
    EXPECT_NE (rig.manager().getPreview(), nullptr);
    EXPECT_TRUE (heard (rig).empty()) << "opening selects nothing on the instrument";
    EXPECT_EQ (rig.engine().getEditBuffer(), edited) << "and keeps the edit being worked on";

    // F6 again, Escape and OK close it; the front panel comes back at its height.
    const struct { const char* what; std::function<void()> close; } closers[] = {
        { "F6", [&] { main.keyPlayed (MainComp::groupManagerPanel, MainComp::keyF6, false, false, false); } },
        { "Escape", [&] { main.keyPlayed (MainComp::groupManagerPanel, MainComp::keyEscape, false, false, false); } },
        { "OK", [&] { main.stsButtonClicked (&rig.manager().getOkButton(), 0); } },
        { "BANKS", [&] { main.stsButtonClicked (main.getAppBar().getButton (AppBar::banksId), AppBar::banksId); } },
    };
    // Each closer starts from an open manager, reopening it only when the previous closer shut it.
    // It must leave the front panel active at the height measured before.
    for (const auto& c : closers)
    {
        if (! main.getOverlays().isOpen (OverlayHost::groupManager))
            main.getOverlays().toggle (OverlayHost::groupManager);
        c.close();
        EXPECT_FALSE (main.getOverlays().isOpen (OverlayHost::groupManager)) << c.what;
        EXPECT_EQ (main.getActivePanel(), MainComp::frontPanel) << c.what;
        EXPECT_EQ (main.getEditorPanelBounds(), juce::Rectangle<int> (0, MainComp::barHeight, main.getWidth(), panelHeight)) << c.what;
    }

    // Not while a transfer runs.
    rig.instrument->setSilent (true);
    // A silent instrument keeps the receive running, so both F6 and the BANKS button are tried
    // while the engine is busy.
    ASSERT_TRUE (rig.engine().startTransfer (MidiCntrState::receiveOneGroup, 0));
    main.keyPlayed (MainComp::frontPanel, MainComp::keyF6, false, false, false);
    main.stsButtonClicked (main.getAppBar().getButton (AppBar::banksId), AppBar::banksId);
    EXPECT_FALSE (main.getOverlays().isOpen (OverlayHost::groupManager));
    // Cancelled so the engine is not left mid-transfer.
    rig.engine().cancelTransfer();
}

TEST (GroupManager, ChoosingAProgramSelectsItOnTheInstrumentOrLoadsTheStoredOne)
{
    ManagerRig rig;
    auto& engine = rig.engine();
    // Byte 17 is changed so the edit-buffer check can tell this record apart.
    auto stored = namedRecord ("Stored Here");
    stored[17] = 3;
    engine.getInstrumentBank (6).storeProgram (12, stored);
    // received before: selecting asks the instrument for nothing
    engine.getGroupKnowledge().mark (6, GroupKnowledge::Known::received, 1);
    rig.main->getOverlays().toggle (OverlayHost::groupManager);

    const struct
    {
        const char* what;
        bool useStored;
        std::vector<Bytes> wire;
    } cases[] = {
        { "off: the instrument selects its own slot", false, { { 0xB0, 32, 6 }, { 0xC0, 12 } } },
        { "on: the stored record is played as the edit buffer", true, { ProgramSysex::editBufferDump (stored) } },
    };
    // useLoadedToggled flips the load-stored setting, so it is sent only when the setting differs
    // from the case; the cases work in either order.
    for (const auto& c : cases)
    {
        if (engine.isLoadStoredProgramsOn() != c.useStored)
            rig.main->getGroupManagerControl().command (BankComp::useLoadedToggled);
        // The grid is reloaded on group 6 and the log cleared before each selection, so each case
        // hears only its own messages.
        rig.grid().loadProgramMode (6);
        rig.instrument->clearLog();
        rig.grid().selectRow (12);
        // The wait ends once as many messages as the case expects have arrived.
        pumpUntil ([&] { return rig.instrument->messages().size() >= c.wire.size(); });
        EXPECT_EQ (heard (rig), c.wire) << c.what;
        EXPECT_EQ (engine.getCurrentBank(), 6) << c.what;
        EXPECT_EQ (engine.getCurrentProgram(), 12) << c.what;
        EXPECT_EQ (engine.getEditBuffer(), stored) << c.what;
    }

    // Up and Down move the selection, and so select.
    rig.instrument->clearLog();
    // Turned back off, so the Down key below selects on the instrument's own slot.
    rig.main->getGroupManagerControl().command (BankComp::useLoadedToggled);
    ASSERT_FALSE (engine.isLoadStoredProgramsOn());
    // Down moves the selection from 12 to 13, and moving it selects the program as a click would.
    rig.main->keyPlayed (MainComp::groupManagerPanel, MainComp::keyDown, false, false, false);
    EXPECT_EQ (rig.grid().getSelectedRow(), 13);
    EXPECT_EQ (heard (rig), (std::vector<Bytes> { { 0xB0, 32, 6 }, { 0xC0, 13 } }));
}

TEST (GroupManager, GroupButtonsAndPresetsFillAndSelectGroups)
{
    ManagerRig rig;
    auto& engine = rig.engine();
    // Program 3 is group 0, index 3; the group button keeps the index and changes the group.
    engine.selectProgram (3, false, false);
    rig.main->getOverlays().toggle (OverlayHost::groupManager);

    // A group button lists that group and selects the current index in it.
    rig.instrument->clearLog();
    rig.manager().stsButtonClicked (&rig.manager().getGroupButton (7), 0);
    pumpPending();
    EXPECT_EQ (rig.grid().getGroup(), 7);
    EXPECT_EQ (engine.getCurrentBank(), 7);
    EXPECT_EQ (engine.getCurrentProgram(), 3);
    EXPECT_EQ (heard (rig), (std::vector<Bytes> { { 0xB0, 32, 7 }, { 0xC0, 3 } }));

    // The third factory block into the current group 7; initialising is for user groups only.
    rig.pick = GroupMenus::firstFactoryBlockId + 2;
    // firstFactoryBlockId + 2 picks the third factory block, and the loop compares each of group
    // 7's 40 records with a 128-byte slice of that block.
    rig.main->getGroupManagerControl().command (BankComp::presetsMenu);
    EXPECT_FALSE (rig.shownItems.joinIntoString ("|").contains ("Initialize"));
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE (std::equal (FactoryData::group (2) + i * 128, FactoryData::group (2) + i * 128 + 128,
                                 engine.getInstrumentBank (7).programRecord (i).begin())) << i;

    // Switching to group 1 first, whose menu does offer initialising.
    rig.manager().stsButtonClicked (&rig.manager().getGroupButton (1), 0);
    pumpPending();
    rig.pick = GroupMenus::initialiseGroupId;
    rig.main->getGroupManagerControl().command (BankComp::presetsMenu);
    // Initialising names every one of the 40 programs "Basic Program".
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ (engine.getInstrumentBank (1).programName (i), "Basic Program") << i;
    // The grid stays on the group that was initialised.
    EXPECT_EQ (rig.grid().getGroup(), 1);
}

TEST (GroupManager, AProgramsMenuPastesAndLoadsIntoItsSlot)
{
    ManagerRig rig;
    auto& engine = rig.engine();
    rig.main->getOverlays().toggle (OverlayHost::groupManager);
    const auto copied = namedRecord ("Copied Sound");
    engine.getInstrumentBank (0).storeProgram (4, copied);
    rig.folder.write ("Loaded.syx", ProgramFile::writeSingle (namedRecord ("From A File"), -1, -1));
    // The file chooser is replaced by a callback that answers with the file at once, so the load
    // needs no dialog.
    rig.main->getFileCommands().chooseFile = [&] (const FileMan::Request&, std::function<void (const juce::File&)> done) { done (rig.folder.file ("Loaded.syx")); };
    pumpPending();
    // Drains the events raised so far, so each later rig.events() holds only what one menu action
    // raised.
    rig.events();

    // Sets the answer, then raises the grid's context-menu event for that slot, as a right click
    // on the grid would.
    const auto menu = [&] (int group, int program, int item)
    {
        rig.pick = item;
        rig.main->getGroupManagerControl().gridEvent (&rig.grid(), group, program, GridListener::contextMenuEvent);
    };
    menu (0, 4, GroupMenus::copyProgram);
    // The copy item names the program in the slot the menu was opened on.
    EXPECT_EQ (rig.shownItems[0], "Copy Program: Copied Sound");

    const struct { const char* what; int item, group, program; const char* name; } cases[] = {
        { "paste", GroupMenus::pasteProgram, 8, 17, "Copied Sound" },
        { "load a program file", GroupMenus::loadProgram, 3, 39, "From A File" },
    };
    for (const auto& c : cases)
    {
        menu (c.group, c.program, c.item);
        EXPECT_EQ (engine.getInstrumentBank (c.group).programName (c.program), c.name) << c.what;
        // Both paste and load raise mirrorChanged and then editBufferChanged, in that order.
        EXPECT_EQ (rig.events(), (std::vector<int32_t> { StateEvent::mirrorChanged, StateEvent::editBufferChanged })) << c.what;
    }
    // The last menu shown names the copied program in its paste item, the second one.
    EXPECT_EQ (rig.shownItems[1], "Paste Copied Sound");

    // Rename: a box over the list holding the name; Cancel keeps it, OK stores the new one
    for (const auto ok : { false, true })
    {
        menu (8, 17, GroupMenus::renameProgram);
        auto* box = rig.manager().getRenameBox();
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getText(), "Copied Sound");
        // The rename box lies wholly inside the manager.
        EXPECT_TRUE (rig.manager().getLocalBounds().contains (box->getBounds()));
        box->getField().setText ("Renamed Sound", false);
        box->stsButtonClicked (ok ? &box->getOkButton() : &box->getCancelButton(), 0);
        EXPECT_EQ (rig.manager().getRenameBox(), nullptr);
        // The trimEnd tolerates padding at the end of the stored name.
        EXPECT_EQ (engine.getInstrumentBank (8).programName (17).trimEnd(), ok ? "Renamed Sound" : "Copied Sound");
        // Cancel raises no events, while OK does.
        EXPECT_EQ (rig.events().empty(), ! ok);
    }
}

TEST (GroupManager, GroupFilesLoadIntoAnyGroupAndSaveFromIt)
{
    ManagerRig rig;
    auto& engine = rig.engine();
    juce::File answer;
    rig.main->getFileCommands().chooseFile = [&] (const FileMan::Request&, std::function<void (const juce::File&)> done) { done (answer); };
    // Program 3 of group 6 is kept to prove the three-program load leaves the rest alone.
    const auto keptBefore = engine.getInstrumentBank (6).programRecord (3);

    // Three dumps into factory group 2: its first three programs, the rest as they were.
    rig.folder.write ("Three.p5_b", ProgramFile::writeGroup (0, { namedRecord ("One"), namedRecord ("Two"), namedRecord ("Three") }));
    answer = rig.folder.file ("Three.p5_b");
    rig.main->getOverlays().toggle (OverlayHost::groupManager);
    // fileId(false, 6) is the menu item that loads a file into group 6.
    rig.pick = GroupMenus::fileId (false, 6);
    rig.main->getGroupManagerControl().command (BankComp::fileMenu);
    EXPECT_EQ (engine.getInstrumentBank (6).programName (2), "Three");
    // The fourth program is exactly as it was.
    EXPECT_EQ (engine.getInstrumentBank (6).programRecord (3), keptBefore);

    // Saving it writes the group file of its 40 programs.
    answer = rig.folder.file ("Saved.p5_b");
    // fileId(true, 6) is the matching save item; the chooser now answers with a new file.
    rig.pick = GroupMenus::fileId (true, 6);
    rig.main->getGroupManagerControl().command (BankComp::fileMenu);
    std::vector<ProgramSysex::Record> records;
    for (int i = 0; i < 40; ++i)
        records.push_back (engine.getInstrumentBank (6).programRecord (i));
    // The saved file must be byte for byte what ProgramFile::writeGroup makes of the group's 40
    // records.
    EXPECT_EQ (rig.folder.read ("Saved.p5_b"), ProgramFile::writeGroup (6, records));
}

TEST (GroupManager, TheTransferMenuStartsTheTransferChosen)
{
    ManagerRig rig;
    rig.main->getOverlays().toggle (OverlayHost::groupManager);
    rig.pick = GroupMenus::transferId (MidiCntrState::receiveOneGroup, 9); // "Receive Program Group " > "Factory Group 5"

    // with a port it needs closed nothing starts, nothing goes out, and the line under the
    // keyboard names the port
    const struct { bool input, output; int kind; const char* says; } refusals[] = {
        { false, true, MidiCntrState::receiveOneGroup, "No MIDI input chosen: open MIDI setup (F7)" },
        { false, false, MidiCntrState::receiveOneGroup, "No MIDI input chosen: open MIDI setup (F7)" },
        { true, false, MidiCntrState::receiveOneGroup, "No MIDI output chosen: open MIDI setup (F7)" },
        { true, false, MidiCntrState::transmitOneGroup, "No MIDI output chosen: open MIDI setup (F7)" },
    };
    for (const auto& r : refusals)
    {
        // Port 0 leaves the port unchosen and 1 picks the simulated one, as the refusal texts
        // show.
        rig.engine().selectInputPort (r.input ? 1 : 0);
        rig.engine().selectOutputPort (r.output ? 1 : 0);
        rig.instrument->clearLog();
        rig.pick = GroupMenus::transferId (r.kind, 9);
        rig.main->getGroupManagerControl().command (BankComp::midiMenu);
        EXPECT_FALSE (rig.engine().isBusy()) << r.says;
        EXPECT_EQ (rig.main->getOverlays().getProgress(), nullptr) << r.says;
        EXPECT_EQ (rig.main->getKeyboard().getStatus(), r.says);
        // a closed output carries nothing later either
        EXPECT_TRUE (r.output ? heard (rig).empty() : rig.instrument->messages().empty()) << r.says;
        EXPECT_FALSE (rig.engine().isOnline()) << "no ports, no instrument";
    }
    // Both ports are reopened so the same menu choice can now start.
    rig.engine().selectInputPort (1);
    rig.engine().selectOutputPort (1);
    rig.pick = GroupMenus::transferId (MidiCntrState::receiveOneGroup, 9);

    rig.instrument->setSilent (true); // keeps it running while the test looks
    rig.main->getGroupManagerControl().command (BankComp::midiMenu);
    EXPECT_EQ (rig.engine().getTransferKind(), MidiCntrState::receiveOneGroup);
    EXPECT_NE (rig.main->getOverlays().getProgress(), nullptr);
    // The first message out is the request for the group picked.
    EXPECT_EQ (rig.wire (1).front(), (Bytes { 0xF0, 0x01, 0x32, 0x05, 0x09, 0x00, 0xF7 }));
    // The progress overlay's cancel button stops the transfer, and the status counts the programs
    // received so far.
    rig.main->stsButtonClicked (&rig.main->getOverlays().getProgress()->getCancelButton(), ProgBar::cancelId);
    EXPECT_FALSE (rig.engine().isBusy());
    EXPECT_EQ (rig.main->getKeyboard().getStatus(), "CANCELLED: 0 OF 40 PROGRAMS RECEIVED");
}

TEST (GroupManager, SaysWhetherAGroupWasReceivedAndRemembersItAcrossInstances)
{
    ManagerRig rig;
    rig.main->getOverlays().toggle (OverlayHost::groupManager);
    rig.manager().stsButtonClicked (&rig.manager().getGroupButton (2), 0);
    // The em dash is U+2014, and a group never received says so in its title.
    EXPECT_EQ (rig.manager().programsTitle(), juce::String ("PROGRAMS  ") + juce::String::charToString (0x2014) + "  NOT YET RECEIVED FROM THE INSTRUMENT");

    // A real transfer: this time the instrument answers.
    ASSERT_TRUE (rig.engine().startTransfer (MidiCntrState::receiveOneGroup, 2));
    ASSERT_TRUE (pumpUntil ([&] { return ! rig.engine().isBusy(); }, 10000));
    ASSERT_TRUE (rig.engine().getGroupKnowledge().isKnown (2)) << "told before the transfer ends";
    // The title carries the receive date in upper case, in the same format.
    const auto today = juce::Time::getCurrentTime().formatted ("%d %b %Y").toUpperCase();
    EXPECT_TRUE (rig.manager().programsTitle().contains ("RECEIVED " + today)) << rig.manager().programsTitle();
    EXPECT_FALSE (rig.engine().getGroupKnowledge().isKnown (3));

    // on disk within a look, and known to the next instance
    rig.engine().getSharedFiles().sync();
    ProcessorRig next (false);
    // The first processor the new rig built is released before the replacement is made over the
    // shared folder.
    next.processor.reset();
    next.processor = std::make_unique<MorvexAudioProcessor> (next.devices, rig.folder.folder);
    // The second instance reads the same entry for group 2 and still knows nothing of group 3.
    EXPECT_EQ (next.engine().getGroupKnowledge().get (2), rig.engine().getGroupKnowledge().get (2));
    EXPECT_FALSE (next.engine().getGroupKnowledge().isKnown (3));

    // what changes the editor's copy here, not on the instrument, makes the group unknown again
    auto& engine = rig.engine();
    const struct { const char* what; std::function<void()> change; } changes[] = {
        { "a program pasted into it", [&] { engine.storeProgram (true, 2, 4, namedRecord ("Pasted")); } },
        { "another group sent in its place", [&]
          {
              rig.instrument->setSilent (true);
              ASSERT_TRUE (engine.startTransfer (MidiCntrState::transmitOneGroup, 2, 1));
              engine.cancelTransfer();
          } },
    };
    for (const auto& c : changes)
    {
        // Marked received before each change, so each change alone must clear the mark.
        engine.getGroupKnowledge().mark (2, GroupKnowledge::Known::received, 1);
        c.change();
        EXPECT_FALSE (engine.getGroupKnowledge().isKnown (2)) << c.what;
    }
}

TEST (GroupManager, OffersOnceToReceiveEveryProgramWhileNoGroupWasEverReceived)
{
    const struct
    {
        const char* what;
        bool groupKnown;
        bool accept; // "Receive", else "Not now"
    } cases[] = {
        { "declined", false, false },
        { "accepted", false, true },
        { "a group received before: no offer", true, false },
    };
    for (const auto& c : cases)
    {
        // Each case builds a fresh rig, so the offer flag and group knowledge start anew.
        ManagerRig rig;
        auto& engine = rig.engine();
        // A zero offered byte makes the offer due.
        engine.getSettings().setByte (SettingsBlock::fullReceiveOfferedOffset, 0);
        if (c.groupKnown)
            engine.getGroupKnowledge().mark (4, GroupKnowledge::Known::received, 1);
        engine.requestGlobals(); // going on-line, as a new connection does
        ASSERT_TRUE (pumpUntil ([&] { return engine.isOnline(); })) << c.what;
        rig.main->handleEvents ({ StateEvent::instrumentOnline }); // the editor hears of it

        auto* offer = rig.main->getOverlays().getProgress();
        if (c.groupKnown)
        {
            EXPECT_EQ (offer, nullptr) << c.what;
            continue;
        }
        ASSERT_NE (offer, nullptr) << c.what;
        // 400 is ten groups of 40 programs.
        EXPECT_EQ (offer->getReportLines()[0], "Receive all 400 programs from the instrument now?") << c.what;
        EXPECT_EQ (offer->getCloseButton().getCaption(), "Not now") << c.what;
        // a fast instrument would answer all 400 before the check below: it answers nothing here
        rig.instrument->setSilent (true);
        if (c.accept)
            rig.main->stsButtonClicked (&offer->getRetryButton(), ProgBar::retryId);
        else
            rig.main->stsButtonClicked (&offer->getCloseButton(), ProgBar::closeId);
        EXPECT_EQ (engine.isBusy(), c.accept) << c.what;
        if (c.accept)
        {
            EXPECT_EQ (engine.getTransferStatus().total, 400) << c.what;
        }
        // Cancelled and answered again so no transfer or report overlay is left open before the
        // flag is checked.
        engine.cancelTransfer();
        rig.instrument->setSilent (false);
        pumpPending();
        // Only a report overlay is closed; any other progress overlay is left as it is.
        if (auto* shown = rig.main->getOverlays().getProgress(); shown != nullptr && shown->isReport())
            rig.main->stsButtonClicked (&shown->getCloseButton(), ProgBar::closeId);

        // answered either way: not offered again
        EXPECT_EQ (engine.getSettings().getByte (SettingsBlock::fullReceiveOfferedOffset), 1) << c.what;
        // A second time on-line brings no offer.
        engine.requestGlobals();
        ASSERT_TRUE (pumpUntil ([&] { return engine.isOnline(); })) << c.what;
        rig.main->handleEvents ({ StateEvent::instrumentOnline });
        EXPECT_EQ (rig.main->getOverlays().getProgress(), nullptr) << c.what;
    }
}

TEST (GroupManager, AGroupReplacedInTheEditorIsOneStepThatUndoPutsBackWithWhatWasKnownOfIt)
{
    // Each replacement's notice ends with this undo hint.
    const auto dash = juce::String (" ") + juce::String::charToString (0x2014) + " Ctrl+Z to undo";
    const struct
    {
        const char* what;
        int group;
        std::function<void (ManagerRig&)> change;
        juce::String notice;
    } cases[] = {
        { "factory presets", 2, [] (ManagerRig& rig)
          {
              rig.pick = GroupMenus::firstFactoryBlockId + 1;
              rig.main->getGroupManagerControl().command (BankComp::presetsMenu);
          }, "User Group 3 replaced with factory presets" + dash },
        { "initialize", 2, [] (ManagerRig& rig)
          {
              rig.pick = GroupMenus::initialiseGroupId;
              rig.main->getGroupManagerControl().command (BankComp::presetsMenu);
          }, "User Group 3 initialized" + dash },
        { "a group file", 2, [] (ManagerRig& rig)
          {
              rig.folder.write ("Two.p5_b", ProgramFile::writeGroup (0, { namedRecord ("One"), namedRecord ("Two") }));
              rig.main->getFileCommands().chooseFile = [&rig] (const FileMan::Request&, std::function<void (const juce::File&)> done)
              {
                  done (rig.folder.file ("Two.p5_b"));
              };
              rig.pick = GroupMenus::fileId (false, 2);
              rig.main->getGroupManagerControl().command (BankComp::fileMenu);
          }, "2 programs of User Group 3 replaced from Two.p5_b" + dash },
    };
    for (const auto& c : cases)
    {
        ManagerRig rig;
        auto& engine = rig.engine();
        // Fills the group with "Mine k" names so a restore by undo can be seen program by program.
        for (int k = 0; k < 40; ++k)
            engine.getInstrumentBank (c.group).storeProgram (k, namedRecord ("Mine " + juce::String (k)));
        // An entry with a known time, so undo can be shown to bring back exactly this one.
        const GroupKnowledge::Entry received { GroupKnowledge::Known::received, 1234 };
        engine.getGroupKnowledge().set (c.group, received);
        rig.main->getOverlays().toggle (OverlayHost::groupManager);
        rig.manager().stsButtonClicked (&rig.manager().getGroupButton (c.group), 0);
        pumpPending();
        const auto before = engine.getInstrumentBank (c.group).getGroupData();
        rig.processor->getSoundHistory().soundReplaced(); // the group button's selection, as the next poll takes it
        // The count of undo steps before the change; the change must add exactly one.
        const auto steps = rig.processor->getSoundHistory().getNumSteps();

        c.change (rig);
        const auto after = engine.getInstrumentBank (c.group).getGroupData();
        ASSERT_NE (after, before) << c.what;
        EXPECT_EQ (rig.main->getKeyboard().getStatus(), c.notice) << c.what;
        EXPECT_FALSE (engine.getGroupKnowledge().isKnown (c.group)) << c.what;
        EXPECT_EQ (rig.processor->getSoundHistory().getNumSteps(), steps + 1) << c.what;

        // Ctrl+Z with the group manager open, then Ctrl+Shift+Z
        EXPECT_TRUE (rig.main->keyPlayed (MainComp::groupManagerPanel, 'Z', false, false, true)) << c.what;
        // Undo restores both the group's programs and the knowledge entry it had.
        EXPECT_EQ (engine.getInstrumentBank (c.group).getGroupData(), before) << c.what;
        EXPECT_EQ (engine.getGroupKnowledge().get (c.group), received) << c.what;
        EXPECT_TRUE (rig.main->keyPlayed (MainComp::groupManagerPanel, 'Z', true, false, true)) << c.what;
        // Redo reapplies the change, and the group is unknown again.
        EXPECT_EQ (engine.getInstrumentBank (c.group).getGroupData(), after) << c.what;
        EXPECT_FALSE (engine.getGroupKnowledge().isKnown (c.group)) << c.what;

        // a program pasted in since stays, and the group is no longer what was received
        engine.storeProgram (true, c.group, 7, namedRecord ("Pasted Since"));
        // Undo after the paste restores the other programs but keeps the one pasted in since, and
        // the group stays unknown.
        EXPECT_TRUE (rig.main->keyPlayed (MainComp::groupManagerPanel, 'Z', false, false, true)) << c.what;
        EXPECT_EQ (engine.getInstrumentBank (c.group).programName (7), "Pasted Since") << c.what;
        EXPECT_EQ (engine.getInstrumentBank (c.group).programName (8), "Mine 8") << c.what;
        EXPECT_FALSE (engine.getGroupKnowledge().isKnown (c.group)) << c.what;
    }
}
