/*
 * Paints the editor's caption button in its style and calls the stsbutListeners with the button's
 * id when a press ends inside it; mouse down only marks the button pressed and repaints.
 */
#include "widgets/StsBut.h"
#include "widgets/Artwork.h"
#include "widgets/Palette.h"

StsBut::StsBut (const juce::String& text, int buttonId, int buttonStyle) : CaptionButton (text, buttonId, buttonStyle) {}

void StsBut::resetCaption()
{
    // Restores the base caption state, then puts the caption colours back to black and white, so a
    // reset drops colours given to setCaptionColours.
    CaptionButton::resetCaption();
    normalText = juce::Colours::black;
    pressedText = juce::Colours::white;
}

void StsBut::setCaptionColours (juce::Colour normal, juce::Colour p) { normalText = normal; pressedText = p; repaint(); }

void StsBut::paint (juce::Graphics& g)
{
    switch (style)
    {
        case 1:  ButtonLook::paintFlat (g, getLocalBounds(), fill, state()); break;
        case 2:  ButtonLook::paintOutlined (g, getLocalBounds(), juce::Colours::black,
                                            pressed ? juce::Colour (0xff555555) : Palette::outline); break;
        default: ButtonLook::paintArtwork (g, getLocalBounds(), body, state()); break;
    }

    // Style 2 ignores the caption colours: its text is white under the pointer and lettering
    // colour otherwise.
    if (style == 2)
        g.setColour (hover ? juce::Colours::white : Palette::lettering);
    else
        g.setColour (pressed || latched ? pressedText : normalText);
    g.setFont (Artwork::arial (fontSize));
    g.drawText (caption, getLocalBounds(), juce::Justification::centred, false);
}

void StsBut::mouseDown (const juce::MouseEvent&) { pressed = true; repaint(); }

void StsBut::mouseUp (const juce::MouseEvent& e)
{
    if (releasedInside (e))
        listeners.callLastFirst ([this] (stsbutListener& l) { l.stsButtonClicked (this, id); });
}
