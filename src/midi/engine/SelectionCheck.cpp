#include "midi/engine/SelectionCheck.h"
#include "midi/MidiCntrState.h"
#include "midi/StateEvent.h"

void SelectionCheck::confirm()
{
    applyAnswers();

    const auto index = selectionToConfirm.exchange (-1);
    if (index < 0 || index != engine.loadedProgramIndex())
        return;
    const auto group = index / ProgramLocation::programsPerGroup, program = index % ProgramLocation::programsPerGroup;
    auto& ports = engine.getPorts();
    if (engine.getGroupKnowledge().isKnown (group) || ! engine.isOnline() || ! ports.isInputOpen() || ! ports.isOutputOpen()
        || engine.isBusy())
        return;
    // the sound on the panel must still be what the selection put there
    if (! (engine.getCurrentSound().source() == StoredSource::inSlot (group, program)))
        return;

    askedRecords[index] = engine.getInstrumentBank (group).programRecord (program);
    askedAt[(size_t) index].store (juce::jmax ((juce::uint32) 1, juce::Time::getMillisecondCounter()));
    engine.sendRequest (MidiCntrState::programRequest, group, program);
}

bool SelectionCheck::takeAnswer (int slot, const ProgramSysex::Record& record)
{
    auto asked = askedAt[(size_t) slot].load();
    if (asked == 0 || juce::Time::getMillisecondCounter() - asked >= answerWaitMs
        || ! askedAt[(size_t) slot].compare_exchange_strong (asked, 0))
        return false;

    const juce::SpinLock::ScopedLockType sl (answersLock);
    answers.push_back ({ slot, record });
    return true;
}

void SelectionCheck::applyAnswers()
{
    // room left behind for the next answers, so the input thread never allocates under the lock;
    // most polls find nothing, and allocate nothing
    std::vector<SlotAnswer> arrived;
    bool waiting = false;
    {
        const juce::SpinLock::ScopedLockType sl (answersLock);
        waiting = ! answers.empty();
    }
    if (waiting)
    {
        arrived.reserve (reservedAnswers);
        const juce::SpinLock::ScopedLockType sl (answersLock);
        arrived.swap (answers);
    }

    auto& sound = engine.getCurrentSound();
    for (const auto& answer : arrived)
    {
        const auto group = answer.slot / ProgramLocation::programsPerGroup, program = answer.slot % ProgramLocation::programsPerGroup;
        engine.noteInHistory (group, program, answer.record, ProgramHistory::Origin::received);
        const auto asked = askedRecords.find (answer.slot);
        if (asked == askedRecords.end())
            continue;
        const auto held = asked->second;
        askedRecords.erase (asked);

        auto& bank = engine.getInstrumentBank (group);
        // changed in the editor since it was asked: that is the musician's, not to be overwritten
        if (bank.programRecord (program) != held || answer.record == held)
            continue;
        bank.storeProgram (program, answer.record);
        engine.postEvent (StateEvent::mirrorChanged);

        // an edit, or another sound, since the selection is the musician's too
        const auto slot = StoredSource::inSlot (group, program);
        if (engine.loadedProgramIndex() == answer.slot && sound.source() == slot && ! sound.isComparing()
            && sound.withEdits() == held)
            sound.replace (answer.record, InstrumentSync::Origin::slotAnswer, slot);
    }

    // asked and never answered: a dump of that slot arriving now is the instrument's own doing
    const auto now = juce::Time::getMillisecondCounter();
    for (auto it = askedRecords.begin(); it != askedRecords.end();)
    {
        auto& at = askedAt[(size_t) it->first];
        if (const auto when = at.load(); when == 0 || now - when >= answerWaitMs)
        {
            at.store (0);
            it = askedRecords.erase (it);
        }
        else
        {
            ++it;
        }
    }
}
