/*
 * Runs the library panel: a list of the LibraryModel's filtered records, a category chooser, a
 * name field and LibBut buttons. The model holds the records, selection, filter and undo; this
 * class routes events into it and rebuilds the list through showView, whose rebuilt event brings
 * the chooser, label and buttons up to date and installs the chosen record as the current sound.
 * Every question goes through one shared TextInputCont prompt, whose answers come back to textOk,
 * textNo or textCancel with the request code and type. The default library file is kept in step
 * through syncLibrary, called when the panel shows and on teardown, and loadDefaultLibrary starts
 * the panel's timer.
 */
#include "gui/librarian/LibClass.h"
#include "gui/editor/PanelLook.h"
#include "gui/librarian/GroupMenus.h"
#include "gui/librarian/LibraryLayout.h"
#include "midi/MidiCntrState.h"
#include "model/ParTable.h"
#include "plugin/MorvexAudioProcessor.h"
#include "store/SettingsFolder.h"

namespace
{
constexpr int chooserTop = 50, filterLabelHeight = 24;
// Matches the group ids the load menu reserves from fromGroupBase.
constexpr int numGroups = 10;
}

LibClass::LibClass (MorvexAudioProcessor& p, FileMan::Chooser fileChooser)
    : processor (p), engine (p.getEngine()), fileMan (std::move (fileChooser)),
      model (p.getLibrary())
{
    list.setRowHeight (LibraryLayout::rowHeight);
    list.setRowAreaWidth (LibraryLayout::listWidth - 32);
    list.setColumnWidths (50, 180);
    list.setBackgroundColour (juce::Colour (0xff373535));
    list.setRecordText ([this] (int record) -> LibListView::RowText
    {
        if (! juce::isPositiveAndBelow (record, model.size()))
            return {};
        const auto& r = model.records()[(size_t) record];
        // Each row shows the display name and the category byte read at categoryOffset.
        return { LibraryModel::displayName (r), r[(size_t) LibraryModel::categoryOffset] };
    });
    list.addListener (this);
    addAndMakeVisible (list);

    chooser.addListener (this);
    addAndMakeVisible (chooser);

    PanelLook::styleField (nameField, 15.0f);
    nameField.setTextToShowWhenEmpty ("Find by name", juce::Colour (0xff8a8f99));
    // Each keystroke refilters the model and rebuilds the list.
    nameField.onTextChange = [this]
    {
        model.setNameFilter (nameField.getText());
        showView();
    };
    // Clearing the field fires onTextChange, which clears the model's filter too.
    nameField.onEscapeKey = [this] { nameField.setText ({}); };
    addAndMakeVisible (nameField);

    // Each button with the help text the status line shows while the pointer is on it; DONE has
    // none.
    const std::pair<LibBut*, const char*> buttons[] = {
        { &loadButton, "Load Library or Bank Files" },
        { &saveButton, "Save Library File" },
        { &clearAllButton, "Remove all items from Library" },
        { &applyButton, "Apply selected program and set as the current program" },
        { &renameButton, "Rename selected program in the Library" },
        { &deleteButton, "Delete selected program from the Library" },
        { &addCurrentButton, "Add the current program to the Library" },
        { &doneButton, "" },
    };
    for (const auto& [button, help] : buttons)
    {
        button->setHelpText (help);
        button->addListener (this);
        // Added hidden; only load, add-current and done show at first, the rest follow the model
        // through updateButtons.
        addChildComponent (button);
    }
    for (auto* b : { &loadButton, &addCurrentButton, &doneButton })
        b->setVisible (true);

    for (auto* label : { &filterLabel, &status })
    {
        label->setBackgroundColour (juce::Colours::transparentBlack);
        label->setTextColour (juce::Colour (0xffcebdbd));
        addAndMakeVisible (label);
    }

    setSize (500, 600);
    showView();
}

LibClass::~LibClass()
{
    // The timer stops first so no sync starts during teardown.
    stopTimer();
    // the last changes reach the file while a failure can still be told
    syncLibrary();
    // Listeners are removed from the children before they are destroyed.
    list.removeListener (this);
    chooser.removeListener (this);
    for (auto* b : { &loadButton, &saveButton, &clearAllButton, &applyButton, &renameButton, &deleteButton,
                     &addCurrentButton, &doneButton })
        b->removeListener (this);
    // The prompt exists only once ask has made it.
    if (prompt != nullptr)
        prompt->removeListener (this);
}

LibBut& LibClass::getButton (int id) noexcept
{
    switch (id)
    {
        case loadId:       return loadButton;
        case saveId:       return saveButton;
        case clearAllId:   return clearAllButton;
        case applyId:      return applyButton;
        case renameId:     return renameButton;
        case deleteId:     return deleteButton;
        case addCurrentId: return addCurrentButton;
        // DONE and any id not listed.
        default:           return doneButton;
    }
}

//==============================================================================
void LibClass::resized()
{
    const auto w = getWidth(), h = getHeight();
    // The list's place is fixed by LibraryLayout and its height fits visibleRows rows.
    list.setBounds (LibraryLayout::listX, LibraryLayout::listY, LibraryLayout::listWidth, LibraryLayout::rowHeight * LibraryLayout::visibleRows);

    // The buttons column is measured from the right edge; the top three hang from the top, the
    // others from the bottom.
    const auto x = w - LibraryLayout::buttonsFromRight;
    loadButton.setBounds (x, 10, LibraryLayout::buttonWidth, LibraryLayout::buttonHeight);
    saveButton.setBounds (x, 50, LibraryLayout::buttonWidth, LibraryLayout::buttonHeight);
    clearAllButton.setBounds (x, 90, LibraryLayout::buttonWidth, LibraryLayout::buttonHeight);
    addCurrentButton.setBounds (x, h - 210, LibraryLayout::buttonWidth, LibraryLayout::buttonHeight);
    deleteButton.setBounds (x, h - 170, LibraryLayout::buttonWidth, LibraryLayout::buttonHeight);
    renameButton.setBounds (x, h - 130, LibraryLayout::buttonWidth, LibraryLayout::buttonHeight);
    doneButton.setBounds (x, h - 40 - LibraryLayout::buttonHeight, LibraryLayout::buttonWidth, LibraryLayout::buttonHeight);
    status.setBounds (400, h - 30 - 24, 400, 24);

    // the chooser sits centred between the list and the buttons, as far as there is room
    const auto gap = x - (LibraryLayout::listX + LibraryLayout::listWidth) - chooser.getWidth();
    // Half the free width goes left of the chooser, at least 10 px, e.g. 120 px free puts it 60 px
    // right of the list.
    const auto chooserX = LibraryLayout::listX + LibraryLayout::listWidth + juce::jmax (10, gap / 2);
    chooser.setTopLeftPosition (chooserX, chooserTop);
    filterLabel.setBounds (chooserX, chooserTop - filterLabelHeight - 6, chooser.getWidth(), filterLabelHeight);
    nameField.setBounds (chooserX, chooser.getBottom() + 14, chooser.getWidth() - 10, 28); // as wide as the cells

    // The prompt covers the whole panel.
    if (prompt != nullptr)
        prompt->setBounds (getLocalBounds());
}

void LibClass::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff262424));
}

//==============================================================================
void LibClass::loadDefaultLibrary()
{
    // read once per instance, in the background as its editor opened; a window opened again
    // takes in what the other instances did meanwhile
    if (model.isDefaultLibraryLoaded())
        syncLibrary();
    else
        model.loadDefaultLibrary();
    // The field takes the model's filter without firing onTextChange.
    nameField.setText (model.nameFilter(), false);
    showView();
    startTimer (SharedFileSync::intervalMs);
}

void LibClass::syncLibrary()
{
    // Nothing is done while the model and the file agree.
    if (! model.defaultLibraryOutOfStep())
        return;

    const auto synced = model.syncDefaultLibrary();
    const auto name = model.getDefaultFile().getFileName();
    // A failure is reported to the engine's shared-file record by file name and the view is left
    // as it is.
    if (! synced.ok)
    {
        engine.getSharedFiles().reportFailure (name, synced.reason);
        return;
    }
    engine.getSharedFiles().reportSuccess (name);
    // The list is rebuilt only when the sync took changes from the file.
    if (synced.taken)
        showView();
}

void LibClass::visibilityChanged()
{
    // Becoming visible catches up with what other instances wrote meanwhile.
    if (isShowing())
        syncLibrary();
}

void LibClass::showView()
{
    // the list's rebuilt event brings the counts, the filter label and the buttons up to date
    list.rebuild (juce::Array<int> (model.view().data(), model.numRows()));
}

void LibClass::updateButtons()
{
    saveButton.setVisible (model.canSave());
    clearAllButton.setVisible (model.canClearAll());
    renameButton.setVisible (model.canRename());
    deleteButton.setVisible (model.canDelete());
}

void LibClass::stsFileEvent (int eventCode, int)
{
    // the list owns the selection the user sees; the model follows it
    const auto record = model.select (list.getSelectedRow());
    if (eventCode == StsFile::rebuiltEvent)
    {
        chooser.refresh (model);
        filterLabel.setText (model.filterLabel());
    }
    updateButtons();
    if (record.has_value())
    {
        install (*record);
        updateButtons();
    }
}

void LibClass::stsFileDoubleClicked()
{
    if (onDone)
        onDone();
}

void LibClass::install (const LibraryModel::Record& record)
{
    // Browsing plays the entry and stores it nowhere: no preset is current afterwards, so saving
    // cannot write it over one.
    auto sound = record;
    // Out-of-range values are corrected on the copy; a count above zero is told in the status
    // line.
    if (const auto corrected = ParTable::correctOutOfRange (sound); corrected > 0)
        status.setText (FileMan::correctedText (corrected));
    // Installed as a user change whose source is the library.
    engine.getCurrentSound().replace (sound, InstrumentSync::Origin::user, StoredSource::from (StoredSource::library));
    // The host is told its parameter values changed.
    processor.tellHostValuesChanged();
}

void LibClass::moveSelection (int delta)
{
    // The list follows only when the model actually moved.
    if (model.moveSelection (delta).has_value())
        list.selectByKey (model.selectedRow());
}

void LibClass::categoryChosen (int cell)
{
    // The chosen cell narrows the model's view, and the list is rebuilt to show it.
    model.chooseCell (cell);
    showView();
}

//==============================================================================
void LibClass::libButClicked (LibBut*, int id)
{
    switch (id)
    {
        case loadId:
            // The menu opens under the load button; the chosen item arrives in loadMenuChosen.
            MenuChoice::show (makeLoadMenu(), &loadButton, *this, chooseFromMenu, [this] (int item) { loadMenuChosen (item); });
            break;

        case saveId:
            // Saved with nothing to follow.
            saveLibrary ([] {});
            break;

        case clearAllId:
            // When the model asks, YES saves first and then clears (textOk), NO clears at once
            // (textNo), CANCEL leaves all as it is.
            if (model.clearAllAsks())
                ask ("Save Current Library?", {}, -1, "YES", "NO", "CANCEL", clearRequest, saveFirstType);
            else
                cleared();
            break;

        case renameId:
            // A negative index means nothing is selected, and nothing is asked.
            if (const auto index = model.selectedRecord(); index >= 0)
            {
                const auto& record = model.records()[(size_t) index];
                // The prompt starts with the record's name and category so both can be edited.
                ask (model.renamePrompt(), LibraryModel::displayName (record), record[(size_t) LibraryModel::categoryOffset],
                     "OK", {}, "CANCEL", renameRequest, plainType);
            }
            break;

        case deleteId:
            if (model.canDelete())
                ask (model.deletePrompt(), {}, -1, "OK", {}, "CANCEL", deleteRequest, plainType);
            break;

        case addCurrentId:
        {
            // The current sound with its edits; one the library already holds gets an OK-only
            // notice instead of a name prompt.
            const auto current = engine.getCurrentSound().withEdits();
            if (model.contains (current))
                ask (model.alreadyExistsText (current), {}, -1, {}, "OK", {}, alreadyExists, plainType);
            else
                ask ("Program name:", LibraryModel::quotedName (current), current[(size_t) LibraryModel::categoryOffset],
                     "OK", {}, "CANCEL", addRequest, plainType);
            break;
        }

        default:
            break; // DONE is the window's
    }
}

void LibClass::libButEntered (LibBut* button, int)
{
    // The hovered button's help text shows in the status line until the pointer leaves.
    status.setText (button->getHelpText());
}

void LibClass::libButLeft (LibBut*, int)
{
    status.setText ({});
}

//==============================================================================
juce::PopupMenu LibClass::makeLoadMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (fromLibraryFile, "From Library File");
    menu.addItem (fromGroupFile, "From Program Group File");
    // One "Load From" item per group, ids fromGroupBase + group.
    GroupMenus::addLoadFromGroupItems (menu, fromGroupBase);
    menu.addSeparator();
    menu.addItem (fromPresetBank, "Import from the Preset Bank");
    return menu;
}

void LibClass::loadMenuChosen (int item)
{
    if (item == fromLibraryFile)
    {
        fileMan.chooseFile (FileMan::Mode::open, FileMan::library, {}, [this] (bool chosen)
        {
            if (! chosen)
                return;
            // An unreadable file shows the refusal and merges nothing.
            if (! fileMan.readChosen())
                return status.setText (fileMan.refusal);
            // The file's form is judged from its name.
            merged (model.loadLibraryFile (fileMan.fileData.getData(), fileMan.fileData.getSize(), FileMan::formOf (juce::File (fileMan.chosenPath))));
        });
    }
    else if (item == fromGroupFile)
    {
        fileMan.loadGroupFile ([this] (bool loaded)
        {
            // A failed load with no refusal text shows nothing.
            if (loaded)
                merged (model.loadGroupFile (fileMan.groupRecords));
            else if (fileMan.refusal.isNotEmpty())
                status.setText (fileMan.refusal);
        });
    }
    else if (item >= fromGroupBase && item < fromGroupBase + numGroups)
    {
        // The item minus fromGroupBase is the group index, 0..numGroups - 1.
        merged (model.loadGroup (engine.getInstrumentBank (item - fromGroupBase)));
    }
    else if (item == fromPresetBank)
    {
        // The plugin's preset bank loads like an instrument group.
        merged (model.loadGroup (engine.getPluginBank()));
    }
}

void LibClass::merged (LibraryModel::Merge result)
{
    // A replace is reported at once; askAppend waits for the user; any other result does nothing
    // here.
    if (result == LibraryModel::Merge::replaced)
        imported (model.lastImport());
    else if (result == LibraryModel::Merge::askAppend)
        ask ("Append Programs?", {}, -1, "YES", "NO", "CANCEL", mergeRequest, appendType);
}

void LibClass::imported (const LibraryModel::Added& added)
{
    showView();
    // a replace can be taken back; an append adds only what was not there
    status.setText (model.canUndo() ? model.undoableText() : added.text());
}

void LibClass::cleared()
{
    // The status then says the clear can be undone.
    model.clearAll();
    showView();
    status.setText (model.undoableText());
}

void LibClass::undoOrRedo (bool redo)
{
    // The name is taken before undo or redo changes what it refers to.
    const auto what = model.undoName();
    if (redo ? model.redo() : model.undo())
    {
        showView();
        status.setText ((redo ? "Redone: " : "Undone: ") + what);
    }
    else
    {
        status.setText (redo ? "Nothing to redo" : "Nothing to undo");
    }
    // The buttons are refreshed whether or not anything was undone.
    updateButtons();
}

void LibClass::saveLibrary (std::function<void()> then)
{
    fileMan.chooseFile (FileMan::Mode::save, FileMan::library, "Untitled", [this, then = std::move (then)] (bool chosen)
    {
        // a replace or a clear waiting for this save goes ahead only once the library is safe
        if (! chosen)
            return status.setText ("Not saved: the library is as it was");
        const juce::File file (fileMan.chosenPath);
        // An empty byte block writes nothing and sets no status, yet the following step still
        // runs.
        if (const auto bytes = model.fileBytes(); bytes.getSize() > 0)
        {
            // A failed write returns before then(), so a waiting replace or clear does not happen.
            if (! writeFile (file, bytes.getData(), bytes.getSize()))
                return status.setText ("Could not save " + file.getFileName() + ": the library is as it was");
            status.setText ("Saved " + file.getFileName());
        }
        then();
    });
}

//==============================================================================
void LibClass::ask (const juce::String& text, const juce::String& fieldText, int category,
                    const juce::String& okCaption, const juce::String& noCaption, const juce::String& cancelCaption,
                    int requestCode, int requestType)
{
    // The prompt is made on first use and reused for every later question.
    if (prompt == nullptr)
    {
        prompt = std::make_unique<TextInputCont>();
        prompt->addListener (this);
        addChildComponent (*prompt);
    }
    prompt->chooseFromMenu = chooseFromMenu;
    prompt->setBounds (getLocalBounds());
    // the questions that only want an answer have no name to type
    const auto withField = category >= 0;
    prompt->getField().setVisible (withField);
    // Captions go in the order cancel, OK, no; an empty caption is passed for a button the
    // question does not offer.
    prompt->open (text, fieldText, cancelCaption, okCaption, noCaption, category, requestCode, requestType);
    prompt->setVisible (true);
    // Brought to the front without taking focus; the field takes it below.
    prompt->toFront (false);
    if (withField && prompt->isShowing())
        // an editor not on screen (a host that has not shown it yet) has nowhere to put the keys
        if (prompt->getField().isShowing())
            prompt->getField().grabKeyboardFocus();
}

void LibClass::textOk (int requestCode, int requestType)
{
    // Hidden first; a follow-up ask can show it again.
    prompt->setVisible (false);
    switch (requestCode)
    {
        case mergeRequest:
            // YES to "Append" appends; YES to "Save the Current Library?" saves and then replaces.
            if (requestType == appendType)
            {
                imported (model.mergePending (LibraryModel::MergeMode::append));
            }
            else
                saveLibrary ([this] { imported (model.mergePending (LibraryModel::MergeMode::replace)); });
            break;

        case clearRequest:
            saveLibrary ([this] { cleared(); });
            break;

        case deleteRequest:
            // The list is rebuilt only when a record was deleted.
            if (model.deleteSelected())
                showView();
            break;

        case renameRequest:
            // Renamed with the typed text and the chosen category.
            if (model.renameSelected (prompt->getText(), prompt->getCategory()))
                showView();
            break;

        case addRequest:
        {
            const auto added = model.addCurrent (engine.getCurrentSound().withEdits(), prompt->getText(), prompt->getCategory());
            // Read before showView, whose rebuilt event makes the model select the list's row
            // again.
            const auto row = model.selectedRow();
            showView();
            if (added.has_value())
            {
                // The new entry is scrolled to the top and selected.
                list.setFirstVisibleRow (row);
                list.selectByKey (row);
            }
            break;
        }

        default:
            break;
    }
    updateButtons();
}

void LibClass::textNo (int requestCode, int requestType)
{
    prompt->setVisible (false);
    // NO to "Append" asks whether to save first; its YES saves then replaces, its NO replaces at
    // once below, its CANCEL drops the merge.
    if (requestCode == mergeRequest && requestType == appendType)
        ask ("Save the Current Library?", {}, -1, "YES", "NO", "CANCEL", mergeRequest, saveFirstType);
    else if (requestCode == mergeRequest)
    {
        // NO to saving first: the replace goes ahead unsaved.
        imported (model.mergePending (LibraryModel::MergeMode::replace));
    }
    else if (requestCode == clearRequest)
    {
        // NO to saving first: the library is cleared unsaved.
        cleared();
    }
    updateButtons();
}

void LibClass::textCancel (int, int)
{
    // Cancel only hides the prompt.
    prompt->setVisible (false);
    updateButtons();
}
