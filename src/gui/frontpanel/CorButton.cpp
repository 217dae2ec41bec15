/*
 * Draws the zoom handle from a strip image or, when the artwork is missing, as a painted rounded
 * body with a grip, and turns presses on it into synchronous change messages. A press left of
 * gripX reports percentClicked and falls back to released within the same call. A press on the
 * grip records the screen y and the panel height; each drag step and the release then report
 * heightAtPress plus the screen distance moved. The owner must call setPanelHeight before a press,
 * because the press copies that height.
 */
#include "gui/frontpanel/CorButton.h"
#include "widgets/Artwork.h"
#include "widgets/Palette.h"

namespace
{
void paintGrip (juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setColour (juce::Colour (0xff8c8c8c));
    for (int i = 0; i < 3; ++i)
    {
        const auto y = area.getCentreY() - 3.0f + 3.0f * (float) i;
        g.drawHorizontalLine ((int) y, area.getX() + 3.0f, area.getRight() - 3.0f);
    }
}
}

CorButton::CorButton() : strip (Artwork::get ("zoom_handle_png")), grip (Artwork::get ("zoom_grip_png"))
{
    setSize (width, height);
}

void CorButton::setPercent (int newPercent)
{
    if (percent != newPercent)
    {
        percent = newPercent;
        repaint();
    }
}

void CorButton::paint (juce::Graphics& g)
{
    // Narrower than 15 pixels the handle shows the 14×14 grip alone, with no percentage.
    if (getWidth() < 15)
    {
        const auto area = juce::Rectangle<float> (0.0f, 0.0f, 14.0f, 14.0f);
        if (grip.isValid())
            g.drawImage (grip, area);
        else
            paintGrip (g, area);
        return;
    }

    const auto body = juce::Rectangle<float> (0.0f, 0.0f, 50.0f, 14.0f);
    if (strip.isValid())
    {
        g.drawImage (strip, body);
    }
    else
    {
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff303030), 0.0f, juce::Colour (0xff0e0e0e), 14.0f));
        g.fillRoundedRectangle (body.reduced (0.5f), 3.0f);
        g.setColour (juce::Colour (0xff555555));
        g.drawRoundedRectangle (body.reduced (0.5f), 3.0f, 1.0f);
        paintGrip (g, body.withLeft ((float) gripX));
    }

    g.setColour (Palette::lettering);
    g.setFont (Artwork::arial (12.0f));
    // The percentage is centred in the first 36 pixels, clear of the grip that starts at gripX 39.
    g.drawText (juce::String (percent) + "%", 0, 0, 36, height, juce::Justification::centred, false);
}

void CorButton::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (e.x >= gripX ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::PointingHandCursor);
}

void CorButton::mouseDown (const juce::MouseEvent& e)
{
    // The state reads percentClicked only during the synchronous message, so a listener must read
    // it inside its callback.
    if (e.x < gripX)
    {
        state = percentClicked;
        sendSynchronousChangeMessage();
        state = released;
        return;
    }

    active = true;
    pressScreenY = e.getScreenY();
    // The height copied here is whatever setPanelHeight last set.
    heightAtPress = newHeight = panelHeight;
    lastDy = 0;
    state = pressed;
    sendSynchronousChangeMessage();
}

void CorButton::mouseDrag (const juce::MouseEvent& e)
{
    if (! active)
        return;

    const auto dy = e.getScreenY() - pressScreenY;
    // Events at an unchanged screen y send nothing, so the owner lays out again only on real
    // movement.
    if (dy == lastDy)
        return;

    lastDy = dy;
    state = dragging;
    newHeight = heightAtPress + dy;
    sendSynchronousChangeMessage();
}

void CorButton::mouseUp (const juce::MouseEvent& e)
{
    // std::exchange clears active while testing it, so a release with no grip press before it
    // (after a percentage click or setReleased) sends nothing.
    if (! std::exchange (active, false))
        return;

    state = released;
    // The final height comes from the release position, even when no drag step reached it.
    newHeight = heightAtPress + (e.getScreenY() - pressScreenY);
    sendSynchronousChangeMessage();
}
