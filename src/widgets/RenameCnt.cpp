/*
 * Builds the rename box, with the text field above the two buttons; this box listens to both
 * buttons. Return and Escape in the field go to the same click handler as OK and Cancel, so one
 * method decides which callback runs. putAside lets an owner detach a box from inside that box's
 * own callback while keeping the object alive.
 */
#include "widgets/RenameCnt.h"
#include "model/DSI_Program.h"
#include "widgets/Artwork.h"
#include "widgets/Palette.h"

RenameCnt::RenameCnt (const juce::String& name)
{
    setSize (180, 50);

    field.setFont (Artwork::arial (14.0f));
    // a program's name has room for 16 characters: the box stops there as you type
    field.setInputRestrictions (DSI_Program::nameLength);
    field.setText (name, false);
    field.setBounds (0, 0, 180, 24);
    field.setColour (juce::TextEditor::backgroundColourId, Palette::fieldBackground);
    field.setColour (juce::TextEditor::textColourId, Palette::fieldText);
    field.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff6a5a5a));
    // Selected after setText so that the selection covers the whole name.
    field.selectAll();
    addAndMakeVisible (field);

    cancel.place (0, 26, 50, 18);
    ok.place (130, 26, 50, 18);
    addAndMakeVisible (cancel);
    addAndMakeVisible (ok);
    cancel.addListener (this);
    ok.addListener (this);
    // Passes the button's address, because stsButtonClicked tells the buttons apart by address,
    // not by id.
    field.onReturnKey = [this] { stsButtonClicked (&ok, okId); };
    field.onEscapeKey = [this] { stsButtonClicked (&cancel, cancelId); };
}

void RenameCnt::putAside (std::unique_ptr<RenameCnt>& open, std::unique_ptr<RenameCnt>& closed)
{
    if (open == nullptr)
        return;
    // The box is only removed from its parent, not deleted; moving it into `closed` destroys
    // whichever box was kept there before.
    if (auto* owner = open->getParentComponent())
        owner->removeChildComponent (open.get());
    closed = std::move (open);
}

void RenameCnt::takeKeys()
{
    if (field.isShowing())
        field.grabKeyboardFocus();
}

void RenameCnt::stsButtonClicked (StsBut* button, int)
{
    // If no callback is set, the click does nothing.
    if (button == &ok && onRenamed)
        onRenamed (getText());
    else if (button == &cancel && onCancelled)
        onCancelled();
}

void RenameCnt::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff221414));
}
