#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <utility>
#include <mutex>

/** The editor's pictures, decoded or drawn once and shared by every editor in the process.

    The framework's own image cache lets go of pictures on a timer, and that timer is still
    running when a host unloads the plug-in from a thread of its own, where the framework must not
    stop it. This cache needs no timer: it lives while anything holds it (every processor does, through
    a SharedResourcePointer) and forgets everything at once when it grows past maxPictures, which a
    window dragged through many sizes would otherwise make it do without end. */
class PictureCache
{
public:
    static constexpr size_t maxPictures = 512;

    /** Pictures decoded from the plug-in's resources, and pictures drawn by the editor. */
    enum class Kind { resource, drawn };

    /** The picture kept under `key`, or an invalid image. */
    juce::Image find (Kind kind, juce::int64 key) const;
    void keep (Kind kind, juce::int64 key, const juce::Image& picture);

private:
    mutable std::mutex lock;
    std::map<std::pair<Kind, juce::int64>, juce::Image> pictures;
};
