/*
 * Drives the WRITE panel through an editor rig and a simulated instrument: opening on the current
 * slot, renaming, picking a category, cancelling, writing to a chosen slot and checking that the
 * instrument has it, writing again after a lost write, refusing the write or leaving it unverified
 * without ports, and asking before another program is replaced. WriteRig sets up a known sound and
 * clears the instrument's log, so heard returns only what a test caused. Its write helper clicks
 * WRITE, answers "Replace" when asked, and pumps until the write check and the status have
 * finished.
 */
#include "EditorRig.h"
#include "MouseEvents.h"
#include "gui/librarian/GroupMenus.h"
#include "model/DSI_Program.h"

#include <gtest/gtest.h>

namespace
{
/** An editor with the About panel out of the way, a sound being edited with a name and a
    category of its own, and an instrument that has heard nothing yet. */
struct WriteRig : EditorRig
{
    WriteRig()
    {
        // toggle flips the overlay, so it is called only when About is open.
        if (main->getOverlays().isOpen (OverlayHost::about))
            main->getOverlays().toggle (OverlayHost::about);
        // Program 45 is group 1, slot 5 (45 = 1 × 40 + 5), where the panel is expected to open.
        engine().selectProgram (45, false, false);
        auto record = engine().getEditBuffer();
        DSI_Program program;
        // The edit buffer goes through DSI_Program so only the name changes; the category and byte
        // 17 are then set on the record it gives back.
        program.setRaw (record.data());
        program.setName ("Edited Sound");
        record = program.getData();
        record[DSI_Program::categoryOffset] = 4;
        record[17] = 99;
        engine().storeProgram (false, 0, 0, record, InstrumentSync::Origin::sentByCaller);
        pumpPending();
        settle();
        // Cleared last, after the store has been pumped and settled, so heard shows only what a
        // test does.
        instrument->clearLog();
    }

    WriteSnd& panel()
    {
        // Opened only when closed, since toggle would close a panel already open.
        if (main->getOverlays().getWritePanel() == nullptr)
            main->getOverlays().toggle (OverlayHost::writePanel);
        return *main->getOverlays().getWritePanel();
    }

    /** The question WRITE asked before replacing another program; empty when it asked none. */
    juce::String question()
    {
        auto* progress = main->getOverlays().getProgress();
        // The first report line holds the question; any other progress overlay gives the empty
        // string.
        return progress != nullptr && progress->getOverallText() == "Replace a program?" ? progress->getReportLines()[0] : juce::String();
    }

    /** WRITE, "Replace" when asked, then waits for the instrument's answer to have been judged. */
    void write()
    {
        main->stsButtonClicked (&panel().getWriteButton(), WriteSnd::writeId);
        EXPECT_EQ (main->getOverlays().getWritePanel(), nullptr) << "WRITE closes the panel";
        // The progress overlay's retry button is the "Replace" answer.
        if (question().isNotEmpty())
            main->stsButtonClicked (&main->getOverlays().getProgress()->getRetryButton(), ProgBar::retryId);
        // Waits up to 5000 ms for the write check to leave pending and for the status to stop
        // showing the write or the backup.
        pumpUntil ([&] { return engine().getWriteCheck().state != GroupTransfer::WriteCheck::pending
                             && ! main->getKeyboard().getStatus().startsWith ("WRITING")
                             && ! main->getKeyboard().getStatus().startsWith ("BACKING UP"); }, 5000);
        pumpPending();
    }
};
}

TEST (WritePanel, OpensOnTheCurrentSlotWithTheSoundsNameAndCategory)
{
    WriteRig rig;
    // Opened so the test can show that Ctrl+W closes it.
    rig.main->getOverlays().toggle (OverlayHost::groupManager);
    EXPECT_TRUE (rig.main->keyPlayed (MainComp::frontPanel, 'w', false, false, true)) << "Ctrl+W";
    ASSERT_NE (rig.main->getOverlays().getWritePanel(), nullptr);
    auto& panel = *rig.main->getOverlays().getWritePanel();
    EXPECT_FALSE (rig.main->getOverlays().isOpen (OverlayHost::groupManager));
    EXPECT_EQ (rig.main->getActivePanel(), MainComp::writePanelCode);
    EXPECT_EQ (panel.getGrid().getMode(), StsGrid::programMode);
    // Group 1, slot 5: the program selected when the rig was set up.
    EXPECT_EQ (panel.getGrid().getGroup(), 1);
    EXPECT_EQ (panel.getGrid().getSelectedRow(), 5);
    // The name is shown padded with spaces to 16 characters.
    EXPECT_EQ (panel.getDisplay().getName(), "Edited Sound    ");
    EXPECT_EQ (panel.getDisplay().getCategory(), 4);

    // Down moves the list's selection, which is the slot written to
    rig.main->keyPlayed (MainComp::writePanelCode, MainComp::keyDown, false, false, false);
    // The slot written to follows the list: slot 5 plus one.
    EXPECT_EQ (panel.getChosenProgram(), 6);

    // renames: cut to 16 characters or padded to them
    const struct { const char* typed; const char* shown; } renames[] = {
        { "Twenty Characters ok", "Twenty Character" },
        { "Abc", "Abc             " },
    };
    // A 20-character name loses its last 4 characters; a 3-character one gains 13 spaces.
    for (const auto& r : renames)
    {
        panel.openRename();
        ASSERT_NE (panel.getRenameBox(), nullptr);
        panel.getRenameBox()->getField().setText (r.typed);
        panel.getRenameBox()->stsButtonClicked (&panel.getRenameBox()->getOkButton(), RenameCnt::okId);
        EXPECT_EQ (panel.getDisplay().getName(), r.shown);
    }

    // a click on the display's name opens the rename box, on its category the category menu
    auto& display = panel.getDisplay();
    // Clicks are placed in the display's unscaled units times its scale, so they land on the name
    // and the category at any size.
    const auto scale = display.getScale();
    display.mouseDown (MouseEvents::at (display, 60.0f * scale, 34.0f * scale));
    EXPECT_NE (panel.getRenameBox(), nullptr);
    // Set before the click, so the category menu that opens answers with category 7.
    rig.pick = GroupMenus::categoryId (7);
    display.mouseDown (MouseEvents::at (display, 100.0f * scale, 12.0f * scale));
    EXPECT_EQ (panel.getDisplay().getCategory(), 7);

    // CANCEL: nothing written, nothing current changed
    rig.main->stsButtonClicked (&panel.getCancelButton(), WriteSnd::cancelId);
    EXPECT_EQ (rig.main->getOverlays().getWritePanel(), nullptr);
    EXPECT_EQ (rig.main->getActivePanel(), MainComp::frontPanel);
    EXPECT_EQ (rig.engine().getCurrentBank(), 1);
    EXPECT_EQ (rig.engine().getCurrentProgram(), 5);
    EXPECT_TRUE (heard (rig).empty());

    // not while a transfer runs
    rig.instrument->setSilent (true);
    ASSERT_TRUE (rig.engine().startTransfer (MidiCntrState::receiveOneGroup, 0));
    rig.main->stsButtonClicked (rig.main->getAppBar().getButton (AppBar::writeId), AppBar::writeId);
    EXPECT_EQ (rig.main->getOverlays().getWritePanel(), nullptr);
    rig.engine().cancelTransfer();
}

TEST (WritePanel, WritesToTheChosenSlotAndChecksThatTheInstrumentHasIt)
{
    WriteRig rig;
    auto& panel = rig.panel();
    panel.stsButtonClicked (&panel.getGroupButton (7), 0); // the third factory group
    panel.getGrid().selectRow (12);
    // A copy of the sound being edited, name and category included, taken before the write.
    const auto expected = [&]
    {
        auto record = rig.engine().getEditBuffer();
        return record;
    }();
    rig.write();

    const auto stored = rig.engine().getInstrumentBank (7).programRecord (12);
    EXPECT_EQ (stored, expected) << "the name and category were the sound's own";
    const auto wire = heard (rig);
    ASSERT_GE (wire.size(), 3u);
    EXPECT_EQ (wire[0], ProgramSysex::programDumpRequest (7, 12)) << "what the slot held is backed up first";
    EXPECT_EQ (wire[1], ProgramSysex::programDump (7, 12, stored));
    // The dump starts with F0 and the three bytes after it, then group 7 and slot 12 as 0x0C.
    EXPECT_EQ (Bytes (wire[1].begin(), wire[1].begin() + 6), (Bytes { 0xF0, 0x01, 0x32, 0x02, 0x07, 0x0C }));
    EXPECT_EQ (wire[2], ProgramSysex::programDumpRequest (7, 12)) << "then asked back";
    // The slot asked back is the one loaded: 7 × 40 + 12 = 292.
    EXPECT_EQ (rig.engine().loadedProgramIndex(), 292);
    EXPECT_EQ (rig.instrument->getProgram (7, 12), stored);
    EXPECT_EQ (rig.main->getKeyboard().getStatus(), "Written and verified");
    EXPECT_EQ (rig.engine().getEditBuffer(), stored) << "checking changes nothing being edited";
}

TEST (WritePanel, AWriteTheInstrumentLostIsReportedAndWrittenAgain)
{
    // The dump never taken in, and the dump that broke off halfway on the cable.
    const struct { const char* fault; void (FaultyProphet::*inflict) (int); } faults[] = {
        { "ignored", &FaultyProphet::ignoreProgramDumps },
        { "cut short", &FaultyProphet::cutProgramDumps },
    };
    for (const auto& f : faults)
    {
        SCOPED_TRACE (f.fault);
        WriteRig rig;
        const auto old = rig.instrument->getProgram (2, 3);
        ((*rig.instrument).*f.inflict) (1);
        auto& panel = rig.panel();
        panel.stsButtonClicked (&panel.getGroupButton (2), 0);
        panel.getGrid().selectRow (3);
        rig.write();

        auto* alert = rig.main->getOverlays().getProgress();
        ASSERT_NE (alert, nullptr);
        EXPECT_EQ (alert->getOverallText(), "Write not confirmed");
        EXPECT_TRUE (alert->getReportLines()[0].startsWith ("Write to U: 3  1  4 not confirmed"));
        EXPECT_EQ (alert->getRetryButton().getCaption(), "Write again");
        // The instrument kept what it had, which is why the write was not confirmed.
        EXPECT_EQ (rig.instrument->getProgram (2, 3), old);
        EXPECT_NE (rig.engine().getInstrumentBank (2).programRecord (3), old) << "the mirror keeps what was meant";

        // Writing again sends the mirror's record, which the instrument now takes, and the status
        // then reads as verified.
        rig.main->stsButtonClicked (&alert->getRetryButton(), ProgBar::retryId);
        ASSERT_TRUE (pumpUntil ([&] { return rig.main->getKeyboard().getStatus() == "Written and verified"; }, 5000));
        EXPECT_EQ (rig.instrument->getProgram (2, 3), rig.engine().getInstrumentBank (2).programRecord (3));
        // The alert closes once the write is confirmed.
        EXPECT_EQ (rig.main->getOverlays().getProgress(), nullptr);
    }
}

TEST (WritePanel, WithoutAnInputTheWriteIsSaidToBeUnverifiedAndWithoutAnOutputItIsRefused)
{
    {
        WriteRig rig;
        // Port 0 leaves no MIDI input, so the answer the check waits for cannot come.
        rig.engine().selectInputPort (0);
        rig.panel();
        rig.write();
        EXPECT_EQ (rig.main->getKeyboard().getStatus(), "Written (not verified: no MIDI input)");
        // No alert: an unverified write is reported in the status only.
        EXPECT_EQ (rig.main->getOverlays().getProgress(), nullptr);
    }

    // nothing can reach the instrument: the mirror must not claim the program went there
    WriteRig rig;
    // Port 0 leaves no MIDI output, so WRITE is refused before anything is sent.
    rig.engine().selectOutputPort (0);
    const auto before = rig.engine().getInstrumentBank (2).programRecord (3);
    auto& panel = rig.panel();
    panel.stsButtonClicked (&panel.getGroupButton (2), 0);
    panel.getGrid().selectRow (3);
    rig.main->stsButtonClicked (&panel.getWriteButton(), WriteSnd::writeId);
    EXPECT_EQ (rig.main->getKeyboard().getStatus(), "No MIDI output chosen: nothing written");
    EXPECT_NE (rig.main->getOverlays().getWritePanel(), nullptr) << "left open to WRITE again once a port is chosen";
    EXPECT_EQ (rig.engine().getInstrumentBank (2).programRecord (3), before);
    // The current group and slot, 1 and 5, stay as the rig set them.
    EXPECT_EQ (rig.engine().getCurrentBank(), 1);
    EXPECT_EQ (rig.engine().getCurrentProgram(), 5);
}

TEST (WritePanel, AsksBeforeReplacingAnotherProgramButNotItsOwnSlot)
{
    // what names the case; group and program give the slot written; sameRecordThere puts the sound
    // in the mirror at that slot; soundFromThere makes the sound that slot's own, edited;
    // groupReceived marks the group as received; question is the one expected, with %s standing
    // for the slot's name, or empty for none.
    const struct
    {
        const char* what;
        int group, program;
        bool sameRecordThere, soundFromThere, groupReceived;
        const char* question;
    } cases[] = {
        { "another program", 2, 3, false, false, true, "Replace U:3 1 4 %s with Edited Sound?" },
        { "a factory slot", 7, 12, false, false, true, "Replace F:3 2 5 %s with Edited Sound?" },
        { "a slot of a group never received", 2, 3, false, false, false,
          "Replace U:3 1 4 (not yet received from the instrument) with Edited Sound?" },
        { "the slot the sound came from, edited", 6, 20, false, true, false, "" },
        { "a slot holding this very sound", 4, 39, true, false, true, "" },
        { "a slot holding this very sound in a group never received", 4, 39, true, false, false,
          "Replace U:5 5 8 (not yet received from the instrument) with Edited Sound?" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case runs with the question answered both ways.
        for (const auto replace : { true, false })
        {
            WriteRig rig;
            auto& engine = rig.engine();
            if (c.soundFromThere)
            {
                // group × 40 + program, 260 for group 6 slot 20, makes the sound come from that
                // slot, and parameter 17 set to 77 edits it.
                engine.selectProgram (c.group * 40 + c.program, false, false);
                engine.restoreParameter (17, 77);
                pumpPending();
            }
            // The record WRITE will send: the sound with its edits.
            const auto sound = engine.getCurrentSound().withEdits();
            if (c.sameRecordThere)
                engine.getInstrumentBank (c.group).storeProgram (c.program, sound);
            // Marked received; without this, even a slot holding this very sound is asked about,
            // as the last case shows.
            if (c.groupReceived)
                engine.getGroupKnowledge().mark (c.group, GroupKnowledge::Known::received, 1);
            const auto before = engine.getInstrumentBank (c.group).programRecord (c.program);
            auto& panel = rig.panel();
            panel.stsButtonClicked (&panel.getGroupButton (c.group), 0);
            panel.getGrid().selectRow (c.program);
            rig.main->stsButtonClicked (&panel.getWriteButton(), WriteSnd::writeId);

            // The slot's own name, trimmed, fills %s.
            const auto expected = juce::String (c.question).replace ("%s", Bank_Program::nameFrom (before).trim());
            EXPECT_EQ (rig.question(), expected);
            if (expected.isEmpty())
            {
                EXPECT_TRUE (pumpUntil ([&] { return rig.instrument->getProgram (c.group, c.program) == sound; }, 5000));
                // With no question the write goes straight on, and there is no answer to decline,
                // so the run with replace false is skipped.
                break;
            }

            EXPECT_TRUE (heard (rig).empty()) << "nothing goes out before the answer";
            auto& progress = *rig.main->getOverlays().getProgress();
            // The retry button answers Replace; the close button declines.
            rig.main->stsButtonClicked (replace ? &progress.getRetryButton() : &progress.getCloseButton(),
                                        replace ? ProgBar::retryId : ProgBar::closeId);
            if (replace)
            {
                EXPECT_TRUE (pumpUntil ([&] { return rig.instrument->getProgram (c.group, c.program) == sound; }, 5000));
                EXPECT_EQ (engine.getInstrumentBank (c.group).programRecord (c.program), sound);
            }
            else
            {
                EXPECT_EQ (rig.main->getKeyboard().getStatus(), "Nothing written");
                EXPECT_TRUE (heard (rig).empty());
                // Declining leaves the mirror's record as it was.
                EXPECT_EQ (engine.getInstrumentBank (c.group).programRecord (c.program), before);
            }
        }
    }
}
