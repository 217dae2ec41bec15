/*
 * Opens, closes and places the panels that lie over the editor's front panel, and the separate
 * library window, and tells the keyboard strip's key player which panel has the keys. Opening an
 * overlay first closes the ones it replaces on screen, and only the progress bar may open while
 * the engine is busy or a progress bar shows. A closed overlay is hidden, taken off the editor and
 * kept in `retired` until the editor's next asynchronous update deletes it, because the call that
 * closes it may come from inside it. The group manager is only a flag here; the editor lays it
 * out. Clicks, change messages, MIDI setup actions and window tools from the overlays come back
 * through the callbacks at the end, which turn them into engine calls, transfers or closes.
 */
#include "gui/editor/OverlayHost.h"
#include "gui/editor/MainComp.h"
#include "gui/editor/PanelFit.h"
#include "gui/librarian/GroupMenus.h"
#include "plugin/MorvexAudioProcessor.h"

// The engine reference is read from the editor while the editor is still being built; MainComp
// declares its engine before this host, so that reference is already bound.
OverlayHost::OverlayHost (MainComp& e)
    : editor (e), engine (e.getEngine()), activePanel (MainComp::frontPanel)
{
}

OverlayHost::~OverlayHost()
{
    // Tears everything down even when the editor never called shutDown; a second call finds every
    // pointer empty.
    shutDown();
}

// Ends every overlay at once without close(): the active panel and the keyboard focus are left
// alone, and nothing is queued for the editor's update.
void OverlayHost::shutDown()
{
    // the library window first: the library writes its file as it goes
    if (libraryWindow != nullptr)
    {
        // The listeners go before the window does, so its content cannot call into this host or
        // the editor while it is destroyed.
        libraryWindow->getContent().getWindowTools().removeListener (this);
        libraryWindow->getContent().getKeyPlayer().removeListener (&editor);
        libraryWindow.reset();
    }
    // The host closing the window with the setup open closes the setup too: the ports chosen in
    // it are kept as when the setup is closed by hand.
    if (midiSetupPanel != nullptr)
        engine.savePortSettings();
    // Only the flag is cleared; the editor is not asked to give the editor area back.
    groupManagerOpen = false;
    midiSetupPanel.reset();
    aboutPanel.reset();
    writeSnd.reset();
    finderPanel.reset();
    historyPanel.reset();
    progressPanel.reset();
    // Overlays waiting in `retired` are deleted now rather than at the next update.
    retired.clear();
}

//==============================================================================
bool OverlayHost::isOpen (Overlay overlay) const noexcept
{
    // Each case reads the overlay's own pointer, except two: the group manager is a flag, and the
    // library counts as open only while its window is visible, since close only hides it.
    switch (overlay)
    {
        case about:        return aboutPanel != nullptr;
        case midiSetup:    return midiSetupPanel != nullptr;
        case groupManager: return groupManagerOpen;
        case writePanel:   return writeSnd != nullptr;
        case finder:       return finderPanel != nullptr;
        case progress:     return progressPanel != nullptr;
        case library:      return libraryWindow != nullptr && libraryWindow->isVisible();
        case history:      return historyPanel != nullptr;
    }
    return false;
}

// While this holds, toggle, open, openAbout and openHistory refuse, escape leaves the group
// manager open, and the arrow keys do not move its selection.
bool OverlayHost::blocked() const noexcept
{
    return engine.isBusy() || progressPanel != nullptr;
}

void OverlayHost::toggle (Overlay overlay)
{
    // The progress bar is the one overlay that may be toggled while blocked.
    if (blocked() && overlay != progress)
        return;
    // The library is never toggled shut here: toggling it while it shows goes to open, which
    // brings the window to the front again.
    if (isOpen (overlay) && overlay != library)
        close (overlay);
    else
        open (overlay);
}

void OverlayHost::open (Overlay overlay)
{
    if (overlay == progress)
    {
        // Skips the blocked check: openProgress reuses the bar if it already shows.
        openProgress();
        return;
    }
    // A visible library may be opened again, which raises its window; any other overlay already
    // open is left as it is.
    if (blocked() || (isOpen (overlay) && overlay != library))
        return;

    // what each one replaces on screen: the library window, a window of its own, replaces none
    const std::vector<Overlay> replaced = [overlay]
    {
        switch (overlay)
        {
            case about:        return std::vector<Overlay> { groupManager, writePanel, history };
            case midiSetup:    return std::vector<Overlay> { about, groupManager, writePanel, history };
            case groupManager: return std::vector<Overlay> { about, midiSetup, writePanel, history };
            case writePanel:   return std::vector<Overlay> { about, midiSetup, groupManager, history };
            case finder:       return std::vector<Overlay> { about, midiSetup, writePanel, groupManager, history };
            // in front of the group manager or the write panel, whichever it was opened from
            case history:      return std::vector<Overlay> { about, midiSetup, finder };
            case progress:
            case library:      break;
        }
        return std::vector<Overlay>();
    }();
    // close returns at once for an overlay that is not open, so the table may name overlays that
    // do not show. E.g. opening the finder over the write panel closes the write panel, which
    // gives the keys back to the front panel.
    for (const auto other : replaced)
        close (other);

    switch (overlay)
    {
        case about:        openAbout (0); break;
        case midiSetup:    openMidiSetup(); break;
        case groupManager: openGroupManager(); break;
        case writePanel:   openWritePanel(); break;
        case library:      openLibrary(); break;
        case finder:
            // The finder sets no active panel: the keys keep the code they had. A change message
            // from it closes it.
            finderPanel = std::make_unique<ContainerClass> (editor.getProcessor());
            finderPanel->addChangeListener (this);
            show (*finderPanel);
            break;
        case history:
            // The slot counts programs across groups: with P programs per group, group 2 program 5
            // is slot 2P + 5.
            openHistory (engine.writeTarget().group * ProgramLocation::programsPerGroup + engine.writeTarget().program);
            break;
        case progress:
            break;
    }
}

void OverlayHost::close (Overlay overlay)
{
    // Closing an overlay that is not open does nothing, not even moving the keyboard focus.
    if (! isOpen (overlay))
        return;

    switch (overlay)
    {
        case about:
            // The timer is stopped and the listener removed before the panel is retired, so the
            // retired panel sends this host no further change.
            aboutPanel->stopAutoClose();
            aboutPanel->removeChangeListener (this);
            retire (std::move (aboutPanel));
            break;
        case midiSetup:
            // the ports chosen are kept for the next start
            engine.savePortSettings();
            midiSetupPanel->removeListener (this);
            midiSetupPanel->getSync().removeChangeListener (this);
            retire (std::move (midiSetupPanel));
            break;
        case groupManager:
            // Flips the flag, gives the keys to the front panel and has the editor restore its
            // area.
            closeGroupManager();
            break;
        case writePanel:
            writeSnd->removeChangeListener (this);
            writeSnd->getDisplay().removeChangeListener (this);
            retire (std::move (writeSnd));
            break;
        case finder:
            finderPanel->removeChangeListener (this);
            retire (std::move (finderPanel));
            break;
        case progress:
            retire (std::move (progressPanel));
            break;
        case library:
            // Only hidden: the window and its content stay, so a reopened library keeps its state
            // until shutDown deletes it.
            libraryWindow->setVisible (false);
            break;
        case history:
            retire (std::move (historyPanel));
            break;
    }
    // the panel the history stood in front of has the keys again
    if (overlay == history)
        setActivePanel (groupManagerOpen ? MainComp::groupManagerPanel : writeSnd != nullptr ? MainComp::writePanelCode : MainComp::frontPanel);
    else if (overlay != progress && overlay != library && overlay != finder)
        setActivePanel (MainComp::frontPanel);
    // The keyboard focus comes back to the key player after every close, even when only a window
    // was hidden.
    keysToPlayer();
}

// Maps the code of the panel that had the keys when Escape was pressed to the overlay it closes.
void OverlayHost::closeForEscape (int panelCode)
{
    if (panelCode == MainComp::aboutPanelCode)
        close (about);
    // the MIDI setup takes no panel code of its own: it leaves the front panel's shortcuts
    else if (panelCode == MainComp::frontPanel)
        close (midiSetup);
    else if (panelCode == MainComp::groupManagerPanel && ! blocked())
        close (groupManager);
    else if (panelCode == MainComp::writePanelCode)
        close (writePanel);
    else if (panelCode == MainComp::libraryListPanel || panelCode == MainComp::presetListPanel)
        close (library);
    else if (panelCode == MainComp::historyPanelCode)
        close (history);
}

// The delta is added to the selected row (-1 one row up, 1 one down); a row outside the list is
// left to each list's own selectRow. Every branch checks that its panel exists as well as the
// code.
void OverlayHost::moveSelection (int panelCode, int delta)
{
    // the selection of the list that has the keys
    if (panelCode == MainComp::groupManagerPanel && groupManagerOpen && ! blocked())
    {
        auto& grid = editor.getGroupManager().getGrid();
        grid.selectRow (grid.getSelectedRow() + delta);
    }
    else if (auto* panel = writeSnd.get(); panelCode == MainComp::writePanelCode && panel != nullptr)
    {
        auto& grid = panel->getGrid();
        grid.selectRow (grid.getSelectedRow() + delta);
    }
    else if (auto* shown = historyPanel.get(); panelCode == MainComp::historyPanelCode && shown != nullptr)
    {
        shown->selectRow (shown->getSelectedRow() + delta);
    }
    else if (auto* window = libraryWindow.get(); (panelCode == MainComp::libraryListPanel || panelCode == MainComp::presetListPanel) && window != nullptr)
    {
        window->getContent().moveSelection (delta);
    }
}

//==============================================================================
void OverlayHost::openAbout (int autoCloseMs)
{
    // autoCloseMs 0 is what open() passes. The group manager and the write panel are closed here
    // too, so this path keeps open's table for those two.
    if (blocked() || aboutPanel != nullptr)
        return;
    close (groupManager);
    close (writePanel);
    // The model shown is read from the settings block at modelOffset.
    aboutPanel = std::make_unique<AboutPanel> (MainComp::versionText, engine.getSettings().getInt (SettingsBlock::modelOffset), autoCloseMs);
    aboutPanel->addChangeListener (this);
    setActivePanel (MainComp::aboutPanelCode);
    show (*aboutPanel);
    // Centred after show, which has sized the panel to the whole editor.
    aboutPanel->centrePicture();
}

void OverlayHost::openMidiSetup()
{
    // The MIDI setup sets no active panel: the keys keep the front panel's code, which is why
    // Escape on the front panel closes it.
    midiSetupPanel = std::make_unique<MIDI_Setup> (engine);
    auto& setup = *midiSetupPanel;
    auto& ports = engine.getPorts();
    auto& devices = ports.getDevices();
    setup.setPortNames (devices.getInputNames(), devices.getOutputNames());
    // The panel's entries are one above the port indices, so port index 0 shows as entry 1.
    setup.showInput (ports.getInputIndex() + 1, ports.isInputOpen());
    setup.showOutput (ports.getOutputIndex() + 1, ports.isOutputOpen());
    setup.setThirdEntry (ports.getThirdIndex() + 1);
    setup.setToggles (engine.isSendClockOn(), engine.isProgramChangeAutomationOn(), engine.isHostThruOn(),
                      engine.isInThruOn(), engine.isSendProgramOnLoadOn(), engine.isSendProgramChangesOn(),
                      engine.getSettings().getByte (SettingsBlock::keyPlayOffset) == 1, engine.isBackupOn());
    MIDI_Sync::Delays delays {};
    for (int i = 0; i < MidiCntrState::numDelays; ++i)
        delays[(size_t) i] = engine.getDelay (i);
    setup.getSync().showLatency (engine.getLatencyMode(), engine.getSampleRateIndex(), delays);
    // Reads the engine each time it is called rather than a copy taken now.
    setup.getSync().currentRateIndex = [this] { return engine.getSampleRateIndex(); };
    setup.setStatus (editor.getStatusText());
    setup.showHostOptions (editor.getProcessor().wrapperType != juce::AudioProcessor::wrapperType_Standalone);
    setup.chooseFromMenu = editor.chooseFromMenu;
    setup.onMenuClosed = [this] { keysToPlayer(); };
    // The panel is placed again whenever its content changes size.
    setup.onContentChanged = [this] { placeWhole (*midiSetupPanel); };
    setup.addListener (this);
    setup.getSync().addChangeListener (this);
    show (setup);
    engine.requestGlobals();
}

void OverlayHost::openWritePanel()
{
    // the sound with its edits, named as it is
    const auto record = engine.getCurrentSound().withEdits();
    const auto target = engine.writeTarget();
    writeSnd = std::make_unique<WriteSnd> (editor.getProcessor(), target.group, target.program,
                                           Bank_Program::nameFrom (record), (int) record[DSI_Program::categoryOffset]);
    writeSnd->addChangeListener (this);
    // The three buttons report to the editor, whose click handler reaches buttonClicked below.
    writeSnd->getWriteButton().addListener (&editor);
    writeSnd->getCancelButton().addListener (&editor);
    writeSnd->getHistoryButton().addListener (&editor);
    writeSnd->getDisplay().addChangeListener (this);
    setActivePanel (MainComp::writePanelCode);
    // Placed before show, because show skips the whole-editor placing for the write panel.
    placeWritePanel();
    show (*writeSnd);
    // Raised after the panel so the keyboard strip stays in front of it.
    editor.getKeyboard().toFront (false);
}

juce::Rectangle<int> OverlayHost::aboveKeyboard() const
{
    // under the bar, above the keyboard, which stays in front, and within the window, which a
    // short window at a large zoom ends before the keyboard
    const auto bottom = juce::jmin (editor.getKeyboardBounds().getY(), editor.getHeight());
    return { 0, MainComp::barHeight, editor.getWidth(), juce::jmax (1, bottom - MainComp::barHeight) };
}

void OverlayHost::placeWritePanel()
{
    PanelFit::place (*writeSnd, aboveKeyboard(), [this] (int width, int height) { writeSnd->layoutFor (width, height); });
}

void OverlayHost::placeHistory()
{
    PanelFit::place (*historyPanel, aboveKeyboard(), [this] (int width, int height) { historyPanel->layoutFor (width, height); });
}

void OverlayHost::placeWhole (juce::Component& overlay)
{
    // Only the MIDI setup passes its drawn room to PanelFit; every other overlay passes an empty
    // point.
    PanelFit::place (overlay, editor.getLocalBounds(), [&overlay] (int width, int height) { overlay.setSize (width, height); },
                     &overlay == midiSetupPanel.get() ? MIDI_Setup::drawnRoom() : juce::Point<int>());
}

void OverlayHost::openHistory (int slot)
{
    if (blocked())
        return;
    // An open history is closed and built anew for the new slot; the group manager and the write
    // panel stay beneath it.
    for (const auto other : { about, midiSetup, finder, history })
        close (other);

    historyPanel = std::make_unique<HistoryPanel> (engine, slot);
    auto& panel = *historyPanel;
    // The inverse of the slot numbering: slot 2P + 5 gives group 2, program 5.
    const auto group = panel.getSlot() / ProgramLocation::programsPerGroup, program = panel.getSlot() % ProgramLocation::programsPerGroup;
    panel.onClose = [this] { close (history); };
    panel.onAudition = [this] (const ProgramSysex::Record& record)
    {
        // played, nothing written: the sound came from the history, not from the slot
        engine.storeProgram (false, 0, 0, record, InstrumentSync::Origin::user, StoredSource::from (StoredSource::history));
        editor.showNotice ("Auditioning " + Bank_Program::nameFrom (record).trim() + " from the history");
    };
    panel.onRestore = [this, group, program] (const ProgramSysex::Record& record)
    {
        editor.getTransfers().restoreFromHistory ({ group, program }, record);
    };
    panel.onSave = [this, group, program] (const ProgramSysex::Record& record)
    {
        editor.getFileCommands().saveProgram (record, group, program);
    };
    panel.onRestoreWhole = [this] (uint32_t snapshotId) { editor.getTransfers().restoreSnapshot (snapshotId); };
    // The panel is refreshed whether pinning succeeded or failed, so its list shows the stored
    // state.
    panel.onPin = [this] (uint32_t snapshotId, bool pinned)
    {
        auto& store = engine.getProgramHistory();
        if (store.pin (snapshotId, pinned))
        {
            engine.getSharedFiles().reportSuccess (SettingsFolder::historyFileName);
            editor.showNotice (pinned ? "Snapshot pinned: it is never pruned" : "Snapshot unpinned");
        }
        else
        {
            // shown and logged like any shared file that could not be saved
            engine.getSharedFiles().reportFailure (SettingsFolder::historyFileName, store.getProblem());
        }
        // The pointer is checked again because the notice and reports above run before this.
        if (historyPanel != nullptr)
            historyPanel->refresh();
    };
    setActivePanel (MainComp::historyPanelCode);
    placeHistory();
    editor.addAndMakeVisible (panel);
    panel.setAlwaysOnTop (false);
    // Clearing the flag first makes setting it a change, which brings the panel in front of
    // overlays already on top.
    panel.setAlwaysOnTop (true);
    // The keyboard strip is raised again so the history does not cover it.
    editor.getKeyboard().toFront (false);
}

void OverlayHost::historyChanged()
{
    if (historyPanel != nullptr)
        historyPanel->refresh();
}

// The host builds no component for the group manager: the editor shows it in its own area.
void OverlayHost::openGroupManager()
{
    groupManagerOpen = true;
    setActivePanel (MainComp::groupManagerPanel);
    editor.groupManagerShown (true);
}

void OverlayHost::closeGroupManager()
{
    groupManagerOpen = false;
    setActivePanel (MainComp::frontPanel);
    editor.groupManagerShown (false);
}

// The window is built once; later calls only show, raise and reopen it.
void OverlayHost::openLibrary()
{
    if (libraryWindow == nullptr)
    {
        libraryWindow = std::make_unique<Lib_Manager_Win> (editor.getProcessor(), [this] (const FileMan::Request& r, std::function<void (const juce::File&)> done)
        {
            // Its file dialogs go through the editor's file commands rather than a chooser of its
            // own.
            editor.getFileCommands().choose (r, std::move (done));
        });
        auto& content = libraryWindow->getContent();
        content.chooseFromMenu = editor.chooseFromMenu;
        if (auto* bank = content.getPresetBank())
            bank->chooseFromMenu = editor.chooseFromMenu;
        content.getWindowTools().addListener (this);
        content.getKeyPlayer().addListener (&editor);
        content.onFileDropped = [this] (const juce::File& file)
        {
            editor.getFileCommands().loadDropped (file, FileCommands::DropTarget::library);
        };
        content.onDragOut = [this] (const ProgramSysex::Record& record) { editor.getFileCommands().dragProgramOut (record, -1, -1); };
        // Both the content and the window take the same 1000 by 620 size.
        content.setSize (1000, 620);
        libraryWindow->centreWithSize (1000, 620);
    }

    libraryWindow->setAlwaysOnTop (false);
    // Cleared, then set, so the window comes in front of other always-on-top windows.
    libraryWindow->setAlwaysOnTop (true);
    libraryWindow->setVisible (true);
    libraryWindow->toFront (true);
    // Runs on every show, not only on the first build.
    libraryWindow->getContent().opened();
}

void OverlayHost::openProgress()
{
    if (progressPanel == nullptr)
    {
        // Built at the editor's current size; layout keeps it at the editor's bounds afterwards.
        progressPanel = std::make_unique<ProgBar> (editor.getWidth(), editor.getHeight());
        editor.addAndMakeVisible (*progressPanel);
    }
    progressPanel->setAlwaysOnTop (false);
    progressPanel->setAlwaysOnTop (true);
}

// Puts an overlay over the whole editor (the write panel is already placed) and raises it above
// the other overlays on top.
void OverlayHost::show (juce::Component& overlay)
{
    // the write panel is placed by its own rule, below the bar
    if (&overlay != writeSnd.get())
        placeWhole (overlay);
    editor.addAndMakeVisible (overlay);
    overlay.setAlwaysOnTop (false);
    overlay.setAlwaysOnTop (true);
}

// Places every overlay that shows for the editor's current size, each by the rule used when it
// opened.
void OverlayHost::layout()
{
    const auto bounds = editor.getLocalBounds();
    if (aboutPanel != nullptr)
    {
        aboutPanel->setBounds (bounds);
        aboutPanel->centrePicture();
    }
    if (progressPanel != nullptr)
        progressPanel->setBounds (bounds);
    if (writeSnd != nullptr)
        placeWritePanel();
    if (historyPanel != nullptr)
        placeHistory();
    if (midiSetupPanel != nullptr)
        placeWhole (*midiSetupPanel);
    if (finderPanel != nullptr)
        placeWhole (*finderPanel);
}

//==============================================================================
void OverlayHost::setActivePanel (int code)
{
    activePanel = code;
    // The key player gets the same code, so its shortcuts act for the panel now in front.
    editor.getKeyboard().getKeyPlayer().setPanelCode (code);
}

void OverlayHost::keysToPlayer()
{
    // A menu window or a closed overlay's control had the keys; without this they would reach no
    // shortcut and play no note until the player clicked into the editor. A text field being
    // typed into (a rename box under a category menu) keeps them.
    auto& player = editor.getKeyboard().getKeyPlayer();
    // Nothing to do when the player is not showing or already has the keys.
    if (! player.isShowing() || player.hasKeyboardFocus (false))
        return;
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent();
        focused != nullptr && focused->isShowing() && dynamic_cast<juce::TextEditor*> (focused) != nullptr)
        return;
    player.grabKeyboardFocus();
}

void OverlayHost::retire (std::unique_ptr<juce::Component> overlay)
{
    // Empty pointers are skipped, so closing an overlay twice retires nothing twice.
    if (overlay == nullptr)
        return;
    overlay->setVisible (false);
    if (auto* parent = overlay->getParentComponent())
        parent->removeChildComponent (overlay.get());
    // deleted on the next turn of the message loop (it may be the caller), and by the editor's
    // end at the latest: never after the framework has shut down
    retired.push_back (std::move (overlay));
    // The editor's asynchronous update is where the retired overlays are deleted.
    editor.retireSoon();
}

//==============================================================================
void OverlayHost::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Each source is compared with a live overlay, so a message from one already retired matches
    // nothing.
    if (aboutPanel != nullptr && source == aboutPanel.get())
        close (about);
    else if (finderPanel != nullptr && source == finderPanel.get())
        close (finder);
    else if (midiSetupPanel != nullptr && source == &midiSetupPanel->getSync())
    {
        const auto& sync = midiSetupPanel->getSync();
        // Every change in the latency view sends its mode and delays to the engine at once.
        engine.setLatency (sync.getMode(), sync.getDelays());
    }
    else if (writeSnd != nullptr && source == writeSnd.get())
    {
        // The menu's answer may come after the write panel closed, so the choice is applied only
        // if the panel still exists.
        if (writeSnd->getState() == WriteSnd::gridChanged && writeSnd->getGrid().getMode() == StsGrid::categoryMode)
            editor.showMenu (GroupMenus::makeCategoryMenu(), &writeSnd->getByCategoryButton(), [this] (int id)
            {
                if (const auto category = GroupMenus::categoryFor (id); category && writeSnd != nullptr)
                {
                    writeSnd->getGrid().loadCategoryMode (*category);
                    writeSnd->repaint();
                }
            });
    }
    else if (writeSnd != nullptr && source == &writeSnd->getDisplay())
    {
        // A click on the name opens the rename; a click on the category opens the menu, which
        // again checks that the panel still exists.
        const auto area = writeSnd->getDisplay().getClickedArea();
        if (area == LCD_Comp::nameArea)
            writeSnd->openRename();
        else if (area == LCD_Comp::categoryArea)
            editor.showMenu (GroupMenus::makeCategoryMenu(), nullptr, [this] (int id)
            {
                if (const auto category = GroupMenus::categoryFor (id); category && writeSnd != nullptr)
                    writeSnd->setCategory (*category);
            });
    }
}

// True only when one of the write panel's three buttons was handled; any other button is left to
// the caller.
bool OverlayHost::buttonClicked (StsBut* button)
{
    if (writeSnd == nullptr)
        return false;
    if (button == &writeSnd->getWriteButton())
        editor.getTransfers().writeFromPanel (*writeSnd);
    else if (button == &writeSnd->getCancelButton())
        close (writePanel);
    else if (button == &writeSnd->getHistoryButton())
        openHistory (ProgramLocation::programNumber (writeSnd->getChosenGroup(), writeSnd->getChosenProgram()));
    else
        return false;
    return true;
}

void OverlayHost::midiSetupAction (int code, int value)
{
    // Port choices and the four MIDI toggles break out to the request and save at the end; the
    // three toggles for how the editor keeps in step, OK and the request return before it.
    switch (code)
    {
        case inputChosen:
        case outputChosen:
        {
            auto& ports = engine.getPorts();
            if (code == inputChosen)
            {
                engine.selectInputPort (value);
                // Shows the port the engine ended up with and whether it opened, not simply the
                // entry chosen.
                midiSetupPanel->showInput (ports.getInputIndex() + 1, ports.isInputOpen());
            }
            else
            {
                engine.selectOutputPort (value);
                midiSetupPanel->showOutput (ports.getOutputIndex() + 1, ports.isOutputOpen());
            }
            break;
        }

        case clockToggled:      engine.setSendClock (value == 1); break;
        case automationToggled: engine.setProgramChangeAutomation (value == 1); break;
        case hostThruToggled:   engine.setHostThru (value == 1); break;
        case inThruToggled:     engine.setInThru (value == 1); break;

        // how the editor keeps the instrument in step; nothing to ask the instrument
        case sendOnLoadToggled:  engine.setSendProgramOnLoad (value == 1);  engine.saveSettings(); return;
        case sendChangesToggled: engine.setSendProgramChanges (value == 1); engine.saveSettings(); return;
        case backupToggled:      engine.setBackup (value == 1);             engine.saveSettings(); return;

        case okPressed:
            close (midiSetup);
            return;

        case globalsRequested:
            engine.requestGlobals();
            return;

        default:
            return;
    }

    engine.requestGlobals();
    engine.saveSettings();
}

void OverlayHost::windowTool (juce::Component* window, int tool)
{
    // Only the library window's tools are handled; tools from any other window are ignored.
    if (libraryWindow == nullptr || window != libraryWindow.get())
        return;

    switch (tool)
    {
        case winToolListener::minimise:   libraryWindow->setMinimised (true); break;
        case winToolListener::fullScreen: libraryWindow->setFullScreen (! libraryWindow->isFullScreen()); break;
        // Close only hides the window, as the library's close does elsewhere.
        case winToolListener::close:      close (library); break;
        default: break;
    }
}
