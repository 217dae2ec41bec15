/*
 * Paints the caption button in one of three looks and tells its StButListeners of a press on mouse
 * down; on a release inside, it first sends a synchronous change message and then tells them of
 * the click.
 */
#include "widgets/StBut.h"
#include "widgets/Artwork.h"
#include "widgets/Palette.h"

StBut::StBut (const juce::String& text, int buttonId, int buttonStyle) : CaptionButton (text, buttonId, buttonStyle) {}

void StBut::paint (juce::Graphics& g)
{
    switch (style)
    {
        case 1:  ButtonLook::paintFlat (g, getLocalBounds(), fill, state()); break;
        // Style 2 fills blue while latched and dark otherwise, always with a grey outline.
        case 2:  ButtonLook::paintOutlined (g, getLocalBounds(), latched ? juce::Colour (0xff424dcc) : juce::Colour (0xff1c1f1d),
                                            juce::Colour (0xffaaaaaa)); break;
        default: ButtonLook::paintArtwork (g, getLocalBounds(), body, state()); break;
    }

    g.setColour (style == 0 ? (pressed || latched ? juce::Colours::white : juce::Colours::black)
                            : (hover ? juce::Colours::white : Palette::lettering));
    // Style 2 always uses 11-point text; the other styles use the caption button's font size.
    g.setFont (Artwork::arial (style == 2 ? 11.0f : fontSize));
    g.drawText (caption, getLocalBounds(), juce::Justification::centred, false);
}

void StBut::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    repaint();
    report (StButListener::pressed);
}

void StBut::mouseUp (const juce::MouseEvent& e)
{
    if (releasedInside (e))
    {
        sendSynchronousChangeMessage();
        report (StButListener::clicked);
    }
}

void StBut::report (int code)
{
    // Each listener gets this button, the event code and the button's id.
    listeners.callLastFirst ([this, code] (StButListener& l) { l.stButtonEvent (this, code, id); });
}
