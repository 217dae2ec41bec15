/*
 * Draws all 128 notes across 269 units, drawn at 0.7 of the keyboard's scale. It reads and sets
 * the key player's base note and shades every note outside the 65 on-screen keys. A click or drag
 * sets the base to the C of the octave under the pointer.
 */
#include "keyboard/OctaveKeyClass.h"
#include "keyboard/PianoPad.h"
#include "midi/engine/ComputerKeyPlayer.h"

OctaveKeyClass::OctaveKeyClass (ComputerKeyPlayer& p) : player (p)
{
    setScale (1.0f);
    refresh();
}

void OctaveKeyClass::setScale (float keyboardScale)
{
    // At keyboard scale 1 the selector is 269 × 16 × 0.7, about 188 × 11 pixels.
    scale = drawScale * keyboardScale;
    setSize (juce::roundToInt ((float) unitWidth * scale), juce::roundToInt ((float) unitHeight * scale));
}

void OctaveKeyClass::refresh()
{
    shownBase = juce::jlimit (0, highestBase, player.getBaseNote());
    repaint();
}

void OctaveKeyClass::mouseDown (const juce::MouseEvent& e)
{
    mouseDrag (e);
}

void OctaveKeyClass::mouseDrag (const juce::MouseEvent& e)
{
    // Each note is 269/128, about 2.1 units wide; x 100 at scale 0.7 gives note 67, whose octave's
    // C is 60.
    const auto note = (int) (e.position.x / scale / unitsPerNote());
    const auto base = juce::jlimit (0, highestBase, (note / 12) * 12);
    // An unchanged base does nothing, so a drag within one octave fires the callback only once.
    if (base == player.getBaseNote())
        return;

    player.setBaseNote (base);
    refresh();
    if (onBaseChosen)
        onBaseChosen();
}

void OctaveKeyClass::paint (juce::Graphics& g)
{
    const auto s = scale, u = unitsPerNote();
    const auto h = (float) unitHeight * s;
    g.fillAll (juce::Colour (0xff0b0b0b));

    // every note: a white key's strip, black ones as a darker tick in its upper part
    for (int note = 0; note < 128; ++note)
    {
        const auto x = (float) note * u * s;
        const auto isBlack = PianoKey::typeOf (note) == PianoKey::black;
        g.setColour (isBlack ? juce::Colour (0xff202020) : juce::Colour (0xffd8d6d0));
        if (isBlack)
            g.fillRect (x, 0.0f, u * s, h * 0.6f);
        else
            g.fillRect (x, h * 0.6f, u * s, h * 0.4f);
    }

    // the on-screen keys' span bright, the rest in shadow
    const auto left = (float) shownBase * u * s, right = (float) (shownBase + PianoPad::numKeys) * u * s;
    // At base 60 and scale 0.7 the bright span runs from about x 88 to x 184.
    g.setColour (juce::Colours::black.withAlpha (0.62f));
    g.fillRect (0.0f, 0.0f, left, h);
    g.fillRect (right, 0.0f, (float) getWidth() - right, h);
    g.setColour (juce::Colour (0xffe0402a));
    g.drawRect (juce::Rectangle<float> (left, 0.0f, right - left, h), 1.0f);
}
