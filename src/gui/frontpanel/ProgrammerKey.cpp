/*
 * Draws one programmer key over its printed cap and turns a left press into a change message.
 * setLit and setActive repaint only when the state really changes. paint veils an inactive key,
 * darkens a held one and draws the LED. held is set on press and cleared on release.
 */
#include "gui/frontpanel/ProgrammerKey.h"

ProgrammerKey::ProgrammerKey (int i) : index (i)
{
    // The key repaints itself only when lit, active or held change, not on hover.
    setRepaintsOnMouseActivity (false);
}

void ProgrammerKey::setLit (bool on)
{
    if (lit != on)
    {
        lit = on;
        repaint();
    }
}

void ProgrammerKey::setActive (bool on)
{
    if (active != on)
    {
        active = on;
        setMouseCursor (on ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
        repaint();
    }
}

void ProgrammerKey::paint (juce::Graphics& g)
{
    // the cap itself is printed with the panel; this draws only what changes on it
    const auto cap = getLocalBounds().toFloat();
    // The corner scales with the cap: 2.5 at 18 units high, 5 at 36.
    const auto corner = 2.5f * cap.getHeight() / 18.0f;

    // An inactive key shows neither press nor LED.
    if (! active)
    {
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.fillRoundedRectangle (cap, corner);
        return;
    }

    if (held)
    {
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.fillRoundedRectangle (cap, corner);
    }

    // the LED in the cap's top middle, glowing when lit
    const auto d = juce::jmax (3.0f, cap.getHeight() * 0.28f);
    // The LED sits 32% down the cap and is at least 3 across; an 18-high cap gives d = 5.04.
    const auto led = juce::Rectangle<float> (d, d).withCentre ({ cap.getCentreX(), cap.getY() + cap.getHeight() * 0.32f });
    if (lit)
    {
        // The glow fades to clear 1.4 d from the LED's centre, over an ellipse 0.9 d wider on each
        // side.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0x90ff2a1a), led.getCentre(), juce::Colour (0x00ff2a1a),
                                                 led.getCentre().translated (d * 1.4f, 0.0f), true));
        g.fillEllipse (led.expanded (d * 0.9f));
        g.setColour (juce::Colour (0xffff4a30));
    }
    else
    {
        g.setColour (juce::Colour (0xff3a1010));
    }
    g.fillEllipse (led);
}

void ProgrammerKey::mouseDown (const juce::MouseEvent& e)
{
    if (! active || ! e.mods.isLeftButtonDown())
        return;
    held = true;
    repaint();
    // The listener reads getIndex before the press returns.
    sendSynchronousChangeMessage();
}

void ProgrammerKey::mouseUp (const juce::MouseEvent&)
{
    // The key repaints only if a press was held, so a release after an ignored press costs
    // nothing.
    if (std::exchange (held, false))
        repaint();
}
