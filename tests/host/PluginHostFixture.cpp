/*
 * Opens a plug-in the way a host does: check that the format claims the path, scan it, keep the
 * first description, then create an instance. Any failure returns with `instance` empty and
 * `error` explaining which step stopped.
 */
#include "PluginHostFixture.h"

HostedPlugin scanAndOpen (juce::AudioPluginFormat& format, const juce::String& path,
                          double sampleRate, int blockSize)
{
    HostedPlugin hosted;

    if (! format.fileMightContainThisPluginType (path))
    {
        hosted.error = "the format does not recognise " + path;
        return hosted;
    }

    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, path);

    if (found.isEmpty())
    {
        hosted.error = "scanning found no plug-in in " + path;
        return hosted;
    }

    // If the scan finds more than one description, every description after the first is ignored.
    hosted.description = *found.getFirst();
    // On failure, the format writes its own message into `error` and returns no instance.
    hosted.instance = format.createInstanceFromDescription (hosted.description, sampleRate, blockSize, hosted.error);
    return hosted;
}
