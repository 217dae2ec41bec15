/*
 * Keeps the edit buffer, its source, the record as it arrived and COMPARE's set-aside edits
 * consistent, all guarded by one spin lock that reads also take. The stored record is worked out
 * from the source each time it is read: a valid slot reads the instrument bank, a preset index
 * reads the plug-in bank, and anything else falls back to the arrived record. Replacements,
 * restores and COMPARE change this state under the lock, then call announce once the lock is
 * released. Restore and COMPARE also send the new record to the instrument as an edit-buffer dump.
 * Preset stores pass the record through named to give it a label.
 */
#include "midi/CurrentSound.h"
#include "groups/ProgramLocation.h"
#include "midi/MidiCntrState.h"
#include "model/DSI_Program.h"

namespace
{
// An empty name returns the record untouched; otherwise the bytes go through DSI_Program so the
// name can be set and the record read back.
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
// The lock is taken before the bank's own: the record, its source and COMPARE's state change and
// are read together, whichever thread replaces the sound or asks for it.

CurrentSound::Record CurrentSound::withEdits() const
{
    const juce::SpinLock::ScopedLockType sl (lock);
    return comparing ? edits : engine.pluginBank.single();
}

// No lock or COMPARE check is needed: while comparing, startCompare has already put the stored
// record into the bank's single program.
CurrentSound::Record CurrentSound::played() const
{
    return engine.pluginBank.single();
}

CurrentSound::Record CurrentSound::stored() const
{
    const juce::SpinLock::ScopedLockType sl (lock);
    return storedLocked();
}

// The caller holds the lock. A slot source with an invalid group or index, or a preset index
// outside 0 to recordsPerGroup - 1, falls back to arrived, as do library, file, paste, instrument,
// history, none and keep.
CurrentSound::Record CurrentSound::storedLocked() const
{
    if (storedSource.kind == StoredSource::slot && ProgramLocation::isValid (storedSource.group, storedSource.index))
        return engine.getInstrumentBank (storedSource.group).programRecord (storedSource.index);
    if (storedSource.kind == StoredSource::preset && juce::isPositiveAndBelow (storedSource.index, Bank_Program::recordsPerGroup))
        return engine.pluginBank.programRecord (storedSource.index);
    return arrived;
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
    const juce::SpinLock::ScopedLockType sl (lock);
    // While comparing this is true without comparing bytes, because startCompare only turns
    // COMPARE on when the edits differ from the stored record.
    return comparing || engine.pluginBank.single() != storedLocked();
}

juce::String CurrentSound::placeText() const
{
    // Preset indices are shown counting from one, so index 6 reads "PRESET 7". The kinds none and
    // keep give an empty text, which also gets no star.
    const auto from = source();
    juce::String text;
    switch (from.kind)
    {
        case StoredSource::slot:       text = ProgramLocation::gridLocationText (from.group, from.index); break;
        case StoredSource::preset:     text = "PRESET " + juce::String (from.index + 1); break;
        case StoredSource::library:    text = "LIBRARY"; break;
        case StoredSource::file:       text = "FILE"; break;
        case StoredSource::paste:      text = "PASTED"; break;
        case StoredSource::instrument: text = "INSTRUMENT"; break;
        case StoredSource::history:    text = "HISTORY"; break;
        case StoredSource::none:
        case StoredSource::keep:
        default:                       break;
    }
    return text.isNotEmpty() && isEdited() ? text + " *" : text;
}

CurrentSound::State CurrentSound::getState() const
{
    State state;
    // Record, slot, source and arrived are read under one lock, so an undo state holds them as
    // they were together.
    const juce::SpinLock::ScopedLockType sl (lock);
    state.record = comparing ? edits : engine.pluginBank.single();
    state.bank = engine.getCurrentBank();
    state.program = engine.getCurrentProgram();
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
        // A keep source leaves storedSource and arrived as they were, so isEdited then measures
        // the new record against the old stored program.
        if (source.kind != StoredSource::keep)
        {
            storedSource = source;
            arrived = record;
        }
        engine.pluginBank.setSingle (record);
    }
    announce (origin);
}

void CurrentSound::restore (const State& state)
{
    // An invalid pair, such as State's defaults of -1, leaves the current slot alone while the
    // rest is still put back.
    if (ProgramLocation::isValid (state.bank, state.program))
        engine.makeCurrent (state.bank, state.program);
    {
        const juce::SpinLock::ScopedLockType sl (lock);
        comparing = false;
        storedSource = state.source;
        arrived = state.arrived;
        engine.pluginBank.setSingle (state.record);
    }
    // Sent whatever "Send Program Changes" says: the user asked for this sound to be heard, and
    // the instrument would otherwise go on playing one the panel no longer shows.
    announce (InstrumentSync::Origin::sentByCaller);
    engine.sendEditBufferDump (state.record);
}

void CurrentSound::announce (InstrumentSync::Origin origin)
{
    engine.postEvent (StateEvent::editBufferChanged);
    engine.instrumentSync.editBufferReplaced (origin);
}

//==============================================================================
bool CurrentSound::startCompare()
{
    Record storedRecord;
    {
        const juce::SpinLock::ScopedLockType sl (lock);
        if (comparing)
            return false;
        // When the buffer already equals the stored record there is nothing to compare: COMPARE
        // stays off and nothing is sent.
        storedRecord = storedLocked();
        const auto now = engine.pluginBank.single();
        if (now == storedRecord)
            return false;
        edits = now;
        comparing = true;
        // The edits wait in edits while the bank plays the stored record, until endCompare puts
        // them back byte for byte.
        engine.pluginBank.setSingle (storedRecord);
    }
    announce (InstrumentSync::Origin::sentByCaller);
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
        engine.pluginBank.setSingle (back);
    }
    announce (InstrumentSync::Origin::sentByCaller);
    engine.sendEditBufferDump (back);
    return true;
}

//==============================================================================
void CurrentSound::storeAsPreset (int index, const juce::String& name)
{
    // withEdits returns the set-aside edits while comparing, so the preset receives the musician's
    // sound and not the stored one COMPARE is playing.
    if (juce::isPositiveAndBelow (index, Bank_Program::recordsPerGroup))
        engine.pluginBank.storeProgram (index, named (withEdits(), name));
}

int CurrentSound::storeIntoCurrentPreset()
{
    // The lock is held across the store, so the source's index and the record stored are read
    // together.
    const juce::SpinLock::ScopedLockType sl (lock);
    if (storedSource.kind != StoredSource::preset)
        return noPreset;
    engine.pluginBank.storeProgram (storedSource.index, comparing ? edits : engine.pluginBank.single());
    return storedSource.index;
}

void CurrentSound::renamePreset (int index, const juce::String& name, int category)
{
    if (! juce::isPositiveAndBelow (index, Bank_Program::recordsPerGroup))
        return;

    auto& presets = engine.pluginBank;
    auto preset = named (presets.programRecord (index), name);
    // The category is written as one byte at categoryOffset; a category of 3, for example, stores
    // byte value 3.
    if (category >= 0)
        preset[(size_t) DSI_Program::categoryOffset] = (uint8_t) category;
    presets.storeProgram (index, preset);

    // Only when the renamed preset is the current sound does the buffer take the label as well;
    // otherwise the event alone refreshes the lists.
    if (presetIndex() != index)
    {
        engine.postEvent (StateEvent::editBufferChanged); // the lists show the name
        return;
    }

    // The sound is that preset: it takes the label and keeps its edits. Renamed while comparing,
    // the edits come back first, so the label lands on them and not on the stored version.
    endCompare();
    {
        const juce::SpinLock::ScopedLockType sl (lock);
        auto sound = named (engine.pluginBank.single(), name);
        if (category >= 0)
            sound[(size_t) DSI_Program::categoryOffset] = (uint8_t) category;
        engine.pluginBank.setSingle (sound);
    }
    // the same sound, labelled anew: a step to undo, and nothing for the instrument to hear
    announce (InstrumentSync::Origin::sentByCaller);
}
