/*
 * A keyboard-driven program finder panel. Typed characters go to a ProgramFinder built over the
 * engine's instrument banks, and the panel redraws its read-only number and search fields and the
 * matching programs around the selection. The panel holds keyboard focus itself, since neither the
 * fields nor the category button can take it, and it takes focus back when shown, when reparented
 * and after the category menu. Right arrow or Return selects the program in the engine; Return,
 * Escape and a mouse click send a change message. With computer-key play on, Shift keys play notes
 * through the engine, and keyStateChanged releases the notes whose keys are no longer down.
 */
#include "gui/librarian/ContainerClass.h"
#include "midi/MidiCntrState.h"
#include "model/ValueFormat.h"
#include "plugin/MorvexAudioProcessor.h"
#include "widgets/Artwork.h"

namespace
{
const juce::Colour textColour (0xffe8e8e8), dimColour (0xff9a9a9a), faintColour (0xff6c737a), accentColour (0xff457089),
    lightAccentColour (0xff8cc4ea), containsColour (0xffe2b458), fieldColour (0xff121519);

constexpr float rowFontHeight = 18.0f;
/** Between the fields and the rows above and below them. */
constexpr int rowGap = 6;
/** Where a name starts within the search field, so the rows line up with its text. */
constexpr int textIndent = 5;

/** The character a key stands for, its case from Shift; 0 for a key that is no character. */
juce::juce_wchar typedCharacter (const juce::KeyPress& key)
{
    // what the keyboard layout made of the key, when it says ("!" for Shift+1)
    if (const auto text = key.getTextCharacter(); text >= ' ' && text <= '~' && ! key.getModifiers().isAltDown())
        return text;

    // This is reached when the layout gave no printable character or Alt is held. Codes outside
    // space to tilde yield 0, so arrows and other non-character keys never type.
    const auto code = key.getKeyCode();
    if (code < ' ' || code > '~')
        return 0;

    // Non-letters are returned as their code; a letter takes its case from Shift alone, so code
    // 'A' without Shift gives 'a'.
    const auto c = (juce::juce_wchar) code;
    if (! juce::CharacterFunctions::isLetter (c))
        return c;
    return key.getModifiers().isShiftDown() ? juce::CharacterFunctions::toUpperCase (c)
                                            : juce::CharacterFunctions::toLowerCase (c);
}

void styleField (juce::TextEditor& field, juce::Justification justification)
{
    // The panel keeps the keys and the clicks: a field only shows.
    field.setReadOnly (true);
    field.setCaretVisible (false);
    field.setWantsKeyboardFocus (false);
    field.setInterceptsMouseClicks (false, false);
    field.setMultiLine (false);
    field.setJustification (justification);
    field.setFont (Artwork::arial (24.0f));
    field.setColour (juce::TextEditor::backgroundColourId, fieldColour);
    field.setColour (juce::TextEditor::textColourId, textColour);
    field.setColour (juce::TextEditor::outlineColourId, accentColour);
    field.setColour (juce::TextEditor::focusedOutlineColourId, lightAccentColour);
    field.setColour (juce::TextEditor::highlightColourId, accentColour.withAlpha (0.5f));
}
}

// The finder gets a callback that reads each instrument bank through the engine, covering
// numInstrumentBanks groups.
ContainerClass::ContainerClass (MorvexAudioProcessor& processor)
    : engine (processor.getEngine()),
      finder (ProgramFinder::fromGroups ([this] (int g) -> const Bank_Program& { return engine.getInstrumentBank (g); },
                                         MidiCntrState::numInstrumentBanks))
{
    setOpaque (false);
    setWantsKeyboardFocus (true);

    styleField (numberField, juce::Justification::centred);
    styleField (searchField, juce::Justification::centredLeft);
    // The indent brings the field's text close to where paintRows draws each row's name,
    // textIndent past the field's left edge.
    searchField.setIndents (textIndent - 1, 0);
    searchField.setTextToShowWhenEmpty ("type the name's first letters", faintColour);
    addAndMakeVisible (numberField);
    addAndMakeVisible (searchField);

    // the keys stay with the panel: a click on the button must not take them
    categoryButton.setWantsKeyboardFocus (false);
    categoryButton.setMouseClickGrabsKeyboardFocus (false);
    categoryButton.setColour (juce::TextButton::buttonColourId, fieldColour);
    categoryButton.setColour (juce::TextButton::textColourOffId, lightAccentColour);
    categoryButton.setColour (juce::ComboBox::outlineColourId, accentColour);
    categoryButton.setTooltip ("Only programs of one category");
    categoryButton.onClick = [this] { showCategoryMenu(); };
    addAndMakeVisible (categoryButton);
    // The fields and the button caption start out matching the finder's initial state.
    refresh();
}

ContainerClass::~ContainerClass()
{
    // notes its keys switched on would never hear their keys go up
    engine.releaseKeyNotes();
}

// The number and search fields share one row, centred vertically. The number field's x is half of
// the width left after searchWidth, and the search field sits searchOffset to its right. For
// example, a width of 1000 with a searchWidth of 400 puts the number field at x 300.
juce::Rectangle<int> ContainerClass::numberBounds() const noexcept
{
    return { (getWidth() - searchWidth) / 2, (getHeight() - fieldHeight) / 2, numberWidth, fieldHeight };
}

juce::Rectangle<int> ContainerClass::searchBounds() const noexcept
{
    return numberBounds().withWidth (searchWidth).translated (searchOffset, 0);
}

juce::Rectangle<int> ContainerClass::categoryButtonBounds() const noexcept
{
    // under the caption and the count of matches, ending where they end
    const auto number = numberBounds();
    // The right edge is 10 left of the number field, the same edge that paint gives the match
    // count. The top is 26 below the count row's top, clearing its 18-pixel height.
    return { number.getX() - 10 - categoryButtonWidth, number.getBottom() + rowGap + 26, categoryButtonWidth, categoryButtonHeight };
}

void ContainerClass::resized()
{
    numberField.setBounds (numberBounds());
    searchField.setBounds (searchBounds());
    categoryButton.setBounds (categoryButtonBounds());
}

void ContainerClass::showCategoryMenu()
{
    // Menu item IDs must not be 0, so category c uses c + 1 and "All" takes numCategories + 1; the
    // result callback subtracts one to get the category back.
    constexpr int allId = ValueFormat::numCategories + 1;
    juce::PopupMenu menu;
    menu.addItem (allId, "All categories", true, finder.getCategory() == ProgramFinder::anyCategory);
    menu.addSeparator();
    for (int c = 0; c < ValueFormat::numCategories; ++c)
        menu.addItem (c + 1, ValueFormat::categoryName (c), true, finder.getCategory() == c);

    // The second callback calls takeFocus, so the keys come back to the panel after the menu.
    MenuChoice::show (menu, &categoryButton, *this, chooseFromMenu, [this] (int id)
    {
        finder.setCategory (id == allId ? ProgramFinder::anyCategory : id - 1);
        refresh();
    }, [this] { takeFocus(); });
}

// The panel can start showing through either event. takeFocus does nothing unless the panel is
// showing and neither it nor a child already has the keys.
void ContainerClass::visibilityChanged()     { takeFocus(); }
void ContainerClass::parentHierarchyChanged() { takeFocus(); }

void ContainerClass::takeFocus()
{
    if (isShowing() && ! hasKeyboardFocus (true))
        grabKeyboardFocus();
}

void ContainerClass::selectProgram()
{
    // A negative number means there is nothing to select, and the engine is left alone.
    if (const auto n = finder.selectedNumber(); n >= 0)
        engine.selectProgram (n, true, true);
}

void ContainerClass::refresh()
{
    // Passing false stops setText from sending a text-change notification.
    numberField.setText (finder.getSlotText(), false);
    searchField.setText (finder.getFieldText(), false);
    const auto category = finder.getCategory();
    categoryButton.setButtonText ("Category: " + (category == ProgramFinder::anyCategory ? juce::String ("All")
                                                                                       : ValueFormat::categoryName (category)));
    repaint();
}

bool ContainerClass::keyPressed (const juce::KeyPress& key)
{
    // The order of the checks matters. With key play on, every Shift key goes to keyPlay and never
    // to the search, so Shift cannot type capitals there. A letter, upper-cased and then shifted
    // by 32, reaches keyPlay as its lower-case code, so 'a' and 'A' both give 97. The key counts
    // as used only if keyPlay returns true.
    const auto mods = key.getModifiers();
    const auto code = key.getKeyCode();

    // With computer-key play on, Shift plays notes here as it does over the editor.
    if (mods.isShiftDown() && engine.getSettings().getByte (SettingsBlock::keyPlayOffset) == 1)
        return code >= 0 && code <= 255 && engine.keyPlay (juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) code) + 32);

    // Plain typing searches, and so does typing with Alt held, as it always did; with Ctrl or
    // Command a key is a shortcut, not a letter.
    if (! mods.isCommandDown() && ! mods.isCtrlDown())
    {
        // Backspace gives a character and a code below space, so typedCharacter returns 0 and the
        // key falls through to erase.
        if (const auto c = typedCharacter (key); c != 0)
        {
            finder.type (c);
            refresh();
            return true;
        }
    }

    if (code == juce::KeyPress::backspaceKey || code == juce::KeyPress::deleteKey)
    {
        finder.erase();
        refresh();
        return true;
    }

    if (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey)
    {
        // move reports whether the selection changed, and only then is the panel refreshed. Up or
        // Down still counts as used at either end of the list.
        if (finder.move (code == juce::KeyPress::upKey ? -1 : 1))
            refresh();
        return true;
    }

    if (code == juce::KeyPress::rightKey || code == juce::KeyPress::returnKey)
    {
        // Right selects and keeps the panel open; Return selects and then sends the same change
        // message as Escape and a click.
        selectProgram();
        if (code == juce::KeyPress::returnKey)
            sendChangeMessage();
        return true;
    }

    if (code == juce::KeyPress::escapeKey)
    {
        sendChangeMessage();
        return true;
    }

    // Claiming Tab keeps JUCE from moving the focus on to the next component; other unclaimed keys
    // pass on.
    return code == juce::KeyPress::tabKey || code == juce::KeyPress::leftKey;
}

bool ContainerClass::keyStateChanged (bool)
{
    // The callback tells the engine whether the key for note letter letterIndex is down in either
    // case, so notes whose keys are up can be released. Returning false leaves the event
    // unconsumed.
    engine.keyRelease ([] (int letterIndex)
    {
        const auto letter = (juce::juce_wchar) MidiCntrState::noteLetters[letterIndex];
        return juce::KeyPress::isKeyCurrentlyDown ((int) letter)
            || juce::KeyPress::isKeyCurrentlyDown ((int) juce::CharacterFunctions::toUpperCase (letter));
    });
    return false;
}

void ContainerClass::mouseDown (const juce::MouseEvent&)
{
    sendChangeMessage();
}

//==============================================================================
// Painting

void ContainerClass::paint (juce::Graphics& g)
{
    // The layers are painted back to front: the help box, then the sheet and rows, then the
    // caption, the match count and the "contains" pill.
    g.fillAll (juce::Colour (backgroundColour));

    paintHelp (g);
    paintRows (g);

    const auto number = numberBounds();
    g.setColour (juce::Colour (0xffc4c4c4));
    g.setFont (Artwork::arial (18.0f));
    // The caption sits right-aligned in a 300-pixel box that ends at the number field's left edge.
    g.drawText ("Find Program by name: ", number.getX() - 300, number.getY() + 1, 300, 30,
                juce::Justification::centredRight, false);

    const auto& matches = finder.getMatches();
    if (matches.empty())
        return;

    const auto right = number.getX() - 10;
    g.setColour (faintColour);
    g.setFont (Artwork::arial (13.0f));
    // The count is shown from 1, so selection 0 of 12 matches reads "1 of 12".
    g.drawText (juce::String (finder.getSelection() + 1) + " of " + juce::String ((int) matches.size()),
                right - 200, number.getBottom() + rowGap, 200, 18, juce::Justification::centredRight, false);

    if (finder.isSubstringResult())
    {
        // no name begins with the text: say that these only contain it
        const auto font = Artwork::arial (12.0f, true);
        const juce::String label ("contains");
        const auto width = juce::roundToInt (font.getStringWidthFloat (label)) + 14;
        // The pill is as wide as the label plus 14, and 18 high with a corner radius of 9, so its
        // ends are round. It sits 22 above the number field and lines up on the right with the
        // count.
        const auto pill = juce::Rectangle<int> (right - width, number.getY() - 22, width, 18).toFloat();
        g.setColour (containsColour.withAlpha (0.2f));
        g.fillRoundedRectangle (pill, 9.0f);
        g.setColour (containsColour);
        g.drawRoundedRectangle (pill.reduced (0.5f), 9.0f, 1.0f);
        g.setFont (font);
        g.drawText (label, pill, juce::Justification::centred, false);
    }
}

void ContainerClass::paintHelp (juce::Graphics& g) const
{
    const auto box = juce::Rectangle<float> (10.0f, 12.0f, 300.0f, 114.0f);
    g.setColour (juce::Colours::white.withAlpha (0.05f));
    g.fillRoundedRectangle (box, 6.0f);
    g.setColour (juce::Colours::white.withAlpha (0.12f));
    g.drawRoundedRectangle (box.reduced (0.5f), 6.0f, 1.0f);

    const auto font = Artwork::arial (14.0f), bold = Artwork::arial (14.0f, true);
    const juce::String lead ("To search: "), key ("type");

    // the key to hold stands out of the first line
    g.setFont (font);
    g.setColour (dimColour);
    g.drawText (lead, 20, 20, 300, 20, juce::Justification::centredLeft, false);
    // "type" starts at the measured width of the lead text, and the rest starts after the bold
    // width of "type", so the three runs read as one line.
    const auto keyX = 20 + juce::roundToInt (font.getStringWidthFloat (lead));
    g.setFont (bold);
    g.setColour (lightAccentColour);
    g.drawText (key, keyX, 20, 300, 20, juce::Justification::centredLeft, false);
    g.setFont (font);
    g.setColour (dimColour);
    g.drawText (" the name's first letters.", keyX + juce::roundToInt (bold.getStringWidthFloat (key)), 20, 300, 20,
                juce::Justification::centredLeft, false);

    const char* const lines[] = { "To navigate: Use Arrow-up and Arrow-down key.", "Select programs: > Arrow-right key.",
                                  "Close: Esc key.", "Select and close: Enter key." };
    // The four lines fall at y 40, 60, 80 and 100, inside the box that runs from y 12 to 126.
    for (int i = 0; i < 4; ++i)
        g.drawText (lines[i], 20, 40 + 20 * i, 300, 20, juce::Justification::centredLeft, false);
}

void ContainerClass::paintRows (juce::Graphics& g) const
{
    const auto& matches = finder.getMatches();
    const auto number = numberBounds(), search = searchBounds();
    const auto nameX = search.getX() + textIndent;
    const auto font = Artwork::arial (rowFontHeight);
    // A font height of 18 gives rows 20 apart.
    const auto rowHeight = juce::roundToInt (font.getHeight()) + 2;
    const auto selection = finder.getSelection();

    // the rows that fit, centred on the selection, which lies under the fields
    struct Row { int index, y; };
    std::vector<Row> rows;
    auto top = search.getY() - 4, bottom = search.getBottom() + 4;
    for (int i = 0; i < (int) matches.size(); ++i)
    {
        // k is the offset from the selection. k = 0 is skipped because the fields show that entry.
        // k = 1 starts rowGap below the search field, and each further k adds a rowHeight. k = -1
        // ends rowGap above the field. Rows that would come within rowMargin of the top or bottom
        // are dropped. top and bottom start 4 pixels outside the field row and grow to take in
        // each row that is drawn.
        const auto k = i - selection;
        const auto y = k > 0 ? search.getBottom() + rowGap + (k - 1) * rowHeight
                             : search.getY() - rowGap + k * rowHeight;
        if (k == 0 || y < rowMargin || y + rowHeight > getHeight() - rowMargin)
            continue;
        rows.push_back ({ i, y });
        top = juce::jmin (top, y);
        bottom = juce::jmax (bottom, y + rowHeight);
    }

    // a darker sheet under the fields and the list keeps them readable over the busy panel
    const auto left = number.getX() - 14, right = nameX + categoryOffset + 130;
    const auto sheet = juce::Rectangle<int> (left, top - 8, right - left, bottom - top + 16).toFloat();
    const juce::Colour sheetColour (0xd80b0d10);
    g.setColour (sheetColour);
    g.fillRoundedRectangle (sheet, 8.0f);

    // and fades out to the left behind the caption, which belongs to the selected row
    const auto plate = juce::Rectangle<int> (left - 300, search.getY() - 30, 300 + 8, fieldHeight + 60).toFloat()
                           .getIntersection (sheet.withX (0.0f).withWidth ((float) getWidth()));
    g.setGradientFill (juce::ColourGradient::horizontal (sheetColour.withAlpha (0.0f), plate.getX(),
                                                         sheetColour, plate.getRight() - 40.0f));
    g.fillRect (plate);

    // With no matches only the empty sheet is drawn; the band and the category below read
    // matches[selection].
    if (matches.empty())
        return;

    // The band spans the field row, reaching 4 pixels past the fields above and below.
    const auto band = juce::Rectangle<int> (number.getX() - 6, search.getY() - 4, right - left - 16, fieldHeight + 8).toFloat();
    g.setColour (accentColour.withAlpha (0.3f));
    g.fillRoundedRectangle (band, 5.0f);
    g.setColour (accentColour.withAlpha (0.8f));
    g.drawRoundedRectangle (band.reduced (0.5f), 5.0f, 1.0f);

    // the selected program's category, beside the field that shows its name
    g.setFont (Artwork::arial (14.0f, true));
    g.setColour (lightAccentColour);
    g.drawText (ValueFormat::categoryName (matches[(size_t) selection].category), search.getRight() + 10, search.getY(),
                (int) band.getRight() - search.getRight() - 14, fieldHeight, juce::Justification::centredLeft, true);

    for (const auto& row : rows)
    {
        // rows fade with their distance from the selection
        const auto alpha = juce::jmax (0.4f, 1.0f - 0.06f * (float) (std::abs (row.index - selection) - 1));
        const auto& e = matches[(size_t) row.index];

        g.setFont (font);
        g.setColour (faintColour.brighter (0.3f).withMultipliedAlpha (alpha));
        g.drawText (e.slotText(), nameX + slotOffset, row.y, numberWidth, rowHeight, juce::Justification::centredLeft, false);
        // The name area stops 10 short of the category column, and the slot number is drawn
        // slotOffset from the name's start.
        paintName (g, e, { nameX, row.y, categoryOffset - 10, rowHeight }, alpha);
        g.setFont (Artwork::arial (14.0f));
        g.setColour (dimColour.withMultipliedAlpha (alpha * 0.85f));
        g.drawText (ValueFormat::categoryName (e.category), nameX + categoryOffset, row.y, 120, rowHeight,
                    juce::Justification::centredLeft, true);
    }
}

void ContainerClass::paintName (juce::Graphics& g, const ProgramFinder::Entry& e, juce::Rectangle<int> area, float alpha) const
{
    // The part the typed text found is lit: the beginning, or wherever inside the name it stands.
    const auto name = e.name();
    const auto& typed = finder.getSearchText();
    const auto substring = finder.isSubstringResult();
    // For a prefix match the lit part starts at 0. For a substring match it starts where the typed
    // text appears: "Deep Bass" with "bass" gives at 5 and length min(4, 9 - 5) = 4. The length is
    // clamped so the lit part never runs past the end of the name.
    const auto at = substring ? name.indexOfIgnoreCase (typed) : 0;
    const auto length = juce::jlimit (0, name.length() - juce::jmax (0, at), typed.length());

    juce::AttributedString s;
    const auto font = Artwork::arial (rowFontHeight);
    const auto rest = (substring ? dimColour : textColour).withMultipliedAlpha (alpha);
    const auto lit = (substring ? containsColour : lightAccentColour).withMultipliedAlpha (alpha);
    s.append (name.substring (0, at), font, rest);
    s.append (name.substring (at, at + length), Artwork::arial (rowFontHeight, true), lit);
    s.append (name.substring (at + length), font, rest);
    s.setJustification (juce::Justification::centredLeft);
    // With no word wrap, each name stays on its row's single line.
    s.setWordWrap (juce::AttributedString::none);
    s.draw (g, area.toFloat());
}
