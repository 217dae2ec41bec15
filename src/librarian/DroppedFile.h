#pragma once

#include <juce_core/juce_core.h>

/** What a file dropped on the editor is, and so which FILE command loads it: a program becomes
    the sound, a group goes into a group the musician picks, a library is imported, a preset or a
    preset bank goes to the preset bank. Read from the file's name and, for a ".syx" file, from
    how many of this instrument's programs it holds (one, a group's worth, or more). */
namespace DroppedFile
{
enum class Kind
{
    none,       // not a file of ours, or one with no program of this instrument in it
    program,
    group,
    library,
    preset,
    presetBank
};

/** Whether the editor takes files with this name at all (before they are read). */
bool isWanted (const juce::File& file);

/** Of files dropped together, the first the editor takes (an empty File when it takes none).
    One at a time: each kind asks or loads as its command does, and a second would replace what
    the first just loaded. */
juce::File firstWanted (const juce::StringArray& paths);

/** The kind of a file with this name and these bytes. */
Kind kindOf (const juce::File& file, const void* data, size_t size);
}
