/*
 * A millisecond slider whose bar maps pixels 18 to 182 onto 0 to maximum, with an 18-pixel arrow
 * at each end. Holding an arrow steps the value by one, then the timer repeats the step every 100
 * ms. Every change goes through setValue, which clamps, repaints and notifies only when the value
 * really changes. Mouse input notifies synchronously, while the owner's calls default to sending
 * nothing. The stepping field links mouseDown, the timer, mouseUp and the arrows' highlight in
 * paint.
 */
#include "widgets/RateSlider.h"
#include "widgets/Artwork.h"
#include "widgets/Palette.h"

RateSlider::RateSlider()
{
    setSize (width, height);
}

void RateSlider::setValue (int v, juce::NotificationType notification)
{
    const auto clamped = juce::jlimit (0, maximum, v);
    if (clamped == value)
        return;

    value = clamped;
    repaint();
    // An async notification posts a message for later; sendNotificationSync (and any other type
    // besides dontSendNotification) is delivered before this returns.
    if (notification == juce::sendNotificationAsync)
        sendChangeMessage();
    else if (notification != juce::dontSendNotification)
        sendSynchronousChangeMessage();
}

void RateSlider::setMaximum (int newMaximum)
{
    // Kept at least 1 because scale() divides by the maximum. The setValue call re-clamps the
    // current value without notifying anyone.
    maximum = juce::jmax (1, newMaximum);
    setValue (value);
    // Repaints even when the value stays the same, because the bar's width in pixels depends on
    // the maximum.
    repaint();
}

// With maximum 1000, x = 100 gives (100 - 18) * 1000 / 164 = 500. An x past the bar's end gives
// more than the maximum, and one left of 18 gives a negative value; setValue clamps both.
void RateSlider::setFromBar (int x)
{
    // in whole numbers, so a pixel that lands on a value exactly is not truncated below it
    setValue ((x - arrowWidth) * maximum / barLength, juce::sendNotificationSync);
}

void RateSlider::mouseDown (const juce::MouseEvent& e)
{
    // e.x up to 17 is the left arrow and from 183 the right one; x 18 to 182 is the bar.
    if (e.x <= arrowWidth - 1 || e.x >= width - arrowWidth + 1)
    {
        stepping = e.x < arrowWidth ? -1 : 1;
        // A click steps at once; holding on repeats.
        setValue (value + stepping, juce::sendNotificationSync);
        startTimer (repeatMs);
        repaint();
        return;
    }
    setFromBar (e.x);
}

void RateSlider::mouseDrag (const juce::MouseEvent& e)
{
    // A drag that began on an arrow never moves the bar.
    if (stepping == 0)
        setFromBar (e.x);
}

void RateSlider::mouseUp (const juce::MouseEvent&)
{
    if (stepping != 0)
    {
        stopTimer();
        stepping = 0;
        repaint();
    }
}

void RateSlider::timerCallback()
{
    // A tick that arrives after the arrow was released stops the timer instead of stepping.
    if (stepping == 0)
    {
        stopTimer();
        return;
    }
    // At 0 or at the maximum, setValue's clamp leaves the value unchanged and sends nothing,
    // though the timer runs on until release.
    setValue (value + stepping, juce::sendNotificationSync);
}

void RateSlider::paint (juce::Graphics& g)
{
    const auto track = juce::Rectangle<float> ((float) arrowWidth, 2.0f, (float) barLength, (float) height - 4.0f);
    g.setGradientFill (juce::ColourGradient::vertical (Palette::well, track.getY(), juce::Colour (0xff202020), track.getBottom()));
    g.fillRect (track);

    // value * scale() is the bar's width in pixels: 500 of 1000 gives 500 * 0.164 = 82.
    const auto bar = track.withWidth ((float) (value * scale())).reduced (0.0f, 2.0f);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff7d8fa8), bar.getY(), juce::Colour (0xff3c4a5e), bar.getBottom()));
    g.fillRect (bar);

    g.setColour (juce::Colour (0xff4a4a4a));
    g.drawRect (track, 1.0f);

    auto drawArrow = [&g, this] (float x, int direction)
    {
        const auto area = juce::Rectangle<float> (x, 0.0f, (float) arrowWidth, (float) height).reduced (1.0f);
        const auto held = stepping == direction;
        g.setGradientFill (juce::ColourGradient::vertical (held ? juce::Colour (0xff6a6a6a) : juce::Colour (0xff333333), area.getY(),
                                                           held ? juce::Colour (0xff3a3a3a) : juce::Colour (0xff151515), area.getBottom()));
        g.fillRoundedRectangle (area, 2.0f);

        juce::Path arrow;
        const auto c = area.getCentre();
        // The tip lies 3.5 pixels toward `direction` and the base 3 pixels behind the centre, so
        // -1 points left and +1 points right.
        arrow.addTriangle (c.x + 3.5f * (float) direction, c.y, c.x - 3.0f * (float) direction, c.y - 4.0f,
                           c.x - 3.0f * (float) direction, c.y + 4.0f);
        g.setColour (held ? juce::Colours::white : juce::Colour (0xffbbbbbb));
        g.fillPath (arrow);
    };
    drawArrow (0.0f, -1);
    drawArrow ((float) (width - arrowWidth), 1);

    g.setColour (Palette::fieldText);
    g.setFont (Artwork::arial (13.0f));
    g.drawText (juce::String (value) + " ms", 28, 0, 140, height, juce::Justification::centred, false);
}
