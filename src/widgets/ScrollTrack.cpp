/*
 * Keeps an integer position from 0 to maximum and maps it onto a thumb between the two 14-pixel
 * arrows. The thumb starts at arrowLength plus travel * position / maximum, and positionForThumbAt
 * inverts that mapping. A press on an arrow steps at once, then the timer repeats it with each
 * interval 70 percent of the last. A press on the track goes to the subclass, and an accepted drag
 * keeps the grab offset. Every change passes through setPosition, which clamps, repaints and
 * notifies only on a real change.
 */
#include "widgets/ScrollTrack.h"

ScrollTrack::ScrollTrack (bool isVertical) : vertical (isVertical)
{
    // The length along the axis starts at 200 pixels until the owner sets the bounds.
    setSize (vertical ? thickness : 200, vertical ? 200 : thickness);
}

void ScrollTrack::setPosition (int newPosition, juce::NotificationType notification)
{
    // Out-of-range requests are clamped, so callers may pass raw arithmetic such as position +
    // step.
    const auto clamped = juce::jlimit (0, maximum, newPosition);
    if (clamped == position)
        return;

    position = clamped;
    repaint();
    if (notification == juce::sendNotificationAsync)
        sendChangeMessage();
    else if (notification != juce::dontSendNotification)
        sendSynchronousChangeMessage();
}

void ScrollTrack::setMaximum (int newMaximum)
{
    // Kept at least 1 because placing the thumb divides by the maximum.
    maximum = juce::jmax (1, newMaximum);
    setPosition (position);
    repaint();
}

void ScrollTrack::setVisibleAmount (int units)
{
    if (units != visibleAmount)
    {
        // A negative amount counts as 0, which selects the fixed 60-pixel thumb.
        visibleAmount = juce::jmax (0, units);
        repaint();
    }
}

int ScrollTrack::getThumbLength() const noexcept
{
    const auto track = length() - 2 * arrowLength;
    if (visibleAmount <= 0)
        return thumbLength;
    // On a 228-pixel track (length 256) with maximum 900 and 100 in view, the thumb is round(228 *
    // 100 / 1000) = 23 pixels. With 10 in view it would be 3, and the next line raises that to 20.
    const auto proportional = (int) std::lround ((double) track * visibleAmount / (double) (maximum + visibleAmount));
    // The upper bound is raised to minThumbLength when the track is shorter, so the range given to
    // jlimit stays valid.
    return juce::jmax (0, juce::jlimit (minThumbLength, juce::jmax (minThumbLength, track), proportional));
}

int ScrollTrack::positionForThumbAt (int thumbStart) const noexcept
{
    // When the thumb leaves no room to move, every thumb place maps to 0, and this check also
    // avoids dividing by zero.
    if (travel() <= 0)
        return 0;
    // Integer division truncates. With length 256 and a 60-pixel thumb, travel is 168, so a thumb
    // start of 14 + 84 with maximum 100 gives 84 * 100 / 168 = 50. Results outside the range are
    // left for setPosition to clamp.
    return (thumbStart - arrowLength) * maximum / travel();
}

int ScrollTrack::positionAt (int along) const noexcept
{
    return positionForThumbAt (along - getThumbLength() / 2);
}

juce::Rectangle<int> ScrollTrack::getThumbBounds() const noexcept
{
    // A negative travel counts as 0, so a thumb longer than the track sits right after the first
    // arrow.
    const auto start = arrowLength + (int) ((double) juce::jmax (0, travel()) * position / maximum);
    const auto thumb = getThumbLength();
    return vertical ? juce::Rectangle<int> { 0, start, getWidth(), thumb }
                    : juce::Rectangle<int> { start, 0, thumb, getHeight() };
}

void ScrollTrack::mouseDown (const juce::MouseEvent& e)
{
    dragging = false;
    const auto along = alongOf (e);
    // The first arrowLength pixels are the first arrow and the last arrowLength the second: on 200
    // pixels, 0 to 13 and 186 to 199.
    stepping = along < arrowLength ? -1 : along >= length() - arrowLength ? 1 : 0;

    if (stepping != 0)
    {
        setPosition (position + stepping * step, juce::sendNotificationSync);
        // The first repeat waits longest, so a short click moves only one step.
        startTimer (firstRepeatMs);
        repaint();
        return;
    }

    // trackPressed is called before the grab offset is taken, so a subclass that moves the thumb
    // here has the offset measured from the thumb's new place. For the horizontal bar that is
    // about half the thumb length.
    dragging = trackPressed (along);
    // the thumb keeps the point it was taken by under the pointer, so it moves as far as the
    // pointer does and the range in proportion
    const auto thumb = getThumbBounds();
    grabOffset = along - (vertical ? thumb.getY() : thumb.getX());
}

void ScrollTrack::mouseDrag (const juce::MouseEvent& e)
{
    // Only a track press that trackPressed accepted drags; an arrow press leaves dragging false.
    if (dragging)
        setPosition (positionForThumbAt (alongOf (e) - grabOffset), juce::sendNotificationSync);
}

void ScrollTrack::mouseUp (const juce::MouseEvent&)
{
    stopTimer();
    dragging = false;
    // Repaints only if an arrow was held, so that it is drawn released.
    if (std::exchange (stepping, 0) != 0)
        repaint();
}

void ScrollTrack::timerCallback()
{
    if (stepping == 0)
    {
        stopTimer();
        return;
    }

    setPosition (position + stepping * step, juce::sendNotificationSync);
    // Each repeat waits 70 percent of the previous interval (400, 280, 196, 137 and so on) and
    // never less than 40 ms; startTimer replaces the running interval.
    startTimer (juce::jmax (fastestRepeatMs, getTimerInterval() * 7 / 10));
}

void ScrollTrack::paintArrow (juce::Graphics& g, juce::Rectangle<float> area, float direction, bool held) const
{
    const auto top = held ? juce::Colour (0xff5c5c5c) : juce::Colour (0xff2e2e2e);
    const auto bottom = held ? juce::Colour (0xff333333) : juce::Colour (0xff121212);
    // The shading runs across the bar's thickness: left to right on a vertical bar, top to bottom
    // on a horizontal one.
    g.setGradientFill (vertical ? juce::ColourGradient::horizontal (top, area.getX(), bottom, area.getRight())
                                : juce::ColourGradient::vertical (top, area.getY(), bottom, area.getBottom()));
    g.fillRect (area);

    juce::Path arrow;
    const auto c = area.getCentre();
    // A direction of -1 points up or left, and +1 points down or right.
    if (vertical)
        arrow.addTriangle (c.x, c.y + 3.0f * direction, c.x - 3.5f, c.y - 2.5f * direction, c.x + 3.5f, c.y - 2.5f * direction);
    else
        arrow.addTriangle (c.x + 3.0f * direction, c.y, c.x - 2.5f * direction, c.y - 3.5f, c.x - 2.5f * direction, c.y + 3.5f);
    g.setColour (held ? juce::Colours::white : juce::Colour (0xffa8a8a8));
    g.fillPath (arrow);
}

void ScrollTrack::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setGradientFill (vertical ? juce::ColourGradient::horizontal (juce::Colour (0xff000000), 0.0f, juce::Colour (0xff1e1e1e), bounds.getRight())
                                : juce::ColourGradient::vertical (juce::Colour (0xff000000), 0.0f, juce::Colour (0xff1e1e1e), bounds.getBottom()));
    g.fillRect (bounds);

    // Inset 2 pixels across the bar and 1 pixel along it.
    const auto thumb = getThumbBounds().toFloat().reduced (vertical ? 2.0f : 1.0f, vertical ? 1.0f : 2.0f);
    const auto light = juce::Colour (0xff9a9a9a), dark = juce::Colour (0xff5e5e5e);
    g.setGradientFill (vertical ? juce::ColourGradient::horizontal (light, thumb.getX(), dark, thumb.getRight())
                                : juce::ColourGradient::vertical (light, thumb.getY(), dark, thumb.getBottom()));
    g.fillRoundedRectangle (thumb, 4.0f);
    g.setColour (juce::Colour (0xff262626));
    g.drawRoundedRectangle (thumb, 4.0f, 1.0f);

    const auto arrow = (float) arrowLength;
    // The arrows are painted last, over the ends of the track, and one is drawn lit while stepping
    // points its way.
    paintArrow (g, vertical ? bounds.withHeight (arrow) : bounds.withWidth (arrow), -1.0f, stepping < 0);
    paintArrow (g, vertical ? bounds.withTop (bounds.getBottom() - arrow) : bounds.withLeft (bounds.getRight() - arrow), 1.0f, stepping > 0);
}
