#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** How the editor's full-size panels and prompts look, in one place: the darkened instrument
    panel behind them, their title strip, the framed sections with a title on the frame's top line,
    and the text fields of the prompts. */
namespace PanelLook
{
/** The full-size panels' measures: content starts `left` in and `top` down (below the title strip,
    `stripHeight` high), a section's frame lies `pad` outside its content and `gap` from the next,
    and their buttons are `buttonHeight` high, a group button `groupWidth` wide. */
constexpr int left = 14, top = 46, stripHeight = 34, pad = 7, gap = 8, buttonHeight = 28, groupWidth = 96;

/** Their inks: explanations and resting captions, the buttons' fill and captions. */
inline const juce::Colour dimInk { 0xff9a9a9a }, buttonFill { 0xff2b2d30 }, captionInk { 0xffdddddd };

/** The instrument's black panel, a shade darker than the front panel it stands in for, with a
    strip `strip` high across the top holding `title` at its right, ending at `titleRight`. */
void paintBackground (juce::Graphics& g, juce::Rectangle<int> area, int strip, const juce::String& title, int titleRight);

/** A rounded frame `framePad` pixels outside `content` with `title` on its top line. */
void paintSection (juce::Graphics& g, juce::Rectangle<int> content, const juce::String& title, int framePad);

/** A prompt's one-line text field: light text on near-black, with a lit outline while focused. */
void styleField (juce::TextEditor& field, float fontHeight);
}
