/*
 * Shows the plug-in's preset bank as a list beside LOAD, SAVE, RENAME, SET CURRENT and DONE
 * buttons, with a status line below. The panel keeps no copy of the presets: it reads and writes
 * the engine's plug-in bank and current sound directly. Clicking a row makes that preset current
 * through the processor. LOAD and SAVE choose files through FileMan's asynchronous chooser, and
 * each callback then reads the chooser's chosenPath, fileData, refusal or groupRecords. Bulk
 * replacements run through the sound history as one undoable step and end in presetsReplaced(),
 * which refreshes the list, the buttons and the host. Rename and SET CURRENT open full-panel
 * overlays, created on first use, whose answers come back through textOk, textCancel, setCurOk and
 * setCurCancel.
 */
#include "gui/librarian/Plugin_Bank.h"
#include "groups/Bank_Program.h"
#include "groups/ProgramLocation.h"
#include "gui/librarian/GroupMenus.h"
#include "gui/librarian/LibraryLayout.h"
#include "midi/SoundHistory.h"
#include "model/DSI_Program.h"
#include "model/ValueFormat.h"
#include "plugin/MorvexAudioProcessor.h"
#include "widgets/Artwork.h"
#include "widgets/Palette.h"

namespace
{
// The row count of the list, and the bound every preset index is checked against here.
constexpr int numPresets = Plugin_File::numPresets;
}

Plugin_Bank::Plugin_Bank (MorvexAudioProcessor& p, FileMan::Chooser chooser)
    : processor (p), engine (p.getEngine()), fileMan (std::move (chooser)), list (p.getEngine().getPluginBank())
{
    list.setRowHeight (LibraryLayout::rowHeight);
    // The rows are 32 pixels narrower than the list, so with a 334-pixel list they are 302 wide.
    list.setRowAreaWidth (LibraryLayout::listWidth - 32);
    list.setColumnWidths (50, 180);
    list.setBackgroundColour (juce::Colour (0xff373535));
    list.addListener (this);
    addAndMakeVisible (list);

    // Each button is paired with the hover text that libButEntered puts on the status line. DONE's
    // text is empty, so hovering over it leaves the line blank.
    const std::pair<LibBut*, const char*> buttons[] = {
        { &loadButton, "Load Preset or preset bank from files." },
        { &saveButton, "Save the current preset or preset bank." },
        { &renameButton, "Rename the current preset." },
        { &setCurrentButton, "Import current preset to the preset bank." },
        { &doneButton, "" },
    };
    for (const auto& [button, help] : buttons)
    {
        button->setHelpText (help);
        button->addListener (this);
        addAndMakeVisible (button);
    }

    status.setBackgroundColour (juce::Colours::transparentBlack);
    status.setTextColour (juce::Colour (0xffcebdbd));
    addAndMakeVisible (status);

    setSize (500, 600);
    // Sets RENAME's visibility from the initial selection, so it is shown only once a row is
    // chosen.
    updateButtons();
}

// The list and the buttons are unregistered before members are destroyed, so none of them keeps a
// pointer to this panel while it is torn down.
Plugin_Bank::~Plugin_Bank()
{
    list.removeListener (this);
    for (auto* b : { &loadButton, &saveButton, &renameButton, &setCurrentButton, &doneButton })
        b->removeListener (this);
}

LibBut& Plugin_Bank::getButton (int id) noexcept
{
    switch (id)
    {
        case loadId:       return loadButton;
        case saveId:       return saveButton;
        case renameId:     return renameButton;
        case setCurrentId: return setCurrentButton;
        // Any other id, including applyId (which has no button), returns DONE.
        default:           return doneButton;
    }
}

int Plugin_Bank::currentPreset() const
{
    // Returns CurrentSound::noPreset when the sound came from outside the bank, such as the
    // library, a group or a file.
    return engine.getCurrentSound().presetIndex();
}

juce::String Plugin_Bank::savedName() const
{
    // the preset the sound is, or, from elsewhere, the sound itself: no preset is stored then
    const auto index = currentPreset();
    return index != CurrentSound::noPreset ? presetName (index) : Bank_Program::nameFrom (engine.getCurrentSound().withEdits()).trim();
}

juce::String Plugin_Bank::presetName (int index) const
{
    return Bank_Program::nameFrom (engine.getPluginBank().programRecord (index)).trim();
}

//==============================================================================
void Plugin_Bank::resized()
{
    const auto w = getWidth(), h = getHeight();
    // The list sits at (20, 10) and is 15 rows of 34 pixels tall, which is 510 pixels.
    list.setBounds (LibraryLayout::listX, LibraryLayout::listY, LibraryLayout::listWidth, LibraryLayout::rowHeight * LibraryLayout::visibleRows);
    // The buttons form a 100-pixel column that starts 120 pixels from the right edge, leaving a
    // 20-pixel margin.
    const auto x = w - LibraryLayout::buttonsFromRight;
    loadButton.setBounds (x, 10, LibraryLayout::buttonWidth, LibraryLayout::buttonHeight);
    saveButton.setBounds (x, 50, LibraryLayout::buttonWidth, LibraryLayout::buttonHeight);
    // The lower buttons are anchored to the height. At h = 600, SET CURRENT is at y 430, RENAME at
    // 470 and DONE at 526.
    setCurrentButton.setBounds (x, h - 170, LibraryLayout::buttonWidth, LibraryLayout::buttonHeight);
    renameButton.setBounds (x, h - 130, LibraryLayout::buttonWidth, LibraryLayout::buttonHeight);
    doneButton.setBounds (x, h - 40 - LibraryLayout::buttonHeight, LibraryLayout::buttonWidth, LibraryLayout::buttonHeight);
    status.setBounds (400, h - 30 - 24, 400, 24);

    // Only the overlays that have already been created are resized. Each one covers the whole
    // panel, hiding the list and buttons while it is shown.
    for (juce::Component* overlay : { (juce::Component*) renameBox.get(), (juce::Component*) setCurrentBox.get() })
        if (overlay != nullptr)
            overlay->setBounds (getLocalBounds());
}

void Plugin_Bank::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff262424));

    // Between the list and the buttons: the preset the host and the panel play now, on a display
    // like the edit bar's, and what the buttons do with it.
    const auto left = LibraryLayout::listX + LibraryLayout::listWidth + 40, right = getWidth() - LibraryLayout::buttonsFromRight - 30;
    // The space between the list and the buttons must be at least 200 pixels. At the initial width
    // of 500, left is 394 and right is 350, so nothing is drawn. At a width of 900, the space is
    // 356 pixels and the display is capped at 320.
    if (right - left < 200)
        return;

    const auto display = juce::Rectangle<float> ((float) left, 20.0f, (float) juce::jmin (320, right - left), 64.0f);
    if (const auto lcd = Artwork::get ("lcd_png"); lcd.isValid())
        g.drawImage (lcd, display);
    else
        g.fillAll (juce::Colour (0xff0e2a26));

    // A sound from elsewhere (the library, a group, a file) is named as itself: no preset is current.
    const auto index = currentPreset();
    const auto isPreset = index != CurrentSound::noPreset;
    // A preset shows its stored record, so edits not yet stored do not appear here. A sound from
    // elsewhere shows the edit buffer with its edits.
    const auto record = isPreset ? engine.getPluginBank().programRecord (index) : engine.getCurrentSound().withEdits();
    const auto text = display.reduced (14.0f, 8.0f);
    g.setColour (Palette::displayText);
    g.setFont (Artwork::arial (13.0f));
    // The index counts from zero, so preset 0 is shown as "PRESET 1 OF 40".
    g.drawText (isPreset ? "PRESET " + juce::String (index + 1) + " OF " + juce::String (numPresets) : juce::String ("NO PRESET CURRENT"),
                text.withHeight (18.0f), juce::Justification::centredLeft, false);
    g.setColour (juce::Colour (0xffb8d8cc));
    g.setFont (Artwork::arial (12.0f));
    // The category byte is read from the record and right-aligned on the same 18-pixel row as the
    // heading.
    g.drawText (ValueFormat::categoryName (record[(size_t) DSI_Program::categoryOffset]), text.withHeight (18.0f),
                juce::Justification::centredRight, true);
    g.setColour (Palette::displayText);
    g.setFont (Artwork::arial (20.0f));
    // The name fills the display below its top 22 pixels.
    g.drawText (Bank_Program::nameFrom (record).trim(), text.withTrimmedTop (22.0f), juce::Justification::centredLeft, true);

    g.setColour (juce::Colour (0xff9a9690));
    g.setFont (Artwork::arial (13.0f));
    const char* const lines[] = {
        "The 40 presets travel with your project.",
        "Click one to play it and edit it on the panel.",
        "SET CURRENT keeps the sound you made in a preset.",
        "LOAD and SAVE read and write preset and bank files.",
    };
    // The help lines start 24 pixels under the display and are spaced 22 pixels apart.
    auto y = display.getBottom() + 24.0f;
    for (const auto* line : lines)
    {
        g.drawText (line, juce::Rectangle<float> (display.getX(), y, (float) (right - left), 18.0f), juce::Justification::centredLeft, true);
        y += 22.0f;
    }
}

void Plugin_Bank::updateButtons()
{
    // RENAME acts on the selected row, so it is hidden while nothing is selected.
    renameButton.setVisible (list.getSelectedRow() >= 0);
    // the display of the current preset follows every change that passes here
    repaint();
}

//==============================================================================
void Plugin_Bank::selectCurrentPreset()
{
    const auto index = currentPreset();
    // Returns early when the row is already selected, which avoids scrolling the list again.
    if (list.getSelectedRow() == index)
        return;
    if (index == CurrentSound::noPreset)
    {
        // no row stands for a sound from elsewhere
        list.deselectQuietly();
        updateButtons();
        return;
    }
    // Selects the row quietly, so the list does not report this selection as a user click that
    // would set the program again.
    list.selectQuietly (index);
    // Scrolls the list so the current preset is the first row in view.
    list.setFirstVisibleRow (index);
    updateButtons();
}

void Plugin_Bank::presetsChanged()
{
    selectCurrentPreset();
    // Repaints the list even when the selection is unchanged, because names or categories may have
    // changed.
    list.repaint();
}

void Plugin_Bank::moveSelection (int delta)
{
    // With no selection (-1), Down gives row 0 and Up gives -2, which is ignored. At row 39, Down
    // gives 40, which is also ignored.
    const auto row = list.getSelectedRow() + delta;
    if (juce::isPositiveAndBelow (row, numPresets))
        list.selectByKey (row);
}

void Plugin_Bank::plugFileEvent (int, int)
{
    // a click, and the right-click after it, both make the preset current
    updateButtons();
    // Clicking the preset that is already current does not call setCurrentProgram again.
    if (list.getSelectedRow() >= 0 && list.getSelectedRow() != currentPreset())
        processor.setCurrentProgram (list.getSelectedRow());
}

void Plugin_Bank::plugFileDoubleClicked()
{
    // With no onDone set, a double-click does nothing.
    if (onDone)
        onDone();
}

//==============================================================================
void Plugin_Bank::libButClicked (LibBut*, int id)
{
    switch (id)
    {
        case loadId:
            // chooseFromMenu, when set, picks the item in place of the user. The callback routes
            // the chosen item to loadMenuChosen.
            MenuChoice::show (makeLoadMenu(), &loadButton, *this, chooseFromMenu, [this] (int item) { loadMenuChosen (item); });
            break;
        case saveId:
            MenuChoice::show (makeSaveMenu(), &saveButton, *this, chooseFromMenu, [this] (int item) { saveMenuChosen (item); });
            break;
        case renameId:
        {
            const auto index = list.getSelectedRow();
            // With no selection, nothing opens. The button is hidden then anyway.
            if (index < 0)
                break;
            // The box is created once and then hidden between uses. It shares the panel's menu
            // chooser.
            if (renameBox == nullptr)
            {
                renameBox = std::make_unique<TextInputCont>();
                renameBox->addListener (this);
                renameBox->chooseFromMenu = chooseFromMenu;
                addChildComponent (*renameBox);
            }
            renameBox->setBounds (getLocalBounds());
            renameBox->setVisible (true);
            // The preset's stored category is passed to the box. renameId and the index come back
            // to textOk as requestCode and requestValue.
            const auto category = (int) engine.getPluginBank().programRecord (index)[DSI_Program::categoryOffset];
            renameBox->open ("Rename " + presetName (index) + ":", presetName (index), "CANCEL", "OK", {}, category, renameId, index);
            // an editor not on screen (a host that has not shown it yet) has nowhere to put the keys
            if (renameBox->getField().isShowing())
                renameBox->getField().grabKeyboardFocus();
            break;
        }
        case setCurrentId:
            openSetCurrent();
            break;
        default:
            break; // DONE is the window's
    }
}

void Plugin_Bank::libButEntered (LibBut* button, int)
{
    // Shows the hover text for the button the pointer entered. libButLeft clears it again.
    status.setText (button->getHelpText());
}

void Plugin_Bank::libButLeft (LibBut*, int)
{
    status.setText ({});
}

//==============================================================================
juce::PopupMenu Plugin_Bank::makeLoadMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (loadPresetFile, "Load Preset file (.fxp)");
    menu.addItem (loadBankFile, "Load Preset bank file (.fxb)");
    menu.addSeparator();
    menu.addItem (loadGroupFile, "Load Program Group from File");
    // Adds the "Load From" group items, whose ids run from loadGroupBase; group g gets id
    // loadGroupBase + g.
    GroupMenus::addLoadFromGroupItems (menu, loadGroupBase);
    return menu;
}

juce::PopupMenu Plugin_Bank::makeSaveMenu() const
{
    juce::PopupMenu menu;
    // Labels the item with the current preset's name, or the sound's own name when no preset is
    // current.
    menu.addItem (savePreset, "Save " + savedName() + " as Preset file (.fxp)");
    menu.addItem (saveBank, "Save all as Preset bank file (.fxb)");
    return menu;
}

void Plugin_Bank::presetsReplaced()
{
    list.repaint();
    updateButtons();
    // Tells the host that the programs changed, so it can reread their names.
    processor.updateHostDisplay (juce::AudioProcessor::ChangeDetails().withProgramChanged (true));
}

void Plugin_Bank::loadMenuChosen (int id)
{
    if (id == loadPresetFile || id == loadBankFile)
    {
        const auto bank = id == loadBankFile;
        // The file is chosen asynchronously. Everything after the choice runs in the callback,
        // which keeps only this and the bank flag.
        fileMan.chooseFile (FileMan::Mode::open, bank ? FileMan::presetBank : FileMan::preset, {}, [this, bank] (bool chosen)
        {
            if (! chosen)
                return;
            if (! fileMan.readChosen())
                return status.setText (fileMan.refusal);
            const juce::File file (fileMan.chosenPath);
            const auto& bytes = fileMan.fileData;
            if (bank)
            {
                auto result = juce::Result::ok();
                // The bank load is wrapped in the presetBank history, so replacing the whole bank
                // is a single undo step. changed is false when the loaded presets equal the old
                // ones.
                const auto changed = processor.getSoundHistory().replaceStored (SoundHistory::presetBank, "Load Preset Bank", [&]
                {
                    result = processor.loadPresetBank (bytes.getData(), bytes.getSize());
                });
                // a file too short to be one is refused whole, and said so
                status.setText (! result.wasOk() ? "NOT LOADED: " + result.getErrorMessage()
                                : changed       ? SoundHistory::undoableText (juce::String (numPresets) + " presets replaced from " + file.getFileName())
                                                : "Loaded " + file.getFileName() + ": the presets were the same");
                // Refreshes the list even when the load was refused, so it always matches the
                // bank.
                presetsReplaced();
                return;
            }
            // A single preset file is loaded directly, without being recorded in the sound
            // history.
            const auto result = processor.loadPresetFile (bytes.getData(), bytes.getSize());
            status.setText (result.wasOk() ? "Loaded " + file.getFileName() : "NOT LOADED: " + result.getErrorMessage());
            presetsReplaced();
        });
        return;
    }

    if (id == loadGroupFile)
    {
        fileMan.loadGroupFile ([this] (bool loaded)
        {
            if (! loaded)
            {
                // An empty refusal means the user cancelled, so the status is left unchanged.
                if (fileMan.refusal.isNotEmpty())
                    status.setText (fileMan.refusal);
                return;
            }
            // Only as many presets as the group holds are replaced. For example, a 12-program file
            // replaces presets 1 to 12 and keeps the rest. Programs beyond the bank's size are
            // dropped.
            const auto count = juce::jmin ((int) fileMan.groupRecords.size(), numPresets);
            const auto from = juce::File (fileMan.chosenPath).getFileName();
            replacePresets ("Load Presets From " + from, juce::String (count) + " presets replaced from " + from, [&]
            {
                for (int k = 0; k < count; ++k)
                    engine.getPluginBank().storeProgram (k, fileMan.groupRecords[(size_t) k]);
            });
        });
        return;
    }

    // Ids 10 to 19 stand for groups 0 to 9. For example, id 13 loads group 3.
    if (id >= loadGroupBase && id < loadGroupBase + 10)
    {
        const auto groupIndex = id - loadGroupBase;
        const auto from = ProgramLocation::groupName (groupIndex);
        replacePresets ("Load Presets From " + from, juce::String (numPresets) + " presets replaced from " + from, [&]
        {
            auto& group = engine.getInstrumentBank (groupIndex);
            // Copies the group's first numPresets programs into the bank's slots in the same
            // order.
            for (int k = 0; k < numPresets; ++k)
                engine.getPluginBank().storeProgram (k, group.programRecord (k));
        });
    }
}

void Plugin_Bank::undoOrRedo (bool redo)
{
    auto& history = processor.getSoundHistory();
    // The description is read before the step runs, so the status names the step that was undone
    // or redone.
    const auto what = redo ? history.getRedoDescription() : history.getUndoDescription();
    if (redo ? history.redo() : history.undo())
        status.setText ((redo ? "Redone: " : "Undone: ") + what);
    else
        status.setText (redo ? "Nothing to redo" : "Nothing to undo");
    // Refreshes even when there was nothing to undo.
    presetsReplaced();
}

void Plugin_Bank::replacePresets (const juce::String& step, const juce::String& done, const std::function<void()>& change)
{
    const auto changed = processor.getSoundHistory().replaceStored (SoundHistory::presetBank, step, change);
    // When changed is false, the status says the presets were the same.
    status.setText (changed ? SoundHistory::undoableText (done) : done + ": they were the same");
    presetsReplaced();
}

void Plugin_Bank::saveMenuChosen (int id)
{
    if (id == savePreset)
    {
        // The preset's name, or the sound's own name, is offered as the default file name.
        fileMan.chooseFile (FileMan::Mode::save, FileMan::preset, savedName(), [this] (bool chosen)
        {
            if (! chosen)
                return;
            // the current preset, if the sound is one, takes the sound with its edits
            writeUserFile (processor.presetFile());
            // Repaints the list after saving.
            list.repaint();
        });
    }
    else if (id == saveBank)
    {
        fileMan.chooseFile (FileMan::Mode::save, FileMan::presetBank, "Prophet 5 Preset Bank", [this] (bool chosen)
        {
            // A cancelled choice writes nothing.
            if (chosen)
                writeUserFile (processor.presetBankFile());
        });
    }
}

void Plugin_Bank::writeUserFile (const juce::MemoryBlock& bytes)
{
    // The path comes from the chooser's last choice.
    const juce::File file (fileMan.chosenPath);
    // writeFile returns false when the file could not be written, and the status line then says
    // so.
    status.setText (writeFile (file, bytes.getData(), bytes.getSize()) ? "Saved " + file.getFileName()
                                                                        : "NOT SAVED: " + file.getFileName() + " could not be written");
}

//==============================================================================
void Plugin_Bank::textOk (int requestCode, int requestValue)
{
    // The box is hidden first, so an OK with a stale code or an index out of range still closes
    // it. For example, requestValue 40 is ignored.
    if (renameBox != nullptr)
        renameBox->setVisible (false);
    if (requestCode != renameId || ! juce::isPositiveAndBelow (requestValue, numPresets) || renameBox == nullptr)
        return;

    // an empty name changes only the category; the sound, if it is this preset, is renamed with it
    engine.getCurrentSound().renamePreset (requestValue, renameBox->getText(), juce::jmax (0, renameBox->getCategory()));
    list.repaint();
    updateButtons();
    // Tells the host that the programs changed, so it rereads the renamed preset's name.
    processor.updateHostDisplay (juce::AudioProcessor::ChangeDetails().withProgramChanged (true));
}

void Plugin_Bank::textCancel (int, int)
{
    if (renameBox != nullptr)
        renameBox->setVisible (false);
}

void Plugin_Bank::openSetCurrent()
{
    if (setCurrentBox == nullptr)
    {
        // Created once with the bank, so the box can offer its presets as destinations. It is kept
        // for later uses.
        setCurrentBox = std::make_unique<TextSetCurCont> (engine.getPluginBank());
        setCurrentBox->addListener (this);
        setCurrentBox->chooseFromMenu = chooseFromMenu;
        addChildComponent (*setCurrentBox);
    }

    auto name = Bank_Program::nameFrom (engine.getCurrentSound().withEdits());
    // A name starting with "---" or made only of blanks is offered as "Untitled".
    if (name.startsWith ("---") || name.trim().isEmpty())
        name = "Untitled";
    setCurrentBox->setBounds (getLocalBounds());
    // the preset the sound is, else the one chosen in the list last, else the first
    const auto target = currentPreset() != CurrentSound::noPreset ? currentPreset() : juce::jmax (0, list.getSelectedRow());
    setCurrentBox->open (name.trimEnd(), target);
    setCurrentBox->setVisible (true);
    // Raises the overlay above the list and buttons without taking focus. Focus goes to the text
    // field only when it is on screen.
    setCurrentBox->toFront (false);
    // an editor not on screen (a host that has not shown it yet) has nowhere to put the keys
    if (setCurrentBox->getField().isShowing())
        setCurrentBox->getField().grabKeyboardFocus();
}

void Plugin_Bank::setCurOk (int slotIndex)
{
    setCurrentBox->setVisible (false);
    // Stores the sound with the typed name into the chosen slot.
    engine.getCurrentSound().storeAsPreset (slotIndex, setCurrentBox->getText());
    // Makes that slot current, and then selects its row quietly so the list does not set the
    // program a second time.
    processor.setCurrentProgram (slotIndex);
    list.selectQuietly (slotIndex);
    updateButtons();
}

void Plugin_Bank::setCurCancel()
{
    // Only hides the box. The bank and the current sound are left as they were.
    setCurrentBox->setVisible (false);
}
