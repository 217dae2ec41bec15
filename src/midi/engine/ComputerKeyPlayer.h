#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <functional>

class MidiCntrState;

/** Notes played from the computer's letter keys: the letters of one octave, velocity and octave
    keys, and every note a key left on switched off again on the channel it went out on, whatever
    changed meanwhile. The velocity and the octave are kept in the settings.

    Threads: the message thread only (key presses reach it from the editor's key handling). */
class ComputerKeyPlayer
{
public:
    /** The letters that play the notes of one octave, C to B, from the base note up. */
    static constexpr const char* noteLetters = "zsxdcvgbhnjm";

    explicit ComputerKeyPlayer (MidiCntrState& e) : engine (e) {}

    /** A key for the player, as a lower-case character code: a note letter, u/i (velocity down/up),
        o/p (octave down/up), or 64 (every note off). Returns whether it was taken. */
    bool keyPlay (int code);
    /** The note at base note + offset, unless it is 128 or above or already on from a key. */
    bool noteOnFromKey (int offset);
    void noteOffFromKey (int note);
    /** A key went up or down: the first note letter that is no longer held (`held` tells, by its
        position in noteLetters) but whose note is still on gets its note off; one per call. */
    void keyRelease (const std::function<bool (int letterIndex)>& held);
    bool isKeyNoteOn (int note) const noexcept { return juce::isPositiveAndBelow (note, 128) && keyNotes[(size_t) note] != 0; }
    /** Every note a computer key left on goes off (the keys can no longer be heard going up). */
    void releaseKeyNotes();
    /** What the last key did, for the keyboard's status line. */
    const juce::String& getKeyStatus() const noexcept { return keyStatus; }
    void clearKeyStatus() { keyStatus.clear(); }
    /** Whether the letter keys play (an option of the MIDI setup). */
    bool isOn() const noexcept;
    /** The velocity and the lowest note the keys play, shared with the on-screen keys and kept
        in the settings. */
    int getVelocity() const noexcept;
    void setVelocity (int velocity) noexcept;
    int getBaseNote() const noexcept;
    void setBaseNote (int note) noexcept;
    /** "C" … "B" for note % 12 followed by note / 12: note 60 is "C5". */
    static juce::String noteName (int note);

private:
    MidiCntrState& engine;
    // Notes switched on by a computer key, with the channel each went out on (0: off), and the note
    // each letter played: the note off goes where the note on went.
    std::array<uint8_t, 128> keyNotes {};
    std::array<int, 12> letterNotes { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 };
    juce::String keyStatus;
};
