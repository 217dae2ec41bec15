#pragma once

#include <juce_core/juce_core.h>

/** Where the machine-wide files live: the user's application-data folder, sub-folder
    "PluginSettings". Every instance on the machine shares them. */
namespace SettingsFolder
{
constexpr const char* folderName = "PluginSettings";
constexpr const char* settingsFileName = "p5plugst.dat";
constexpr const char* groupsFileName = "Ph5_data.dat";
constexpr const char* knownFileName = "Ph5_known.dat";    // when each group was last received or sent whole
constexpr const char* historyFileName = "Ph5_history.dat"; // every program that came to or left the instrument
constexpr const char* portsFileName = "prophet5plports.dat";
constexpr const char* libraryFileName = "default_Lib..p5_l"; // two dots, as it has always been named
constexpr const char* logFileName = "p5plugin.log";      // failed saves, with date and reason
constexpr const char* unsavedFileName = "p5unsaved.txt"; // files whose last save failed, one a line

juce::File folder();
}
