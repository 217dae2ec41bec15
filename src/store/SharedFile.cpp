#include "store/SharedFile.h"
#include "store/SafeFile.h"

#include <mutex>

SharedFile::SharedFile (juce::File target) : file (std::move (target))
{
}

SharedFile::Stamp SharedFile::stampOf (const juce::File& f)
{
    Stamp stamp;
    if (! f.existsAsFile())
        return stamp;
    // a writer replaces the file by renaming a new one over it: its identity changes even when
    // size and time (in milliseconds) happen to come out the same
    stamp.identity = f.getFileIdentifier();
    stamp.size = f.getSize();
    stamp.time = f.getLastModificationTime().toMilliseconds();
    return stamp;
}

SharedFile::Read SharedFile::readPicked (const juce::File& picked)
{
    Read result;
    result.exists = picked.existsAsFile();
    if (! result.exists)
        return result;

    if (picked.getSize() > largestFile)
    {
        result.tooLarge = true;
        return result;
    }

    result.failed = ! picked.loadFileAsData (result.bytes) && picked.getSize() > 0;
    return result;
}

SharedFile::Read SharedFile::readLocked()
{
    const auto before = stampOf (file);
    auto result = readPicked (file);
    const juce::ScopedLock sl (seenLock);
    seen = before;
    return result;
}

SharedFile::Read SharedFile::read()
{
    Read result;
    if (! withFolderLock ([&] { result = readLocked(); }))
    {
        // A reader never waits for ever: the file is replaced whole by every writer, so reading it
        // without the lock still gives one writer's file.
        result = readLocked();
    }
    return result;
}

bool SharedFile::changedSinceSeen() const
{
    const auto now = stampOf (file);
    const juce::ScopedLock sl (seenLock);
    return ! (now == seen);
}

SharedFile::Written SharedFile::update (const std::function<juce::MemoryBlock (const Read& now)>& merge)
{
    Written written;
    const auto locked = withFolderLock ([&]
    {
        const auto now = readLocked();
        if (now.failed || now.tooLarge)
        {
            // what cannot be read cannot be merged: written over, it would be lost unseen
            written.ok = false;
            written.reason = now.tooLarge ? "the file there is larger than any this editor writes"
                                          : "the file there could not be read";
            return;
        }
        written.bytes = merge (now);
        if ((juce::int64) written.bytes.getSize() > largestFile)
        {
            // no instance could read it back
            written.ok = false;
            written.reason = "it would be larger than " + juce::String (largestFile / (1024 * 1024)) + " MB, more than this editor reads";
            return;
        }
        const auto same = now.bytes.getSize() == written.bytes.getSize()
                          && (now.bytes.isEmpty() || now.bytes == written.bytes);
        if (now.exists && same)
            return;

        if (! SafeFile::replaceWith (file, written.bytes.getData(), written.bytes.getSize()))
        {
            written.ok = false;
            // short enough for the status line; the system's own error is long gone after the
            // framework's retries
            const auto folder = file.getParentDirectory();
            written.reason = file.isDirectory()                                   ? "a folder of that name is in its place"
                           : folder.isDirectory() && ! folder.hasWriteAccess()   ? "the folder is read-only"
                                                                                  : "the disk refused the write";
            return;
        }

        written.changed = true;
        const juce::ScopedLock sl (seenLock);
        seen = stampOf (file);
    });

    if (! locked)
    {
        written.ok = false;
        written.reason = "another program held the settings folder's lock";
    }
    return written;
}

bool SharedFile::withFolderLock (const std::function<void()>& fn)
{
    // The framework's lock excludes other processes only: within one process a second holder
    // would be let in at once, so the instances of this process queue on a mutex first.
    static std::mutex inProcess;
    const std::lock_guard<std::mutex> guard (inProcess);

    juce::InterProcessLock acrossProcesses ("MorvexSettingsFolder");
    if (! acrossProcesses.enter (5000))
        return false;

    fn();
    acrossProcesses.exit();
    return true;
}
