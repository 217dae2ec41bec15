#pragma once

#include <juce_core/juce_core.h>

/** What became of the saves of the settings folder's shared files. A failed save is written with
    date and reason to the folder's log, and its file is named in a list that outlives the
    instance, so the next editor to open, in this run or the next, says what was not saved. A
    later save of the same file that succeeds takes it off the list: nothing of it is lost then. */
class SaveFailures
{
public:
    explicit SaveFailures (juce::File settingsFolder);

    /** The text the status line shows for the failure; empty when this file's failure was told
        already and it has not been saved since. */
    juce::String failed (const juce::String& fileName, const juce::String& reason);
    void succeeded (const juce::String& fileName);

    /** "Last time, <file> could not be saved" for the files the list names from before this
        instance started, taken off the list so no other editor says it again; empty for none. */
    juce::String takeLastTime();

private:
    juce::StringArray readList() const;
    void writeList (const juce::StringArray& names) const;

    juce::File folder;
    juce::StringArray atStart;     // the list as this instance found it
    juce::StringArray failedHere;  // files this instance could not save and has not saved since
    std::unique_ptr<juce::FileLogger> log;
};
