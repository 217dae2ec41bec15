/*
 * Draws a librarian button from two images, a stretched body and a right end cap, with a flat
 * rounded box when the body image is missing. Pointer enter, leave and press are forwarded to its
 * listeners with the button's id, and the press, not the release, is what reports a click. The
 * hover and pressed flags only change a veil drawn over the images and shift the caption.
 */
#include "gui/librarian/LibBut.h"
#include "widgets/Artwork.h"

LibBut::LibBut (const juce::String& text, int buttonId, float height)
    : caption (text), id (buttonId), captionHeight (height),
      body (Artwork::get ("lib_button_png")), endCap (Artwork::get ("lib_button_cap_png"))
{
    // The 24 px body is centred vertically in this 34 px default height.
    setSize (bodyWidth, 34);
}

void LibBut::setCaption (const juce::String& text)
{
    if (caption != text)
    {
        caption = text;
        repaint();
    }
}

void LibBut::paint (juce::Graphics& g)
{
    const auto y = (getHeight() - bodyHeight) / 2;
    // The face is as wide as the body image but never wider than the button.
    const juce::Rectangle<int> face (0, y, juce::jmin (bodyWidth, getWidth()), bodyHeight);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    if (body.isValid())
        g.drawImage (body, face.toFloat(), juce::RectanglePlacement::stretchToFit);
    else
    {
        g.setColour (juce::Colour (0xff3a3a40));
        g.fillRoundedRectangle (face.toFloat(), 4.0f);
    }
    if (endCap.isValid())
        g.drawImage (endCap, juce::Rectangle<int> (getWidth() - capWidth, y, capWidth, bodyHeight).toFloat(),
                     juce::RectanglePlacement::stretchToFit);

    // the pictures carry the look; the states are a veil over them, as on the editor's buttons
    if (pressed || hover)
    {
        g.setColour (pressed ? juce::Colour (0x30000000) : juce::Colour (0x14ffffff));
        // The veil spans the whole width, end cap included.
        g.fillRoundedRectangle (face.withWidth (getWidth()).toFloat().reduced (1.0f), 4.0f);
    }

    g.setColour (juce::Colour (0xfff7f7f7));
    g.setFont (Artwork::arial (captionHeight));
    // The caption drops 1 px while pressed.
    g.drawText (caption, getLocalBounds().translated (0, pressed ? 1 : 0), juce::Justification::centred, false);
}

void LibBut::mouseEnter (const juce::MouseEvent&)
{
    hover = true;
    repaint();
    listeners.callLastFirst ([this] (LibButListener& l) { l.libButEntered (this, id); });
}

void LibBut::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    repaint();
    listeners.callLastFirst ([this] (LibButListener& l) { l.libButLeft (this, id); });
}

void LibBut::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    repaint();
    // The click is reported on the press; listeners are called last-added first.
    listeners.callLastFirst ([this] (LibButListener& l) { l.libButClicked (this, id); });
}

void LibBut::mouseUp (const juce::MouseEvent&)
{
    // The release only lifts the pressed look and reports nothing.
    pressed = false;
    repaint();
}
