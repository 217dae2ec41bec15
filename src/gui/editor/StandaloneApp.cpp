/*
 * Runs the plug-in as a standalone application. Before start-up, the constructor chooses where the
 * per-user settings file lives. initialise creates the window, fits it to the screen and shows it.
 * shutdown destroys the window before writing any unsaved settings. A quit request saves the
 * plug-in state first. If modal components were open, it cancels them and asks again 100 ms later,
 * and it quits only once none were left to cancel.
 */
#include "gui/editor/StandaloneWindow.h"

#include <juce_gui_extra/juce_gui_extra.h>

/** The standalone application: the framework's own, with our window. */
class StandaloneApp : public juce::JUCEApplication
{
public:
    StandaloneApp()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = getApplicationName();
        options.filenameSuffix = ".settings";
        options.osxLibrarySubFolder = "Application Support";
       #if JUCE_LINUX || JUCE_BSD
        // On Linux and BSD the settings go under ~/.config.
        options.folderName = "~/.config";
       #endif
        properties.setStorageParameters (options);
    }

    const juce::String getApplicationName() override    { return JucePlugin_Name; }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override          { return true; }
    // Several instances may run, and a second launch asks nothing of this one.
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        window = std::make_unique<StandaloneWindow> (getApplicationName(),
                                                     juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                                                     properties.getUserSettings(), false);
        window->fitOnScreen();
        window->setVisible (true);
    }

    void shutdown() override
    {
        // The window was handed the user settings, so it goes first and the save below comes after
        // its teardown.
        window = nullptr;
        properties.saveIfNeeded();
    }

    void systemRequestedQuit() override
    {
        if (window != nullptr)
            window->pluginHolder->savePluginState();

        // A true result means modal components were just cancelled. Quitting waits so they can
        // finish closing, and the request is repeated rather than assumed to succeed.
        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
        {
            juce::Timer::callAfterDelay (100, []
            {
                // The application is looked up again when the timer fires, so a delayed call after
                // the application has gone does nothing.
                if (auto* app = juce::JUCEApplicationBase::getInstance())
                    app->systemRequestedQuit();
            });
        }
        else
        {
            quit();
        }
    }

private:
    juce::ApplicationProperties properties;
    std::unique_ptr<StandaloneWindow> window;
};

juce::JUCEApplicationBase* juce_CreateApplication();
// The framework calls this to create the application object.
juce::JUCEApplicationBase* juce_CreateApplication() { return new StandaloneApp(); }
