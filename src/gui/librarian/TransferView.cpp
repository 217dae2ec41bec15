/*
 * Connects the editor's overlays to the engine's transfers and writes, turning each engine event
 * into what the progress overlay shows. Transfers, writes and restores start here. When one needs
 * confirming, the request is kept in the asked* fields and an alert goes up on the progress
 * overlay, with `reportAction` recording what its action button will do. `buttonClicked` reads
 * that action, resets it to retryFailed and carries the kept request on. A write can pause in
 * between: `write` may start a backup of the slot, and `backupDone` resumes the write.
 */
#include "gui/librarian/TransferView.h"
#include "groups/ProgramLocation.h"
#include "gui/editor/MainComp.h"
#include "librarian/HistoryList.h"
#include "model/DSI_Program.h"
#include "plugin/MorvexAudioProcessor.h"

TransferView::TransferView (MainComp& e) : editor (e), engine (e.getEngine())
{
}

TransferView::~TransferView()
{
    // The timer calls back into this object, so it is stopped before the members go.
    stopTimer();
}

void TransferView::startTransfer (int kind, int group, int sourceGroup)
{
    // A refusal comes first and is shown as a notice; a busy engine makes the call do nothing,
    // with no notice.
    if (const auto refusal = engine.transferRefusal (kind); refusal.isNotEmpty())
        return editor.showNotice (refusal);
    if (engine.isBusy())
        return;

    // the programs on the instrument are the musician's until they say otherwise
    if (const auto question = engine.transmitQuestion (kind, group, sourceGroup); question.isNotEmpty())
    {
        // The request is kept so that Transmit, in buttonClicked, can replay it unchanged through
        // startNow.
        askedKind = kind;
        askedGroup = group;
        askedSource = sourceGroup;
        showTransfer();
        // showTransfer starts the pace timer, and it is stopped at once: a question has no running
        // count to refresh.
        stopTimer();
        juce::StringArray lines { question };
        // The warning and the backup note are added only when non-empty, so the alert has one to
        // three lines.
        for (const auto& note : { engine.transmitWarning (kind, group, sourceGroup), engine.backupNote() })
            if (note.isNotEmpty())
                lines.add (note);
        editor.getOverlays().getProgress()->showAlert ("Replace programs on the instrument?", lines, "Transmit", "Cancel");
        reportAction = ReportAction::transmit;
        return;
    }
    startNow (kind, group, sourceGroup);
}

void TransferView::startNow (int kind, int group, int sourceGroup)
{
    // If the engine does not start, its refusal is asked for again; an empty refusal shows
    // nothing.
    if (engine.startTransfer (kind, group, sourceGroup))
        showTransfer();
    else if (const auto refusal = engine.transferRefusal (kind); refusal.isNotEmpty())
        editor.showNotice (refusal);
}

void TransferView::showTransfer()
{
    auto& overlays = editor.getOverlays();
    // a report still on screen gives way to the transfer that has just started
    if (auto* shown = overlays.getProgress(); shown != nullptr && shown->isReport())
        closeProgress();

    // Listeners are added only when this call creates the overlay, so the editor is registered on
    // each button once per overlay.
    const auto fresh = overlays.getProgress() == nullptr;
    overlays.open (OverlayHost::progress);
    auto& progress = *overlays.getProgress();
    if (fresh)
    {
        progress.getCancelButton().addListener (&editor);
        progress.getRetryButton().addListener (&editor);
        progress.getCloseButton().addListener (&editor);
    }

    // The pace is drawn at once instead of after the first 250 ms tick.
    showPace();
    startTimer (paceIntervalMs);
}

void TransferView::showProgress()
{
    // A report on screen is left as it is; only a running display takes the new count.
    if (auto* progress = editor.getOverlays().getProgress(); progress != nullptr && ! progress->isReport())
        showPace();
}

void TransferView::groupsChanged()
{
    // a question or an alert stays as it is: only a transfer's report shows the groups
    if (reportAction != ReportAction::retryFailed)
        return;
    if (auto* progress = editor.getOverlays().getProgress(); progress != nullptr && progress->isReport())
        progress->showReport (engine.getTransferStatus());
}

void TransferView::showPace()
{
    const auto status = engine.getTransferStatus();
    // Nothing is drawn once the transfer has stopped, so a late tick leaves a report or an alert
    // untouched.
    if (! status.running)
        return;
    if (auto* progress = editor.getOverlays().getProgress())
        progress->showOverall (status);
    editor.refreshStatusLine();
}

void TransferView::timerCallback()
{
    showPace();
}

void TransferView::transferEnded()
{
    // A new transfer may have begun since this one's end was queued.
    if (engine.isBusy())
        return;

    // A status no longer marked unseen takes the early branch; otherwise transferReportSeen is
    // called before anything is shown.
    const auto status = engine.getTransferStatus();
    auto* progress = editor.getOverlays().getProgress();
    if (! status.unseen)
    {
        // cancelled here, or already reported: only the running display goes
        if (progress != nullptr && ! progress->isReport())
            closeProgress();
        return;
    }

    engine.transferReportSeen();
    editor.refreshStatusLine();
    if (status.held)
    {
        // nothing was sent: the slots that gave no backup are the musician's to decide on
        showTransfer();
        stopTimer();
        juce::StringArray lines { "The instrument did not answer for " + juce::String ((int) status.notBackedUp.size()) + " of the "
                                  + juce::String (status.total) + " slots about to be replaced: what they hold could not be kept "
                                  "in the history. Nothing was sent." };
        // At most ProgBar::maxListed slots are named. If that limit is 10 and 12 slots went
        // unanswered, ten lines name slots and one reads "and 2 more".
        const auto listed = juce::jmin ((int) status.notBackedUp.size(), ProgBar::maxListed);
        for (int k = 0; k < listed; ++k)
            lines.add ("  " + ProgramLocation::locationText (status.notBackedUp[(size_t) k].group, status.notBackedUp[(size_t) k].program));
        if ((int) status.notBackedUp.size() > listed)
            lines.add ("  and " + juce::String ((int) status.notBackedUp.size() - listed) + " more");
        lines.add ("Transmit anyway?");
        editor.getOverlays().getProgress()->showAlert ("No backup taken", lines, "Transmit anyway", "Cancel");
        reportAction = ReportAction::transmitUnbacked;
        return;
    }
    // With no failed slots the overlay closes, and only the notice with the count remains.
    if (status.failed.empty())
    {
        closeProgress();
        editor.showNotice (ProgBar::countText (status).toUpperCase());
        return;
    }

    // Failures leave a report whose action retries them, which is why reportAction is retryFailed
    // here.
    showTransfer();
    stopTimer();
    editor.getOverlays().getProgress()->showReport (status);
    reportAction = ReportAction::retryFailed;
}

void TransferView::endTransfer()
{
    // The notice reads the status after the cancel, so its count is what had arrived by then.
    engine.cancelTransfer();
    closeProgress();
    editor.showNotice ("CANCELLED: " + ProgBar::countText (engine.getTransferStatus()).toUpperCase());
}

void TransferView::closeProgress()
{
    stopTimer();
    editor.refreshStatusLine();
    editor.getOverlays().close (OverlayHost::progress);
}

//==============================================================================
void TransferView::writeFromPanel (WriteSnd& panel)
{
    // the sound with its edits, also while COMPARE plays the stored version
    auto record = engine.getCurrentSound().withEdits();
    // The record goes through DSI_Program so the panel's name is stored in the program's own
    // format; the category byte is then set directly in the record.
    DSI_Program program;
    program.setRaw (record.data());
    program.setName (panel.getName());
    record = program.getData();
    record[DSI_Program::categoryOffset] = (uint8_t) panel.getCategory();

    // refused with the panel left open: the port can be chosen and WRITE clicked again
    if (const auto refusal = engine.writeRefusal(); refusal.isNotEmpty())
    {
        editor.showNotice (refusal);
        return;
    }

    // The panel closes only once the write may go ahead; writeAsked can still put up a question or
    // the busy notice.
    editor.getOverlays().close (OverlayHost::writePanel);
    writeAsked ({ panel.getChosenGroup(), panel.getChosenProgram() }, record, ProgramHistory::Origin::written);
}

const juce::String TransferView::busyText = "The instrument is busy with another transfer: try again in a moment";

void TransferView::restoreFromHistory (GroupTransfer::Slot slot, const ProgramSysex::Record& record)
{
    // refused with the history left open, as WRITE leaves its panel
    if (const auto refusal = engine.writeRefusal(); refusal.isNotEmpty())
    {
        editor.showNotice (refusal);
        return;
    }
    writeAsked (slot, record, ProgramHistory::Origin::restored);
}

void TransferView::writeAsked (GroupTransfer::Slot slot, const ProgramSysex::Record& record, ProgramHistory::Origin origin)
{
    // one write at a time: another may still wait for its slot's backup
    if (engine.isBusy())
        return editor.showNotice (busyText);
    // another program in the slot is the musician's until they say otherwise
    if (const auto question = engine.writeQuestion (slot.group, slot.program, record); question.isNotEmpty())
    {
        // Kept so that Replace, in buttonClicked, can pass the same write to `write`.
        askedSlot = slot;
        askedRecord = record;
        askedOrigin = origin;
        showTransfer();
        stopTimer();
        juce::StringArray lines { question };
        if (const auto note = engine.backupNote(); note.isNotEmpty())
            lines.add (note);
        editor.getOverlays().getProgress()->showAlert ("Replace a program?", lines, "Replace", "Cancel");
        reportAction = ReportAction::replaceSlot;
        return;
    }
    write (slot, record, origin);
}

void TransferView::write (GroupTransfer::Slot slot, const ProgramSysex::Record& record, ProgramHistory::Origin origin)
{
    // what the slot holds goes into the history before it is replaced
    if (engine.writeRefusal().isEmpty() && engine.backUpSlot (slot.group, slot.program))
    {
        askedSlot = slot;
        askedRecord = record;
        askedOrigin = origin;
        backupAwaited = true;
        editor.showNotice ("BACKING UP " + ProgramLocation::gridLocationText (slot.group, slot.program).toUpperCase());
        return;
    }
    writeNow (slot, record, origin);
}

void TransferView::restoreSnapshot (uint32_t snapshotId)
{
    const auto& history = engine.getProgramHistory();
    const auto& all = history.getSnapshots();
    // An unknown id or a busy engine ends the call silently.
    const auto snapshot = std::find_if (all.begin(), all.end(), [snapshotId] (const ProgramHistory::Snapshot& s) { return s.id == snapshotId; });
    if (snapshot == all.end() || engine.isBusy())
        return;
    if (const auto refusal = engine.transferRefusal (GroupTransfer::transmitSlots); refusal.isNotEmpty())
        return editor.showNotice (refusal);

    const auto date = HistoryList::dateText (snapshot->time);
    // Slot index s splits into group s / programsPerGroup and program s % programsPerGroup; with
    // 40 per group, slot 85 is group 2, program 5. The second callback says whether that group's
    // contents are known.
    askedRestore = HistoryList::differences (
        history, *snapshot,
        [this] (int s) { return engine.getInstrumentBank (s / ProgramLocation::programsPerGroup).programRecord (s % ProgramLocation::programsPerGroup); },
        [this] (int s) { return engine.getGroupKnowledge().isKnown (s / ProgramLocation::programsPerGroup); });
    if (askedRestore.empty())
        return editor.showNotice ("The instrument holds what it held on " + date + ": nothing to send");

    const auto count = (int) askedRestore.size();
    // One program gives "Send 1 program … This slot holds"; any other count switches both phrases
    // to the plural.
    juce::StringArray lines { "Send " + juce::String (count) + (count == 1 ? " program" : " programs") + " back to the instrument as it was on "
                              + date + "? " + (count == 1 ? "This slot holds" : "These slots hold")
                              + " something else now, as far as this editor knows:" };
    const auto listed = juce::jmin (count, ProgBar::maxListed);
    for (int k = 0; k < listed; ++k)
    {
        const auto slot = askedRestore[(size_t) k].first;
        lines.add ("  " + ProgramLocation::locationText (slot / ProgramLocation::programsPerGroup, slot % ProgramLocation::programsPerGroup)
                   + "  " + Bank_Program::nameFrom (askedRestore[(size_t) k].second).trim());
    }
    if (count > listed)
        lines.add ("  and " + juce::String (count - listed) + " more");
    if (const auto note = engine.backupNote(); note.isNotEmpty())
        lines.add (note);

    showTransfer();
    stopTimer();
    editor.getOverlays().getProgress()->showAlert ("Restore the whole instrument?", lines, "Restore", "Cancel");
    reportAction = ReportAction::restoreWhole;
}

void TransferView::backupDone()
{
    const auto backup = engine.getBackup();
    // Only the backup this view is waiting for resumes the write: a backup that was not awaited,
    // is still pending or belongs to another slot is ignored.
    if (! backupAwaited || backup.state == GroupTransfer::Backup::pending || ! (backup.slot == askedSlot))
        return;
    backupAwaited = false;
    // A taken backup lets the write go on with no question; otherwise the musician decides.
    if (backup.state == GroupTransfer::Backup::taken)
    {
        writeNow (askedSlot, askedRecord, askedOrigin);
        return;
    }

    editor.endNotice(); // "BACKING UP …" is over
    showTransfer();
    stopTimer();
    editor.getOverlays().getProgress()->showAlert (
        "No backup taken",
        { "The instrument did not answer when asked what " + ProgramLocation::slotText (askedSlot.group, askedSlot.program)
              + " holds: it could not be kept in the history.",
          "Write over it anyway?" },
        "Write anyway", "Cancel");
    reportAction = ReportAction::writeUnbacked;
}

void TransferView::writeNow (GroupTransfer::Slot slot, const ProgramSysex::Record& record, ProgramHistory::Origin origin)
{
    askedOrigin = origin; // a "Write again" keeps it
    if (engine.writeProgram (slot.group, slot.program, record, origin))
        editor.showNotice ("WRITING TO " + ProgramLocation::gridLocationText (slot.group, slot.program).toUpperCase());
    else if (const auto refusal = engine.writeRefusal(); refusal.isNotEmpty())
        editor.showNotice (refusal);
}

void TransferView::writeChecked()
{
    // The check names its own slot and record, so it does not depend on the asked* fields.
    const auto check = engine.getWriteCheck();
    const auto where = ProgramLocation::gridLocationText (check.slot.group, check.slot.program);
    switch (check.state)
    {
        case GroupTransfer::WriteCheck::verified:
            editor.showNotice ("Written and verified");
            break;

        case GroupTransfer::WriteCheck::noInput:
            editor.showNotice ("Written (not verified: no MIDI input)");
            break;

        case GroupTransfer::WriteCheck::mismatch:
        case GroupTransfer::WriteCheck::noAnswer:
            if (editor.getOverlays().getProgress() != nullptr)
                break; // a transfer or its report is on screen: it says more
            editor.endNotice(); // "WRITING TO …" is over
            showTransfer();
            stopTimer();
            editor.getOverlays().getProgress()->showAlert (
                "Write not confirmed",
                { "Write to " + where + " not confirmed " + juce::String::charToString (0x2014) + " the instrument may still hold the old program",
                  check.state == GroupTransfer::WriteCheck::mismatch ? "It answered with a different program."
                                                                    : "It did not answer when asked for the slot." },
                "Write again");
            reportAction = ReportAction::writeAgain;
            break;

        case GroupTransfer::WriteCheck::none:
        case GroupTransfer::WriteCheck::pending:
        default:
            break;
    }
}

//==============================================================================
void TransferView::offerFullReceive()
{
    // not over a transfer, its report or another question
    if (! engine.shouldOfferFullReceive() || engine.isBusy() || editor.getOverlays().getProgress() != nullptr)
        return;
    // The engine's check above and this overlay test keep the offer from covering a transfer, a
    // report or another question.
    showTransfer();
    stopTimer();
    editor.getOverlays().getProgress()->showAlert (
        "Receive the instrument's programs?",
        { MidiCntrState::fullReceiveQuestion,
          "This editor's copy of every group is replaced with what the instrument holds." },
        "Receive", "Not now");
    reportAction = ReportAction::receiveAll;
}

bool TransferView::buttonClicked (StsBut* button)
{
    auto* progress = editor.getOverlays().getProgress();
    if (progress == nullptr)
        return false;

    if (button == &progress->getCancelButton())
    {
        endTransfer();
    }
    else if (button == &progress->getCloseButton())
    {
        // The action is copied and reset before it runs, so a branch that puts up a new alert sets
        // its own reportAction afterwards instead of having it overwritten.
        const auto declined = reportAction;
        reportAction = ReportAction::retryFailed;
        closeProgress();
        // Closing the offer also counts as an answer, so it is not offered again.
        if (declined == ReportAction::receiveAll)
            engine.fullReceiveOfferAnswered();
        if (declined == ReportAction::replaceSlot || declined == ReportAction::writeUnbacked)
            editor.showNotice ("Nothing written");
        else if (declined == ReportAction::transmit || declined == ReportAction::transmitUnbacked || declined == ReportAction::restoreWhole)
            editor.showNotice ("Nothing sent");
    }
    else if (button == &progress->getRetryButton())
    {
        // Same order as CLOSE: read, reset to retryFailed, close, then act.
        const auto action = reportAction;
        reportAction = ReportAction::retryFailed;
        closeProgress();
        if (action == ReportAction::writeAgain)
        {
            // the slot's old program was backed up before the first try
            const auto check = engine.getWriteCheck();
            // The write is repeated from the engine's check, with that slot and record, so exactly
            // what went unconfirmed is sent again.
            writeNow (check.slot, check.record, askedOrigin);
        }
        else if (action == ReportAction::replaceSlot)
        {
            // Replace goes through `write`, so the slot is still backed up first; writeUnbacked
            // goes straight to writeNow.
            write (askedSlot, askedRecord, askedOrigin);
        }
        else if (action == ReportAction::writeUnbacked)
        {
            writeNow (askedSlot, askedRecord, askedOrigin);
        }
        else if (action == ReportAction::transmit)
        {
            startNow (askedKind, askedGroup, askedSource);
        }
        else if (action == ReportAction::restoreWhole)
        {
            if (engine.startRestore (askedRestore))
                showTransfer();
            else if (const auto refusal = engine.transferRefusal (GroupTransfer::transmitSlots); refusal.isNotEmpty())
                editor.showNotice (refusal);
        }
        else if (action == ReportAction::transmitUnbacked)
        {
            // the held transmission as the engine kept it: it may have been held with no editor open
            const auto kind = engine.getTransferStatus().kind;
            if (engine.sendHeldTransfer())
                showTransfer();
            else if (const auto refusal = engine.transferRefusal (kind); refusal.isNotEmpty())
                editor.showNotice (refusal);
        }
        else if (action == ReportAction::receiveAll)
        {
            engine.fullReceiveOfferAnswered();
            // The full receive goes through startTransfer, so it can still be refused or
            // questioned like any other transfer.
            startTransfer (GroupTransfer::receiveAllGroups, 0);
        }
        else if (const auto refusal = engine.transferRefusal (engine.getTransferStatus().kind); refusal.isNotEmpty())
        {
            // Any other action is retryFailed: a refusal for the last transfer's kind is shown in
            // place of a retry.
            editor.showNotice (refusal);
        }
        else if (engine.retryFailedTransfer())
        {
            showTransfer();
        }
    }
    else
    {
        // False lets the editor handle buttons that are not on the progress overlay.
        return false;
    }
    return true;
}
