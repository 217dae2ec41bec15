#include "gui/editor/MainComp.h"
#include "gui/editor/PanelFit.h"
#include "gui/frontpanel/PanelLegend.h"
#include "librarian/DroppedFile.h"
#include "plugin/MorvexAudioProcessor.h"
#include "plugin/MorvexAudioProcessorEditor.h"
#include "widgets/Artwork.h"
#include "widgets/StsResor.h"

namespace
{
// The functions the bar offers so far; each arrives in the bar with the panel it opens.
const juce::Array<int> barFunctions { AppBar::banksId, AppBar::fileId, AppBar::editId, AppBar::midiId, AppBar::paramId,
                                      AppBar::sendId, AppBar::recvId, AppBar::writeId, AppBar::modelId };

const juce::String onlineText = "SEQUENTIAL:  PROPHET~5/10 ON-LINE";
const juce::String offlineText = "SEQUENTIAL:  PROPHET~5/10 OFF-LINE";
const juce::String hostThruDroppedText = "HOST SYSEX TOO LONG: NOT SENT ON";
const juce::String notSentText = "Not connected: edit not sent";
constexpr int noticeMs = 4000;
}

//==============================================================================
MainComp::MainComp (MorvexAudioProcessor& p, int width, int height)
    : processor (p), engine (p.getEngine()),
      panelTexture (Artwork::get ("panel_png")), woodCheek (Artwork::get ("wood_cheek_png"))
{
    setOpaque (true);
    setWantsKeyboardFocus (true);

    // the application bar, listened to by its buttons, its menu button and its channel label
    appBar = std::make_unique<AppBar> (processor, barFunctions);
    appBar->setBounds (0, 0, width, barHeight);
    addAndMakeVisible (*appBar);
    appBar->getChannelLabel().addChangeListener (this);
    appBar->getMenuButton().addChangeListener (this);
    appBar->showChannel (engine.getMidiChannel());
    for (auto* b : appBar->getButtons())
        b->addListener (this);

    engine.addStateListener (this);
    processor.getPanelImages().load();

    // the group manager, hidden until opened
    groupManager = std::make_unique<BankComp> (processor);
    addChildComponent (*groupManager);
    groupControl = std::make_unique<GroupManagerControl> (*this, *groupManager);
    groupManager->getOkButton().addListener (this);

    // the size: the stored one when plausible, else the window's own rule already gave it
    auto& settings = engine.getSettings();
    setSize (width, height);

    // the front panel, hidden until it is placed
    const auto storedZoom = juce::jlimit (0.5f, 1.0f, (float) settings.getInt (SettingsBlock::editorScaleOffset) / 1000.0f);
    editorPanel = std::make_unique<EditorPanel> (processor, storedZoom);
    addChildComponent (*editorPanel);
    editorPanel->getZoomHandle().addChangeListener (this);
    editorPanel->getSurface().getProgramDisplay().addChangeListener (this);
    for (int k = 0; k < PanelLegend::numProgrammerKeys; ++k)
        editorPanel->getSurface().getProgrammerKey (k).addChangeListener (groupControl.get());

    // the edit bar, whose envelope graphs the front panel moves through the processor
    editBar = std::make_unique<EditBar> (engine, processor.getPanelImages().envelopeBackground);
    editBar->setBounds (0, 0, width, barHeight);
    addAndMakeVisible (*editBar);
    editBar->getEnvelopesButton().addListener (this);
    editBar->getCompareButton().addListener (this);
    processor.getSoundHistory().addChangeListener (this);
    auto& envelopes = editBar->getEnvPanel();
    envelopes.getFilterGraph().addChangeListener (this);
    envelopes.getAmplifierGraph().addChangeListener (this);
    processor.setEnvelopeGraphs (&envelopes.getFilterGraph(), &envelopes.getAmplifierGraph());

    // the keyboard strip, whose key player hands the editor its shortcuts
    keyboard = std::make_unique<KeyBrd> (engine);
    addChildComponent (*keyboard);
    keyboard->addChangeListener (this);
    keyboard->getKeyPlayer().addListener (this);
    keyboard->setAlwaysOnTop (true);
    keyboard->setVisible (true);

    commands = std::make_unique<EditorCommands> (*this);

    editorPanelBounds = { 0, barHeight, width, panelBaseHeight };
    editorPanel->setBounds (editorPanelBounds);
    editorPanel->setVisible (true);

    if (engine.firstEditorOpened())
        overlays.openAbout (aboutAutoCloseMs);

    // what other instances saved since this one last looked is shown from the start
    engine.getSharedFiles().takeInOthers();

    apply ({ StateEvent::Decoded::programChanged });

    built = true;
    layout();
    editorPanel->layoutPanel();
    engine.requestGlobals();

    // A transfer runs in the engine: one still running, or one that ended while no editor was
    // open, is shown now.
    if (engine.isBusy())
        transfers.showTransfer();
    else if (engine.getTransferStatus().unseen)
        transfers.transferEnded();

    if (const auto lastTime = engine.getSharedFiles().takeLastTime(); lastTime.isNotEmpty())
        showNotice (lastTime);
}

MainComp::~MainComp()
{
    overlays.shutDown();
    for (int k = 0; k < PanelLegend::numProgrammerKeys; ++k)
        editorPanel->getSurface().getProgrammerKey (k).removeChangeListener (groupControl.get());
    cancelPendingUpdate();
    engine.removeStateListener (this);
    processor.getSoundHistory().removeChangeListener (this);
    processor.setEnvelopeGraphs (nullptr, nullptr);
    commands.reset();
}

//==============================================================================
// Layout

void MainComp::resized()
{
    if (! built)
        return;

    layout();
    sendSynchronousChangeMessage();
}

void MainComp::layout()
{
    editorPanel->getZoomHandle().setReleased();
    arrange();
}

void MainComp::arrange()
{
    auto& settings = engine.getSettings();
    const auto w = getWidth(), h = getHeight();
    if (! groupManagerOpen())
        zoom = juce::jlimit (EditorLayout::minZoom, EditorLayout::maxZoom,
                             (float) settings.getInt (SettingsBlock::editorScaleOffset) / 1000.0f);
    const auto areas = EditorLayout::compute (w, h, zoom, groupManagerOpen());

    appBar->setBounds (areas.appBar);
    keyboardScale = areas.keyboardScale;

    if (groupManagerOpen())
    {
        // the manager takes the editor area; the panel is parked out of sight until it closes
        editorPanel->setBounds (areas.editorPanel);
        groupManagerBounds = areas.groupManager;
        PanelFit::place (*groupManager, groupManagerBounds, [this] (int width, int height) { groupManager->layoutFor (width, height); });
    }
    else
    {
        editorPanelBounds = areas.editorPanel;
        editorPanel->setZoom (zoom);
        editorPanel->setBounds (editorPanelBounds);
        editorPanel->getZoomHandle().setPercent ((int) (zoom * 100.0f + 0.5f));
        editBarBounds = areas.editBar;
        editBar->setBounds (editBarBounds);
    }
    placeKeyboard (areas.keyboard);

    overlays.layout();

    settings.setInt (SettingsBlock::windowWidthOffset, w);
    settings.setInt (SettingsBlock::windowHeightOffset, h);
    settings.setInt (SettingsBlock::panelWidthOffset, editorPanelBounds.getWidth());
    settings.setInt (SettingsBlock::panelHeightOffset, editorPanelBounds.getHeight());
    storeKeyboardPlace();
    settings.setInt (SettingsBlock::keyboardScaleOffset, (int) (keyboardScale * 1000.0f));
    repaint();
}

void MainComp::placeKeyboard (juce::Rectangle<int> area)
{
    keyboardBounds = area;
    keyboard->setScale (keyboardScale, area.getY(), area.getWidth(), area.getHeight());
    keyboard->setMoveLimits (barHeight, (int) ((float) (MorvexAudioProcessorEditor::maxHeight + 18) * keyboardScale));
}

void MainComp::keyboardMoved()
{
    // dropped low down, the strip goes back under the panel (or the group manager); higher up it
    // stays over it
    const auto bottom = groupManagerOpen() ? groupManagerBounds.getBottom() : editorPanelBounds.getBottom() + editBarHeight;
    if ((float) keyboard->getY() > (float) bottom - 140.0f * keyboardScale)
        keyboard->setTopLeftPosition (0, bottom);
    keyboard->toFront (false);
    keyboard->setAlwaysOnTop (true);
    keyboardBounds = keyboard->getBounds();
    storeKeyboardPlace();
}

void MainComp::storeKeyboardPlace()
{
    auto& settings = engine.getSettings();
    settings.setInt (SettingsBlock::keyboardXOffset, keyboardBounds.getX());
    settings.setInt (SettingsBlock::keyboardXOffset + 4, keyboardBounds.getY());
    settings.setInt (SettingsBlock::keyboardXOffset + 8, keyboardBounds.getWidth());
    settings.setInt (SettingsBlock::keyboardXOffset + 12, keyboardBounds.getHeight());
}

void MainComp::zoomHandleMoved (int v)
{
    editorPanel->scrollTo (0);
    setZoom (juce::jmin (1.0f, (float) juce::jlimit (165, 330, v - 14) / (float) panelBaseHeight));
}

void MainComp::zoomTo (float z)
{
    setZoom (z);
    editorPanel->scrollTo (0);
    editorPanel->layoutPanel();
}

void MainComp::scrollToSection (int n)
{
    editorPanel->scrollTo (engine.getParTable().getSectionX (n));
}

void MainComp::groupManagerShown (bool open)
{
    if (open)
    {
        layout();
        groupManager->setVisible (true);
        groupManager->setAlwaysOnTop (false);
        groupManager->setAlwaysOnTop (true);
        keyboard->toFront (false);
        groupControl->opened();
        return;
    }

    groupManager->setVisible (false);
    groupManager->setBounds (-20, barHeight, 10, 10);
    editorPanelBounds = { 0, barHeight, getWidth(), editorPanelBounds.getHeight() };
    editorPanel->setBounds (editorPanelBounds);
    layout();
}

void MainComp::setZoom (float z)
{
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
        g.fillAll();
    }
    else
    {
        g.fillAll (juce::Colour (0xff111111));
    }

    // the instrument's wood end cheek closes the panel where the window reaches past its end
    const auto surfaceRight = editorPanel->getSurface().getRight();
    if (woodCheek.isValid() && ! groupManagerOpen() && surfaceRight < editorPanelBounds.getRight())
    {
        const auto cheek = juce::roundToInt (30.0f * zoom);
        g.drawImage (woodCheek, editorPanelBounds.withX (surfaceRight).withWidth (juce::jmin (cheek, editorPanelBounds.getRight() - surfaceRight)).toFloat());
    }
}

//==============================================================================
// Engine events

void MainComp::engineStateChanged()
{
    triggerAsyncUpdate();
}

void MainComp::handleAsyncUpdate()
{
    overlays.deleteRetired();
    events.clear();
    engine.drainEvents (events);
    handleEvents (events);
}

void MainComp::handleEvents (const std::vector<int32_t>& codes)
{
    for (const auto code : codes)
        apply (StateEvent::decode (code));
}

EditSurface* MainComp::groupManagerPreview()
{
    return groupManagerOpen() ? groupManager->getPreview() : nullptr;
}

void MainComp::apply (const StateEvent::Decoded& action)
{
    using Event = StateEvent::Decoded;
    switch (action.kind)
    {
        case Event::online:
        case Event::offline:
            statusText = action.kind == Event::online ? onlineText : offlineText;
            refreshStatusLine();
            if (action.kind == Event::online)
                transfers.offerFullReceive();
            if (auto* setup = overlays.getMidiSetup())
            {
                setup->setStatus (statusText);
                // the instrument's answer carries its globals
                setup->globalsChanged();
            }
            break;

        case Event::hostThruDropped:
            showNotice (hostThruDroppedText);
            engine.hostThruNoticeShown();
            break;

        case Event::transferEnded:    transfers.transferEnded(); break;
        case Event::transferProgress: transfers.showProgress(); break;
        case Event::writeChecked:     transfers.writeChecked(); break;
        case Event::openFinder:       overlays.open (OverlayHost::finder); break;

        case Event::programReceived:
            showNotice ("Program received: " + Bank_Program::nameFrom (engine.getEditBuffer()).trim());
            break;

        case Event::notSent:
            showNotice (notSentText);
            engine.notSentNoticeShown();
            break;

        case Event::editedSoundSent:
            showNotice ("Sent the edited sound to the instrument");
            break;

        case Event::fileNotice:
            if (const auto texts = engine.getSharedFiles().takeNotices(); ! texts.isEmpty())
                showNotice (texts.joinIntoString ("; "));
            break;

        case Event::programChanged:
            editorPanel->getSurface().refreshAll();
            groupControl->programChanged();
            if (auto* preview = groupManagerPreview())
                preview->refreshAll();
            editBar->getEnvPanel().refresh (engine.getEditBuffer());
            showEdits(); // the program display with its edited mark
            break;

        case Event::parameter:
            editorPanel->getSurface().showParameter (action.a, action.b);
            if (auto* preview = groupManagerPreview())
                preview->showParameter (action.a, action.b);
            showEdits();
            break;

        case Event::groupsChanged:
            // the stored program the edits are measured against may be the one that changed
            showEdits();
            groupControl->groupsReplaced();
            transfers.groupsChanged();
            break;

        case Event::pitchWheel:    keyboard->getPitchWheel().setValueFromInstrument (action.a); break;
        case Event::modWheel:      keyboard->getModWheel().setValueFromInstrument (action.a); break;
        case Event::velocityShown: keyboard->getVelocityIndicator().repaint(); break;
        case Event::octaveShown:   keyboard->showBaseNote(); break;

        case Event::channelChanged:
            // the channel menu, or the instrument's globals when it answers on another channel
            appBar->showChannel (engine.getMidiChannel());
            break;

        case Event::historyChanged: overlays.historyChanged(); break;
        case Event::backupDone:     transfers.backupDone(); break;

        case Event::presetChanged:
            if (auto* window = overlays.getLibraryWindow())
                if (auto* bank = window->getContent().getPresetBank(); bank != nullptr && ! window->getContent().isLibraryShowing())
                    bank->presetsChanged();
            break;

        case Event::none:
            break;
    }
}

//==============================================================================
// Keys

bool MainComp::keyPressed (const juce::KeyPress& key)
{
    // A text box left its undo keys unused (nothing typed to take back): they are still its own,
    // never the sound's undo, which would change what is about to be written.
    const auto letter = juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) key.getKeyCode());
    if (dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) != nullptr
        && key.getModifiers().isCommandDown() && (letter == 'Z' || letter == 'Y'))
        return true;

    // A key the focused player did not take comes up here too: it has been heard already.
    auto& player = keyboard->getKeyPlayer();
    return ! player.hasKeyboardFocus (false) && player.keyPressed (key);
}

bool MainComp::keyStateChanged (bool isKeyDown)
{
    auto& player = keyboard->getKeyPlayer();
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
    // Left, Right, Return and F8 are the editor's, and do nothing yet
    if (! ctrl && (key == keyLeft || key == keyRight || key == keyReturn || key == keyF8))
        return true;

    const auto code = KeyPlayClass::frameworkKeyCode (key);
    const auto modifiers = (ctrl ? juce::ModifierKeys::commandModifier : 0) | (shift ? juce::ModifierKeys::shiftModifier : 0);
    return commands->keyPressed (panelCode, juce::KeyPress (code, modifiers, 0));
}

//==============================================================================
// The sound, menus and the status line

void MainComp::toggleCompare()
{
    processor.getSoundHistory().toggleCompare();
    showEdits();
}

void MainComp::showEdits()
{
    const auto& history = processor.getSoundHistory();
    editBar->showCompare (history.hasEdits(), history.isComparing());
    editBar->showCurrentProgram(); // the edited mark
    editorPanel->getSurface().updateMarks();
}

void MainComp::showMenu (const juce::PopupMenu& menu, juce::Component* anchor, std::function<void (int)> chosen)
{
    MenuChoice::show (menu, anchor, *this, chooseFromMenu, std::move (chosen), [this] { overlays.keysToPlayer(); });
}

void MainComp::showNotice (const juce::String& text)
{
    notice = text;
    refreshStatusLine();
    noticeEnd.start (noticeMs);
}

void MainComp::endNotice()
{
    notice.clear();
    refreshStatusLine();
}

void MainComp::refreshStatusLine()
{
    if (notice.isNotEmpty())
    {
        keyboard->setStatus (notice);
        return;
    }

    if (engine.isBusy())
    {
        const auto status = engine.getTransferStatus();
        keyboard->setStatus (ProgBar::countText (status).toUpperCase() + " - " + ProgBar::timeLeftText (status.remainingMs).toUpperCase());
        return;
    }

    keyboard->setStatus (statusText);
}

//==============================================================================
// Children

void MainComp::stsButtonClicked (StsBut* button, int id)
{
    if (transfers.buttonClicked (button) || overlays.buttonClicked (button))
        return;

    if (button == &groupManager->getOkButton())
        overlays.close (OverlayHost::groupManager);
    else if (button == &editBar->getEnvelopesButton())
        editBar->toggleEnvelopes();
    else if (button == &editBar->getCompareButton())
        toggleCompare();
    else if (const auto command = commands->forBarButton (id); command != EditorCommands::none)
        commands->invoke (command);
}

void MainComp::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &processor.getSoundHistory())
        showEdits();
    else if (source == &appBar->getMenuButton())
        commands->invoke (EditorCommands::libraryWindow);
    else if (source == &appBar->getChannelLabel())
        commands->invoke (EditorCommands::channelMenu);
    else if (source == &editorPanel->getZoomHandle())
    {
        // the press itself and a release where it started ask for no new size
        const auto& handle = editorPanel->getZoomHandle();
        if (handle.getState() == CorButton::percentClicked)
            commands->invoke (EditorCommands::zoomMenu);
        else if (handle.getState() != CorButton::pressed && handle.getNewHeight() != editorPanelBounds.getHeight())
            zoomHandleMoved (handle.getNewHeight());
    }
    else if (source == &editorPanel->getSurface().getProgramDisplay())
        overlays.toggle (OverlayHost::groupManager);
    else if (source == keyboard.get())
        keyboardMoved();
    else if (auto* graph = dynamic_cast<Envel*> (source))
    {
        editorPanel->getSurface().takeEnvelope (*graph);
        if (auto* preview = groupManagerPreview())
            preview->refreshAll();
    }
}

//==============================================================================
bool MainComp::isInterestedInFileDrag (const juce::StringArray& paths)
{
    return DroppedFile::firstWanted (paths) != juce::File();
}

void MainComp::filesDropped (const juce::StringArray& paths, int, int)
{
    if (const auto file = DroppedFile::firstWanted (paths); file != juce::File())
        files.loadDropped (file);
}
