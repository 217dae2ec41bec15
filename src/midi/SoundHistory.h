#pragma once

#include "midi/MidiCntrState.h"

#include <juce_data_structures/juce_data_structures.h>

#include <map>
#include <optional>

/** The sound's undo history, and COMPARE with the stored program.

    A step is one gesture: a knob turned or a switch pressed on the panel, an envelope graph
    dragged (all the parameters it moved), a run of moves of one knob on the instrument (a pause
    of `instrumentPauseMs` starts a new step), or the sound replaced as a whole (a program
    selected anywhere, a file, a paste, a recall, a rename). Undo and redo put the sound back on
    the panel, in the host's parameters and on the instrument: the parameters a step changed as
    NRPNs, a whole sound as an edit-buffer dump. They never touch the program groups or the
    instrument's memory. Host automation is the host's own and is never recorded.

    COMPARE swaps the edited sound for the stored one (see CurrentSound, which holds the state)
    and back, exactly; nothing is recorded meanwhile, and any edit or replacement ends it first.

    Message thread only. */
class SoundHistory : public juce::ChangeBroadcaster
{
public:
    static constexpr int maximumSteps = 500;
    static constexpr double instrumentPauseMs = 1000.0;

    explicit SoundHistory (MidiCntrState& engine);
    ~SoundHistory() override;

    // --- recording
    /** A panel gesture starts (a press on a control): what it edits until `endGesture` is one step. */
    void beginGesture (const juce::String& what);
    /** A parameter changed by the panel. Outside a gesture (a key, the wheel) it is a step of
        its own, joined with the next edit of the same parameter while they keep coming. */
    void panelEdited (int parameter, int before, int after, double nowMs);
    void endGesture();
    /** A parameter the instrument's own knob changed, told before the change is applied. */
    void instrumentEdited (int parameter, int after, double nowMs);
    /** The edit buffer was replaced as a whole, found after the fact: one step from the sound as
        it was to the sound as it is, unless the replacement was this history's own or changed
        nothing. */
    void soundReplaced();

    // --- many stored programs at once
    /** The preset bank, as the target of `replaceStored`; 0..9 are the groups. */
    static constexpr int presetBank = -1;
    /** Runs `change`, which replaces programs of `target` (the preset bank, or a group of the
        editor's copy of the instrument's memory) in the editor, as one step named `what`: its undo
        puts every byte back, and for a group what was known of it (received or sent, and when).
        Nothing is recorded when nothing changed. Returns whether anything did. */
    bool replaceStored (int target, const juce::String& what, const std::function<void()>& change);
    /** How a status line tells of a bulk change: "40 presets replaced from User Group 2 — Ctrl+Z
        to undo". */
    static juce::String undoableText (const juce::String& whatHappened);
    /** The presets were put back: the host should read their names again. */
    std::function<void()> onPresetsRestored;

    // --- undo and redo
    bool canUndo() const         { return steps.canUndo(); }
    bool canRedo() const         { return steps.canRedo(); }
    juce::String getUndoDescription() const { return steps.getUndoDescription(); }
    juce::String getRedoDescription() const { return steps.getRedoDescription(); }
    bool undo();
    bool redo();
    /** How many steps an undo can still take back. */
    int getNumSteps() const;

    // --- compare
    /** Whether the sound differs from the stored program (while comparing: whether the edits do). */
    bool hasEdits() const;
    bool isComparing() const { return engine.getCurrentSound().isComparing(); }
    /** Switches to the stored program, or back to the edits; false when there is nothing to compare. */
    bool toggleCompare();
    /** Back to the edited sound, exactly as it was, if comparing. */
    void leaveCompare();
    /** The sound was put back without a whole replacement the host would hear of: it should read
        the values again. */
    std::function<void()> onSoundRestored;

private:
    class ParameterStep;
    class SoundStep;
    class StoreStep;
    friend class ParameterStep;
    friend class SoundStep;
    friend class StoreStep;

    /** What a bulk change replaced, as it was. */
    struct Stored
    {
        std::vector<uint8_t> bytes;
        GroupKnowledge::Entry known;
    };
    Stored storedOf (int target);
    /** The step's records go from `from` to `to`, each only where it is still as `from` left it. */
    void restoreStored (int target, const Stored& from, const Stored& to);

    struct Change
    {
        int parameter, before, after;
    };

    enum class Source { none, panel, instrument };

    void record (juce::UndoableAction* step, const juce::String& what, bool join);
    /** One parameter's move, joined to the step before when it continues it. */
    void recordSingle (Source source, int parameter, int before, int after, double nowMs);
    void apply (const std::vector<Change>& changes, bool forward);
    void restore (const CurrentSound::State& state);
    /** The engine's own replacements so far are this history's doing. */
    void markOwnReplacement();
    juce::String describe (int parameter) const;
    juce::String describeReplacement (const CurrentSound::State& before, const CurrentSound::State& after) const;

    MidiCntrState& engine;
    juce::UndoManager steps { maximumSteps, 1 };
    CurrentSound::State settled; // the sound as the history last knew it
    uint32_t ownReplacements = 0;
    bool amendable = false; // the latest step selected a slot, which the instrument's answer may correct

    bool gestureOpen = false;
    juce::String gestureName;
    std::map<int, Change> gestureChanges;

    // The step the next edit of the same parameter, soon enough, joins instead of starting anew.
    Source joinSource = Source::none;
    int joinParameter = -1;
    double joinUntilMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoundHistory)
};
