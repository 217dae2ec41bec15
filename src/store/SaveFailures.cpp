/*
 * Tracks failed saves of the shared files: failed logs each file once and adds it to an on-disk
 * list under the folder lock, succeeded takes it off, and takeLastTime reports and removes the
 * names the constructor found listed.
 */
#include "store/SaveFailures.h"
#include "store/SafeFile.h"
#include "store/SettingsFolder.h"
#include "store/SharedFile.h"

SaveFailures::SaveFailures (juce::File settingsFolder) : folder (std::move (settingsFolder))
{
    atStart = readList();
}

juce::StringArray SaveFailures::readList() const
{
    const auto list = folder.getChildFile (SettingsFolder::unsavedFileName);
    // A list larger than 64 KB is read as empty.
    if (! list.existsAsFile() || list.getSize() > 64 * 1024)
        return {};
    juce::StringArray names;
    names.addLines (list.loadFileAsString());
    names.removeEmptyStrings();
    // Blank lines and repeated names are dropped, with names compared case-sensitively.
    names.removeDuplicates (false);
    return names;
}

void SaveFailures::writeList (const juce::StringArray& names) const
{
    const auto list = folder.getChildFile (SettingsFolder::unsavedFileName);
    // An empty list removes the file rather than leaving an empty one.
    if (names.isEmpty())
        list.deleteFile();
    else
    {
        const auto text = names.joinIntoString ("\n");
        SafeFile::replaceWith (list, text.toRawUTF8(), text.getNumBytesAsUTF8());
    }
}

juce::String SaveFailures::failed (const juce::String& fileName, const juce::String& reason)
{
    // the same file failing again, look after look, is told and logged once, until it is saved
    if (failedHere.contains (fileName))
        return {};

    const auto text = "Could not save " + fileName + ": " + reason;

    // The log is opened on the first failure, and only once the folder exists.
    if (log == nullptr && folder.isDirectory())
        log = std::make_unique<juce::FileLogger> (folder.getChildFile (SettingsFolder::logFileName), "Morvex: saves of the shared files that failed");
    if (log != nullptr)
        log->logMessage (juce::Time::getCurrentTime().toISO8601 (true) + "  " + text);

    failedHere.add (fileName);
    SharedFile::withFolderLock ([&]
    {
        // The list is read again under the lock, so names another instance added meanwhile are
        // kept.
        auto names = readList();
        names.addIfNotAlreadyThere (fileName);
        writeList (names);
    });
    return text;
}

void SaveFailures::succeeded (const juce::String& fileName)
{
    // Only a failure this instance recorded is taken off; names listed by others stay.
    if (! failedHere.contains (fileName))
        return;
    failedHere.removeString (fileName);
    SharedFile::withFolderLock ([&]
    {
        auto names = readList();
        names.removeString (fileName);
        writeList (names);
    });
}

juce::String SaveFailures::takeLastTime()
{
    if (atStart.isEmpty())
        return {};
    juce::StringArray shown;
    SharedFile::withFolderLock ([&]
    {
        // only what is still listed: another instance's editor may have said it already
        auto names = readList();
        for (const auto& name : atStart)
            if (names.contains (name) && ! failedHere.contains (name))
            {
                shown.add (name);
                names.removeString (name);
            }
        if (! shown.isEmpty())
            writeList (names);
    });
    atStart.clear();

    if (shown.isEmpty())
        return {};
    // Three names a, b, c give "Last time, a, b and c could not be saved".
    return "Last time, " + (shown.size() == 1 ? shown[0] : shown.joinIntoString (", ", 0, shown.size() - 1) + " and " + shown[shown.size() - 1])
           + " could not be saved";
}
