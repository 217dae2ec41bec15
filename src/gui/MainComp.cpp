/*
 * Builds the editor's whole window: an application bar, a zoomable front panel, an edit bar with
 * envelope graphs and a keyboard strip that can be moved, plus overlays for about, the group
 * manager, writing, MIDI setup, the program finder and transfer progress, and a separate library
 * window. Engine state changes only trigger an async update; handleAsyncUpdate then drains the
 * engine's queued event codes and apply() turns each one into view updates. Buttons, change
 * broadcasters, grid events and the key player's shortcuts all lead into toggle and close methods.
 * These set the active panel code on the key player, close competing overlays and hand the keys
 * back to the player afterwards. Closed overlays are retired, not deleted on the spot, and a
 * running transfer or its unread report keeps the other overlays shut.
 */
#include "gui/MainComp.h"
#include "gui/Artwork.h"
#include "gui/EditorLayout.h"
#include "gui/GroupMenus.h"
#include "gui/PanelLegend.h"
#include "gui/WriteSnd.h"
#include "groups/FactoryData.h"
#include "model/DSI_Program.h"
#include "groups/ProgramLocation.h"
#include "plugin/MorvexAudioProcessor.h"
#include "plugin/MorvexAudioProcessorEditor.h"

namespace
{
// The functions the bar offers so far; each arrives in the bar with the panel it opens.
const juce::Array<int> barFunctions { AppBar::banksId, AppBar::fileId, AppBar::editId, AppBar::midiId, AppBar::paramId,
                                      AppBar::sendId, AppBar::recvId, AppBar::writeId, AppBar::modelId };

// statusText takes one of these two when the engine reports online or offline; the status line
// falls back to it when no notice or transfer pace is shown.
const juce::String onlineText = "SEQUENTIAL:  PROPHET~5/10 ON-LINE";
const juce::String offlineText = "SEQUENTIAL:  PROPHET~5/10 OFF-LINE";
// Shown when the engine drops a host SysEx message as too long to pass on; the engine is told
// afterwards that the notice was shown.
const juce::String hostThruDroppedText = "HOST SYSEX TOO LONG: NOT SENT ON";
const juce::String notSentText = "Not connected: edit not sent";
// How long noticeEnd runs after each showNotice, in milliseconds.
constexpr int noticeMs = 4000;
}

//==============================================================================
MainComp::MainComp (MorvexAudioProcessor& p, int width, int height)
    : processor (p), engine (p.getEngine()),
      panelTexture (Artwork::get ("panel_png")), woodCheek (Artwork::get ("wood_cheek_png"))
{
    // paint fills every pixel, with the tiled panel texture or a solid colour, so the component
    // can declare itself opaque.
    setOpaque (true);
    // Keys that no child takes reach keyPressed here and are passed on to the keyboard's key
    // player.
    setWantsKeyboardFocus (true);

    // the application bar, listened to by its buttons, its menu button and its channel label
    appBar = std::make_unique<AppBar> (processor, barFunctions);
    // The bar keeps this full-width, barHeight-tall place until the first layout gives it its
    // computed area.
    appBar->setBounds (0, 0, width, barHeight);
    addAndMakeVisible (*appBar);
    // A change from the channel label opens the channel menu; a change from the menu button opens
    // the library window (see changeListenerCallback).
    appBar->getChannelLabel().addChangeListener (this);
    appBar->getMenuButton().addChangeListener (this);
    appBar->showChannel (engine.getMidiChannel());
    for (auto* b : appBar->getButtons())
        b->addListener (this);

    // The engine calls engineStateChanged, which only queues an async update; the matching removal
    // is in the destructor.
    engine.addStateListener (this);
    // Loaded before the edit bar is built, because the edit bar is handed the envelope background
    // image from these panel images.
    processor.getPanelImages().load();

    // the group manager, hidden until opened
    groupManager = std::make_unique<BankComp> (processor);
    // Added hidden; toggleGroupManager shows it and closeGroupManager hides it again and parks it
    // off to the left.
    addChildComponent (*groupManager);
    // Grid selections come back through gridEvent, the OK button through stsButtonClicked, and the
    // manager's own commands through changeListenerCallback into groupManagerCommand.
    groupManager->getGrid().addListener (this);
    groupManager->getOkButton().addListener (this);
    groupManager->addChangeListener (this);

    // the size: the stored one when plausible, else the window's own rule already gave it
    auto& settings = engine.getSettings();
    // built is still false here, so the resized() this may cause returns at once; the real layout
    // runs once every child exists.
    setSize (width, height);

    // the front panel, hidden until it is placed
    const auto storedZoom = juce::jlimit (0.5f, 1.0f, (float) settings.getInt (SettingsBlock::editorScaleOffset) / 1000.0f);
    editorPanel = std::make_unique<EditorPanel> (processor, storedZoom);
    addChildComponent (*editorPanel);
    editorPanel->getZoomHandle().addChangeListener (this);
    // A click on the program display toggles the group manager.
    editorPanel->getSurface().getProgramDisplay().addChangeListener (this);
    {
        // The first six programmer keys get these tips in order; the later keys get a numbered
        // one.
        const char* tips[] = { "PRESET: the group manager (F6)", "RECORD: write the program into a memory slot (Ctrl+W)",
                               "FACTORY: the factory groups", "GLOBALS: the instrument's global settings",
                               "GROUP SELECT: then a group 1-5, a bank 1-5 and a program 1-8",
                               "BANK SELECT: then a bank 1-5 and a program 1-8" };
        auto& surface = editorPanel->getSurface();
        for (int k = 0; k < PanelLegend::numProgrammerKeys; ++k)
        {
            auto& key = surface.getProgrammerKey (k);
            key.addChangeListener (this);
            // Key 6 gets "Program 1 of the bank", key 8 gets "Program 3 of the bank", and so on.
            key.setTooltip (k < 6 ? juce::String (tips[k]) : "Program " + juce::String (k - 5) + " of the bank");
        }
    }

    // the edit bar, whose envelope graphs the front panel moves through the processor
    editBar = std::make_unique<EditBar> (engine, processor.getPanelImages().envelopeBackground);
    editBar->setBounds (0, 0, width, barHeight);
    addAndMakeVisible (*editBar);
    editBar->getEnvelopesButton().addListener (this);
    editBar->getCompareButton().addListener (this);
    // Undo, redo and compare changes in the sound history update the compare button and the
    // panel's edit marks through showEdits.
    processor.getSoundHistory().addChangeListener (this);
    auto& envelopes = editBar->getEnvPanel();
    envelopes.getFilterGraph().addChangeListener (this);
    envelopes.getAmplifierGraph().addChangeListener (this);
    // The processor keeps pointers to both graphs; the destructor clears them before the edit bar
    // that owns the graphs is destroyed.
    processor.setEnvelopeGraphs (&envelopes.getFilterGraph(), &envelopes.getAmplifierGraph());

    // the keyboard strip, whose key player hands the editor its shortcuts
    keyboard = std::make_unique<KeyBrd> (engine);
    // Added hidden and made always-on-top before being shown, so the strip stays above the panel;
    // overlays that set the flag later call keyboard->toFront where it must stay in front of them.
    addChildComponent (*keyboard);
    keyboard->addChangeListener (this);
    // The key player reports shortcuts through keyPlayed.
    keyboard->getKeyPlayer().addListener (this);
    keyboard->setAlwaysOnTop (true);
    keyboard->setVisible (true);

    // A first place for the panel, replaced by the computed area when layout runs below.
    editorPanelBounds = { 0, barHeight, width, panelBaseHeight };
    editorPanel->setBounds (editorPanelBounds);
    editorPanel->setVisible (true);

    // Only on the first editor the engine sees, and with an auto-close time, unlike the About menu
    // item, which passes 0.
    if (engine.firstEditorOpened())
        toggleAbout (aboutAutoCloseMs);

    // Fills the surface, the programmer display, the envelope panel and the compare state from the
    // engine before anything is laid out.
    apply ({ StateEvent::Decoded::programChanged });

    // From here resized() does the full layout.
    built = true;
    layout();
    editorPanel->layoutPanel();
    // The instrument's answer carries its globals and an online event, which sets the status line.
    engine.requestGlobals();

    // A transfer runs in the engine: one still running, or one that ended while no editor was
    // open, is shown now.
    if (engine.isBusy())
        showTransfer();
    else if (engine.getTransferStatus().unseen)
        transferEnded();
}

// Teardown order matters: listeners and raw pointers into children are removed before the children
// go.
MainComp::~MainComp()
{
    // the library window first: the library writes its file as it goes
    if (libraryWindow != nullptr)
    {
        // The library window's tools and key player are unhooked before it is destroyed so neither
        // calls back into a half-destroyed editor.
        libraryWindow->getContent().getWindowTools().removeListener (this);
        libraryWindow->getContent().getKeyPlayer().removeListener (this);
        libraryWindow.reset();
    }
    // No pace tick and no queued engine event may run once the children start to go.
    stopTimer();
    cancelPendingUpdate();
    engine.removeStateListener (this);
    processor.getSoundHistory().removeChangeListener (this);
    // The processor must not keep pointers into the edit bar's graphs, which are destroyed below.
    processor.setEnvelopeGraphs (nullptr, nullptr);
    // Children are reset directly instead of through their close methods, which would touch the
    // key player and the active panel code.
    groupManager.reset();
    editorPanel.reset();
    // The host closing the window with the setup open closes the setup too: the ports chosen in
    // it are kept as when the setup is closed by hand.
    if (midiSetup != nullptr)
        engine.savePortSettings();
    midiSetup.reset();
    aboutPanel.reset();
    writePanel.reset();
    finder.reset();
    progress.reset();
    editBar.reset();
    keyboard.reset();
    appBar.reset();
}

//==============================================================================
// Layout

void MainComp::resized()
{
    // The constructor calls setSize before the children it lays out exist.
    if (! built)
        return;

    layout();
    // Listeners of this component hear of the new size before resized() returns.
    sendSynchronousChangeMessage();
}

void MainComp::layout()
{
    // A resize from outside ends any drag of the zoom handle before the areas are computed again.
    editorPanel->getZoomHandle().setReleased();
    arrange();
}

void MainComp::arrange()
{
    auto& settings = engine.getSettings();
    const auto w = getWidth(), h = getHeight();
    // While the group manager is open the zoom keeps its value, so the parked panel keeps its
    // size; otherwise it is read back from the settings in thousandths.
    if (! groupManagerOpen)
        zoom = juce::jlimit (EditorLayout::minZoom, EditorLayout::maxZoom,
                             (float) settings.getInt (SettingsBlock::editorScaleOffset) / 1000.0f);
    // One call gives every area for this window size, zoom and mode.
    const auto areas = EditorLayout::compute (w, h, zoom, groupManagerOpen);

    appBar->setBounds (areas.appBar);
    // Kept for the keyboard placement, its move limits and the settings write below.
    keyboardScale = areas.keyboardScale;

    if (groupManagerOpen)
    {
        // the manager takes the editor area; the panel is parked out of sight until it closes
        editorPanel->setBounds (areas.editorPanel);
        groupManagerBounds = areas.groupManager;
        groupManager->setBounds (groupManagerBounds);
        groupManager->layoutFor (groupManagerBounds.getWidth(), groupManagerBounds.getHeight());
    }
    else
    {
        // editorPanelBounds is only updated in this branch; it is the panel place that paint,
        // keyboardMoved and the zoom handle compare against.
        editorPanelBounds = areas.editorPanel;
        editorPanel->setZoom (zoom);
        editorPanel->setBounds (editorPanelBounds);
        // Rounded to the nearest percent: a zoom of 0.755 gives 75.5 + 0.5 = 76.
        editorPanel->getZoomHandle().setPercent ((int) (zoom * 100.0f + 0.5f));
        editBarBounds = areas.editBar;
        editBar->setBounds (editBarBounds);
    }
    // In both modes the keyboard takes its computed area, which resets any place the player
    // dragged it to.
    placeKeyboard (areas.keyboard);

    // Every open overlay covers the whole window; the write panel has its own placement.
    if (aboutPanel != nullptr)
    {
        aboutPanel->setBounds (0, 0, w, h);
        aboutPanel->centrePicture();
    }
    if (progress != nullptr)
        progress->setBounds (0, 0, w, h);
    if (writePanel != nullptr)
        placeWritePanel();
    if (midiSetup != nullptr)
        midiSetup->setBounds (0, 0, w, h);
    if (finder != nullptr)
        finder->setBounds (0, 0, w, h);

    // The window and panel sizes are written on every arrange, so the last layout is the stored
    // one.
    settings.setInt (SettingsBlock::windowWidthOffset, w);
    settings.setInt (SettingsBlock::windowHeightOffset, h);
    settings.setInt (SettingsBlock::panelWidthOffset, editorPanelBounds.getWidth());
    settings.setInt (SettingsBlock::panelHeightOffset, editorPanelBounds.getHeight());
    storeKeyboardPlace();
    // Truncated to thousandths: a scale of 0.8505 is stored as 850.
    settings.setInt (SettingsBlock::keyboardScaleOffset, (int) (keyboardScale * 1000.0f));
    repaint();
}

void MainComp::placeKeyboard (juce::Rectangle<int> area)
{
    // keyboardBounds is both the stored keyboard place and the top limit of the write panel's
    // content.
    keyboardBounds = area;
    keyboard->setScale (keyboardScale, area.getY(), area.getWidth(), area.getHeight());
    // The strip may be dragged no higher than the application bar, and no lower than a limit that
    // grows with the keyboard scale.
    keyboard->setMoveLimits (barHeight, (int) ((float) (MorvexAudioProcessorEditor::maxHeight + 18) * keyboardScale));
}

void MainComp::keyboardMoved()
{
    // dropped low down, the strip goes back under the panel (or the group manager); higher up it
    // stays over it
    const auto bottom = groupManagerOpen ? groupManagerBounds.getBottom() : editorPanelBounds.getBottom() + editBarHeight;
    // With bottom 600 and scale 1.0 the line is at 460: a drop at y 500 snaps back to y 600, while
    // a drop at y 400 stays where it is.
    if ((float) keyboard->getY() > (float) bottom - 140.0f * keyboardScale)
        keyboard->setTopLeftPosition (0, bottom);
    // Brought to the front again so the strip stays over any overlay that took the top since it
    // was last moved.
    keyboard->toFront (false);
    keyboard->setAlwaysOnTop (true);
    keyboardBounds = keyboard->getBounds();
    storeKeyboardPlace();
}

void MainComp::storeKeyboardPlace()
{
    auto& settings = engine.getSettings();
    // Four int fields from keyboardXOffset, 4 apart: x, y, width and height.
    settings.setInt (SettingsBlock::keyboardXOffset, keyboardBounds.getX());
    settings.setInt (SettingsBlock::keyboardXOffset + 4, keyboardBounds.getY());
    settings.setInt (SettingsBlock::keyboardXOffset + 8, keyboardBounds.getWidth());
    settings.setInt (SettingsBlock::keyboardXOffset + 12, keyboardBounds.getHeight());
}

void MainComp::zoomHandleMoved (int v)
{
    // The panel is scrolled back to its left edge before the new zoom changes its width.
    editorPanel->scrollTo (0);
    // The handle height, less 14, is clamped to 165..330 and divided by panelBaseHeight, with at
    // most 1.0: a height of 300 gives 286 / panelBaseHeight, and any height under 179 gives 165 /
    // panelBaseHeight.
    setZoom (juce::jmin (1.0f, (float) juce::jlimit (165, 330, v - 14) / (float) panelBaseHeight));
}

void MainComp::setZoom (float z)
{
    // Stored in thousandths so that arrange, which reads the zoom back from the settings, keeps
    // it.
    zoom = juce::jlimit (EditorLayout::minZoom, EditorLayout::maxZoom, z);
    engine.getSettings().setInt (SettingsBlock::editorScaleOffset, (int) (zoom * 1000.0f));
    // not the full layout: that would let go of the handle while it is being dragged
    arrange();
}

void MainComp::paint (juce::Graphics& g)
{
    // The instrument's black panel under everything: whatever the window's size and the zoom,
    // what the areas leave free is more of the panel, never an empty window.
    if (panelTexture.isValid())
    {
        // tiled at its own size: seamless, and a plain copy rather than a resampled stretch
        g.setTiledImageFill (panelTexture, 0, barHeight, 1.0f);
        // The tiling starts at the top of the panel area, so the texture lines up with the panel
        // rather than with the window's corner.
        g.fillAll();
    }
    else
    {
        g.fillAll (juce::Colour (0xff111111));
    }

    // the instrument's wood end cheek closes the panel where the window reaches past its end
    const auto surfaceRight = editorPanel->getSurface().getRight();
    // Drawn only in editor mode, and only when the panel's surface ends before the panel area
    // does.
    if (woodCheek.isValid() && ! groupManagerOpen && surfaceRight < editorPanelBounds.getRight())
    {
        // The cheek is 30 pixels at full zoom: at zoom 0.8 it is 24.
        const auto cheek = juce::roundToInt (30.0f * zoom);
        // The cheek never runs past the panel area: with 10 pixels left after the surface, it is
        // drawn 10 wide.
        g.drawImage (woodCheek, editorPanelBounds.withX (surfaceRight).withWidth (juce::jmin (cheek, editorPanelBounds.getRight() - surfaceRight)).toFloat());
    }
}

//==============================================================================
// Engine events

void MainComp::engineStateChanged()
{
    // Several state changes before the message loop turns lead to one drain of the engine's event
    // queue.
    triggerAsyncUpdate();
}

void MainComp::handleAsyncUpdate()
{
    // Overlays retired since the last pass are deleted here, once the call that retired them has
    // returned.
    retired.clear();
    // The member vector is reused for each drain.
    events.clear();
    engine.drainEvents (events);
    handleEvents (events);
}

void MainComp::handleEvents (const std::vector<int32_t>& codes)
{
    // Codes are applied in the order the engine queued them.
    for (const auto code : codes)
        apply (StateEvent::decode (code));
}

void MainComp::apply (const StateEvent::Decoded& action)
{
    switch (action.kind)
    {
        case StateEvent::Decoded::online:
        case StateEvent::Decoded::offline:
            // Both events share one branch; the chosen text is kept so that refreshStatusLine can
            // fall back to it.
            statusText = action.kind == StateEvent::Decoded::online ? onlineText : offlineText;
            refreshStatusLine();
            if (midiSetup != nullptr)
            {
                midiSetup->setStatus (statusText);
                // the instrument's answer carries its globals
                midiSetup->globalsChanged();
            }
            break;

        case StateEvent::Decoded::hostThruDropped:
        {
            // The engine is told the notice was shown once it is on the status line.
            showNotice (hostThruDroppedText);
            engine.hostThruNoticeShown();
            break;
        }

        case StateEvent::Decoded::transferEnded:
            transferEnded();
            break;

        case StateEvent::Decoded::programReceived:
            // The received program is read from the engine's edit buffer, with surrounding spaces
            // trimmed.
            showNotice ("Program received: " + Bank_Program::nameFrom (engine.getEditBuffer()).trim());
            break;

        case StateEvent::Decoded::notSent:
            showNotice (notSentText);
            engine.notSentNoticeShown();
            break;

        case StateEvent::Decoded::transferProgress:
            // Progress steps are ignored while the overlay shows a report or an alert, so a late
            // step cannot overwrite it.
            if (progress != nullptr && ! progress->isReport())
                progress->showProgress (action.a, action.b);
            break;

        case StateEvent::Decoded::openFinder:
            openProgramFinder();
            break;

        case StateEvent::Decoded::writeChecked:
            writeChecked();
            break;

        case StateEvent::Decoded::programChanged:
            // A new program repaints every control, then the programmer display, the preview, the
            // envelope graphs, the program name and the compare state follow.
            editorPanel->getSurface().refreshAll();
            // a program chosen anywhere ends an entry on the keys; they go on from it
            programmerKeys.cancel();
            // The keys restart from the engine's current bank and program, which may be -1 when no
            // program is in use.
            programmerKeys.setCurrent (engine.getCurrentBank(), engine.getCurrentProgram());
            showProgrammer();
            // The group manager's preview only exists while the manager is open.
            if (auto* preview = groupManagerPreview())
                preview->refreshAll();
            editBar->getEnvPanel().refresh (engine.getEditBuffer());
            editBar->showCurrentProgram();
            showEdits();
            break;

        case StateEvent::Decoded::parameter:
            // action.a and action.b are passed through unchanged to the surface and the preview.
            editorPanel->getSurface().showParameter (action.a, action.b);
            if (auto* preview = groupManagerPreview())
                preview->showParameter (action.a, action.b);
            showEdits();
            break;

        case StateEvent::Decoded::groupsChanged:
            // the stored program the edits are measured against may be the one that changed
            showEdits();
            if (groupManagerOpen)
                reloadGroupManager();
            // a late answer may have filled a slot the report lists
            if (progress != nullptr && progress->isReport())
                progress->showReport (engine.getTransferStatus());
            break;

        case StateEvent::Decoded::pitchWheel:
            // The wheels follow what the instrument sends, through a call separate from the one
            // the player's own drags use.
            keyboard->getPitchWheel().setValueFromInstrument (action.a);
            break;

        case StateEvent::Decoded::modWheel:
            keyboard->getModWheel().setValueFromInstrument (action.a);
            break;

        case StateEvent::Decoded::velocityShown:
            keyboard->getVelocityIndicator().repaint();
            break;

        case StateEvent::Decoded::octaveShown:
            keyboard->showBaseNote();
            break;

        case StateEvent::Decoded::channelChanged:
            // the channel menu, or the instrument's globals when it answers on another channel
            appBar->showChannel (engine.getMidiChannel());
            break;

        case StateEvent::Decoded::presetChanged:
            // The library window's preset list follows the current preset only while its preset
            // bank, not the library, is showing.
            if (libraryWindow != nullptr)
                if (auto* bank = libraryWindow->getContent().getPresetBank(); bank != nullptr && ! libraryWindow->getContent().isLibraryShowing())
                    bank->selectCurrentPreset();
            break;

        case StateEvent::Decoded::none:
            break;
    }
}

//==============================================================================
// Keys

bool MainComp::keyPressed (const juce::KeyPress& key)
{
    // A key the focused player did not take comes up here too: it has been heard already.
    auto& player = keyboard->getKeyPlayer();
    // When the key player already has focus it has handled the key itself, so handing it over
    // again would play or act twice.
    return ! player.hasKeyboardFocus (false) && player.keyPressed (key);
}

bool MainComp::keyStateChanged (bool isKeyDown)
{
    auto& player = keyboard->getKeyPlayer();
    // The same rule for key state changes, which carry note on and off from the computer keyboard.
    return ! player.hasKeyboardFocus (false) && player.keyStateChanged (isKeyDown);
}

void MainComp::parentHierarchyChanged()
{
    // the shortcuts work from the moment the window shows, without a click into it first
    if (isShowing() && ! hasKeyboardFocus (true))
        keyboard->getKeyPlayer().grabKeyboardFocus();
}

bool MainComp::keyPlayed (int panelCode, int key, bool shift, bool, bool ctrl)
{
    // Ctrl shortcuts act only from the front panel; from any other panel they are passed on as
    // unhandled.
    if (ctrl)
    {
        if (panelCode != frontPanel)
            return false;

        // Upper-cased first, so Ctrl+z and Ctrl+Z do the same thing.
        switch (juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) key))
        {
            case 'Z':
                // Ctrl+Shift+Z is redo, matching the Edit menu's shortcut text, and Ctrl+Y is a
                // second way to it.
                if (shift)
                    redo();
                else
                    undo();
                return true;
            case 'Y': redo(); return true;
            case 'E': toggleCompare(); return true;
            case 'T': sendCurrentProgram(); return true;
            case 'R': receiveCurrentProgram(); return true;
            case 'W': toggleWritePanel(); return true;
            case 'H': showModelMenu(); return true;
            case 'F':
            // F and N both open the program finder.
            case 'N': openProgramFinder(); return true;
            default:  return false;
        }
    }

    // F1 to F4 are taken on every panel, but they only scroll while the front panel is active.
    if (key >= keyF1 && key < keyF5)
    {
        // F1..F4: the poly-mode, oscillator, mixer and filter sections
        static constexpr int sections[] = { 0, 1, 4, 11 };
        if (panelCode == frontPanel)
            scrollToSection (sections[key - keyF1]);
        return true;
    }

    switch (key)
    {
        case keyF5: showLibraryWindow(); return true;
        case keyF6: toggleGroupManager(); return true;
        case keyF7: toggleMidiSetup(); return true;
        // F8 is swallowed and does nothing.
        case keyF8: return true;

        case keyEscape:
            // Escape closes only the overlay that owns the active panel code, and it is reported
            // as handled even when nothing closes.
            if (panelCode == aboutPanelCode && aboutPanel != nullptr)
                closeAbout();
            // the MIDI setup takes no panel code of its own: it leaves the front panel's shortcuts
            else if (panelCode == frontPanel && midiSetup != nullptr)
                closeMidiSetup();
            else if (panelCode == groupManagerPanel && groupManagerOpen && ! overlaysBlocked())
                closeGroupManager();
            else if (panelCode == writePanelCode)
                closeWritePanel();
            else if (panelCode == libraryListPanel || panelCode == presetListPanel)
                hideLibraryWindow();
            return true;

        case keyUp:
        case keyDown:
            // moves the selection of the list that has the keys
            if (panelCode == groupManagerPanel && groupManagerOpen && ! overlaysBlocked())
            {
                auto& grid = groupManager->getGrid();
                // The selection moves one row up or down from the selected row; the grid receives
                // the new row as given.
                grid.selectRow (grid.getSelectedRow() + (key == keyUp ? -1 : 1));
            }
            else if (panelCode == writePanelCode && writePanel != nullptr)
            {
                auto& grid = writePanel->getGrid();
                grid.selectRow (grid.getSelectedRow() + (key == keyUp ? -1 : 1));
            }
            else if ((panelCode == libraryListPanel || panelCode == presetListPanel) && libraryWindow != nullptr)
                libraryWindow->getContent().moveSelection (key == keyUp ? -1 : 1);
            return true;

        case keyLeft:
        case keyRight:
        case keyReturn:
            // Swallowed, so these keys reach no other handler while the editor has focus.
            return true;

        default:
            return false;
    }
}

//==============================================================================
// Overlays

void MainComp::retire (std::unique_ptr<juce::Component> overlay)
{
    // An empty pointer is ignored, so close methods can hand over their overlay without another
    // check.
    if (overlay == nullptr)
        return;
    // Hidden and detached at once, so it stops painting and taking clicks; only the object itself
    // lives until the next async pass.
    overlay->setVisible (false);
    if (auto* parent = overlay->getParentComponent())
        parent->removeChildComponent (overlay.get());
    // deleted on the next turn of the message loop (it may be the caller), and by the editor's
    // end at the latest: never after the framework has shut down
    retired.push_back (std::move (overlay));
    // The async pass that clears retired must run even when no engine event is pending.
    triggerAsyncUpdate();
}

void MainComp::toggleAbout (int autoCloseMs)
{
    // Nothing opens while a transfer runs or its report waits.
    if (overlaysBlocked())
        return;

    if (aboutPanel != nullptr)
    {
        closeAbout();
        return;
    }

    // The about picture replaces the group manager and the write panel; the MIDI setup and the
    // finder are not closed here.
    closeGroupManager();
    closeWritePanel();
    // The picture follows the stored model setting; 0 as the close time means the panel stays
    // until it is closed.
    aboutPanel = std::make_unique<AboutPanel> (versionText, engine.getSettings().getInt (SettingsBlock::modelOffset), autoCloseMs);
    aboutPanel->setBounds (getLocalBounds());
    aboutPanel->centrePicture();
    // Set before the panel shows, so Escape from the key player reaches closeAbout.
    setActivePanel (aboutPanelCode);
    aboutPanel->addChangeListener (this);
    addAndMakeVisible (*aboutPanel);
    // Clearing the flag first makes the second call a real change, so it takes effect even when
    // the flag was already set.
    aboutPanel->setAlwaysOnTop (false);
    aboutPanel->setAlwaysOnTop (true);
}

void MainComp::closeAbout()
{
    if (aboutPanel == nullptr)
        return;

    setActivePanel (frontPanel);
    // The timer stops before the panel is retired, so it cannot fire against a panel that is
    // already closed.
    aboutPanel->stopAutoClose();
    aboutPanel->removeChangeListener (this);
    retire (std::move (aboutPanel));
    // The closed panel's control may have held the keys; keysToPlayer gives them back.
    keysToPlayer();
}

void MainComp::toggleGroupManager()
{
    if (overlaysBlocked())
        return;

    if (groupManagerOpen)
    {
        closeGroupManager();
        return;
    }

    closeAbout();
    closeMidiSetup();
    closeWritePanel();

    // The flag is set before the layout, so arrange computes the manager's area and keeps the
    // current zoom.
    groupManagerOpen = true;
    setActivePanel (groupManagerPanel);
    layout();
    groupManager->setVisible (true);
    groupManager->setAlwaysOnTop (false);
    groupManager->setAlwaysOnTop (true);
    // The keyboard strip stays in front of the manager that has just been raised.
    keyboard->toFront (false);

    // Showing where the current program is selects its row; that is no request to load it again,
    // which would throw away the edits of the program being worked on.
    const juce::ScopedValueSetter<bool> opening (showingSelection, true);
    groupManager->opened();
}

void MainComp::closeGroupManager()
{
    if (! groupManagerOpen)
        return;

    // Cleared before the layout so arrange rereads the zoom and places the panel and edit bar
    // again.
    groupManagerOpen = false;
    setActivePanel (frontPanel);
    groupManager->setVisible (false);
    // Parked off the left edge with a tiny size until it is opened again.
    groupManager->setBounds (-20, barHeight, 10, 10);
    // The panel gets the full width back at its last height; arrange then replaces this with the
    // computed area.
    editorPanelBounds = { 0, barHeight, getWidth(), editorPanelBounds.getHeight() };
    editorPanel->setBounds (editorPanelBounds);
    layout();
    keysToPlayer();
}

EditSurface* MainComp::groupManagerPreview() const noexcept
{
    // Null when the manager is closed, so callers update the preview only when it is shown.
    return groupManagerOpen ? groupManager->getPreview() : nullptr;
}

void MainComp::toggleWritePanel()
{
    if (overlaysBlocked())
        return;

    if (writePanel != nullptr)
    {
        closeWritePanel();
        return;
    }

    closeAbout();
    closeMidiSetup();
    closeGroupManager();

    // The panel starts from the sound with its edits, not from the stored version COMPARE may be
    // playing.
    const auto record = engine.getCurrentSound().withEdits();
    // With no program in use the bank and program are -1, which become 0: the panel then starts at
    // the first slot.
    writePanel = std::make_unique<WriteSnd> (processor, juce::jmax (0, engine.getCurrentBank()), juce::jmax (0, engine.getCurrentProgram()),
                                             Bank_Program::nameFrom (record), (int) record[DSI_Program::categoryOffset]);
    writePanel->addChangeListener (this);
    writePanel->getWriteButton().addListener (this);
    writePanel->getCancelButton().addListener (this);
    writePanel->getDisplay().addChangeListener (this);
    // Set before placing and showing, so the arrow keys and Escape act on this panel.
    setActivePanel (writePanelCode);
    placeWritePanel();
    addAndMakeVisible (*writePanel);
    writePanel->setAlwaysOnTop (false);
    writePanel->setAlwaysOnTop (true);
    // The keyboard stays in front of the write panel, as placeWritePanel expects.
    keyboard->toFront (false);
}

void MainComp::placeWritePanel()
{
    // over the editor area, its content above the keyboard, which stays in front of it
    writePanel->setBounds (0, barHeight, getWidth(), getHeight() - barHeight);
    // With the keyboard at y 500 the content height is 500 - barHeight, and never less than 200.
    writePanel->layoutFor (getWidth(), juce::jmax (200, keyboardBounds.getY() - barHeight));
}

void MainComp::closeWritePanel()
{
    if (writePanel == nullptr)
        return;

    // Every listener added in toggleWritePanel is removed before the panel is retired.
    setActivePanel (frontPanel);
    writePanel->removeChangeListener (this);
    writePanel->getWriteButton().removeListener (this);
    writePanel->getCancelButton().removeListener (this);
    writePanel->getDisplay().removeChangeListener (this);
    retire (std::move (writePanel));
    keysToPlayer();
}

void MainComp::writeProgram()
{
    // the sound with its edits, also while COMPARE plays the stored version
    auto record = engine.getCurrentSound().withEdits();
    // The name goes into the record through the program model, then the category byte is set on
    // the rebuilt record.
    DSI_Program program;
    program.setRaw (record.data());
    program.setName (writePanel->getName());
    record = program.getData();
    record[DSI_Program::categoryOffset] = (uint8_t) writePanel->getCategory();

    // Read before closing: closeWritePanel moves writePanel out, leaving it null.
    const auto group = writePanel->getChosenGroup(), index = writePanel->getChosenProgram();
    closeWritePanel();
    // The notice is a start only; the engine's write check reports the outcome later through
    // writeChecked.
    engine.writeProgram (group, index, record);
    showNotice ("WRITING TO " + ProgramLocation::gridLocationText (group, index).toUpperCase());
}

void MainComp::writeChecked()
{
    // The check carries the slot and state; its record is what a "Write again" sends.
    const auto check = engine.getWriteCheck();
    const auto where = ProgramLocation::gridLocationText (check.slot.group, check.slot.program);
    switch (check.state)
    {
        case GroupTransfer::WriteCheck::verified:
            showNotice ("Written and verified");
            break;

        case GroupTransfer::WriteCheck::noInput:
            showNotice ("Written (not verified: no MIDI input)");
            break;

        case GroupTransfer::WriteCheck::mismatch:
        case GroupTransfer::WriteCheck::noAnswer:
            // A transfer's progress or report is shown instead of the alert.
            if (progress != nullptr)
                break; // a transfer or its report is on screen: it says more
            // The write notice is cleared so the status line shows the instrument's state again.
            notice.clear(); // "WRITING TO …" is over
            refreshStatusLine();
            // showTransfer creates the overlay and starts the pace timer; the alert needs no pace
            // updates, so the timer stops at once.
            showTransfer();
            stopTimer();
            progress->showAlert ("Write not confirmed",
                                 { "Write to " + where + " not confirmed " + juce::String::charToString (0x2014) + " the instrument may still hold the old program",
                                   check.state == GroupTransfer::WriteCheck::mismatch ? "It answered with a different program."
                                                                                     : "It did not answer when asked for the slot." },
                                 "Write again");
            // The retry button then writes the same slot again (see stsButtonClicked).
            reportAction = ReportAction::writeAgain;
            break;

        case GroupTransfer::WriteCheck::none:
        case GroupTransfer::WriteCheck::pending:
            break;

        default:
            break;
    }
}

void MainComp::toggleMidiSetup()
{
    if (overlaysBlocked())
        return;

    if (midiSetup != nullptr)
    {
        closeMidiSetup();
        return;
    }

    closeAbout();
    closeGroupManager();
    closeWritePanel();

    // Built fresh on each open from the engine's current port and option state.
    midiSetup = std::make_unique<MIDI_Setup> (engine);
    auto& ports = engine.getPorts();
    auto& devices = ports.getDevices();
    midiSetup->setPortNames (devices.getInputNames(), devices.getOutputNames());
    // Indices are shown one higher: a port index of -1 appears as entry 0.
    midiSetup->showInput (ports.getInputIndex() + 1, ports.isInputOpen());
    midiSetup->showOutput (ports.getOutputIndex() + 1, ports.isOutputOpen());
    midiSetup->setThirdEntry (ports.getThirdIndex() + 1);
    midiSetup->setToggles (engine.isSendClockOn(), engine.isProgramChangeAutomationOn(), engine.isHostThruOn(),
                           engine.isInThruOn(), engine.isSendProgramOnLoadOn(), engine.isSendProgramChangesOn(),
                           engine.getSettings().getByte (SettingsBlock::keyPlayOffset) == 1);
    MIDI_Sync::Delays delays {};
    // Each delay the engine keeps is copied into the setup's delay array.
    for (int i = 0; i < MidiCntrState::numDelays; ++i)
        delays[(size_t) i] = engine.getDelay (i);
    midiSetup->getSync().showLatency (engine.getLatencyMode(), engine.getSampleRateIndex(), delays);
    // The setup asks for the sample rate index when it needs it, not only once at opening.
    midiSetup->getSync().currentRateIndex = [this] { return engine.getSampleRateIndex(); };
    midiSetup->setStatus (statusText);
    // Host options are shown only when the editor runs inside a plugin host, not in the standalone
    // app.
    midiSetup->showHostOptions (processor.wrapperType != juce::AudioProcessor::wrapperType_Standalone);
    midiSetup->chooseFromMenu = chooseFromMenu;
    // After one of the setup's menus the keys go back to the player.
    midiSetup->onMenuClosed = [this] { keysToPlayer(); };

    midiSetup->addListener (this);
    midiSetup->getSync().addChangeListener (this);
    midiSetup->setBounds (getLocalBounds());
    addAndMakeVisible (*midiSetup);
    midiSetup->setAlwaysOnTop (false);
    midiSetup->setAlwaysOnTop (true);
    // The instrument's answer fills in the setup's globals through the online event in apply.
    engine.requestGlobals();
}

void MainComp::setActivePanel (int code)
{
    // The same code goes to the key player, so keyPlayed knows which panel the shortcuts come
    // from.
    activePanel = code;
    keyboard->getKeyPlayer().setPanelCode (code);
}

void MainComp::keysToPlayer()
{
    // A menu window or a closed overlay's control had the keys; without this they would reach no
    // shortcut and play no note until the player clicked into the editor. A text field being
    // typed into (a rename box under a category menu) keeps them.
    auto& player = keyboard->getKeyPlayer();
    // Nothing to do when the player is hidden or already has the keys.
    if (! player.isShowing() || player.hasKeyboardFocus (false))
        return;
    // A visible text editor with focus keeps the keys so typing is not taken over.
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent();
        focused != nullptr && focused->isShowing() && dynamic_cast<juce::TextEditor*> (focused) != nullptr)
        return;
    // Otherwise the player takes the keys, so shortcuts and notes work without a click into the
    // editor.
    player.grabKeyboardFocus();
}

void MainComp::closeMidiSetup()
{
    if (midiSetup == nullptr)
        return;

    setActivePanel (frontPanel);
    // the ports chosen are kept for the next start
    engine.savePortSettings();
    midiSetup->removeListener (this);
    midiSetup->getSync().removeChangeListener (this);
    retire (std::move (midiSetup));
    keysToPlayer();
}

void MainComp::midiSetupAction (int code, int value)
{
    switch (code)
    {
        case inputChosen:
        case outputChosen:
        {
            auto& ports = engine.getPorts();
            if (code == inputChosen)
            {
                // After a port is chosen the setup shows the port state the engine reports, which
                // may not be the index that was picked.
                engine.selectInputPort (value);
                midiSetup->showInput (ports.getInputIndex() + 1, ports.isInputOpen());
            }
            else
            {
                engine.selectOutputPort (value);
                midiSetup->showOutput (ports.getOutputIndex() + 1, ports.isOutputOpen());
            }
            break;
        }

        // These four toggles and the port choices go on to the request and save at the end.
        case clockToggled:      engine.setSendClock (value == 1); break;
        case automationToggled: engine.setProgramChangeAutomation (value == 1); break;
        case hostThruToggled:   engine.setHostThru (value == 1); break;
        case inThruToggled:     engine.setInThru (value == 1); break;

        // how the editor keeps the instrument in step; nothing to ask the instrument
        case sendOnLoadToggled:  engine.setSendProgramOnLoad (value == 1);  engine.saveSettings(); return;
        case sendChangesToggled: engine.setSendProgramChanges (value == 1); engine.saveSettings(); return;

        case okPressed:
            closeMidiSetup();
            return;

        // Only a request; nothing is saved.
        case globalsRequested:
            engine.requestGlobals();
            return;

        default:
            return;
    }

    // The request follows any change the instrument may answer, and the save keeps the new state.
    engine.requestGlobals();
    engine.saveSettings();
}

void MainComp::showLibraryWindow()
{
    if (overlaysBlocked())
        return;

    if (libraryWindow == nullptr)
    {
        // The window is created once and then only hidden and shown again; file choices from it go
        // through choose.
        libraryWindow = std::make_unique<Lib_Manager_Win> (processor, [this] (const FileMan::Request& r, std::function<void (const juce::File&)> done)
        {
            choose (r, std::move (done));
        });
        auto& content = libraryWindow->getContent();
        // The window and its preset bank are given the same chooseFromMenu as this editor's menus.
        content.chooseFromMenu = chooseFromMenu;
        if (auto* bank = content.getPresetBank())
            bank->chooseFromMenu = chooseFromMenu;
        content.getWindowTools().addListener (this);
        content.getKeyPlayer().addListener (this);
        // The content and the window both get 1000 by 620 so the window centres around content of
        // that size.
        content.setSize (1000, 620);
        libraryWindow->centreWithSize (1000, 620);
    }

    // The flag flip and toFront(true) bring the window up and give it focus each time it is shown.
    libraryWindow->setAlwaysOnTop (false);
    libraryWindow->setAlwaysOnTop (true);
    libraryWindow->setVisible (true);
    libraryWindow->toFront (true);
    // opened() is called on every show, not only when the window is created.
    libraryWindow->getContent().opened();
}

void MainComp::hideLibraryWindow()
{
    // Hidden, not deleted: the window and its state stay until the editor ends.
    if (libraryWindow != nullptr && libraryWindow->isVisible())
    {
        libraryWindow->setVisible (false);
        // The keys go back to the player, since the hidden window may have had them.
        keysToPlayer();
    }
}

void MainComp::openProgramFinder()
{
    // Only one finder at a time; a second request while it is open does nothing.
    if (overlaysBlocked() || finder != nullptr)
        return;

    closeAbout();
    closeMidiSetup();
    closeWritePanel();
    closeGroupManager();

    finder = std::make_unique<ContainerClass> (processor);
    finder->setBounds (getLocalBounds());
    finder->addChangeListener (this);
    addAndMakeVisible (*finder);
    finder->setAlwaysOnTop (false);
    finder->setAlwaysOnTop (true);
}

void MainComp::closeProgramFinder()
{
    if (finder == nullptr)
        return;
    finder->removeChangeListener (this);
    retire (std::move (finder));
    keysToPlayer();
}

void MainComp::scrollToSection (int n)
{
    // The section index is turned into an x position by the engine's parameter table.
    editorPanel->scrollTo (engine.getParTable().getSectionX (n));
}

void MainComp::selectProgramAt (int group, int index)
{
    // With stored-program loading on, the slot is taken from the stored groups; otherwise the
    // group and index are turned into a program number and selected.
    if (engine.isLoadStoredProgramsOn())
        engine.selectStoredProgram (group, index);
    else
        engine.selectProgram (ProgramLocation::programNumber (group, index), true, true);
}

void MainComp::programmerKeyPressed (int k)
{
    // Keys 0 to 5 are the function keys; the numbered program keys start at index 6.
    enum { preset, record, factory, globals, groupSelect, bankSelect, firstNumber };
    switch (k)
    {
        case preset: toggleGroupManager(); return;
        case record: toggleWritePanel(); return;

        case factory:
        {
            // The factory key opens the manager when needed; the second check covers an open that
            // overlaysBlocked refused.
            if (! groupManagerOpen)
                toggleGroupManager();
            if (! groupManagerOpen)
                return;
            // the factory group of the same number as the user group in use
            const auto current = juce::jmax (0, engine.getCurrentBank());
            auto& grid = groupManager->getGrid();
            // Current groups below numUserGroups move to the factory group of the same number:
            // group 2 loads group 2 + numUserGroups, and a factory group loads itself.
            grid.loadProgramMode (current >= ProgramLocation::numUserGroups ? current : current + ProgramLocation::numUserGroups);
            // The list starts again from its top row.
            grid.setFirstVisibleRow (0);
            groupManager->refresh();
            return;
        }

        case globals:
            if (midiSetup == nullptr)
                toggleMidiSetup();
            // The globals view opens only when the setup is open and shows none yet.
            if (midiSetup != nullptr && midiSetup->getGlobals() == nullptr)
                midiSetup->toggleGlobals();
            return;

        default:
            break;
    }

    // a running transfer owns the instrument's program selection until it ends
    if (k < groupSelect || k >= firstNumber + ProgramLocation::programsPerBank || engine.isBusy())
        return;

    // Key 4 and key 5 become the group and bank select tokens, and key 6 becomes digit 1, key 7
    // digit 2 and so on.
    const auto key = k == groupSelect ? ProgrammerKeys::groupSelect : k == bankSelect ? ProgrammerKeys::bankSelect : k - firstNumber + 1;
    // A finished entry gives one index over all slots; with 40 programs per group, index 85
    // selects group 2, program 5.
    if (const auto selected = programmerKeys.press (key))
        selectProgramAt (*selected / ProgramLocation::programsPerGroup, *selected % ProgramLocation::programsPerGroup);
    else
        showProgrammer();
}

void MainComp::showProgrammer()
{
    auto& surface = editorPanel->getSurface();
    auto& display = surface.getProgramDisplay();
    using Entry = ProgrammerKeys::Entry;
    const auto entry = programmerKeys.getEntry();
    // A bank or program of -1 means no program is in use.
    const auto inUse = engine.getCurrentBank() >= 0 && engine.getCurrentProgram() >= 0;
    // with no program in use and no entry the display stays dark where the panel left it
    if (entry != Entry::none || inUse)
        display.setDigits (programmerKeys.shownGroup(), programmerKeys.shownBank(), programmerKeys.shownProgram());
    // The digit the entry waits for blinks.
    display.setBlinking (programmerKeys.waitingDigit());

    // Key 2 is lit for a factory program in use, key 4 while a group is being entered, and key 5
    // while a bank or program is.
    surface.getProgrammerKey (2).setLit (inUse && programmerKeys.isFactory());
    surface.getProgrammerKey (4).setLit (entry == Entry::group);
    surface.getProgrammerKey (5).setLit (entry == Entry::bank || entry == Entry::program);
    for (int n = 0; n < ProgramLocation::programsPerBank; ++n)
        surface.getProgrammerKey (6 + n).setLit (inUse && entry == Entry::none && programmerKeys.getIndex() % ProgramLocation::programsPerBank == n);
}

//==============================================================================
// Commands

void MainComp::install (const ProgramSysex::Record& record, InstrumentSync::Origin origin, StoredSource source)
{
    // Every install goes through engine.storeProgram with the false flag and zero slot; the
    // program context menu passes true and a slot instead.
    engine.storeProgram (false, 0, 0, record, origin, source);
}

void MainComp::sendCurrentProgram()
{
    // The sound with its edits is what is sent, marked as unchanged in its stored source.
    sendProgram (engine.getCurrentSound().withEdits(), StoredSource::unchanged());
}

void MainComp::sendProgram (const ProgramSysex::Record& record, StoredSource source)
{
    // The record is installed before it is sent as an edit buffer dump.
    install (record, InstrumentSync::Origin::sentByCaller, source);
    engine.sendEditBufferDump (record);
    // The notice only reflects whether an output port is open, not whether the instrument took the
    // dump.
    showNotice (engine.getPorts().isOutputOpen() ? "Program sent" : "Not connected: program not sent");
}

void MainComp::receiveCurrentProgram()
{
    // Only a request; the answer arrives later as a programReceived event.
    engine.sendRequest (MidiCntrState::editBufferRequest, 0, 0);
}

void MainComp::startTransfer (int kind, int group, int sourceGroup)
{
    // A refused start still leaves the display alone when a transfer is already running; only with
    // nothing running does the no-output notice appear.
    if (engine.startTransfer (kind, group, sourceGroup))
        showTransfer();
    else if (! engine.isBusy())
        showNotice ("NO MIDI OUTPUT: CHOOSE THE INSTRUMENT IN MIDI SETUP");
}

// progress is non-null while a transfer runs and also while its report or a write alert is
// waiting.
bool MainComp::overlaysBlocked() const noexcept
{
    // a transfer running, or its report waiting to be read, keeps the other panels shut
    return engine.isBusy() || progress != nullptr;
}

void MainComp::showTransfer()
{
    // a report still on screen gives way to the transfer that has just started
    if (progress != nullptr && progress->isReport())
        closeProgress();

    // One progress overlay is kept for the whole transfer; its three buttons report through
    // stsButtonClicked.
    if (progress == nullptr)
    {
        progress = std::make_unique<ProgBar> (getWidth(), getHeight());
        addAndMakeVisible (*progress);
        progress->getCancelButton().addListener (this);
        progress->getRetryButton().addListener (this);
        progress->getCloseButton().addListener (this);
    }
    progress->setAlwaysOnTop (false);
    progress->setAlwaysOnTop (true);

    const auto status = engine.getTransferStatus();
    // A group of -1 means no slot has gone yet, so the bar shows no position.
    if (status.last.group >= 0)
        progress->showProgress (status.last.group, status.last.program);
    showTransferPace();
    // The timer calls showTransferPace every paceIntervalMs until the transfer ends or a report
    // replaces the bar.
    startTimer (paceIntervalMs);
}

void MainComp::showTransferPace()
{
    const auto status = engine.getTransferStatus();
    // Nothing is shown once the transfer has stopped; transferEnded takes over from there.
    if (! status.running)
        return;
    if (progress != nullptr)
        progress->showOverall (status);
    refreshStatusLine();
}

void MainComp::transferEnded()
{
    // A new transfer may have begun since this one's end was queued.
    if (engine.isBusy())
        return;

    // unseen is true only for an end nobody has been shown yet.
    const auto status = engine.getTransferStatus();
    if (! status.unseen)
    {
        // cancelled here, or already reported: only the running display goes
        if (progress != nullptr && ! progress->isReport())
            closeProgress();
        return;
    }

    // Marked seen first, so a second transferEnded for the same end only closes the running
    // display.
    engine.transferReportSeen();
    refreshStatusLine();
    // A transfer with no failed slots ends with a count notice on the status line and no report.
    if (status.failed.empty())
    {
        closeProgress();
        showNotice (ProgBar::countText (status).toUpperCase());
        return;
    }

    // With failures the overlay stays open and becomes a report whose retry button retries the
    // failed slots.
    showTransfer();
    stopTimer();
    progress->showReport (status);
    reportAction = ReportAction::retryFailed;
}

void MainComp::endTransfer()
{
    // Cancelled first, so the count in the notice is the engine's status after cancelling.
    engine.cancelTransfer();
    closeProgress();
    showNotice ("CANCELLED: " + ProgBar::countText (engine.getTransferStatus()).toUpperCase());
}

void MainComp::reloadGroupManager()
{
    // the list reads the groups again where it was, and the row that was selected stays so
    // without being chosen again
    auto& grid = groupManager->getGrid();
    // The selected row and the scroll position are read before the reload and put back after it.
    const auto row = grid.getSelectedRow(), first = grid.getFirstVisibleRow();
    grid.reload();
    grid.setFirstVisibleRow (first);
    {
        // The row is selected again under showingSelection, so gridEvent does not load that
        // program again.
        const juce::ScopedValueSetter<bool> showing (showingSelection, true);
        grid.selectRow (row);
    }
    groupManager->refresh();
}

void MainComp::closeProgress()
{
    // The pace timer and the status line are reset even when no overlay is open.
    stopTimer();
    refreshStatusLine();
    if (progress != nullptr)
    {
        progress->getCancelButton().removeListener (this);
        progress->getRetryButton().removeListener (this);
        progress->getCloseButton().removeListener (this);
        // The buttons' listeners go before the overlay is retired, as in every close method.
        retire (std::move (progress));
        keysToPlayer();
    }
}

void MainComp::timerCallback()
{
    showTransferPace();
}

//==============================================================================
// Menus

void MainComp::showMenu (const juce::PopupMenu& menu, juce::Component* anchor, std::function<void (int)> chosen)
{
    // Every menu is shown through MenuChoice with this editor's chooseFromMenu, and the keys go
    // back to the player when it closes.
    MenuChoice::show (menu, anchor, *this, chooseFromMenu, std::move (chosen), [this] { keysToPlayer(); });
}

juce::PopupMenu MainComp::makeFileMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (1, "Load Single Program");
    // The save item names the current sound with its edits, trailing spaces trimmed; ids 1 to 3
    // are read by fileMenuChosen.
    menu.addItem (2, "Save " + Bank_Program::nameFrom (engine.getCurrentSound().withEdits()).trimEnd());
    menu.addSeparator();
    menu.addItem (3, "About");
    return menu;
}

juce::PopupMenu MainComp::makeEditMenu() const
{
    const auto current = Bank_Program::nameFrom (engine.getCurrentSound().withEdits()).trimEnd();
    const auto& history = processor.getSoundHistory();
    juce::PopupMenu menu;
    const auto addStep = [&menu] (int id, const juce::String& verb, const juce::String& what, bool enabled, const char* keys)
    {
        // An enabled item shows the verb and what it acts on; a disabled one shows the verb alone.
        juce::PopupMenu::Item item (enabled ? verb + " " + what : verb);
        item.itemID = id;
        item.isEnabled = enabled;
        item.shortcutKeyDescription = keys;
        menu.addItem (std::move (item));
    };
    addStep (undoId, "Undo", history.getUndoDescription(), history.canUndo(), "Ctrl+Z");
    addStep (redoId, "Redo", history.getRedoDescription(), history.canRedo(), "Ctrl+Shift+Z");
    menu.addSeparator();
    menu.addItem (1, "Copy Program: " + current);
    // With nothing copied the item reads "Paste " with no name after it.
    menu.addItem (2, "Paste " + (clipboard.has_value() ? Bank_Program::nameFrom (*clipboard).trimEnd() : juce::String()));
    menu.addSeparator();
    menu.addItem (findProgramId, juce::String ("Select Program by Name  (") + "Ctrl+" + " F)");
    return menu;
}

juce::PopupMenu MainComp::makeParamMenu()
{
    juce::PopupMenu menu;
    // Ids 1 to 4 pick the sections that F1 to F4 scroll to.
    menu.addItem (1, "Poly Mode      F1");
    menu.addItem (2, "Oscillators     F2");
    menu.addItem (3, "Mixer            F3");
    menu.addItem (4, "Filter            F4");
    return menu;
}

// A preset index below 0 becomes 0.
int MainComp::sendablePreset() const
{
    // with no preset current, the first is the one offered
    return juce::jmax (0, engine.getCurrentSound().presetIndex());
}

juce::PopupMenu MainComp::makeSendMenu()
{
    juce::PopupMenu menu;
    menu.addItem (1, "Current Preset: " + Bank_Program::nameFrom (engine.getCurrentSound().withEdits()).trimEnd());
    // The second item names the plugin bank's preset at sendablePreset().
    menu.addItem (2, "FX Bank Preset: " + engine.getPluginBank().programName (sendablePreset()));
    return menu;
}

juce::PopupMenu MainComp::makeModelMenu() const
{
    const auto model = engine.getSettings().getInt (SettingsBlock::modelOffset);
    juce::PopupMenu menu;
    // A model setting of 0 ticks Prophet~5; any other value ticks Prophet~10.
    menu.addItem (1, "Model Prophet~5", true, model == 0);
    menu.addItem (2, "Model Prophet~10", true, model != 0);
    return menu;
}

juce::PopupMenu MainComp::makeZoomMenu() const
{
    juce::PopupMenu menu;
    const auto percent = juce::roundToInt (zoom * 100.0f);
    // The ids are the percentages themselves; only the one matching the zoom, rounded to a whole
    // percent, is ticked.
    for (const auto p : { 50, 75, 100 })
        menu.addItem (p, juce::String (p) + " %", true, p == percent);
    menu.addItem (fitZoomId, "Fit");
    return menu;
}

void MainComp::zoomMenuChosen (int id)
{
    // Percent ids 50, 75 and 100 set that zoom; Fit asks EditorLayout for the zoom that suits the
    // window; any other id changes nothing.
    if (id == 50 || id == 75 || id == 100)
        setZoom ((float) id / 100.0f);
    else if (id == fitZoomId)
        setZoom (EditorLayout::fitZoom (getWidth(), getHeight()));
    else
        return;
    // After any accepted choice the panel scrolls to its start and lays out its contents again.
    editorPanel->scrollTo (0);
    editorPanel->layoutPanel();
}

juce::PopupMenu MainComp::makeChannelMenu() const
{
    const auto channel = engine.getMidiChannel();
    juce::PopupMenu menu;
    // The ids are the channel numbers 1 to 16; the engine's current channel is ticked.
    for (int n = 1; n <= 16; ++n)
        menu.addItem (n, "Channel " + juce::String (n), true, n == channel);
    return menu;
}

// Each menu opens under its own bar button and hands the chosen id to the matching handler.
void MainComp::showFileMenu()    { showMenu (makeFileMenu(), appBar->getButton (AppBar::fileId), [this] (int id) { fileMenuChosen (id); }); }
void MainComp::showEditMenu()    { showMenu (makeEditMenu(), appBar->getButton (AppBar::editId), [this] (int id) { editMenuChosen (id); }); }
void MainComp::showParamMenu()   { showMenu (makeParamMenu(), appBar->getButton (AppBar::paramId), [this] (int id) { paramMenuChosen (id); }); }
void MainComp::showSendMenu()    { showMenu (makeSendMenu(), appBar->getButton (AppBar::sendId), [this] (int id) { sendMenuChosen (id); }); }
void MainComp::showModelMenu()   { showMenu (makeModelMenu(), appBar->getButton (AppBar::modelId), [this] (int id) { modelMenuChosen (id); }); }
// The zoom menu opens from the zoom handle on the panel, not from a bar button.
void MainComp::showZoomMenu()    { showMenu (makeZoomMenu(), &editorPanel->getZoomHandle(), [this] (int id) { zoomMenuChosen (id); }); }
void MainComp::showChannelMenu() { showMenu (makeChannelMenu(), &appBar->getChannelLabel(), [this] (int id) { channelMenuChosen (id); }); }

void MainComp::fileMenuChosen (int id)
{
    // 3 opens About with no auto-close, so it stays until closed.
    if (id == 1)
        loadProgramFile();
    else if (id == 2)
        saveProgramFile();
    else if (id == 3)
        toggleAbout (0);
}

//==============================================================================
// Files

void MainComp::loadProgramFile()
{
    // The callback runs when the file choice ends, which may be after this method has returned.
    fileMan.loadProgramFile ([this] (bool loaded)
    {
        if (loaded)
        {
            // A loaded program is installed as the user's own, with a file as its stored source.
            install (fileMan.parsedProgram.getData(), InstrumentSync::Origin::user, StoredSource::from (StoredSource::file));
            showNotice ("LOADED " + juce::File (fileMan.chosenPath).getFileName());
        }
        else if (fileMan.confirmed)
            showNotice ("NO PROGRAM FOUND IN " + juce::File (fileMan.chosenPath).getFileName());
    });
}

void MainComp::saveProgramFile()
{
    const auto record = engine.getCurrentSound().withEdits();
    // A program as it is stored in the instrument's current slot is saved addressed to that slot;
    // anything else (edited, or from a file or the library) as the edit buffer, so that sending
    // the file never overwrites a slot it did not come from.
    const auto group = engine.getCurrentBank(), index = engine.getCurrentProgram();
    // "Stored" means the current slot is valid and the instrument bank's record for it equals the
    // sound with its edits, byte for byte.
    const auto stored = ProgramLocation::isValid (group, index) && engine.getInstrumentBank (group).programRecord (index) == record;
    // Not stored gives -1 for both, so the file is written addressed to the edit buffer.
    saveProgram (record, stored ? group : -1, stored ? index : -1);
}

void MainComp::saveProgram (const ProgramSysex::Record& record, int group, int index)
{
    const auto name = Bank_Program::nameFrom (record).trim();
    // A program with a blank name is offered as "Untitled".
    fileMan.chooseFile (FileMan::Mode::save, 101, name.isEmpty() ? "Untitled" : name, [this, record, group, index] (bool chosen)
    {
        if (chosen)
            writeUserFile (ProgramFile::writeSingle (record, group, index));
    });
}

void MainComp::writeUserFile (const std::vector<uint8_t>& bytes)
{
    const juce::File file (fileMan.chosenPath);
    // The notice says whether the bytes reached the chosen file.
    if (writeFile (file, bytes.data(), bytes.size()))
        showNotice ("SAVED " + file.getFileName());
    else
        showNotice ("NOT SAVED: " + file.getFileName() + " COULD NOT BE WRITTEN");
}

void MainComp::showNotice (const juce::String& text)
{
    // The newest notice replaces any older one on the status line.
    notice = text;
    refreshStatusLine();
    noticeEnd.start (noticeMs);
}

void MainComp::refreshStatusLine()
{
    // a notice first, then a running transfer's pace, else the instrument's state
    if (notice.isNotEmpty())
    {
        // A notice takes the status line before a running transfer's pace, and the pace before the
        // online or offline text.
        keyboard->setStatus (notice);
        return;
    }

    if (engine.isBusy())
    {
        const auto status = engine.getTransferStatus();
        // The transfer line joins the count text and the time left, both in upper case, with " - "
        // between them.
        keyboard->setStatus (ProgBar::countText (status).toUpperCase() + " - " + ProgBar::timeLeftText (status.remainingMs).toUpperCase());
        return;
    }

    keyboard->setStatus (statusText);
}

void MainComp::editMenuChosen (int id)
{
    if (id == 1)
    {
        // The copy is the sound with its edits: the panel shows it again, but nothing goes to the
        // instrument, whose sound a copy has no reason to change.
        clipboard = engine.getCurrentSound().withEdits();
        // Posting editBufferChanged lets the panel show the copied sound again without anything
        // being sent.
        engine.postEvent (StateEvent::editBufferChanged);
    }
    else if (id == 2 && clipboard.has_value())
    {
        // A paste with nothing copied does nothing.
        install (*clipboard, InstrumentSync::Origin::user, StoredSource::from (StoredSource::paste));
    }
    else if (id == findProgramId)
    {
        openProgramFinder();
    }
    else if (id == undoId)
    {
        undo();
    }
    else if (id == redoId)
    {
        redo();
    }
}

void MainComp::undo()
{
    auto& history = processor.getSoundHistory();
    // Read before the undo runs, so the notice names the step that was undone.
    const auto what = history.getUndoDescription();
    if (history.undo())
        showNotice ("Undone: " + what);
}

void MainComp::redo()
{
    auto& history = processor.getSoundHistory();
    const auto what = history.getRedoDescription();
    if (history.redo())
        showNotice ("Redone: " + what);
}

void MainComp::toggleCompare()
{
    // The compare state changes in the history; showEdits then updates the button and the marks.
    processor.getSoundHistory().toggleCompare();
    showEdits();
}

void MainComp::showEdits()
{
    const auto& history = processor.getSoundHistory();
    // The compare button shows whether there are edits and whether COMPARE is on.
    editBar->showCompare (history.hasEdits(), history.isComparing());
    editorPanel->getSurface().updateMarks();
}

void MainComp::paramMenuChosen (int id)
{
    // The same sections as F1 to F4: menu id 3 gives index 2 and section 4.
    static constexpr int sections[] = { 0, 1, 4, 11 };
    if (id >= 1 && id <= 4)
        scrollToSection (sections[id - 1]);
}

void MainComp::sendMenuChosen (int id)
{
    if (id == 1)
    {
        sendCurrentProgram();
    }
    else if (id == 2)
    {
        // The second send item sends the plugin bank's preset at that index, marked with the
        // preset as its stored source.
        const auto index = sendablePreset();
        sendProgram (engine.getPluginBank().programRecord (index), StoredSource::ofPreset (index));
    }
}

void MainComp::modelMenuChosen (int id)
{
    if (id != 1 && id != 2)
        return;

    // the logo and the About picture show the choice at once, not from the next editor on
    const auto model = id - 1;
    engine.getSettings().setInt (SettingsBlock::modelOffset, model);
    editBar->setModel (model);
    if (aboutPanel != nullptr)
        aboutPanel->setModel (model);
}

void MainComp::channelMenuChosen (int id)
{
    // The label is refreshed from the engine even when no channel was chosen, so it always shows
    // the channel in use.
    if (id >= 1 && id <= 16)
        engine.changeChannel (id);
    appBar->showChannel (engine.getMidiChannel());
}

//==============================================================================
// Children

void MainComp::stsButtonClicked (StsBut* button, int id)
{
    // The progress overlay's buttons are checked first, since that overlay blocks every other
    // panel while it is up.
    if (progress != nullptr)
    {
        if (button == &progress->getCancelButton())
        {
            endTransfer();
            return;
        }
        if (button == &progress->getCloseButton())
        {
            closeProgress();
            return;
        }
        if (button == &progress->getRetryButton())
        {
            // The report's action is read before the overlay is closed.
            const auto action = reportAction;
            closeProgress();
            if (action == ReportAction::writeAgain)
            {
                const auto check = engine.getWriteCheck();
                // The write is repeated with the record and slot kept in the write check, not with
                // the sound now on the panel.
                engine.writeProgram (check.slot.group, check.slot.program, check.record);
                showNotice ("WRITING TO " + ProgramLocation::gridLocationText (check.slot.group, check.slot.program).toUpperCase());
            }
            else if (engine.retryFailedTransfer())
            {
                // Only a retry the engine accepts brings the progress overlay back.
                showTransfer();
            }
            return;
        }
    }

    if (writePanel != nullptr)
    {
        if (button == &writePanel->getWriteButton())
        {
            writeProgram();
            return;
        }
        if (button == &writePanel->getCancelButton())
        {
            closeWritePanel();
            return;
        }
    }

    // After the overlays' buttons, the group manager's and the edit bar's buttons are matched; any
    // other button is matched by its application bar id.
    if (button == &groupManager->getOkButton())
    {
        closeGroupManager();
        return;
    }

    if (button == &editBar->getEnvelopesButton())
    {
        editBar->toggleEnvelopes();
        return;
    }

    if (button == &editBar->getCompareButton())
    {
        toggleCompare();
        return;
    }

    switch (id)
    {
        case AppBar::recvId:  receiveCurrentProgram(); break;
        case AppBar::editId:  showEditMenu(); break;
        case AppBar::fileId:  showFileMenu(); break;
        case AppBar::midiId:  toggleMidiSetup(); break;
        case AppBar::banksId: toggleGroupManager(); break;
        case AppBar::sendId:  showSendMenu(); break;
        case AppBar::paramId: showParamMenu(); break;
        case AppBar::modelId: showModelMenu(); break;
        case AppBar::writeId: toggleWritePanel(); break;
        default: break;
    }
}

void MainComp::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Sources are matched in order; programmer keys and envelope graphs are recognised last by
    // their type.
    if (source == &processor.getSoundHistory())
        showEdits();
    else if (source == &appBar->getMenuButton())
        showLibraryWindow();
    else if (source == &appBar->getChannelLabel())
        showChannelMenu();
    else if (aboutPanel != nullptr && source == aboutPanel.get())
        closeAbout();
    else if (midiSetup != nullptr && source == &midiSetup->getSync())
    {
        const auto& sync = midiSetup->getSync();
        // Each change in the sync panel passes its latency mode and delays straight to the engine.
        engine.setLatency (sync.getMode(), sync.getDelays());
    }
    else if (source == &editorPanel->getZoomHandle())
    {
        // the press itself and a release where it started ask for no new size
        const auto& handle = editorPanel->getZoomHandle();
        // A click on the percent text opens the zoom menu; a release that asks for a new panel
        // height sets a new zoom.
        if (handle.getState() == CorButton::percentClicked)
            showZoomMenu();
        else if (handle.getState() != CorButton::pressed && handle.getNewHeight() != editorPanelBounds.getHeight())
            zoomHandleMoved (handle.getNewHeight());
    }
    else if (source == &editorPanel->getSurface().getProgramDisplay())
        toggleGroupManager();
    else if (source == keyboard.get())
        keyboardMoved();
    else if (source == groupManager.get())
        groupManagerCommand (groupManager->getCommand());
    else if (finder != nullptr && source == finder.get())
        closeProgramFinder();
    else if (writePanel != nullptr && source == writePanel.get())
    {
        // Only a change of the write panel's grid into category mode opens the category menu.
        if (writePanel->getState() == WriteSnd::gridChanged && writePanel->getGrid().getMode() == StsGrid::categoryMode)
            showMenu (GroupMenus::makeCategoryMenu(), &writePanel->getByCategoryButton(), [this] (int id)
            {
                // The write panel may have closed while the menu was open, so it is checked again
                // when a choice arrives.
                if (const auto category = GroupMenus::categoryFor (id); category && writePanel != nullptr)
                {
                    writePanel->getGrid().loadCategoryMode (*category);
                    writePanel->repaint();
                }
            });
    }
    else if (writePanel != nullptr && source == &writePanel->getDisplay())
    {
        const auto area = writePanel->getDisplay().getClickedArea();
        // A click on the name opens renaming; a click on the category opens the category menu.
        if (area == LCD_Comp::nameArea)
            writePanel->openRename();
        else if (area == LCD_Comp::categoryArea)
            showMenu (GroupMenus::makeCategoryMenu(), nullptr, [this] (int id)
            {
                if (const auto category = GroupMenus::categoryFor (id); category && writePanel != nullptr)
                    writePanel->setCategory (*category);
            });
    }
    else if (auto* key = dynamic_cast<ProgrammerKey*> (source))
        programmerKeyPressed (key->getIndex());
    else if (auto* graph = dynamic_cast<Envel*> (source))
    {
        // The edited graph goes to the panel surface, and an open preview repaints from it.
        editorPanel->getSurface().takeEnvelope (*graph);
        if (auto* preview = groupManagerPreview())
            preview->refreshAll();
    }
}

void MainComp::gridEvent (StsGrid*, int group, int program, int event)
{
    // Selections made while showing where the current program is, and slots outside the grid's
    // range, are ignored.
    if (showingSelection || ! ProgramLocation::isValid (group, program))
        return;

    switch (event)
    {
        case GridListener::selectEvent:
            // A row chosen in the grid selects that program.
            selectProgramAt (group, program);
            break;

        case GridListener::contextMenuEvent:
            showProgramMenu (group, program);
            break;

        case GridListener::categoryMenuEvent:
            // The category is written into the slot's stored record; nothing is sent to the
            // instrument here.
            showMenu (GroupMenus::makeCategoryMenu(), nullptr, [this, group, program] (int id)
            {
                if (const auto category = GroupMenus::categoryFor (id))
                {
                    auto& bank = engine.getInstrumentBank (group);
                    auto record = bank.programRecord (program);
                    // The chosen category replaces one byte of the record at categoryOffset.
                    record[DSI_Program::categoryOffset] = (uint8_t) *category;
                    bank.storeProgram (program, record);
                    if (groupManagerOpen)
                        groupManager->getGrid().repaint();
                }
            });
            break;

        default:
            break;
    }
}

//==============================================================================
// The group manager's commands and menus

void MainComp::groupManagerCommand (int command)
{
    // In program mode a group choice selects a program; otherwise it opens the category menu.
    auto& grid = groupManager->getGrid();
    switch (command)
    {
        case BankComp::groupChosen:
            if (grid.getMode() == StsGrid::programMode)
            {
                // The program index is kept across groups: with program 5 in use, choosing group 3
                // selects slot 5 of group 3, and with none in use slot 0.
                const auto program = juce::jmax (0, engine.getCurrentProgram());
                engine.selectProgram (ProgramLocation::programNumber (grid.getGroup(), program), true, true);
                grid.reload();
                // The new row is shown as selected without being loaded a second time.
                const juce::ScopedValueSetter<bool> showing (showingSelection, true);
                grid.selectRow (program);
                groupManager->refresh();
            }
            else
            {
                showMenu (GroupMenus::makeCategoryMenu(), &groupManager->getPresetsButton(), [this] (int id)
                {
                    if (const auto category = GroupMenus::categoryFor (id))
                    {
                        groupManager->getGrid().loadCategoryMode (*category);
                        groupManager->refresh();
                    }
                });
            }
            break;

        case BankComp::presetsMenu:
            if (grid.getMode() == StsGrid::programMode)
            {
                // the group the menu names is the one it acts on, whatever is current by the choice
                const auto group = engine.getCurrentBank();
                // The group is fixed when the menu opens, so a program change made while it is
                // open does not move the action elsewhere.
                showMenu (GroupMenus::makePresetMenu (group), &groupManager->getPresetsButton(),
                          [this, group] (int id) { presetMenuChosen (id, group); });
            }
            break;

        case BankComp::useLoadedToggled:
            // The toggle flips the engine's setting and the button shows what the engine now
            // holds.
            engine.setLoadStoredPrograms (! engine.isLoadStoredProgramsOn());
            groupManager->showUseLoaded (engine.isLoadStoredProgramsOn());
            break;

        case BankComp::fileMenu:
            showMenu (GroupMenus::makeFileMenu(), &groupManager->getFileButton(), [this] (int id) { groupFileMenuChosen (id); });
            break;

        case BankComp::midiMenu:
        {
            // The source group is fixed when the menu opens and passed with the chosen transfer.
            const auto source = engine.getCurrentBank();
            showMenu (GroupMenus::makeTransferMenu (source), &groupManager->getMidiButton(), [this, source] (int id)
            {
                if (const auto choice = GroupMenus::transferFor (id))
                    startTransfer (choice->kind, choice->group, source);
            });
        }
            break;

        default:
            break;
    }
}

void MainComp::presetMenuChosen (int id, int group)
{
    // Program 0 is used only to check that the group itself is valid.
    if (! ProgramLocation::isValid (group, 0))
        return;

    auto& bank = engine.getInstrumentBank (group);
    // Initialising is allowed only for user groups; a factory block id loads the factory group of
    // that number into this group.
    if (id == GroupMenus::initialiseGroupId && group < ProgramLocation::numUserGroups)
        bank.initialise (false);
    else if (id >= GroupMenus::firstFactoryBlockId && id < GroupMenus::firstFactoryBlockId + FactoryData::numGroups)
        bank.loadFactoryGroup (id - GroupMenus::firstFactoryBlockId);
    else
        return;

    // initialise also resets the bank's single program, which the mirror's groups do not use
    reloadGroupManager();
}

void MainComp::groupFileMenuChosen (int id)
{
    // An unknown menu id does nothing.
    const auto choice = GroupMenus::fileFor (id);
    if (! choice)
        return;
    const auto group = choice->group;

    if (! choice->save)
    {
        // A group file is read and its dumps are stored into the group's slots from slot 0 on.
        fileMan.loadGroupFile ([this, group] (bool loaded)
        {
            if (! loaded)
            {
                if (fileMan.confirmed)
                    showNotice ("NO PROGRAM FOUND IN " + juce::File (fileMan.chosenPath).getFileName());
                return;
            }
            // a file of more than 40 dumps fills the group and leaves the rest: a group has 40 slots
            auto& bank = engine.getInstrumentBank (group);
            // With 40 programs per group, a file of 50 dumps fills slots 0 to 39, and a file of 12
            // fills slots 0 to 11 and leaves the rest unchanged.
            const auto count = juce::jmin ((int) fileMan.groupRecords.size(), ProgramLocation::programsPerGroup);
            for (int k = 0; k < count; ++k)
                bank.storeProgram (k, fileMan.groupRecords[(size_t) k]);
            if (groupManagerOpen)
                reloadGroupManager();
            showNotice ("LOADED " + juce::File (fileMan.chosenPath).getFileName());
        });
        return;
    }

    // The save is offered with the group's name; all of the group's slots are written into one
    // file.
    fileMan.chooseFile (FileMan::Mode::save, 103, GroupMenus::groupName (group), [this, group] (bool chosen)
    {
        if (! chosen)
            return;
        std::vector<ProgramSysex::Record> records;
        for (int i = 0; i < ProgramLocation::programsPerGroup; ++i)
            records.push_back (engine.getInstrumentBank (group).programRecord (i));
        writeUserFile (ProgramFile::writeGroup (group, records));
    });
}

void MainComp::showProgramMenu (int group, int program)
{
    // The menu names the program in the clicked slot and the copied program, if there is one.
    const auto name = engine.getInstrumentBank (group).programName (program);
    const auto clipboardName = clipboard.has_value() ? Bank_Program::nameFrom (*clipboard).trimEnd() : juce::String();
    showMenu (GroupMenus::makeContextMenu (name, clipboardName), nullptr, [this, group, program] (int id)
    {
        switch (id)
        {
            case GroupMenus::copyProgram:
                // Copy takes the stored record of the slot, not the sound playing now.
                clipboard = engine.getInstrumentBank (group).programRecord (program);
                break;

            case GroupMenus::pasteProgram:
                if (clipboard.has_value())
                    engine.storeProgram (true, group, program, *clipboard);
                break;

            case GroupMenus::saveProgram:
                // Saved addressed to its own group and slot, unlike a save of the current sound
                // that is not stored.
                saveProgram (engine.getInstrumentBank (group).programRecord (program), group, program);
                break;

            case GroupMenus::loadProgram:
                fileMan.loadProgramFile ([this, group, program] (bool loaded)
                {
                    if (loaded)
                        engine.storeProgram (true, group, program, fileMan.parsedProgram.getData());
                    else if (fileMan.confirmed)
                        showNotice ("NO PROGRAM FOUND IN " + juce::File (fileMan.chosenPath).getFileName());
                });
                break;

            default:
                break;
        }
    });
}

void MainComp::windowTool (juce::Component* window, int tool)
{
    // Only the library window's tools are handled here.
    if (libraryWindow == nullptr || window != libraryWindow.get())
        return;

    switch (tool)
    {
        case winToolListener::minimise:   libraryWindow->setMinimised (true); break;
        // Full screen toggles each time.
        case winToolListener::fullScreen: libraryWindow->setFullScreen (! libraryWindow->isFullScreen()); break;
        // The close tool only hides the window, so it keeps its state for the next F5 or menu
        // button.
        case winToolListener::close:      hideLibraryWindow(); break;
        default: break;
    }
}
