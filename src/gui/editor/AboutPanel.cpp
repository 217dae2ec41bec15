/*
 * Shows a dimmed overlay with the chosen model's picture, a title and the version line, all drawn
 * in a fixed 600 x 460 frame that centrePicture scales and places inside the panel. A click or the
 * optional one-shot timer each end in a synchronous change message, so closing is left to the
 * listener.
 */
#include "gui/editor/AboutPanel.h"
#include "widgets/Artwork.h"

AboutPanel::AboutPanel (const juce::String& versionText, int modelIndex, int autoCloseMs)
    : version (versionText)
{
    // Loads the picture before the first paint. The timer starts only for a positive time, so 0 or
    // less keeps the panel open until it is clicked.
    setModel (modelIndex);
    if (autoCloseMs > 0)
        startTimer (autoCloseMs);
}

void AboutPanel::setModel (int newModel)
{
    model = newModel;
    // Model 0 picks one picture and every other value picks the other. paint skips the picture
    // whenever the image is invalid.
    picture = Artwork::get (model == 0 ? "about_prophet5_png" : "about_prophet10_png");
    repaint();
}

juce::String AboutPanel::getVersionLine() const
{
    return "Version " + version + " - April 20, 2023";
}

void AboutPanel::centrePicture()
{
    // smaller in a window too small for it, never larger
    const auto scale = juce::jmin (1.0f, (float) getWidth() / (float) areaWidth, (float) getHeight() / (float) areaHeight);
    // Example: a 300 x 460 panel gives a scale of min (1, 0.5, 1) = 0.5, so the area is 300 x 230
    // at x 0 and y (460 - 230) / 3 = 76.
    const auto width = juce::roundToInt ((float) areaWidth * scale), height = juce::roundToInt ((float) areaHeight * scale);
    area = { (getWidth() - width) / 2, juce::jmax (0, getHeight() - height) / 3, width, height };
    repaint();
}

void AboutPanel::resized()
{
    centrePicture();
}

void AboutPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xd8000000));

    // drawn at its own size, then scaled into the area
    g.addTransform (juce::AffineTransform::scale ((float) area.getWidth() / (float) areaWidth).translated (area.getPosition().toFloat()));
    // Everything below uses unscaled frame coordinates, which the transform maps onto area.
    const auto frame = juce::Rectangle<float> ((float) areaWidth, (float) areaHeight);
    g.setColour (juce::Colour (0xff0b0b0b));
    g.fillRoundedRectangle (frame, 6.0f);
    g.setColour (juce::Colour (0xff3a3a3a));
    g.drawRoundedRectangle (frame.reduced (0.5f), 6.0f, 1.0f);

    const auto pictureArea = juce::Rectangle<float> (frame.getX() + 44.0f, frame.getY() + 40.0f, 512.0f, 400.0f);
    if (picture.isValid())
        g.drawImage (picture, pictureArea);

    g.setColour (juce::Colour (0xffe6e6e6));
    g.setFont (Artwork::arial (15.0f));
    g.drawText (getVersionLine(), juce::Rectangle<float> (frame.getX() + 244.0f, frame.getY() + 84.0f, 340.0f, 20.0f),
                juce::Justification::centredLeft, false);

    g.setColour (juce::Colour (0xffffffff));
    g.setFont (Artwork::arial (26.0f, true));
    g.drawText ("Prophet 5 Morvex", juce::Rectangle<float> (frame.getX() + 244.0f, frame.getY() + 50.0f, 340.0f, 32.0f),
                juce::Justification::centredLeft, false);
}

void AboutPanel::mouseDown (const juce::MouseEvent&)
{
    sendSynchronousChangeMessage();
}

void AboutPanel::timerCallback()
{
    // Stopping first makes the timer fire once, and isAutoClosing is already false when listeners
    // run.
    stopTimer();
    sendSynchronousChangeMessage();
}
