/*
 * Paints the editor's full-size panels and styles their prompt fields, with no state of its own.
 * The background is a tiled texture darkened by a translucent black layer, or a flat near-black
 * fill where the texture is not available, with a darker strip across the top and a title at its
 * right. Sections are rounded frames whose title breaks the frame's top line. The background fills
 * its whole area, so it is painted before the sections that go over it.
 */
#include "gui/editor/PanelLook.h"
#include "widgets/Artwork.h"
#include "widgets/Palette.h"

namespace PanelLook
{
void paintBackground (juce::Graphics& g, juce::Rectangle<int> area, int strip, const juce::String& title, int titleRight)
{
    // A texture that fails to load falls back to the flat fill below, so the panel is drawn either
    // way.
    if (const auto texture = Artwork::get ("panel_png"); texture.isValid())
    {
        // The tiles are anchored at the context's origin, not at the area, so panels that share an
        // origin show the pattern lined up.
        g.setTiledImageFill (texture, 0, 0, 1.0f);
        g.fillRect (area);
        g.setColour (juce::Colour (0x66000000));
        g.fillRect (area);
    }
    else
    {
        g.setColour (juce::Colour (0xff141414));
        g.fillRect (area);
    }

    // the top strip stands apart from the sections below it
    g.setColour (juce::Colour (0x55000000));
    // The strip is measured from the area's top, and its lower edge gets a lighter line at
    // area.getY() + strip.
    g.fillRect (area.withHeight (strip));
    g.setColour (juce::Colour (0xff2c2c2c));
    g.drawHorizontalLine (area.getY() + strip, (float) area.getX(), (float) area.getRight());

    g.setColour (juce::Colour (0xffefefef));
    g.setFont (Artwork::arialBlack (15.0f));
    // The title box runs from the area's left edge to titleRight, and right justification makes
    // the text end at titleRight.
    g.drawText (title, juce::Rectangle<int> (area.getX(), area.getY(), titleRight - area.getX(), strip),
                juce::Justification::centredRight, false);
}

void paintSection (juce::Graphics& g, juce::Rectangle<int> content, const juce::String& title, int framePad)
{
    // An empty section draws neither a frame nor a title.
    if (content.isEmpty())
        return;

    const auto box = content.expanded (framePad).toFloat();
    auto font = Artwork::arialBlack (10.5f);
    // This adds 6 pixels either side of the text, so a title 60 wide gets a box 72 wide and 14
    // high, centred on the frame's top line.
    const auto titleWidth = font.getStringWidthFloat (title) + 12.0f;
    const auto titleBox = juce::Rectangle<float> (titleWidth, 14.0f).withCentre ({ box.getCentreX(), box.getY() });

    // The title box is cut out of the clip so that the frame's line stops either side of the
    // title. Restoring the state keeps that cut from hiding the title itself or anything painted
    // later.
    g.saveState();
    g.excludeClipRegion (titleBox.getSmallestIntegerContainer());
    g.setColour (juce::Colour (0xffa9a9a9));
    g.drawRoundedRectangle (box, 4.0f, 1.1f);
    g.restoreState();

    g.setColour (juce::Colour (0xffefefef));
    g.setFont (font);
    g.drawText (title, titleBox, juce::Justification::centred, false);
}

void styleField (juce::TextEditor& field, float fontHeight)
{
    field.setFont (Artwork::arial (fontHeight));
    field.setColour (juce::TextEditor::backgroundColourId, Palette::fieldBackground);
    field.setColour (juce::TextEditor::textColourId, Palette::fieldText);
    field.setColour (juce::TextEditor::highlightColourId, juce::Colour (0xff7b7f95));
    field.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff55555c));
    field.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0xff9a9eb4));
    field.setColour (juce::CaretComponent::caretColourId, juce::Colours::white);
    field.setIndents (6, 3);
}
}
