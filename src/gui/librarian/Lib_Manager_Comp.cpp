/*
 * Hosts two views, the preset bank and the library, switched by tab buttons; each is created on
 * its first showing and then only hidden and shown. Only one view is visible at a time, and
 * layoutViews moves the hidden one off-screen. A press in the header drags the whole window. The
 * key player's keys close the window on Escape and send Ctrl+Z or Ctrl+Y to whichever view is
 * showing, and dropped files the DroppedFile helper accepts go to onFileDropped.
 */
#include "gui/librarian/Lib_Manager_Comp.h"
#include "librarian/DroppedFile.h"
#include "plugin/MorvexAudioProcessor.h"
#include "widgets/Artwork.h"

Lib_Manager_Comp::Lib_Manager_Comp (MorvexAudioProcessor& p, juce::Component& w, FileMan::Chooser c)
    : processor (p), window (w), chooser (std::move (c)), keyPlayer (p.getEngine().getKeyPlayer()), tools (w, true)
{
    keyPlayer.addListener (this);
    addAndMakeVisible (keyPlayer);
    addAndMakeVisible (tools);
    for (auto* tab : { &presetBankTab, &libraryTab })
    {
        tab->addListener (this);
        addAndMakeVisible (tab);
    }

    setSize (500, 620);
    // The preset bank is the first view shown.
    showPresetBank();
}

Lib_Manager_Comp::~Lib_Manager_Comp()
{
    keyPlayer.removeListener (this);
    for (auto* tab : { &presetBankTab, &libraryTab })
        tab->removeListener (this);
    // the library writes its file as it goes
    library.reset();
    presetBank.reset();
}

//==============================================================================
void Lib_Manager_Comp::showPresetBank()
{
    if (library != nullptr)
        library->setVisible (false);
    viewName = "PRESET BANK";
    libraryShowing = false;

    // chooseFromMenu is copied when the view is created, so setting it on this component later
    // does not reach a view already made.
    if (presetBank == nullptr)
    {
        presetBank = std::make_unique<Plugin_Bank> (processor, chooser);
        presetBank->chooseFromMenu = chooseFromMenu;
        // DONE reaches this component as a listener and closes; onDone covers the list's
        // double-click.
        presetBank->getButton (doneId).addListener (this);
        presetBank->onDone = [this] { close(); };
        addChildComponent (*presetBank);
    }

    // The current preset is selected again each time the view is shown.
    presetBank->selectCurrentPreset();
    presetBank->setVisible (true);
    keyPlayer.setPanelCode (presetListPanelCode);
    layoutViews();
    repaint();
}

void Lib_Manager_Comp::showLibrary()
{
    if (presetBank != nullptr)
        presetBank->setVisible (false);
    viewName = "LIBRARY";
    libraryShowing = true;

    if (library == nullptr)
    {
        library = std::make_unique<LibClass> (processor, chooser);
        library->chooseFromMenu = chooseFromMenu;
        library->getButton (doneId).addListener (this);
        library->onDone = [this] { close(); };
        library->getList().onDragOut = [this] (int record)
        {
            const auto& records = library->getModel().records();
            // The range check guards against a record index outside the model's records.
            if (onDragOut && juce::isPositiveAndBelow (record, (int) records.size()))
                onDragOut (records[(size_t) record]);
        };
        addChildComponent (*library);
        // The default library is read only once, when the view is created.
        library->loadDefaultLibrary();
    }

    library->setVisible (true);
    keyPlayer.setPanelCode (libraryPanelCode);
    layoutViews();
    repaint();
}

void Lib_Manager_Comp::opened()
{
    if (libraryShowing)
        return;
    // a look at the list must not be one OK away from overwriting a preset: the store prompt
    // waits until the musician asks for it
    showPresetBank();
}

void Lib_Manager_Comp::moveSelection (int delta)
{
    // Nothing happens if the showing view has not been created.
    if (libraryShowing && library != nullptr)
        library->moveSelection (delta);
    else if (! libraryShowing && presetBank != nullptr)
        presetBank->moveSelection (delta);
}

void Lib_Manager_Comp::close()
{
    // DONE, Escape and a double-click in either list all close through the window tools.
    tools.use (winToolListener::close);
}

//==============================================================================
void Lib_Manager_Comp::resized()
{
    keyPlayer.setBounds (100, 4, 200, 20);
    tools.setBounds (getWidth() - 20 - 18, 6, 18, 22);
    presetBankTab.setBounds (20, 22, 100, 34);
    libraryTab.setBounds (130, 22, 100, 34);
    layoutViews();
}

void Lib_Manager_Comp::layoutViews()
{
    // The views fill the space between a 50-pixel top and a 42-pixel bottom: at 500 by 620 that is
    // (0, 50, 500, 528).
    const auto area = juce::Rectangle<int> (0, 50, getWidth(), juce::jmax (0, getHeight() - 50 - 42));
    for (juce::Component* view : { (juce::Component*) presetBank.get(), (juce::Component*) library.get() })
    {
        if (view == nullptr)
            continue;
        // the hidden view goes out of the way, so nothing of it takes a click
        view->setBounds (view->isVisible() ? area : area.withPosition (-20000, -20000));
    }
}

void Lib_Manager_Comp::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff373535));
    g.setColour (juce::Colour (0xff0a0a0a));
    g.fillRect (0, 4, getWidth(), headerHeight);
    g.setColour (juce::Colour (0xffede9e9));
    g.setFont (Artwork::arial (15.0f));
    g.drawText ("PROPHET~5/10 : " + viewName, 0, 4, getWidth(), headerHeight, juce::Justification::centred, false);
}

//==============================================================================
void Lib_Manager_Comp::mouseDown (const juce::MouseEvent& e)
{
    // Only a press in the header drags; the start positions are in screen coordinates because the
    // window moves under the pointer during the drag.
    dragging = e.y < headerHeight;
    dragStart = e.getScreenPosition();
    windowStart = window.getPosition();
}

void Lib_Manager_Comp::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging)
        window.setTopLeftPosition (windowStart + (e.getScreenPosition() - dragStart));
}

void Lib_Manager_Comp::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (e.y <= headerHeight ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor);
}

void Lib_Manager_Comp::libButClicked (LibBut*, int id)
{
    if (id == presetBankTabId)
        showPresetBank();
    else if (id == libraryTabId)
        showLibrary();
    else if (id == doneId)
        close();
}

bool Lib_Manager_Comp::keyPlayed (int, int key, bool shift, bool, bool ctrl)
{
    // Key 27 is Escape.
    if (key == 27)
    {
        close();
        return true;
    }

    // the editor's undo keys, for what the view showing replaced
    if (ctrl && (key == 'Z' || key == 'z' || key == 'Y' || key == 'y'))
    {
        // Shift with Z, or Y alone, means redo. The keys count as handled even when no view exists
        // yet.
        const auto redo = shift || key == 'Y' || key == 'y';
        if (libraryShowing && library != nullptr)
            library->undoOrRedo (redo);
        else if (! libraryShowing && presetBank != nullptr)
            presetBank->undoOrRedo (redo);
        return true;
    }
    return false;
}

//==============================================================================
bool Lib_Manager_Comp::isInterestedInFileDrag (const juce::StringArray& paths)
{
    // An empty file from firstWanted means none of the paths is wanted.
    return DroppedFile::firstWanted (paths) != juce::File();
}

void Lib_Manager_Comp::filesDropped (const juce::StringArray& paths, int, int)
{
    // The drop position is ignored, and the file goes nowhere unless onFileDropped is set.
    if (const auto file = DroppedFile::firstWanted (paths); file != juce::File() && onFileDropped)
        onFileDropped (file);
}
