/*
 * Builds and runs the SET CURRENT overlay: a name field, a painted box naming the preset to be
 * replaced, and OK and CANCEL buttons. `open` fills the field and the target, `resized` centres
 * the field, box and buttons in the current width, and `paint` draws the two labels and the box
 * from `target`. A click inside the box pops up a menu of every preset, and the chosen item
 * becomes the target. OK hands the target slot to the listeners; CANCEL only tells them.
 */
#include "gui/librarian/TextSetCurCont.h"
#include "groups/Bank_Program.h"
#include "gui/editor/PanelLook.h"
#include "gui/librarian/LibraryLayout.h"
#include "model/DSI_Program.h"
#include "store/PluginChunks.h"
#include "widgets/Artwork.h"

namespace
{
// The field, box and buttons sit at fixed heights and are centred across whatever width the panel
// has; `paint` puts each label 38 pixels above fieldTop and boxTop.
constexpr int fieldWidth = 280, fieldHeight = 24, fieldTop = 64;
constexpr int boxWidth = 280, boxHeight = 30, boxTop = 140;
constexpr int buttonTop = 256, buttonPitch = 120;

// The bank's stored name for record `index`, trimmed of its padding; the box and every menu item
// both use it.
juce::String presetName (Bank_Program& presets, int index)
{
    return Bank_Program::nameFrom (presets.programRecord (index)).trim();
}
}

TextSetCurCont::TextSetCurCont (Bank_Program& bank) : presets (bank)
{
    PanelLook::styleField (field, 16.0f);
    // a program's name has room for 16 characters: the box stops there as you type
    field.setInputRestrictions (DSI_Program::nameLength);
    addAndMakeVisible (field);

    // Only OK and CANCEL are listened to, and the destructor removes the same two.
    for (auto* b : { &ok, &cancel })
    {
        b->addListener (this);
        addAndMakeVisible (b);
    }
}

TextSetCurCont::~TextSetCurCont()
{
    for (auto* b : { &ok, &cancel })
        b->removeListener (this);
}

void TextSetCurCont::open (const juce::String& name, int index)
{
    field.setText (name, false);
    // The whole name is selected, so typing replaces it instead of adding to it.
    field.selectAll();
    setTarget (index);
    resized();
}

void TextSetCurCont::setTarget (int index)
{
    // Out-of-range targets are pinned: -3 becomes 0 and 55 becomes 39, so the box always names one
    // of the 40 presets.
    target = juce::jlimit (0, 39, index);
    repaint (box);
}

juce::String TextSetCurCont::getTargetText() const
{
    // Target 4 reads as "5", four spaces, then the trimmed name of record 4, which is the same
    // text its menu item shows.
    return juce::String (target + 1) + "    " + presetName (presets, target);
}

void TextSetCurCont::resized()
{
    const auto w = getWidth();
    field.setBounds ((w - fieldWidth) / 2, fieldTop, fieldWidth, fieldHeight);
    box = { (w - boxWidth) / 2, boxTop, boxWidth, boxHeight };
    // OK and CANCEL are centred as one block: OK's left edge is half of what the width leaves
    // after one pitch plus one button width.
    const auto left = (w - (buttonPitch + LibraryLayout::buttonWidth)) / 2;
    ok.setBounds (left, buttonTop, LibraryLayout::buttonWidth, LibraryLayout::buttonHeight);
    cancel.setBounds (left + buttonPitch, buttonTop, LibraryLayout::buttonWidth, LibraryLayout::buttonHeight);
}

void TextSetCurCont::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff191919));

    g.setColour (juce::Colour (0xffe6e6e6));
    g.setFont (Artwork::arial (24.0f));
    g.drawText ("Preset name:", 0, fieldTop - 38, getWidth(), 32, juce::Justification::centred, false);
    g.drawText ("Replace:", 0, boxTop - 38, getWidth(), 32, juce::Justification::centred, false);

    g.setColour (juce::Colours::black);
    g.fillRect (box);
    g.setColour (juce::Colours::white);
    g.drawRect (box, 1);
    g.setFont (Artwork::arial (20.0f));
    g.drawText (getTargetText(), box.reduced (8, 0), juce::Justification::centred, true);
}

void TextSetCurCont::mouseDown (const juce::MouseEvent& e)
{
    // Clicks outside the target box are ignored; the field and buttons handle their own.
    if (! box.contains (e.getPosition()))
        return;

    juce::PopupMenu menu;
    for (int n = 1; n <= PluginChunks::numPrograms; ++n)
        menu.addItem (n, juce::String (n) + "    " + presetName (presets, n - 1), true, n == target + 1);
    // When chooseFromMenu is set, it answers instead of the user; the callback drops any id
    // outside 1..40, dismissal included.
    MenuChoice::show (menu, nullptr, *this, chooseFromMenu, [this] (int id)
    {
        if (id >= 1 && id <= 40)
            setTarget (id - 1);
    });
}

void TextSetCurCont::libButClicked (LibBut*, int id)
{
    // The lambda captures a copy of the target, so every listener gets the same slot even if one
    // of them calls setTarget.
    const auto slot = target;
    if (id == okId)
        listeners.callLastFirst ([slot] (textSetCurListener& l) { l.setCurOk (slot); });
    else if (id == cancelId)
        listeners.callLastFirst ([] (textSetCurListener& l) { l.setCurCancel(); });
}
