/*
 * GUI tests of the program history panel and of the writes it starts, each run in an editor rig.
 * HistoryRig closes the about overlay and clears the instrument's log, then offers helpers:
 * writing a record and waiting until the write is verified and kept in the history, reaching the
 * history panel and its buttons, and reading the "Replace a program?" question. The tests open the
 * history from the group manager's context menu and from the write panel. They audition, compare,
 * restore and save versions, and check that a write backs up the slot first and asks when no
 * backup comes back. Further tests resume a transmission held while no editor was open, and pin a
 * whole-instrument snapshot and send it back.
 */
#include "EditorRig.h"
#include "gui/librarian/GroupMenus.h"
#include "librarian/ProgramFile.h"
#include "model/ProgramDifference.h"
#include "store/SettingsFolder.h"

#include <gtest/gtest.h>

namespace
{
using Origin = ProgramHistory::Origin;

struct HistoryRig : EditorRig
{
    // Starts each test from a known view: with the about overlay closed, checks on the progress
    // bar and the active panel see only what the test opened, and the instrument log holds only
    // the test's own traffic.
    HistoryRig()
    {
        if (main->getOverlays().isOpen (OverlayHost::about))
            main->getOverlays().toggle (OverlayHost::about);
        instrument->clearLog();
    }

    void written (int group, int program, const ProgramSysex::Record& record)
    {
        // An ASSERT inside a void helper returns from the helper only, so a failed write still
        // lets the calling test go on to its next line.
        ASSERT_TRUE (engine().writeProgram (group, program, record));
        waitForCheck (group, program, record);
    }

    /** The write of `record` to the slot judged and shown, and what it noted kept, as the
        instrument sync would. An earlier write's check says "verified" too: a write that backs
        its slot up first starts its own check only once the backup is in. */
    void waitForCheck (int group, int program, const ProgramSysex::Record& record)
    {
        // All four conditions must hold together within 5000 ms: the check is verified, it names
        // this slot, it carries this record, and the keyboard status has been shown.
        ASSERT_TRUE (pumpUntil ([&]
        {
            const auto check = engine().getWriteCheck();
            return check.state == GroupTransfer::WriteCheck::verified && check.slot == GroupTransfer::Slot { group, program }
                   && check.record == record && main->getKeyboard().getStatus() == "Written and verified";
        }, 5000));
        // The history is kept only after verification, so the rows, origins and timesSeen counts
        // that later assertions read already include this write.
        engine().keepHistory();
    }

    // Null whenever the history overlay is closed; the tests compare against nullptr to tell
    // whether it is open.
    HistoryPanel* panel() { return main->getOverlays().getHistory(); }

    void click (HistoryPanel::ButtonId id) { panel()->stsButtonClicked (&panel()->getButton (id), id); }

    /** The question a write asks before replacing another program; empty when none was asked. */
    juce::String question()
    {
        auto* progress = main->getOverlays().getProgress();
        // Only the first report line is returned, and only while the bar's overall text is exactly
        // "Replace a program?". Any other bar, such as "No backup taken", yields an empty string.
        return progress != nullptr && progress->getOverallText() == "Replace a program?" ? progress->getReportLines()[0] : juce::String();
    }
};

// Byte 17 is the one the comparison below reports as FILTER CUTOFF. The record is taken by value,
// so the caller's copy stays as it was.
ProgramSysex::Record withCutoff (ProgramSysex::Record record, int cutoff)
{
    record[17] = (uint8_t) cutoff;
    return record;
}
}

TEST (HistoryWindow, ASlotsMenuListsItsVersionsToAuditionCompareRestoreAndSave)
{
    HistoryRig rig;
    auto& engine = rig.engine();
    const auto older = withCutoff (namedRecord ("Older Pad", 3), 46);
    const auto newer = withCutoff (namedRecord ("Newer Pad", 3), 10);
    // a group the editor received, so that what each slot holds is known
    engine.getGroupKnowledge().mark (2, GroupKnowledge::Known::received, juce::Time::currentTimeMillis());
    // Two writes to slot (2, 5) leave two versions, newest first. Each call waits for its own
    // verified check before the next write starts.
    rig.written (2, 5, older);
    rig.written (2, 5, newer);

    rig.main->getOverlays().toggle (OverlayHost::groupManager);
    rig.pick = GroupMenus::programHistory;
    // A context-menu event on grid cell (2, 5), answered with the history item, is what opens the
    // panel for that slot.
    rig.main->getGroupManagerControl().gridEvent (&rig.main->getGroupManager().getGrid(), 2, 5, GridListener::contextMenuEvent);
    EXPECT_EQ (rig.shownItems[rig.shownItems.size() - 1], "History" + juce::String::charToString (0x2026));
    ASSERT_NE (rig.panel(), nullptr);
    auto& panel = *rig.panel();
    // Slots are numbered group * 40 + program, so (2, 5) is 85.
    EXPECT_EQ (panel.getSlot(), 2 * 40 + 5);
    EXPECT_EQ (rig.main->getActivePanel(), MainComp::historyPanelCode);
    EXPECT_TRUE (rig.main->getOverlays().isOpen (OverlayHost::groupManager)) << "the history stands in front of it";

    ASSERT_EQ (panel.getRows().size(), 2u);
    EXPECT_EQ (panel.getRows()[0].name, "Newer Pad");
    EXPECT_TRUE (panel.getRows()[0].inSlotNow);
    EXPECT_EQ (panel.getRows()[1].name, "Older Pad");
    EXPECT_EQ (panel.getRows()[1].origin, "Written");
    EXPECT_EQ (panel.getSelectedRow(), 0) << "the newest is chosen first";

    // Down chooses the older one, which compares as the panel shows values
    rig.main->keyPlayed (MainComp::historyPanelCode, MainComp::keyDown, false, false, false);
    ASSERT_EQ (panel.getSelectedRow(), 1);
    rig.click (HistoryPanel::compareId);
    // The selected older version is compared against what the slot holds now. With cutoffs 46 and
    // 10 from withCutoff, the text reads "46 → 10".
    EXPECT_EQ (panel.getComparison(), ProgramDifference::between (engine.getParTable(), older, newer));
    EXPECT_TRUE (panel.getComparison().contains ("FILTER CUTOFF 46 " + juce::String::charToString (0x2192) + " 10"));

    // audition: the instrument plays it, the slot keeps what it holds
    rig.click (HistoryPanel::auditionId);
    // Auditioning sends the older version to the instrument's edit buffer only. Slot (2, 5) still
    // holds the newer one.
    ASSERT_TRUE (pumpUntil ([&] { return rig.instrument->getEditBuffer() == older; }));
    EXPECT_EQ (rig.instrument->getProgram (2, 5), newer);
    EXPECT_EQ (engine.getCurrentSound().source().kind, StoredSource::history);
    EXPECT_EQ (engine.getCurrentSound().placeText(), "HISTORY");

    // restore: asked, since the slot holds another program, then written, verified and kept
    rig.click (HistoryPanel::restoreId);
    EXPECT_EQ (rig.question(), "Replace " + ProgramLocation::slotText (2, 5) + " Newer Pad with Older Pad?");
    // The progress bar's retry button gives the "Replace" answer to the question.
    rig.main->stsButtonClicked (&rig.main->getOverlays().getProgress()->getRetryButton(), ProgBar::retryId);
    rig.waitForCheck (2, 5, older);
    EXPECT_EQ (rig.instrument->getProgram (2, 5), older);
    ASSERT_EQ (rig.panel(), &panel) << "the history stays open";
    // Restoring a record already in the history adds no row. The matching version moves to the
    // top, with its origin Restored and timesSeen 2.
    ASSERT_TRUE (pumpUntil ([&] { return panel.getRows().size() == 2u && panel.getRows()[0].origin == "Restored"; }))
        << "the history took the restore in, and the panel shows it";
    ASSERT_EQ (panel.getRows().size(), 2u);
    EXPECT_EQ (panel.getRows()[0].name, "Older Pad") << "seen again, it is the newest";
    EXPECT_EQ (panel.getRows()[0].origin, "Restored");
    EXPECT_EQ (panel.getRows()[0].timesSeen, 2);
    EXPECT_TRUE (panel.getRows()[0].inSlotNow);
    EXPECT_EQ (panel.getSelectedRow(), 0) << "the chosen version stays chosen where it moved";
    // The selected version is now what the slot holds, so the comparison has nothing to show.
    EXPECT_TRUE (panel.getComparison().isEmpty()) << "compared again: the slot holds it now";

    // save as a program file of that slot
    const auto saved = rig.folder.file ("Saved.syx");
    // The file chooser is replaced so that no dialog opens. It hands back the Saved.syx path at
    // once, before the save goes on.
    rig.main->getFileCommands().chooseFile = [&] (const FileMan::Request&, std::function<void (const juce::File&)> done) { done (saved); };
    rig.click (HistoryPanel::saveId);
    juce::MemoryBlock bytes;
    ASSERT_TRUE (saved.loadFileAsData (bytes));
    // The file must match a single-program file for slot (2, 5) byte for byte.
    const auto expected = ProgramFile::writeSingle (older, 2, 5);
    EXPECT_EQ (Bytes ((const uint8_t*) bytes.getData(), (const uint8_t*) bytes.getData() + bytes.getSize()), expected);

    // Escape closes it, and the group manager has the keys again
    rig.main->getOverlays().closeForEscape (MainComp::historyPanelCode);
    EXPECT_EQ (rig.panel(), nullptr);
    EXPECT_EQ (rig.main->getActivePanel(), MainComp::groupManagerPanel);
}

TEST (HistoryWindow, TheWritePanelOpensTheChosenSlotsHistoryAndARestoreIsRefusedWithoutAnOutput)
{
    HistoryRig rig;
    // The group is not marked as received here, yet the written slot still has one history row.
    rig.written (7, 12, namedRecord ("Kept Bass", 8));

    rig.main->getOverlays().toggle (OverlayHost::writePanel);
    auto& write = *rig.main->getOverlays().getWritePanel();
    write.stsButtonClicked (&write.getGroupButton (7), 0);
    // Group 7, row 12 is slot 7 * 40 + 12 = 292, which the history button then opens.
    write.getGrid().selectRow (12);
    rig.main->stsButtonClicked (&write.getHistoryButton(), WriteSnd::historyId);
    ASSERT_NE (rig.panel(), nullptr);
    EXPECT_EQ (rig.panel()->getSlot(), 7 * 40 + 12);
    ASSERT_EQ (rig.panel()->getRows().size(), 1u);
    EXPECT_EQ (rig.panel()->getRows()[0].name, "Kept Bass");

    // nothing can reach the instrument: refused, with the history left open to try again
    rig.engine().selectOutputPort (0);
    rig.click (HistoryPanel::restoreId);
    EXPECT_EQ (rig.main->getKeyboard().getStatus(), "No MIDI output chosen: nothing written");
    EXPECT_TRUE (rig.question().isEmpty());
    ASSERT_NE (rig.panel(), nullptr);

    rig.click (HistoryPanel::closeId);
    EXPECT_EQ (rig.panel(), nullptr);
    // Closing returns the keys to the panel that opened the history, here the write panel.
    EXPECT_EQ (rig.main->getActivePanel(), MainComp::writePanelCode) << "back to the write panel";
    EXPECT_NE (rig.main->getOverlays().getWritePanel(), nullptr);
}

TEST (HistoryWindow, AWriteBacksUpTheSlotFirstAndAsksWhenItGetsNoBackup)
{
    HistoryRig rig;
    auto& engine = rig.engine();
    engine.getGroupTransfer().setAnswerTimeout (100); // a silent slot is given up on sooner
    const auto old = namedRecord ("Old Strings", 5), fresh = namedRecord ("Fresh Brass", 12);
    // Both slots start with the same old program, so each restore has something to back up and to
    // replace.
    rig.instrument->setProgram (4, 4, old);
    rig.instrument->setProgram (4, 5, old);
    const auto progress = [&] { return rig.main->getOverlays().getProgress(); };
    const auto answer = [&] (bool act)
    {
        ASSERT_NE (progress(), nullptr);
        rig.main->stsButtonClicked (act ? &progress()->getRetryButton() : &progress()->getCloseButton(), act ? ProgBar::retryId : ProgBar::closeId);
    };
    // Starts a restore of the fresh record into group 4 and answers "Replace" whenever the replace
    // question comes up.
    const auto restore = [&] (int program)
    {
        rig.main->getTransfers().restoreFromHistory ({ 4, program }, fresh);
        if (rig.question().isNotEmpty())
            answer (true); // "Replace"
    };

    // backed up, then written and verified; the history holds both
    restore (4);
    rig.waitForCheck (4, 4, fresh);
    EXPECT_EQ (rig.instrument->getProgram (4, 4), fresh);
    // 164 is slot (4, 4). The backup and the restore give two versions: fresh first as restored,
    // old second as backed up.
    ASSERT_TRUE (pumpUntil ([&] { return engine.getProgramHistory().historyOf (164).size() == 2u; }));
    const auto versions = engine.getProgramHistory().historyOf (164);
    EXPECT_EQ (versions[0]->record, fresh);
    EXPECT_EQ (versions[0]->first.origin, Origin::restored);
    EXPECT_EQ (versions[1]->record, old);
    EXPECT_EQ (versions[1]->first.origin, Origin::backedUp);

    // no answer: asked, and nothing written unless the musician says so
    rig.instrument->setUnanswered (4, 5, true);
    restore (5);
    ASSERT_TRUE (pumpUntil ([&] { return progress() != nullptr && progress()->getOverallText() == "No backup taken"; }, 5000));
    EXPECT_EQ (progress()->getRetryButton().getCaption(), "Write anyway");
    // Closing the question declines. The status says nothing was written, and the slot keeps the
    // old program.
    answer (false);
    EXPECT_EQ (rig.main->getKeyboard().getStatus(), "Nothing written");
    EXPECT_EQ (rig.instrument->getProgram (4, 5), old);

    restore (5);
    ASSERT_TRUE (pumpUntil ([&] { return progress() != nullptr && progress()->getOverallText() == "No backup taken"; }, 5000));
    // The instrument answers again before the choice, but the backup has already been given up on;
    // "Write anyway" still writes and verifies.
    rig.instrument->setUnanswered (4, 5, false);
    answer (true);
    rig.waitForCheck (4, 5, fresh);
    EXPECT_EQ (rig.instrument->getProgram (4, 5), fresh);

    // with no input, the question says that no backup can be taken
    engine.selectInputPort (0);
    // With no input port no backup can be asked for, so the question appears at once without a
    // timeout. Its second report line says why.
    rig.main->getTransfers().restoreFromHistory ({ 4, 6 }, fresh);
    ASSERT_NE (progress(), nullptr);
    EXPECT_EQ (progress()->getReportLines()[1], MidiCntrState::noBackupText);
    answer (false);
}

TEST (HistoryWindow, ATransmissionHeldWithNoEditorOpenIsSentWhenTheMusicianSaysSo)
{
    HistoryRig rig;
    auto& engine = rig.engine();
    engine.getGroupTransfer().setAnswerTimeout (500); // longer than the test may be kept from closing the editor
    // Fills the editor's copy of group 3, 40 programs named "Sent 0" to "Sent 39", as the data to
    // transmit.
    for (int i = 0; i < 40; ++i)
        engine.getInstrumentBank (3).storeProgram (i, namedRecord ("Sent " + juce::String (i)));
    const auto old = rig.instrument->getProgram (2, 9), untouched = rig.instrument->getProgram (3, 9);
    // Slot (2, 9) is the first target that will not answer its backup request.
    rig.instrument->setUnanswered (2, 9, true);

    // started here, held back while no editor is open: the next editor asks
    rig.main->getTransfers().startTransfer (MidiCntrState::transmitOneGroup, 2, 3);
    ASSERT_NE (rig.main->getOverlays().getProgress(), nullptr);
    rig.main->stsButtonClicked (&rig.main->getOverlays().getProgress()->getRetryButton(), ProgBar::retryId); // "Transmit"
    ASSERT_TRUE (engine.isBusy());
    // The editor is destroyed while the transfer is still busy. It runs on until it stops at the
    // unanswered backup and is marked held.
    rig.editor.reset();
    ASSERT_TRUE (waitUntil ([&] { return ! engine.isBusy(); }, 10000));
    EXPECT_TRUE (engine.getTransferStatus().held);
    rig.editor.reset (dynamic_cast<MorvexAudioProcessorEditor*> (rig.processor->createEditor()));
    // The rig's main pointer belonged to the destroyed editor and must be taken from the new one.
    rig.main = rig.editor->getMainComp();

    ProgBar* progress = nullptr;
    ASSERT_TRUE (pumpUntil ([&] { progress = rig.main->getOverlays().getProgress();
                                  return progress != nullptr && progress->getOverallText() == "No backup taken"; }, 10000));
    // The held question names the silent slot (2, 9), and nothing has been sent to it yet.
    EXPECT_EQ (progress->getReportLines()[1].trim(), ProgramLocation::locationText (2, 9));
    EXPECT_EQ (progress->getRetryButton().getCaption(), "Transmit anyway");
    EXPECT_EQ (rig.instrument->getProgram (2, 9), old) << "nothing sent yet";

    rig.instrument->setUnanswered (2, 9, false);
    rig.main->stsButtonClicked (&progress->getRetryButton(), ProgBar::retryId);
    // Program (2, 39) arriving, with the engine idle, marks the whole group as sent.
    ASSERT_TRUE (pumpUntil ([&] { return ! engine.isBusy() && rig.instrument->getProgram (2, 39) == namedRecord ("Sent 39"); }, 20000))
        << "the held transmission, group 3's programs to group 2";
    EXPECT_EQ (rig.instrument->getProgram (2, 9), namedRecord ("Sent 9"));
    // Only the destination group changed; the source group on the instrument still holds what it
    // held.
    EXPECT_EQ (rig.instrument->getProgram (3, 9), untouched) << "nothing else was sent";
}

TEST (HistoryWindow, ASnapshotSendsBackTheSlotsThatDifferAndCanBePinned)
{
    HistoryRig rig;
    auto& engine = rig.engine();
    const auto now = juce::Time::currentTimeMillis();
    // All ten groups are marked received, so the editor's copy counts as known for all 400 slots.
    for (int g = 0; g < 10; ++g)
        engine.getGroupKnowledge().mark (g, GroupKnowledge::Known::received, now);
    std::vector<ProgramSysex::Record> then;
    // Builds a 400-slot picture from the editor's banks, slot s being group s / 40, program s %
    // 40.
    for (int s = 0; s < 400; ++s)
        then.push_back (engine.getInstrumentBank (s / 40).programRecord (s % 40));
    const auto earlierA = namedRecord ("Earlier A", 2), earlierB = namedRecord ("Earlier B", 6);
    then[5] = earlierA;
    // Slot 77 is group 1, program 37. With slot 5 (group 0, program 5), this gives exactly two
    // slots that differ from now.
    then[77] = earlierB;
    auto& history = engine.getProgramHistory();
    // A zero result from snapshot fails here. The snapshot is dated one second back so its date
    // text differs from now.
    ASSERT_NE (history.snapshot (then, now - 1000), 0u);

    rig.main->getOverlays().openHistory (5);
    auto& panel = *rig.panel();
    ASSERT_EQ (panel.getSnapshotRows().size(), 1u);
    EXPECT_EQ (panel.getSnapshotRows()[0].differing, 2);
    EXPECT_EQ (panel.getButton (HistoryPanel::restoreWholeId).getCaption(),
               "Restore the whole instrument as it was on " + HistoryList::dateText (now - 1000));

    // pinned, for this instance and the next
    rig.click (HistoryPanel::pinId);
    EXPECT_TRUE (panel.getSnapshotRows()[0].pinned);
    EXPECT_EQ (panel.getButton (HistoryPanel::pinId).getCaption(), "UNPIN");
    // A fresh ProgramHistory read from the settings folder's history file sees the pin, so the pin
    // was written to disk.
    ProgramHistory reread (rig.folder.file (SettingsFolder::historyFileName));
    ASSERT_TRUE (reread.refresh());
    ASSERT_EQ (reread.getSnapshots().size(), 1u);
    EXPECT_TRUE (reread.getSnapshots()[0].pinned);

    // asked, then the two slots are sent back, checked, and become the editor's copy
    rig.click (HistoryPanel::restoreWholeId);
    auto* question = rig.main->getOverlays().getProgress();
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->getOverallText(), "Restore the whole instrument?");
    // The question counts the 2 differing programs, and its report lines name them, Earlier B
    // among them.
    EXPECT_TRUE (question->getReportLines()[0].startsWith ("Send 2 programs back"));
    EXPECT_TRUE (question->getReportLines()[2].contains ("Earlier B"));
    rig.main->stsButtonClicked (&question->getRetryButton(), ProgBar::retryId);
    // The test waits for the later of the two slots, (1, 37), and for the engine to go idle, then
    // checks the earlier one.
    ASSERT_TRUE (pumpUntil ([&] { return ! engine.isBusy() && rig.instrument->getProgram (1, 37) == earlierB; }, 10000));
    EXPECT_EQ (rig.instrument->getProgram (0, 5), earlierA);
    EXPECT_TRUE (engine.getTransferStatus().failed.empty());
    // The editor's own bank copy is updated to match what was sent.
    EXPECT_EQ (engine.getInstrumentBank (0).programRecord (5), earlierA);
    EXPECT_EQ (engine.getInstrumentBank (1).programRecord (37), earlierB);
    engine.keepHistory();
    // Keeping the history makes the snapshot row count zero differing slots. The restored version
    // of slot 5 is then newest and in the slot now.
    ASSERT_TRUE (pumpUntil ([&] { return panel.getSnapshotRows()[0].differing == 0; })) << "the panel shows it done";
    EXPECT_EQ (history.historyOf (5).front()->last.origin, Origin::restored);
    EXPECT_EQ (panel.getRows()[0].name, "Earlier A");
    EXPECT_TRUE (panel.getRows()[0].inSlotNow);

    // nothing left to send: said, not asked (once the editor has heard the transfer end, which
    // closes its bar)
    ASSERT_TRUE (pumpUntil ([&] { return rig.main->getOverlays().getProgress() == nullptr; }));
    rig.click (HistoryPanel::restoreWholeId);
    EXPECT_EQ (rig.main->getOverlays().getProgress(), nullptr);
    // With no slot differing, restoring the whole instrument asks nothing and only reports on the
    // status line.
    EXPECT_TRUE (rig.main->getKeyboard().getStatus().endsWith ("nothing to send"));
}
