#include "midi/engine/HistoryKeeper.h"
#include "midi/MidiCntrState.h"
#include "midi/StateEvent.h"
#include "store/SettingsFolder.h"

void HistoryKeeper::note (int group, int program, const ProgramSysex::Record& record, ProgramHistory::Origin origin)
{
    if (! ProgramLocation::isValid (group, program))
        return;
    const juce::SpinLock::ScopedLockType sl (notesLock);
    notes.push_back ({ ProgramLocation::programNumber (group, program), record, origin, juce::Time::currentTimeMillis() });
}

ProgramHistory& HistoryKeeper::get()
{
    if (history == nullptr)
    {
        history = std::make_unique<ProgramHistory> (engine.getSettingsFolder().getChildFile (SettingsFolder::historyFileName));
        // a tail torn by a crash, or a file it cannot read, is said; what could be read is kept
        history->refresh();
        if (const auto& problem = history->getProblem(); problem.isNotEmpty())
            engine.getSharedFiles().tell (problem);
    }
    return *history;
}

void HistoryKeeper::keep()
{
    // the notes taken leave room as large behind them, so noting never allocates under the lock;
    // most polls find nothing, and allocate nothing
    std::vector<HistoryNote> taken;
    bool waiting = false;
    {
        const juce::SpinLock::ScopedLockType sl (notesLock);
        waiting = ! notes.empty();
    }
    if (waiting)
    {
        taken.reserve ((size_t) ProgramLocation::numPrograms);
        const juce::SpinLock::ScopedLockType sl (notesLock);
        taken.swap (notes);
    }
    const auto snapshot = snapshotDue.exchange (false);
    if (taken.empty() && ! snapshot)
        return;

    auto& programs = get();
    bool ok = true;
    // one append for each run of notes of one origin, dated by its first
    for (size_t from = 0; from < taken.size();)
    {
        auto to = from;
        std::vector<ProgramHistory::Seen> seen;
        while (to < taken.size() && taken[to].origin == taken[from].origin)
        {
            seen.push_back ({ taken[to].slot, taken[to].record });
            ++to;
        }
        if (programs.record (seen, taken[from].origin, taken[from].time).empty())
        {
            ok = false;
            const juce::SpinLock::ScopedLockType sl (notesLock);
            notes.insert (notes.begin(), taken.begin() + (std::ptrdiff_t) from, taken.end());
            if (notes.size() > maxWaitingNotes)
                notes.erase (notes.begin(), notes.end() - (std::ptrdiff_t) maxWaitingNotes);
            break;
        }
        from = to;
    }

    if (snapshot && ok)
    {
        std::vector<ProgramSysex::Record> slots;
        slots.reserve ((size_t) ProgramLocation::numPrograms);
        for (int g = 0; g < ProgramLocation::numGroups; ++g)
            for (int p = 0; p < ProgramLocation::programsPerGroup; ++p)
                slots.push_back (engine.getInstrumentBank (g).programRecord (p));
        ok = programs.snapshot (slots, juce::Time::currentTimeMillis()) != 0;
    }
    if (snapshot && ! ok)
        snapshotDue = true; // taken once the history can be written again

    engine.postEvent (StateEvent::historyChanged);
    auto& files = engine.getSharedFiles();
    if (ok)
        files.reportSuccess (SettingsFolder::historyFileName);
    else
        files.reportFailure (SettingsFolder::historyFileName, programs.getProblem());
}
