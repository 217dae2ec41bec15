/*
 * Shows three digits cut from a strip image, each at a fixed position scaled by zoom. While a
 * digit blinks, the timer swaps it for the blank cell every blinkMs. A press only notifies the
 * listener.
 */
#include "gui/frontpanel/SevenSeg.h"
#include "widgets/Artwork.h"

SevenSeg::SevenSeg() : strip (Artwork::get ("digits_png")) {}

void SevenSeg::setDigits (int first, int second, int third)
{
    const std::array<int, 3> d { first, second, third };
    if (d != digits)
    {
        digits = d;
        repaint();
    }
}

void SevenSeg::setBlinking (int digit)
{
    // Any value outside 0..2 stops the blinking.
    digit = juce::isPositiveAndBelow (digit, 3) ? digit : -1;
    if (digit == blinking)
        return;
    blinking = digit;
    // A new blink starts with the digit shown.
    blinkDark = false;
    if (blinking < 0)
        stopTimer();
    else
        startTimer (blinkMs);
    repaint();
}

void SevenSeg::timerCallback()
{
    blinkDark = ! blinkDark;
    repaint();
}

void SevenSeg::setZoom (float z)
{
    zoom = z;
    repaint();
}

void SevenSeg::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    // Dark digits, values outside 0..9 and the blink's off phase all draw this blank cell.
    constexpr int blankCell = 10;
    const float xs[] = { 2.0f, 25.0f, 48.0f };
    for (size_t i = 0; i < 3; ++i)
    {
        const auto dark = blinkDark && (int) i == blinking;
        const auto cell = ! dark && juce::isPositiveAndBelow (digits[i], 10) ? digits[i] : blankCell;
        // The strip's cells lie 35 apart and are 24 × 33; at zoom 2 the second digit lands at x =
        // 50.
        Artwork::drawCell (g, strip, cell, 35, 24, 33, { xs[i] * zoom, 2.0f * zoom, 24.0f * zoom, 33.0f * zoom });
    }
}

void SevenSeg::mouseDown (const juce::MouseEvent&)
{
    sendSynchronousChangeMessage();
}
