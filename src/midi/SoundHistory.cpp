#include "midi/SoundHistory.h"
#include "midi/StateEvent.h"
#include "model/DSI_Program.h"

//==============================================================================
/** Some parameters from one value to another. Recorded after the edit was made, so its first
    perform has nothing to do. */
class SoundHistory::ParameterStep final : public juce::UndoableAction
{
public:
    ParameterStep (SoundHistory& h, std::vector<Change> c, int joinable)
        : history (h), changes (std::move (c)), joinParameter (joinable) {}

    bool perform() override
    {
        if (! fresh)
            history.apply (changes, true);
        fresh = false;
        return true;
    }

    bool undo() override
    {
        history.apply (changes, false);
        return true;
    }

    int getSizeInUnits() override { return 1; }

    juce::UndoableAction* createCoalescedAction (juce::UndoableAction* next) override
    {
        auto* later = dynamic_cast<ParameterStep*> (next);
        if (later == nullptr || joinParameter < 0 || later->joinParameter != joinParameter
            || changes.size() != 1 || later->changes.size() != 1)
            return nullptr;

        auto* joined = new ParameterStep (history, { { joinParameter, changes[0].before, later->changes[0].after } }, joinParameter);
        joined->fresh = false;
        return joined;
    }

private:
    SoundHistory& history;
    const std::vector<Change> changes;
    const int joinParameter; // -1: never joined with a later step
    bool fresh = true;
};

/** The whole sound, from one state to another. */
class SoundHistory::SoundStep final : public juce::UndoableAction
{
public:
    SoundStep (SoundHistory& h, const CurrentSound::State& b, const CurrentSound::State& a, bool amending = false)
        : history (h), before (b), after (a), amends (amending) {}

    bool perform() override
    {
        if (! fresh)
            history.restore (after);
        fresh = false;
        return true;
    }

    bool undo() override
    {
        history.restore (before);
        return true;
    }

    int getSizeInUnits() override { return 1; }

    /** The instrument's answer for a selected slot takes the place of what the editor's copy
        said the slot held: one step, from the sound before the selection to the answer. */
    juce::UndoableAction* createCoalescedAction (juce::UndoableAction* next) override
    {
        auto* answer = dynamic_cast<SoundStep*> (next);
        if (answer == nullptr || ! answer->amends || answer->before != after)
            return nullptr;
        auto* joined = new SoundStep (history, before, answer->after);
        joined->fresh = false;
        return joined;
    }

private:
    SoundHistory& history;
    const CurrentSound::State before, after;
    const bool amends;
    bool fresh = true;
};

/** Many stored programs, from one state to another. */
class SoundHistory::StoreStep final : public juce::UndoableAction
{
public:
    StoreStep (SoundHistory& h, int t, Stored b, Stored a)
        : history (h), target (t), before (std::move (b)), after (std::move (a)) {}

    bool perform() override
    {
        if (! fresh)
            history.restoreStored (target, before, after);
        fresh = false;
        return true;
    }

    bool undo() override
    {
        history.restoreStored (target, after, before);
        return true;
    }

    // a group's or the bank's 40 records weigh as much as a few dozen single edits
    int getSizeInUnits() override { return 40; }

private:
    SoundHistory& history;
    const int target;
    const Stored before, after;
    bool fresh = true;
};

//==============================================================================
SoundHistory::SoundHistory (MidiCntrState& e)
    : engine (e), settled (e.getCurrentSound().getState()),
      ownReplacements (e.getInstrumentSync().replacementCount())
{
}

SoundHistory::~SoundHistory()
{
    // The steps refer to this history: they go first.
    steps.clearUndoHistory();
}

//==============================================================================
// Recording

void SoundHistory::record (juce::UndoableAction* step, const juce::String& what, bool join)
{
    if (! join)
        steps.beginNewTransaction (what);
    amendable = false;
    steps.perform (step);
    sendChangeMessage();
}

void SoundHistory::beginGesture (const juce::String& what)
{
    leaveCompare();
    endGesture();
    gestureOpen = true;
    gestureName = what;
    gestureChanges.clear();
}

void SoundHistory::panelEdited (int parameter, int before, int after, double nowMs)
{
    if (gestureOpen)
    {
        // the first value the gesture found, and the last it left
        const auto [entry, added] = gestureChanges.try_emplace (parameter, Change { parameter, before, after });
        entry->second.after = after;
        return;
    }

    recordSingle (Source::panel, parameter, before, after, nowMs);
}

void SoundHistory::recordSingle (Source source, int parameter, int before, int after, double nowMs)
{
    if (before == after)
        return;

    // the same parameter from the same side, while the moves keep coming, is the same step
    const auto join = joinSource == source && joinParameter == parameter && nowMs < joinUntilMs;
    record (new ParameterStep (*this, { { parameter, before, after } }, parameter), describe (parameter), join);
    settled.record[(size_t) parameter] = (uint8_t) after;
    joinSource = source;
    joinParameter = parameter;
    joinUntilMs = nowMs + instrumentPauseMs;
}

void SoundHistory::endGesture()
{
    if (! gestureOpen)
        return;
    gestureOpen = false;

    std::vector<Change> changes;
    for (const auto& [parameter, change] : gestureChanges)
        if (change.before != change.after)
            changes.push_back (change);
    gestureChanges.clear();
    if (changes.empty())
        return;

    for (const auto& c : changes)
        settled.record[(size_t) c.parameter] = (uint8_t) c.after;
    joinSource = Source::none;
    record (new ParameterStep (*this, std::move (changes), -1), gestureName, false);
}

void SoundHistory::instrumentEdited (int parameter, int after, double nowMs)
{
    if (! juce::isPositiveAndBelow (parameter, ParTable::numNrpns))
        return;

    // a knob turned on the instrument while comparing edits the user's sound, not the stored one
    leaveCompare();
    recordSingle (Source::instrument, parameter, engine.getPluginBank().singleByte (parameter), after, nowMs);
}

void SoundHistory::soundReplaced()
{
    const auto count = engine.getInstrumentSync().replacementCount();
    if (count == ownReplacements)
        return;
    ownReplacements = count;

    // Another sound took the place of the compared one, which ended COMPARE: the edits (what the
    // history last settled on) are what it replaced.
    const auto now = engine.getCurrentSound().getState();
    const auto before = settled;
    settled = now;
    if (now.record == before.record && now.bank == before.bank && now.program == before.program)
    {
        sendChangeMessage();
        return;
    }

    joinSource = Source::none;
    // the answer to a selection amends the selection's step, which it completes
    const auto amends = amendable && engine.getInstrumentSync().latestOrigin() == InstrumentSync::Origin::slotAnswer
                     && now.bank == before.bank && now.program == before.program && now.source == before.source;
    record (new SoundStep (*this, before, now, amends), describeReplacement (before, now), amends);
    amendable = now.source.kind == StoredSource::slot;
}

//==============================================================================
// Many stored programs at once

SoundHistory::Stored SoundHistory::storedOf (int target)
{
    if (target == presetBank)
        return { engine.getPluginBank().getGroupData(), {} };
    return { engine.getInstrumentBank (target).getGroupData(), engine.getGroupKnowledge().get (target) };
}

bool SoundHistory::replaceStored (int target, const juce::String& what, const std::function<void()>& change)
{
    if (target != presetBank && ! juce::isPositiveAndBelow (target, MidiCntrState::numInstrumentBanks))
        return false;

    // a replacement not yet taken in came first: it is a step before this one
    soundReplaced();
    auto before = storedOf (target);
    change();
    auto after = storedOf (target);
    if (before.bytes == after.bytes && before.known == after.known)
        return false;

    endGesture();
    joinSource = Source::none;
    record (new StoreStep (*this, target, std::move (before), std::move (after)), what, false);
    return true;
}

juce::String SoundHistory::undoableText (const juce::String& whatHappened)
{
    return whatHappened + " " + juce::String::charToString (0x2014) + " Ctrl+Z to undo";
}

void SoundHistory::restoreStored (int target, const Stored& from, const Stored& to)
{
    // Only what is still as the step found it goes back: a program changed since by what the
    // history does not record (SET CURRENT, a receive, a write, another instance) is kept.
    const auto now = storedOf (target);
    auto bytes = now.bytes;
    const auto recordSize = (size_t) ProgramSysex::recordSize;
    const auto size = std::min ({ bytes.size(), from.bytes.size(), to.bytes.size() });
    auto whole = bytes.size() == to.bytes.size();
    for (size_t at = 0; at + recordSize <= size; at += recordSize)
    {
        if (std::equal (bytes.begin() + (std::ptrdiff_t) at, bytes.begin() + (std::ptrdiff_t) (at + recordSize),
                        from.bytes.begin() + (std::ptrdiff_t) at))
            std::copy_n (to.bytes.begin() + (std::ptrdiff_t) at, recordSize, bytes.begin() + (std::ptrdiff_t) at);
        else
            whole = whole && std::equal (bytes.begin() + (std::ptrdiff_t) at, bytes.begin() + (std::ptrdiff_t) (at + recordSize),
                                         to.bytes.begin() + (std::ptrdiff_t) at);
    }

    if (target == presetBank)
    {
        engine.getPluginBank().setGroupData (bytes.data(), bytes.size());
        engine.postEvent (StateEvent::hostProgramChanged);
        if (onPresetsRestored != nullptr)
            onPresetsRestored();
        return;
    }

    engine.getInstrumentBank (target).setGroupData (bytes.data(), bytes.size());
    // what was known of the group holds only for the group as it was, whole; a group received
    // or sent since is known as it now is
    if (now.known == from.known)
        engine.getGroupKnowledge().set (target, whole ? to.known : GroupKnowledge::Entry {});
    engine.postEvent (StateEvent::mirrorChanged);
}

//==============================================================================
// Undo and redo

bool SoundHistory::undo()
{
    // a replacement not yet taken in is the latest step: it is the one undone
    soundReplaced();
    leaveCompare();
    endGesture();
    joinSource = Source::none;
    amendable = false;
    const auto done = steps.undo();
    sendChangeMessage();
    return done;
}

bool SoundHistory::redo()
{
    soundReplaced();
    leaveCompare();
    endGesture();
    joinSource = Source::none;
    amendable = false;
    const auto done = steps.redo();
    sendChangeMessage();
    return done;
}

int SoundHistory::getNumSteps() const
{
    return steps.getUndoDescriptions().size();
}

void SoundHistory::apply (const std::vector<Change>& changes, bool forward)
{
    for (const auto& c : changes)
    {
        const auto value = forward ? c.after : c.before;
        engine.restoreParameter (c.parameter, value);
        settled.record[(size_t) c.parameter] = (uint8_t) value;
    }
    if (onSoundRestored != nullptr)
        onSoundRestored();
}

void SoundHistory::restore (const CurrentSound::State& state)
{
    engine.getCurrentSound().restore (state);
    markOwnReplacement();
    settled = state;
    if (onSoundRestored != nullptr)
        onSoundRestored();
}

void SoundHistory::markOwnReplacement()
{
    ownReplacements = engine.getInstrumentSync().replacementCount();
}

//==============================================================================
// Compare

bool SoundHistory::hasEdits() const
{
    return engine.getCurrentSound().isEdited();
}

bool SoundHistory::toggleCompare()
{
    // a replacement not yet taken in is a step of its own, not this history's doing
    soundReplaced();
    if (isComparing())
    {
        leaveCompare();
        return true;
    }

    endGesture();
    // the edits are the sound the history knows, whatever the host automated meanwhile
    const auto edits = engine.getCurrentSound().getState();
    if (! engine.getCurrentSound().startCompare())
        return false;

    settled = edits;
    markOwnReplacement();
    if (onSoundRestored != nullptr)
        onSoundRestored();
    sendChangeMessage();
    return true;
}

void SoundHistory::leaveCompare()
{
    if (! engine.getCurrentSound().endCompare())
        return;

    markOwnReplacement();
    if (onSoundRestored != nullptr)
        onSoundRestored();
    sendChangeMessage();
}

//==============================================================================
juce::String SoundHistory::describe (int parameter) const
{
    return engine.getParTable().getName (parameter);
}

juce::String SoundHistory::describeReplacement (const CurrentSound::State& before, const CurrentSound::State& after) const
{
    const auto isLabel = [] (size_t i)
    {
        return (i >= (size_t) DSI_Program::nameOffset && i < (size_t) (DSI_Program::nameOffset + DSI_Program::nameLength))
            || i == (size_t) DSI_Program::categoryOffset;
    };

    bool labelOnly = before.bank == after.bank && before.program == after.program;
    for (size_t i = 0; i < after.record.size() && labelOnly; ++i)
        labelOnly = isLabel (i) || before.record[i] == after.record[i];
    if (labelOnly)
        return "Rename";

    if (engine.getInstrumentSync().latestOrigin() == InstrumentSync::Origin::recall)
        return "Project Recall";

    return after.source.isStored() ? "Program Select" : "Program Change";
}
