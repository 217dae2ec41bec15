#pragma once

#include "groups/ProgramLocation.h"
#include "librarian/ProgramHistory.h"
#include "model/ProgramSysex.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <vector>

class MidiCntrState;

/** What came to or left the instrument, on its way into the program history: programs noted as
    they pass, kept at the next poll, and a snapshot after each complete receive of all 400.

    Threads: any thread but the audio thread notes a program, under a spin lock held for one
    append into room reserved for 400 notes (before a port opens, and again at each keep). The
    message thread keeps the notes and owns the history itself, made on first use. A note the
    history could not take yet waits for the next try, so a backup is never dropped for a lock
    held a moment too long. */
class HistoryKeeper
{
public:
    explicit HistoryKeeper (MidiCntrState& e) : engine (e) { notes.reserve ((size_t) ProgramLocation::numPrograms); }

    /** Any thread but the audio thread. */
    void note (int group, int program, const ProgramSysex::Record& record, ProgramHistory::Origin origin);
    /** Any thread: every slot has just been received, and a snapshot is due. */
    void snapshotWanted() noexcept { snapshotDue = true; }
    /** Message thread: what was noted goes into the history; a failure is told and logged. */
    void keep();
    /** Message thread: the history, taken in from its file on first use. */
    ProgramHistory& get();

private:
    struct HistoryNote
    {
        int slot;
        ProgramSysex::Record record;
        ProgramHistory::Origin origin;
        juce::int64 time;
    };

    /** Notes the history could not take yet are kept for the next try, up to this many. */
    static constexpr size_t maxWaitingNotes = 4 * ProgramLocation::numPrograms;

    MidiCntrState& engine;
    juce::SpinLock notesLock;
    std::vector<HistoryNote> notes;
    std::atomic<bool> snapshotDue { false };
    std::unique_ptr<ProgramHistory> history; // message thread
};
