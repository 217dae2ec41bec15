/*
 * Draws one line of text on a filled background; each setter repaints, and paint draws the text
 * into a 20-pixel strip at the top, whatever the component's height.
 */
#include "widgets/SimpleLabel.h"
#include "widgets/Artwork.h"

SimpleLabel::SimpleLabel (float height, int style, juce::Justification just)
    : fontHeight (height), fontStyle (style), justification (just)
{
    // Presses pass through this label and any children to whatever lies beneath.
    setInterceptsMouseClicks (false, false);
}

void SimpleLabel::setText (const juce::String& t)
{
    if (text != t)
    {
        text = t;
        repaint();
    }
}

void SimpleLabel::setBackgroundColour (juce::Colour c) { background = c; repaint(); }
void SimpleLabel::setTextColour (juce::Colour c)       { textColour = c; repaint(); }

void SimpleLabel::paint (juce::Graphics& g)
{
    g.fillAll (background);
    g.setColour (textColour);
    // The bold flag goes to the font lookup and is also applied again through withStyle.
    g.setFont (Artwork::arial (fontHeight, (fontStyle & juce::Font::bold) != 0).withStyle (fontStyle));
    g.drawText (text, 0, 0, getWidth(), lineHeight, justification, true);
}
