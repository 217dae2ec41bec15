/*
 * Shows an LED cell and its caption. A press left of clickableWidth toggles, sends a change
 * message and repaints, while setOn changes the state silently.
 */
#include "widgets/SwitchLED.h"
#include "widgets/Artwork.h"
#include "widgets/Palette.h"

SwitchLED::SwitchLED (const juce::String& text) : caption (text), leds (Artwork::get ("led_small_png")) {}

void SwitchLED::setOn (bool state)
{
    if (on != state)
    {
        on = state;
        repaint();
    }
}

void SwitchLED::paint (juce::Graphics& g)
{
    Artwork::drawCell (g, leds, on ? 1 : 0, 14, 14, 9, { 0.0f, 5.0f, 14.0f, 9.0f });
    g.setColour (Palette::lettering);
    g.setFont (Artwork::arial (12.0f));
    g.drawText (caption, 20, 0, 140, 18, juce::Justification::centredLeft, true);
}

int SwitchLED::clickableWidth() const
{
    // The caption starts at x 20 and is drawn 140 wide, so the width is the text's width plus 4,
    // capped at 160.
    return juce::jmin (20 + 140, 20 + juce::roundToInt (Artwork::arial (12.0f).getStringWidthFloat (caption)) + 4);
}

void SwitchLED::mouseDown (const juce::MouseEvent& e)
{
    if (e.x >= clickableWidth())
        return;
    on = ! on;
    sendSynchronousChangeMessage();
    repaint();
}
