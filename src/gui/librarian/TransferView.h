#pragma once

class StsBut;

#include "librarian/ProgramHistory.h"
#include "midi/GroupTransfer.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MainComp;
class MidiCntrState;
class WriteSnd;

/** How the editor shows what goes to and from the instrument's memory: a group transfer's
    progress and its report, and a written program's check. The transfers run in the engine;
    this shows them, cancels them, retries what never answered and writes again what the
    instrument did not take. Message thread only. */
class TransferView : private juce::Timer
{
public:
    static const juce::String busyText;
    /** How often a running transfer's count and time left are refreshed. */
    static constexpr int paceIntervalMs = 250;

    explicit TransferView (MainComp& editor);
    ~TransferView() override;

    /** `sourceGroup`: the group a one-group transmission writes (the current one when -1). */
    void startTransfer (int kind, int group, int sourceGroup = -1);
    /** CANCEL: the engine stops the transfer, keeping what arrived. */
    void endTransfer();
    /** A running transfer on screen (one started elsewhere, or still running as an editor opens). */
    void showTransfer();
    /** The transfer's end as the engine reports it: a report of slots that never answered, or a
        notice of how many programs arrived. */
    void transferEnded();
    /** A program went out or came in: the bar names the slot settled last and the count beside
        it, both read from one look at the transfer, so they never disagree. */
    void showProgress();
    /** A late answer may have filled a slot the report lists. */
    void groupsChanged();

    /** WRITE on the write panel: the sound with its edits, under the panel's name and category,
        to the slot it chose; the panel closes. */
    void writeFromPanel (WriteSnd& panel);
    /** "Restore to slot" in the history: the version written back like WRITE, asked first when
        the slot holds another program, checked, and kept in the history as restored. */
    void restoreFromHistory (GroupTransfer::Slot slot, const ProgramSysex::Record& record);
    /** "Restore the whole instrument as it was on …": the snapshot's programs sent back to the
        slots that may hold others now, once asked, backed up and checked like a transmission. */
    void restoreSnapshot (uint32_t snapshotId);
    /** The slot a WRITE is about to replace answered, or did not: the write goes on, or the
        musician is asked whether to write with no backup. */
    void backupDone();
    /** A written program was asked back: says whether the instrument holds it. */
    void writeChecked();

    /** Once, on-line with an editor's copy never received nor sent: offers to receive all 400
        programs. Either answer is remembered. */
    void offerFullReceive();

    /** A click on the progress panel's CANCEL, CLOSE or its action, as the editor routes it;
        false for another button. */
    bool buttonClicked (StsBut* button);

private:
    /** What the report's action button does. */
    enum class ReportAction { retryFailed, writeAgain, replaceSlot, transmit, receiveAll, writeUnbacked, transmitUnbacked, restoreWhole };

    /** WRITE, once asked where it must be; `origin` is how the history keeps it. What the slot
        holds is backed up first, when backups are taken. */
    void write (GroupTransfer::Slot slot, const ProgramSysex::Record& record,
                ProgramHistory::Origin origin = ProgramHistory::Origin::written);
    void writeNow (GroupTransfer::Slot slot, const ProgramSysex::Record& record, ProgramHistory::Origin origin);
    /** WRITE or a restore: refused while nothing can be written, asked when another program would
        be replaced, else written. */
    void writeAsked (GroupTransfer::Slot slot, const ProgramSysex::Record& record, ProgramHistory::Origin origin);
    void startNow (int kind, int group, int sourceGroup);

    void timerCallback() override;
    void showPace();
    void closeProgress();

    MainComp& editor;
    MidiCntrState& engine;
    ReportAction reportAction = ReportAction::retryFailed;
    GroupTransfer::Slot askedSlot;        // the WRITE waiting for "Replace"
    int askedKind = 0, askedGroup = 0, askedSource = -1; // the transmission waiting for "Transmit"
    ProgramSysex::Record askedRecord {};
    ProgramHistory::Origin askedOrigin = ProgramHistory::Origin::written;
    bool backupAwaited = false;           // the asked write waits for its slot's backup
    std::vector<std::pair<int, ProgramSysex::Record>> askedRestore; // the snapshot's programs to send back

    JUCE_DECLARE_NON_COPYABLE (TransferView)
};
