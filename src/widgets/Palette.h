#pragma once

#include <juce_graphics/juce_graphics.h>

/** The colours the editor's parts share, named once: the instrument's white lettering on its
    black panel, the wells cut into the panel, the text fields, the displays' green-white text and
    the grey of outlines. A colour only one part uses stays where it is drawn. */
namespace Palette
{
inline const juce::Colour lettering { 0xffdddddd };       // captions and legends on the panel
inline const juce::Colour well { 0xff050505 };            // the black of slots and wells in the panel
inline const juce::Colour fieldText { 0xffeeeeee };       // typed text, and text lit on a control
inline const juce::Colour fieldBackground { 0xff0c0c0c }; // behind typed text
inline const juce::Colour displayText { 0xffe8f4ee };     // the program displays' lettering
inline const juce::Colour outline { 0xff9f9f9f };         // outlines and resting captions
}
