/*
 * Shows and edits the velocity held by a ComputerKeyPlayer. paint reads the velocity on every
 * repaint through getVelocity, and a drag in the left part of the component writes a new velocity
 * to the player and repaints. All geometry is in base units multiplied by scale, so setScale
 * changes both the size and where a press counts as a drag.
 */
#include "keyboard/VelIndClass.h"
#include "midi/engine/ComputerKeyPlayer.h"
#include "widgets/Artwork.h"
#include "widgets/Palette.h"

VelIndClass::VelIndClass (ComputerKeyPlayer& p) : player (p)
{
    // The constructor sizes the component through setScale, so its size always follows the base
    // dimensions.
    setScale (1.0f);
}

void VelIndClass::setScale (float newScale)
{
    scale = newScale;
    // At scale 1.5 the component becomes 105 × 180.
    setSize (juce::roundToInt ((float) baseWidth * scale), juce::roundToInt ((float) baseHeight * scale));
}

int VelIndClass::getVelocity() const noexcept
{
    return player.getVelocity();
}

void VelIndClass::mouseDown (const juce::MouseEvent& e)
{
    // Only a press left of dragZone × scale starts a drag, which is 40 pixels at scale 1. The
    // press sets the velocity at once through mouseDrag.
    dragging = (float) e.x < (float) dragZone * scale;
    mouseDrag (e);
}

void VelIndClass::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    // y is converted back to base units and inverted, then clamped to 0..127. For example, at
    // scale 2 a y of 100 gives 127 − 50 = 77, and anything below base y 127 gives 0.
    const auto v = juce::jlimit (0, 127, 127 - (int) ((float) e.y / scale));
    player.setVelocity (v);
    repaint();
}

void VelIndClass::paint (juce::Graphics& g)
{
    const auto s = scale;
    const juce::Rectangle<float> track (6.0f * s, 4.0f * s, 22.0f * s, 112.0f * s);
    g.setColour (juce::Colour (0xff060606));
    g.fillRoundedRectangle (track, 2.0f * s);
    g.setColour (juce::Colour (0xff4a4a4a));
    g.drawRoundedRectangle (track, 2.0f * s, 1.0f);

    const auto v = getVelocity();
    const auto fill = track.reduced (2.0f * s);
    // The bar fills the inner track from the bottom up by v / 127 of its height, so v 0 leaves it
    // empty.
    const auto filled = fill.withTop (fill.getBottom() - fill.getHeight() * (float) v / 127.0f);
    // The gradient spans the whole inner track, so the colour at a given height stays the same
    // whatever the velocity.
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xffe0402a), fill.getY(), juce::Colour (0xff7a1a10), fill.getBottom()));
    g.fillRect (filled);

    g.setColour (Palette::lettering);
    g.setFont (Artwork::arial (11.0f * s, true));
    g.drawText ("VEL", juce::Rectangle<float> (32.0f * s, 4.0f * s, 36.0f * s, 14.0f * s), juce::Justification::centredLeft, false);
    g.setFont (Artwork::arial (13.0f * s));
    g.drawText (juce::String (v), juce::Rectangle<float> (32.0f * s, 20.0f * s, 36.0f * s, 16.0f * s), juce::Justification::centredLeft, false);
}
