/*
 * Gives the standalone window its options menu and fits it to the screen. A click shows a menu,
 * and its choice reaches menuChosen asynchronously through a SafePointer, so a window closed
 * meanwhile ignores it. The choices open the editor's MIDI setup overlay or an audio device
 * dialog, prompt to save or load a state file, or reset. fitOnScreen shrinks the editor to the
 * display's free area, less the system frame and the window's own border around the editor, then
 * keeps the window inside that area.
 */
#include "gui/editor/StandaloneWindow.h"
#include "gui/editor/MainComp.h"
#include "plugin/MorvexAudioProcessorEditor.h"

namespace
{
// The ids start at 1 because a dismissed menu reports 0, which menuChosen ignores.
enum { midiSetupId = 1, audioSettingsId, saveStateId, loadStateId, resetStateId };
}

// Every button routed here shows the same menu, and which button it was is not used.
void StandaloneWindow::buttonClicked (juce::Button*)
{
    juce::PopupMenu m;
    m.addItem (midiSetupId, "MIDI Setup...");
    m.addItem (audioSettingsId, "Audio Settings...");
    m.addSeparator();
    m.addItem (saveStateId, "Save current state...");
    m.addItem (loadStateId, "Load a saved state...");
    m.addSeparator();
    m.addItem (resetStateId, "Reset to default state");
    m.showMenuAsync (juce::PopupMenu::Options(), [safe = juce::Component::SafePointer<StandaloneWindow> (this)] (int id)
    {
        if (safe != nullptr)
            safe->menuChosen (id);
    });
}

void StandaloneWindow::menuChosen (int id)
{
    switch (id)
    {
        case midiSetupId:     openMidiSetup(); break;
        case audioSettingsId: showAudioSettings(); break;
        // The prompt starts from the file that proposeStateFile has just stored, so that call must
        // come first.
        case saveStateId:     proposeStateFile(); pluginHolder->askUserToSaveState (".fxb"); break;
        case loadStateId:     proposeStateFile(); pluginHolder->askUserToLoadState (".fxb"); break;
        case resetStateId:    resetToDefaultState(); break;
        default: break;
    }
}

void StandaloneWindow::fitOnScreen()
{
    auto* processor = getAudioProcessor();
    // Only the plug-in's own editor type can be fitted, so without a processor or with another
    // editor nothing changes.
    auto* editor = processor != nullptr ? dynamic_cast<MorvexAudioProcessorEditor*> (processor->getActiveEditor()) : nullptr;
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getBounds());
    if (editor == nullptr || display == nullptr)
        return;

    auto frame = juce::BorderSize<int>();
    if (auto* peer = getPeer())
        if (const auto system = peer->getFrameSizeIfPresent())
            frame = *system;
    const auto area = display->userArea;
    // For example, a user area 1920 wide with a frame 8 wide on each side, and a window as wide as
    // its editor, leaves the editor 1920 − 16 − 0 = 1904.
    editor->fitWithin (area.getWidth() - frame.getLeftAndRight() - (getWidth() - editor->getWidth()),
                       area.getHeight() - frame.getTopAndBottom() - (getHeight() - editor->getHeight()));
    // The window is moved, and shrunk if needed, into the display's area less the frame, so its
    // title bar stays on screen.
    setBounds (getBounds().constrainedWithin (frame.subtractedFrom (area)));
}

void StandaloneWindow::openMidiSetup()
{
    // Nothing opens unless the active editor is the plug-in's editor and has its main component.
    if (auto* editor = dynamic_cast<MorvexAudioProcessorEditor*> (getAudioProcessor()->getActiveEditor()))
        if (auto* main = editor->getMainComp())
            main->getOverlays().open (OverlayHost::midiSetup);
}

void StandaloneWindow::showAudioSettings()
{
    // The plug-in makes no sound and reaches the instrument through its own ports: only the audio
    // device that runs it is chosen here.
    auto selector = std::make_unique<juce::AudioDeviceSelectorComponent> (pluginHolder->deviceManager, 0, 0, 0, 2,
                                                                           false, false, true, false);
    selector->setSize (500, 300);

    juce::DialogWindow::LaunchOptions o;
    // The dialog owns the selector from here and deletes it when it closes.
    o.content.setOwned (selector.release());
    o.dialogTitle = "Audio Settings";
    o.dialogBackgroundColour = juce::Colour (0xff232323);
    o.escapeKeyTriggersCloseButton = true;
    o.useNativeTitleBar = true;
    o.resizable = false;
    o.launchAsync();
}

void StandaloneWindow::proposeStateFile()
{
    auto* settings = pluginHolder->settings.get();
    if (settings == nullptr)
        return;
    // A path that was never stored, or one naming a folder, is replaced by stateFileName in the
    // user's documents folder. A stored file path is kept as it is.
    const juce::File last (settings->getValue ("lastStateFile"));
    if (last == juce::File() || last.isDirectory())
        settings->setValue ("lastStateFile",
                            juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile (stateFileName).getFullPathName());
}
