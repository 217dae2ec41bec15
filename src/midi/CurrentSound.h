#pragma once

#include "midi/InstrumentSync.h"
#include "midi/StoredSource.h"
#include "model/ProgramSysex.h"

#include <juce_core/juce_core.h>

#include <optional>

class MidiCntrState;

/** The sound being edited: the edit buffer, where it came from, whether it is a preset, what
    COMPARE shows in its place, and whether it is edited. It is the one road by which the sound is
    replaced as a whole, whoever replaces it (the host, a panel, the instrument, a file, the
    library, the history), and it tells the editor (an event), the instrument and the host (the
    instrument sync) and so the history.

    Its rules, which keep a musician's sound and presets from being lost:
    - whatever takes "the current sound" (a write, a save, a copy, the host's chunks) takes
      `withEdits`, never the stored version COMPARE is showing;
    - a replacement made by anyone but the history ends COMPARE at once: what it replaces are the
      edits;
    - the current preset is the source, when the source is a preset: any sound from elsewhere
      leaves no preset current, so a later save cannot write it over a preset. A preset is stored
      only by an explicit store (`storeAsPreset`, `storeIntoCurrentPreset`).

    The bytes of the edit buffer live in the plug-in bank's single program, where the host's
    automation and the panel edit them one at a time. Replacements, reads and the host's chunk
    calls may come from any thread; COMPARE and undo run on the message thread. */
class CurrentSound
{
public:
    using Record = ProgramSysex::Record;
    static constexpr int noPreset = -1;

    /** Everything an undo of a whole-sound change puts back. */
    struct State
    {
        Record record {};
        int bank = -1, program = -1;
        StoredSource source;
        Record arrived {}; // the record as it arrived, for a source stored nowhere

        int presetIndex() const noexcept { return source.kind == StoredSource::preset ? source.index : noPreset; }
        bool operator== (const State& o) const noexcept
        {
            return record == o.record && bank == o.bank && program == o.program && source == o.source && arrived == o.arrived;
        }
        bool operator!= (const State& o) const noexcept { return ! operator== (o); }
    };

    explicit CurrentSound (MidiCntrState& engine);

    // --- reading; any thread
    /** The sound the musician made, with its edits, also while COMPARE plays the stored one. */
    Record withEdits() const;
    /** What the instrument plays and the panel shows now: the stored program while comparing. */
    Record played() const;
    /** The stored program the sound is measured against (see StoredSource). */
    Record stored() const;
    StoredSource source() const;
    /** The preset the sound is (with its edits), or noPreset. */
    int presetIndex() const;
    bool isComparing() const;
    /** Whether the sound differs from what it is measured against (while comparing: the edits do). */
    bool isEdited() const;
    State getState() const;
    /** Where the sound lives, as the program display's top line says it: a slot ("U: 3  1  3")
        only when the sound is that slot's program, else where it came from ("PRESET 7",
        "LIBRARY", "FILE", "PASTED", "INSTRUMENT"); " *" follows when it is edited. */
    juce::String placeText() const;

    // --- replacing
    /** The sound replaced as a whole: ends COMPARE, takes the source (`unchanged` keeps it). */
    void replace (const Record& record, InstrumentSync::Origin origin, StoredSource source);
    /** Puts a sound back as it was (an undo or redo): the current slot, the source with the preset
        it names, and the record, which the instrument hears as an edit-buffer dump. The groups,
        the presets and the instrument's memory are left alone. Message thread. */
    void restore (const State& state);

    // --- compare; message thread
    /** Plays the stored program in place of the edits, which are kept; false when there is
        nothing to compare or COMPARE is on already. */
    bool startCompare();
    /** Plays the edits again, exactly as they were; false when not comparing. */
    bool endCompare();

    // --- presets: the only stores into them
    /** SET CURRENT: preset `index` takes the sound with its edits, under `name` (kept when empty).
        The sound itself is unchanged. */
    void storeAsPreset (int index, const juce::String& name);
    /** The host's program chunk and "Save … Preset": while the sound is a preset, that preset
        takes it with its edits. Returns the preset stored, or noPreset. */
    int storeIntoCurrentPreset();
    /** A preset renamed (a category of -1 is kept): when it is the current sound, the sound takes
        the name too, so that the next store keeps it. */
    void renamePreset (int index, const juce::String& name, int category = -1);

private:
    friend class MidiCntrState; // sets what the first sound arrived as

    /** Tells the editor, and through the instrument sync the instrument, the host and the
        history, that the sound was replaced. */
    void announce (InstrumentSync::Origin origin);
    Record storedLocked() const;

    MidiCntrState& engine;
    mutable juce::SpinLock lock; // the record with its source, the arrived record and COMPARE's state
    StoredSource storedSource;
    Record arrived {};
    bool comparing = false;
    Record edits {};

    JUCE_DECLARE_NON_COPYABLE (CurrentSound)
};
