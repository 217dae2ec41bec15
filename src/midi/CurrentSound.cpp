#include "midi/CurrentSound.h"
#include "groups/ProgramLocation.h"
#include "midi/MidiCntrState.h"
#include "model/DSI_Program.h"

namespace
{
ProgramSysex::Record named (ProgramSysex::Record record, const juce::String& name)
{
    if (name.isEmpty())
        return record;
    DSI_Program program;
    program.setRaw (record.data());
    program.setName (name);
    return program.getData();
}
}

CurrentSound::CurrentSound (MidiCntrState& e) : engine (e)
{
}

//==============================================================================
CurrentSound::Record CurrentSound::withEdits() const
{
    {
        const juce::SpinLock::ScopedLockType sl (lock);
        if (comparing)
            return edits;
    }
    return engine.pluginBank.single();
}

CurrentSound::Record CurrentSound::played() const
{
    return engine.pluginBank.single();
}

CurrentSound::Record CurrentSound::stored() const
{
    StoredSource source;
    Record asArrived;
    {
        const juce::SpinLock::ScopedLockType sl (lock);
        source = storedSource;
        asArrived = arrived;
    }

    if (source.kind == StoredSource::slot && ProgramLocation::isValid (source.group, source.index))
        return engine.getInstrumentBank (source.group).programRecord (source.index);
    if (source.kind == StoredSource::preset && juce::isPositiveAndBelow (source.index, Bank_Program::recordsPerGroup))
        return engine.pluginBank.programRecord (source.index);
    return asArrived;
}

StoredSource CurrentSound::source() const
{
    const juce::SpinLock::ScopedLockType sl (lock);
    return storedSource;
}

int CurrentSound::presetIndex() const
{
    const juce::SpinLock::ScopedLockType sl (lock);
    return storedSource.kind == StoredSource::preset ? storedSource.index : noPreset;
}

bool CurrentSound::isComparing() const
{
    const juce::SpinLock::ScopedLockType sl (lock);
    return comparing;
}

bool CurrentSound::isEdited() const
{
    return isComparing() || played() != stored();
}

CurrentSound::State CurrentSound::getState() const
{
    State state;
    state.record = withEdits();
    state.bank = engine.getCurrentBank();
    state.program = engine.getCurrentProgram();
    const juce::SpinLock::ScopedLockType sl (lock);
    state.source = storedSource;
    state.arrived = arrived;
    return state;
}

//==============================================================================
void CurrentSound::replace (const Record& record, InstrumentSync::Origin origin, StoredSource source)
{
    {
        const juce::SpinLock::ScopedLockType sl (lock);
        // the sound COMPARE set aside is what this replaces: the history keeps it as the step before
        comparing = false;
        if (source.kind != StoredSource::keep)
        {
            storedSource = source;
            arrived = record;
        }
    }
    show (record, origin);
}

void CurrentSound::restore (const State& state)
{
    if (ProgramLocation::isValid (state.bank, state.program))
        engine.makeCurrent (state.bank, state.program);
    {
        const juce::SpinLock::ScopedLockType sl (lock);
        comparing = false;
        storedSource = state.source;
        arrived = state.arrived;
    }
    // Sent whatever "Send Program Changes" says: the user asked for this sound to be heard, and
    // the instrument would otherwise go on playing one the panel no longer shows.
    show (state.record, InstrumentSync::Origin::sentByCaller);
    engine.sendEditBufferDump (state.record);
}

void CurrentSound::show (const Record& record, InstrumentSync::Origin origin)
{
    engine.pluginBank.setSingle (record);
    engine.postEvent (StateEvent::editBufferChanged);
    engine.instrumentSync.editBufferReplaced (origin);
}

//==============================================================================
bool CurrentSound::startCompare()
{
    if (isComparing() || ! isEdited())
        return false;

    const auto storedRecord = stored();
    {
        const juce::SpinLock::ScopedLockType sl (lock);
        edits = engine.pluginBank.single();
        comparing = true;
    }
    show (storedRecord, InstrumentSync::Origin::sentByCaller);
    engine.sendEditBufferDump (storedRecord);
    return true;
}

bool CurrentSound::endCompare()
{
    Record back;
    {
        const juce::SpinLock::ScopedLockType sl (lock);
        if (! comparing)
            return false;
        comparing = false;
        back = edits;
    }
    show (back, InstrumentSync::Origin::sentByCaller);
    engine.sendEditBufferDump (back);
    return true;
}

//==============================================================================
void CurrentSound::storeAsPreset (int index, const juce::String& name)
{
    if (juce::isPositiveAndBelow (index, Bank_Program::recordsPerGroup))
        engine.pluginBank.storeProgram (index, named (withEdits(), name));
}

int CurrentSound::storeIntoCurrentPreset()
{
    const auto index = presetIndex();
    if (index != noPreset)
        engine.pluginBank.storeProgram (index, withEdits());
    return index;
}

void CurrentSound::renamePreset (int index, const juce::String& name, int category)
{
    if (! juce::isPositiveAndBelow (index, Bank_Program::recordsPerGroup))
        return;

    auto& presets = engine.pluginBank;
    auto preset = named (presets.programRecord (index), name);
    if (category >= 0)
        preset[(size_t) DSI_Program::categoryOffset] = (uint8_t) category;
    presets.storeProgram (index, preset);

    if (presetIndex() != index)
    {
        engine.postEvent (StateEvent::editBufferChanged); // the lists show the name
        return;
    }

    // The sound is that preset: it takes the label and keeps its edits. Renamed while comparing,
    // the edits come back first, so the label lands on them and not on the stored version.
    endCompare();
    auto sound = named (engine.pluginBank.single(), name);
    if (category >= 0)
        sound[(size_t) DSI_Program::categoryOffset] = (uint8_t) category;
    // the same sound, labelled anew: a step to undo, and nothing for the instrument to hear
    show (sound, InstrumentSync::Origin::sentByCaller);
}
