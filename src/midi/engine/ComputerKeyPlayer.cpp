/*
 * Turns computer key codes into MIDI note on and off messages, and into velocity and octave
 * changes that are stored in the engine's settings bytes. keyPlay sorts each code: note letters go
 * to noteOnFromKey, the other codes change settings or switch notes off. keyNotes records each
 * note a key switched on with its channel, so noteOffFromKey sends the off where the on went.
 * letterNotes records which note each letter played, so keyRelease can silence one released letter
 * per call even after the base note has moved.
 */
#include "midi/engine/ComputerKeyPlayer.h"
#include "midi/MidiCntrState.h"
#include "midi/StateEvent.h"

#include <cstring>
#include <utility>

juce::String ComputerKeyPlayer::noteName (int note)
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    // The double modulo keeps the index in 0..11 for a negative note too: -1 gives index 11, "B".
    return names[((note % 12) + 12) % 12] + juce::String (note / 12);
}

bool ComputerKeyPlayer::isOn() const noexcept
{
    return std::as_const (engine).getSettings().getByte (SettingsBlock::keyPlayOffset) == 1;
}

int ComputerKeyPlayer::getVelocity() const noexcept
{
    return std::as_const (engine).getSettings().getByte (SettingsBlock::keyVelocityOffset);
}

void ComputerKeyPlayer::setVelocity (int velocity) noexcept
{
    engine.getSettings().setByte (SettingsBlock::keyVelocityOffset, (uint8_t) juce::jlimit (0, 127, velocity));
}

int ComputerKeyPlayer::getBaseNote() const noexcept
{
    return std::as_const (engine).getSettings().getByte (SettingsBlock::keyBaseNoteOffset);
}

void ComputerKeyPlayer::setBaseNote (int note) noexcept
{
    engine.getSettings().setByte (SettingsBlock::keyBaseNoteOffset, (uint8_t) juce::jlimit (0, 127, note));
}

bool ComputerKeyPlayer::keyPlay (int code)
{
    auto& s = engine.getSettings();
    const auto velocity = s.getByte (SettingsBlock::keyVelocityOffset);
    const auto base = s.getByte (SettingsBlock::keyBaseNoteOffset);

    // A code of 0 would match strchr's terminator, hence the extra test; a letter's position in
    // noteLetters is the offset above the base note.
    if (const auto* letter = std::strchr (noteLetters, code); letter != nullptr && code != 0)
        return noteOnFromKey ((int) (letter - noteLetters));

    switch (code)
    {
        case 'u':
        case 'i':
        {
            // Velocity moves in steps of 5 and stays in 0..126: 121 with 'i' becomes 126, while
            // 122 stays 122.
            const auto changed = code == 'u' ? (velocity > 4 ? velocity - 5 : velocity)
                                             : (velocity < 122 ? velocity + 5 : velocity);
            s.setByte (SettingsBlock::keyVelocityOffset, (uint8_t) changed);
            keyStatus = "Note Velocity: " + juce::String (changed);
            engine.postEvent (StateEvent::keyVelocityChanged);
            return true;
        }

        case 'o':
        case 'p':
        {
            // 'o' on a base of 5 gives -7, which jmax clamps to 0; 'p' on 114 gives 126. The
            // status shows base / 12 - 2, so base 36 reads "Octave 1".
            const auto changed = code == 'o' ? (base > 0 ? base - 12 : base) : (base < 115 ? base + 12 : base);
            s.setByte (SettingsBlock::keyBaseNoteOffset, (uint8_t) juce::jmax (0, changed));
            keyStatus = "Octave " + juce::String (juce::jmax (0, changed) / 12 - 2);
            engine.postEvent (StateEvent::keyOctaveChanged);
            return true;
        }

        case 64:
            // every note off, whatever switched it on
            for (int note = 0; note < 128; ++note)
                noteOffFromKey (note);
            // Clearing the letters stops keyRelease from sending a second off for notes this sweep
            // already ended.
            letterNotes.fill (-1);
            return true;

        default:
            return false;
    }
}

bool ComputerKeyPlayer::noteOnFromKey (int offset)
{
    auto& s = engine.getSettings();
    const auto note = offset + s.getByte (SettingsBlock::keyBaseNoteOffset);
    // A letter held down and repeated finds its note already on and starts nothing new.
    if (! juce::isPositiveAndBelow (note, 128) || keyNotes[(size_t) note] != 0)
        return false;

    const auto channel = engine.getMidiChannel();
    const auto velocity = s.getByte (SettingsBlock::keyVelocityOffset);
    // The channel is clamped to 1..16 so a stored 0 can only mean "off".
    keyNotes[(size_t) note] = (uint8_t) juce::jlimit (1, 16, channel);
    // Only letter offsets 0..11 have a slot, so only those can be released by keyRelease.
    if (juce::isPositiveAndBelow (offset, 12))
        letterNotes[(size_t) offset] = note;
    engine.sendNoteOn (channel, note, velocity);
    keyStatus = "Play Chn: " + juce::String (channel) + " Key: " + noteName (note) + " Vel: " + juce::String (velocity);
    return true;
}

void ComputerKeyPlayer::noteOffFromKey (int note)
{
    if (! juce::isPositiveAndBelow (note, 128))
        return;

    // A note no key switched on, such as one reached by the code-64 sweep, goes off on the current
    // channel.
    const auto channel = keyNotes[(size_t) note] != 0 ? (int) keyNotes[(size_t) note] : engine.getMidiChannel();
    keyNotes[(size_t) note] = 0;
    engine.sendNoteOff (channel, note);
}

void ComputerKeyPlayer::keyRelease (const std::function<bool (int)>& held)
{
    if (! isOn())
        return;

    keyStatus.clear();
    for (size_t i = 0; i < letterNotes.size(); ++i)
    {
        const auto note = letterNotes[i];
        // Only the first released letter is handled, and the loop returns, so several letters let
        // go together need several calls.
        if (note >= 0 && ! held ((int) i) && isKeyNoteOn (note))
        {
            letterNotes[i] = -1;
            noteOffFromKey (note);
            return;
        }
    }
}

void ComputerKeyPlayer::releaseKeyNotes()
{
    // Unlike the code-64 sweep, this sends offs only for notes a key actually left on.
    for (int note = 0; note < 128; ++note)
        if (isKeyNoteOn (note))
            noteOffFromKey (note);
    letterNotes.fill (-1);
}
