/*
 * Runs the shared hosted-plug-in checks against the LV2 build, with the plug-in named by its URI
 * rather than a file path. The format is created already pointed at the folder holding the bundle,
 * so a later scan can find that URI. The three host-behaviour answers are all false for this host,
 * and the shared checks are told so.
 */
#include "HostedPluginChecks.h"

namespace
{
/** The LV2 build, found by its URI once the folder holding its bundle has been searched. */
class Lv2Plugin : public HostedPluginTest
{
protected:
    std::unique_ptr<juce::AudioPluginFormat> makeFormat() const override
    {
        auto lv2 = std::make_unique<juce::LV2PluginFormat>();
        const auto folder = juce::File (MORVEX_LV2_BUNDLE).getParentDirectory();
        // Searches only the bundle's parent folder, without going into subfolders and without
        // allowing plug-ins that need asynchronous instantiation.
        lv2->searchPathsForPlugins (juce::FileSearchPath (folder.getFullPathName()), false, false);
        return lv2;
    }

    // The URI is what the shared checks pass on as the path to scan and open.
    juce::String pluginPath() const override { return MORVEX_LV2_URI; }
    bool hostKeepsTheOrder() const override { return false; }
    bool hostShowsThePluginsText() const override { return false; }
    bool hostReadsTheVersion() const override { return false; }
};
}

TEST_F (Lv2Plugin, ShowsItsIdentityToTheHost)              { checkIdentity(); }
TEST_F (Lv2Plugin, OutputsSilenceWhateverComesIn)          { checkNoiseInSilenceOut(); }
TEST_F (Lv2Plugin, EditorOpensAndCloses)                   { checkEditorOpensAndCloses(); }
TEST_F (Lv2Plugin, ParametersAndPrograms)                  { checkParametersAndPrograms(); }
TEST_F (Lv2Plugin, StateSurvivesTheProject)                { checkStateRoundTrip(); }
TEST_F (Lv2Plugin, AutomationReachesTheInstrument)         { checkAutomationReachesTheInstrument(); }
TEST_F (Lv2Plugin, TheInstrumentsNotesReachTheHost)        { checkTheInstrumentsNotesReachTheHost(); }

TEST_F (Lv2Plugin, EveryParameterSurvivesTheProject)       { checkEveryParameterSurvivesTheProject(); }
TEST_F (Lv2Plugin, APresetShowsItsValues)                  { checkAPresetShowsItsValues(); }
