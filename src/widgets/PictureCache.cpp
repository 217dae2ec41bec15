#include "widgets/PictureCache.h"

juce::Image PictureCache::find (Kind kind, juce::int64 key) const
{
    const std::lock_guard<std::mutex> l (lock);
    const auto it = pictures.find ({ kind, key });
    return it == pictures.end() ? juce::Image() : it->second;
}

void PictureCache::keep (Kind kind, juce::int64 key, const juce::Image& picture)
{
    const std::lock_guard<std::mutex> l (lock);
    if (pictures.size() >= maxPictures)
        pictures.clear(); // pictures still on screen live on in the components that hold them
    pictures[{ kind, key }] = picture;
}
