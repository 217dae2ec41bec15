#pragma once

#include "groups/ProgramLocation.h"
#include "model/ProgramSysex.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <map>
#include <vector>

class MidiCntrState;

/** A program selected from a group this editor's copy is not known to match is asked of the
    instrument, and its answer shown as the selection, so the panel shows what the instrument
    plays; unless the slot or the sound changed here meanwhile, which is the musician's.

    Threads: a selection may be noted on any thread (the audio thread too: it only leaves the
    slot's number); the message thread asks and weighs the answers; the MIDI input thread hands
    an answer over with takeAnswer, under a spin lock held for one append. */
class SelectionCheck
{
public:
    /** An answer later than this is the instrument's own doing, not an answer. */
    static constexpr juce::uint32 answerWaitMs = 5000;

    explicit SelectionCheck (MidiCntrState& e) : engine (e) { answers.reserve (reservedAnswers); }

    /** Any thread: program `index` (group × 40 + program) was selected. */
    void selected (int index) noexcept { selectionToConfirm.store (index); }
    /** Message thread: the selection since the last call is asked of the instrument when its
        group is not known to match (on-line, both ports open, no transfer running). */
    void confirm();
    /** Message thread: the answers correct the mirror, unless the slot was changed here
        meanwhile, and the sound, while it is still that slot's program unedited. */
    void applyAnswers();
    /** MIDI input thread: a dump of `slot` arrived; true when it answers a request, which leaves
        it for the message thread. */
    bool takeAnswer (int slot, const ProgramSysex::Record& record);

private:
    static constexpr size_t reservedAnswers = 16;

    struct SlotAnswer
    {
        int slot;
        ProgramSysex::Record record;
    };

    MidiCntrState& engine;
    // A selection waiting to be asked of the instrument (group × 40 + program, -1 none).
    std::atomic<int> selectionToConfirm { -1 };
    // When each slot was asked (the millisecond counter; 0 not asked): set on the message
    // thread, taken by the MIDI input thread as the answer arrives.
    std::array<std::atomic<juce::uint32>, ProgramLocation::numPrograms> askedAt {};
    juce::SpinLock answersLock;
    std::vector<SlotAnswer> answers;
    std::map<int, ProgramSysex::Record> askedRecords; // message thread: what the mirror held when asked
};
