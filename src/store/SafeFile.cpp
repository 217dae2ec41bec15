/*
 * Writes a file by filling a hidden temporary file beside it and renaming that over the target;
 * replaceIfChanged skips writing bytes the target already holds.
 */
#include "store/SafeFile.h"

#include <cstring>

namespace SafeFile
{
bool replace (const juce::File& target, const std::function<bool (juce::OutputStream&)>& write)
{
    // createDirectory also succeeds when the folder already exists.
    if (! target.getParentDirectory().createDirectory())
        return false;

    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    {
        // The stream lives in its own scope so it is closed before the rename; any early return
        // leaves the target untouched.
        juce::FileOutputStream stream (temporary.getFile());
        if (! stream.openedOk() || ! write (stream))
            return false;

        stream.flush();
        if (stream.getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}

bool replaceWith (const juce::File& target, const void* data, size_t size)
{
    // an empty file is a file too (an emptied library), and has no bytes to hand over
    return replace (target, [&] (juce::OutputStream& out) { return size == 0 || out.write (data, size); });
}

bool replaceIfChanged (const juce::File& target, const void* data, size_t size)
{
    // Only a non-empty target of the same size is compared; an empty or missing target is always
    // rewritten.
    if (target.getSize() == (juce::int64) size && size > 0)
    {
        const auto held = read (target);
        if (held.getSize() == size && std::memcmp (held.getData(), data, size) == 0)
            return true;
    }
    return replaceWith (target, data, size);
}

juce::MemoryBlock read (const juce::File& file)
{
    juce::MemoryBlock block;
    if (file.existsAsFile())
        file.loadFileAsData (block);
    return block;
}
}
