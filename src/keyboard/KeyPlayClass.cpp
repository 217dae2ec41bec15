/*
 * Receives key presses while it has the focus. Special keys and keys with a modifier become the
 * editor's own codes and go to the listeners; with Shift, the keys no listener took play notes
 * through the computer-key player. A key that was taken leaves the player's status text on screen
 * until a one-shot timer clears it. Notes go off when the focus is lost, on destruction, and as
 * letters come up in keyStateChanged.
 */
#include "keyboard/KeyPlayClass.h"
#include "midi/engine/ComputerKeyPlayer.h"
#include "widgets/Artwork.h"

KeyPlayClass::KeyPlayClass (ComputerKeyPlayer& p) : player (p)
{
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (true);
    isLetterHeld = [] (int letterIndex)
    {
        // A letter counts as held whether its lower-case or its upper-case form reports down.
        return juce::KeyPress::isKeyCurrentlyDown (ComputerKeyPlayer::noteLetters[letterIndex])
            || juce::KeyPress::isKeyCurrentlyDown (juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) ComputerKeyPlayer::noteLetters[letterIndex]));
    };
    setScale (1.0f);
}

KeyPlayClass::~KeyPlayClass()
{
    stopTimer();
    player.releaseKeyNotes();
}

void KeyPlayClass::focusLost (FocusChangeType)
{
    player.releaseKeyNotes();
}

void KeyPlayClass::setScale (float newScale)
{
    scale = newScale;
    // At scale 1.5 the base rectangle (400, 4, 200, 12) becomes (600, 6, 300, 18).
    setBounds ((juce::Rectangle<float> ((float) baseX, (float) baseY, (float) baseWidth, (float) baseHeight) * scale)
                   .getSmallestIntegerContainer());
}

namespace
{
// The framework's codes of the keys the editor hears, and the editor's own.
const std::pair<int, int> keyTable[] = {
    { juce::KeyPress::spaceKey, 32 }, { juce::KeyPress::escapeKey, 27 }, { juce::KeyPress::returnKey, 13 },
    { juce::KeyPress::tabKey, 9 }, { juce::KeyPress::deleteKey, 127 }, { juce::KeyPress::backspaceKey, 8 },
    { juce::KeyPress::insertKey, 5 }, { juce::KeyPress::upKey, 30 }, { juce::KeyPress::downKey, 31 },
    { juce::KeyPress::leftKey, 28 }, { juce::KeyPress::rightKey, 29 }, { juce::KeyPress::pageUpKey, 11 },
    { juce::KeyPress::pageDownKey, 12 }, { juce::KeyPress::homeKey, 1 }, { juce::KeyPress::endKey, 4 },
    { juce::KeyPress::F1Key, 200 }, { juce::KeyPress::F2Key, 201 }, { juce::KeyPress::F3Key, 202 },
    { juce::KeyPress::F4Key, 203 }, { juce::KeyPress::F5Key, 204 }, { juce::KeyPress::F6Key, 205 },
    { juce::KeyPress::F7Key, 206 }, { juce::KeyPress::F8Key, 207 }, { juce::KeyPress::F9Key, 208 },
    { juce::KeyPress::F10Key, 209 }, { juce::KeyPress::F11Key, 210 }, { juce::KeyPress::F12Key, 211 } };
}

int KeyPlayClass::translateKey (const juce::KeyPress& key) noexcept
{
    const auto code = key.getKeyCode();
    // A linear search over the 27 pairs; a key not listed, such as a letter, gives -1.
    for (const auto& [juceCode, ours] : keyTable)
        if (code == juceCode)
            return ours;
    return -1;
}

int KeyPlayClass::frameworkKeyCode (int code) noexcept
{
    // The reverse lookup: 27 gives the framework's escape code, while 97 ('a') is not in the table
    // and falls through to 'A'.
    for (const auto& [juceCode, ours] : keyTable)
        if (code == ours)
            return juceCode;
    // a letter or a digit: the character itself
    return (int) juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) code);
}

bool KeyPlayClass::deliver (int code, const juce::ModifierKeys& mods)
{
    bool taken = false;
    // Every listener is visited, but once one returns true the rest are not asked. Ctrl and
    // Command reach the listeners as a single flag.
    listeners.callLastFirst ([&] (KeyPlayListener& l)
    {
        if (! taken)
            taken = l.keyPlayed (panelCode, code, mods.isShiftDown(), mods.isAltDown(), mods.isCtrlDown() || mods.isCommandDown());
    });
    return taken;
}

bool KeyPlayClass::keyPressed (const juce::KeyPress& key)
{
    player.clearKeyStatus();
    const auto mods = key.getModifiers();
    auto taken = false;

    // Special keys go to the listeners with or without modifiers; other keys go only with a
    // modifier, as their low byte, so Ctrl+S arrives as 83. A letter pressed without a modifier
    // reaches no listener.
    if (const auto special = translateKey (key); special >= 0)
        taken = deliver (special, mods);
    else if (mods.isShiftDown() || mods.isCtrlDown() || mods.isCommandDown() || mods.isAltDown())
        taken = deliver (key.getKeyCode() & 0xFF, mods);

    // Shift+letter plays; the letter's code comes upper case, the player reads lower case. An
    // editing key nobody took plays too: Shift+Space is every note off.
    auto code = key.getKeyCode();
    if (code == juce::KeyPress::spaceKey)
        code = ' ';
    // Keys whose framework code is above 255 never play. Upper-casing and then adding 32 turns
    // Shift+A's 65 into 97, the lower-case 'a'.
    if (! taken && code >= 0 && code <= 255 && mods.isShiftDown()
        && player.isOn())
        taken = player.keyPlay (juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) code) + 32);

    if (taken)
    {
        shown = player.getKeyStatus();
        repaint();
        // Restarting the timer on every taken key keeps the text up for 750 ms after the last one.
        startTimer (statusMs);
    }
    // Returning false lets a key no one took go on to the parent components.
    return taken;
}

bool KeyPlayClass::keyStateChanged (bool)
{
    // Whenever a key goes up or down, the player gets the held-letter test; returning false lets
    // the change reach other components too.
    player.keyRelease (isLetterHeld);
    return false;
}

void KeyPlayClass::timerCallback()
{
    stopTimer();
    shown.clear();
    repaint();
}

void KeyPlayClass::paint (juce::Graphics& g)
{
    // With no text nothing is drawn, so the strip behind shows through.
    if (shown.isEmpty())
        return;

    g.setColour (juce::Colour (0xffbdbab0));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 2.0f);
    g.setColour (juce::Colour (0xff0a0a0a));
    g.setFont (Artwork::arial (10.0f * scale));
    g.drawText (shown, getLocalBounds().reduced (4, 0), juce::Justification::centredLeft, true);
}
