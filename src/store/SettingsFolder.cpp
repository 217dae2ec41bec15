/*
 * Resolves the shared settings folder inside the user's application-data directory.
 */
#include "store/SettingsFolder.h"

namespace SettingsFolder
{
juce::File folder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile (folderName);
}
}
