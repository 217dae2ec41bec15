/*
 * A modal text-entry panel. open sets the prompt, the starting text, the captions and an optional
 * category, and stores a request code and value. These come back unchanged to the listeners with
 * whichever button is clicked, which lets one panel serve several callers. An empty caption hides
 * its button. resized then centres two or three buttons below the field, lower when the category
 * box is shown. The category box is only painted, not a child component, and a press inside it
 * opens the category menu.
 */
#include "gui/librarian/TextInputCont.h"
#include "gui/editor/PanelLook.h"
#include "gui/librarian/LibraryLayout.h"
#include "model/DSI_Program.h"
#include "model/ValueFormat.h"
#include "widgets/Artwork.h"

namespace
{
// The buttons move down 20 pixels when the category box sits between the field and the buttons.
constexpr int buttonTop = 116, buttonTopBelowBox = 136;
constexpr int fieldWidth = 280, fieldHeight = 24, fieldTop = 64;
constexpr int boxWidth = 280, boxHeight = 30, boxTop = 94;
// The buttons are 120 pixels apart; 340 and 220 are the widths of the rows of three and of two,
// used to centre them.
constexpr int buttonPitch = 120, threeButtons = 340, twoButtons = 220;
}

TextInputCont::TextInputCont()
{
    PanelLook::styleField (field, 16.0f);
    // a program's name has room for 16 characters: the box stops there as you type
    field.setInputRestrictions (DSI_Program::nameLength);
    addAndMakeVisible (field);

    prompt.setFont (Artwork::arial (24.0f));
    prompt.setJustificationType (juce::Justification::centred);
    prompt.setColour (juce::Label::textColourId, juce::Colour (0xffe6e6e6));
    prompt.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (prompt);

    // The buttons start hidden; open decides which ones show.
    for (auto* b : { &ok, &cancel, &no })
    {
        b->addListener (this);
        addChildComponent (b);
    }
}

TextInputCont::~TextInputCont()
{
    // The listener added in the constructor is removed again, so the buttons keep no pointer to
    // this panel.
    for (auto* b : { &ok, &cancel, &no })
        b->removeListener (this);
}

void TextInputCont::open (const juce::String& promptText, const juce::String& text, const juce::String& cancelCaption,
                          const juce::String& okCaption, const juce::String& noCaption, int categoryValue,
                          int code, int value)
{
    prompt.setText (promptText, juce::dontSendNotification);
    field.setText (text, false);
    requestCode = code;
    requestValue = value;

    // -1 means no category; any other value shows the box with that category chosen.
    categoryShown = categoryValue != -1;
    if (categoryShown)
        setCategory (categoryValue);

    // Each button is paired with its caption so that one loop sets and shows all three.
    const std::pair<LibBut*, const juce::String*> captions[] = { { &cancel, &cancelCaption }, { &ok, &okCaption }, { &no, &noCaption } };
    for (const auto& [button, caption] : captions)
    {
        button->setCaption (*caption);
        // An empty caption hides its button. resized reads the no button's visibility, so the
        // captions have to be set before the layout.
        button->setVisible (caption->isNotEmpty());
    }

    // The panel's size has not changed, but the button layout and their top now depend on what
    // open just set, so resized is called directly.
    resized();
    repaint();
}

void TextInputCont::setCategory (int value)
{
    category = value;
    categoryText = ValueFormat::categoryName (value).toUpperCase();
    // Only the box area is repainted.
    repaint (categoryBox);
}

void TextInputCont::resized()
{
    const auto w = getWidth();
    field.setBounds ((w - fieldWidth) / 2, fieldTop, fieldWidth, fieldHeight);
    prompt.setBounds (20, 24, w - 40, 30);
    categoryBox = { (w - boxWidth) / 2, boxTop, boxWidth, boxHeight };

    const auto top = categoryShown ? buttonTopBelowBox : buttonTop;
    const auto withNo = no.isVisible();
    // With three buttons on a 400-pixel panel, left = (400 - 340) / 2 = 30, which places ok at 30,
    // no at 150 and cancel at 270.
    const auto left = (w - (withNo ? threeButtons : twoButtons)) / 2;
    ok.setBounds (left, top, LibraryLayout::buttonWidth, LibraryLayout::buttonHeight);
    // From left to right the order is ok, no, cancel; without no, cancel takes its place beside
    // ok.
    if (withNo)
    {
        no.setBounds (left + buttonPitch, top, LibraryLayout::buttonWidth, LibraryLayout::buttonHeight);
        cancel.setBounds (left + 2 * buttonPitch, top, LibraryLayout::buttonWidth, LibraryLayout::buttonHeight);
    }
    else
        cancel.setBounds (left + buttonPitch, top, LibraryLayout::buttonWidth, LibraryLayout::buttonHeight);
}

void TextInputCont::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff191919));
    if (! categoryShown)
        return;

    auto box = categoryBox.toFloat();
    g.setColour (juce::Colour (0xff272527));
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (juce::Colour (0xff4a474a));
    g.drawRoundedRectangle (box.reduced (0.5f), 3.0f, 1.0f);

    // a drop-down mark, so the box reads as a menu
    const auto mark = box.removeFromRight (24.0f).withSizeKeepingCentre (8.0f, 5.0f);
    juce::Path arrow;
    arrow.addTriangle (mark.getX(), mark.getY(), mark.getRight(), mark.getY(), mark.getCentreX(), mark.getBottom());
    g.setColour (juce::Colour (0xff9a989a));
    g.fillPath (arrow);

    g.setColour (juce::Colour (0xfff2f0f0));
    g.setFont (Artwork::arial (15.0f));
    // removeFromRight shortened box, but the text is centred on categoryBox, the full box.
    g.drawText (categoryText, categoryBox, juce::Justification::centred, true);
}

void TextInputCont::mouseDown (const juce::MouseEvent& e)
{
    // A press outside the painted box, or with no box shown, does nothing.
    if (! categoryShown || ! categoryBox.contains (e.getPosition()))
        return;

    juce::PopupMenu menu;
    for (int c = 0; c < ValueFormat::numCategories; ++c)
        menu.addItem (c + 1, ValueFormat::categoryName (c), true, c == category);

    MenuChoice::show (menu, nullptr, *this, chooseFromMenu, [this] (int id) { setCategory (id - 1); });
}

void TextInputCont::libButClicked (LibBut*, int id)
{
    // Code and value are copied first, so a listener that reopens the panel with a new request
    // cannot change what the remaining listeners are told.
    const auto code = requestCode, value = requestValue;
    if (id == okId)
        listeners.callLastFirst ([code, value] (textmsgListener& l) { l.textOk (code, value); });
    else if (id == noId)
        listeners.callLastFirst ([code, value] (textmsgListener& l) { l.textNo (code, value); });
    else if (id == cancelId)
        listeners.callLastFirst ([code, value] (textmsgListener& l) { l.textCancel (code, value); });
}
