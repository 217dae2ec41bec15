/*
 * Draws the program display from values pushed in by setDisplay and setPlace. Every text is laid
 * out in 200 × 48 units and multiplied by the scale at paint time. A press either posts a finder
 * request to the engine or, in area mode, stores which area was hit and notifies listeners
 * synchronously.
 */
#include "gui/frontpanel/LCD_Comp.h"
#include "groups/ProgramLocation.h"
#include "midi/StateEvent.h"
#include "midi/engine/EngineEvents.h"
#include "model/ValueFormat.h"
#include "widgets/Artwork.h"
#include "widgets/Palette.h"

LCD_Comp::LCD_Comp (EngineEvents& e, Mode m)
    : events (e), mode (m), background (Artwork::get ("lcd_png"))
{
    setSize (200, 48);
}

void LCD_Comp::setScale (float newScale)
{
    scale = newScale;
    // Scale 1.5 gives 300 × 72.
    setSize (juce::roundToInt (200.0f * scale), juce::roundToInt (48.0f * scale));
}

void LCD_Comp::setDisplay (int g, int p, int c, const juce::String& n, const juce::String& s1, const juce::String& s2)
{
    group = g;
    program = p;
    category = c;
    name = n;
    status1 = s1;
    status2 = s2;
    repaint();
}

void LCD_Comp::setPlace (const juce::String& text)
{
    // Repaints only when the text really changes.
    if (text != place)
    {
        place = text;
        repaint();
    }
}

juce::String LCD_Comp::getLocationText() const
{
    return place.isNotEmpty() ? place : ProgramLocation::gridLocationText (group, program);
}

int LCD_Comp::areaAt (float x, float y) noexcept
{
    // Tested in this order, so where rectangles overlap the first wins: (50, 10) is category, (15,
    // 10) location.
    if (y > 28 && y < 40 && x > 12 && x < 182)
        return nameArea;
    if (y > 7 && y < 20 && x > 20 && x < 128)
        return categoryArea;
    if (y > 7 && y <= 20 && x > 12 && x < 116)
        return locationArea;
    return noArea;
}

void LCD_Comp::paint (juce::Graphics& g)
{
    const auto s = scale;
    if (background.isValid())
        g.drawImage (background, getLocalBounds().toFloat());
    else
    {
        g.setColour (juce::Colour (0xff0e2a26));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f * s);
    }

    g.setColour (Palette::displayText);
    g.setFont (Artwork::arial (14.0f * s));
    g.drawText (getLocationText(), juce::Rectangle<float> (12, 7, 120, 16) * s,
                juce::Justification::centredLeft, false);
    g.setFont (Artwork::arial (16.0f * s));
    g.drawText (name, juce::Rectangle<float> (12, 26, 180, 18) * s, juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (0xffb8d8cc));
    g.setFont (Artwork::arial (12.0f * s));
    g.drawText (ValueFormat::categoryName (category), juce::Rectangle<float> (20, 7, 170, 13) * s, juce::Justification::centredRight, true);
}

void LCD_Comp::mouseDown (const juce::MouseEvent& e)
{
    if (mode == finderMode)
    {
        events.post (StateEvent::openProgramFinder);
        return;
    }

    // Pixels back to unscaled units: at scale 2 a press at (60, 66) becomes (30, 33), the name
    // area.
    const auto area = areaAt ((float) e.x / scale, (float) e.y / scale);
    // A press outside every area leaves the last clicked area as it was and notifies no one.
    if (area == noArea)
        return;
    clickedArea = area;
    // Synchronous, so listeners read getClickedArea while this press is still being handled.
    sendSynchronousChangeMessage();
}
