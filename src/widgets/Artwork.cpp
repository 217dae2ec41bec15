/*
 * Supplies the editor's pictures and fonts: embedded images decoded once into the shared
 * PictureCache, drawn pictures cached under a key packed from tag, state and size, Arial with a
 * fallback family, and helpers that draw button bodies and cells of a picture strip.
 */
#include "widgets/Artwork.h"
#include "widgets/PictureCache.h"

#include <BinaryData.h>

namespace Artwork
{
juce::Image get (const char* resourceName)
{
    int size = 0;
    const auto* data = MorvexArt::getNamedResource (resourceName, size);
    if (data == nullptr)
        return {};

    // keyed by where the bytes are: each resource is decoded once
    const juce::SharedResourcePointer<PictureCache> cache;
    const auto key = (juce::int64) (juce::pointer_sized_int) data;
    auto picture = cache->find (PictureCache::Kind::resource, key);
    if (! picture.isValid())
    {
        picture = juce::ImageFileFormat::loadFrom (data, (size_t) size);
        cache->keep (PictureCache::Kind::resource, key, picture);
    }
    return picture;
}

juce::Font arial (float height, bool bold)
{
    // Where Arial is missing (Linux), the framework's fallback has no bold: name its metric twin.
    static const juce::String family = juce::Font::findAllTypefaceNames().contains ("Arial") ? "Arial" : "Liberation Sans";
    return juce::Font (family, height, bold ? juce::Font::bold : juce::Font::plain);
}

juce::Font arialBlack (float height)
{
    static const bool present = juce::Font::findAllTypefaceNames().contains ("Arial Black");
    // Without Arial Black, bold Arial stands in.
    return present ? juce::Font ("Arial Black", height, juce::Font::plain) : arial (height, true);
}

juce::Image cachedPicture (uint16_t tag, uint32_t state, int width, int height,
                           const std::function<void (juce::Graphics&)>& draw, bool opaque)
{
    if (width <= 0 || height <= 0)
        return {};

    // The tag fills the top 16 bits, the state's low 24 bits the next 24, and width and height 12
    // bits each: tag 1, state 5 at 30 by 20 gives (1<<48) | (5<<24) | (30<<12) | 20.
    const auto key = (juce::int64) ((uint64_t) tag << 48 | (uint64_t) (state & 0xFFFFFF) << 24
                                    | (uint64_t) (width & 0xFFF) << 12 | (uint64_t) (height & 0xFFF));
    const juce::SharedResourcePointer<PictureCache> cache;
    auto picture = cache->find (PictureCache::Kind::drawn, key);
    if (! picture.isValid())
    {
        // A transparent picture is cleared first, so draw paints onto nothing.
        picture = juce::Image (opaque ? juce::Image::RGB : juce::Image::ARGB, width, height, ! opaque);
        {
            juce::Graphics g (picture);
            draw (g);
        }
        cache->keep (PictureCache::Kind::drawn, key, picture);
    }
    return picture;
}

juce::Image buttonBody (int height)
{
    // The smallest body at least as tall as asked: height 17 takes button_18_png, and anything
    // above 20 takes the 24-pixel one.
    return get (height <= 16 ? "button_16_png" : height <= 18 ? "button_18_png" : height <= 20 ? "button_20_png" : "button_24_png");
}

void drawButtonBody (juce::Graphics& g, const juce::Image& body, juce::Rectangle<int> area)
{
    if (! body.isValid())
    {
        g.setColour (juce::Colour (0xffd8d4c8));
        g.fillRoundedRectangle (area.toFloat(), 2.0f);
        return;
    }

    // the body's own height, centred in the area
    const auto h = juce::jmin (area.getHeight(), body.getHeight());
    const auto y = area.getY() + (area.getHeight() - h) / 2;
    const auto bw = body.getWidth(), bh = body.getHeight();
    const auto w = area.getWidth(), x = area.getX();

    // Under 100 pixels wide the whole body is stretched; wider, the two-pixel end caps are drawn
    // as they are and only the middle stretches.
    if (w < 100)
    {
        g.drawImage (body, x, y, w, h, 0, 0, bw, bh);
        return;
    }

    constexpr int cap = 2;
    g.drawImage (body, x, y, cap, h, 0, 0, cap, bh);
    // The source columns between the caps fill the width w minus both caps.
    g.drawImage (body, x + cap, y, w - 2 * cap, h, cap, 0, bw - 2 * cap, bh);
    g.drawImage (body, x + w - cap, y, cap, h, bw - cap, 0, cap, bh);
}

void drawCell (juce::Graphics& g, const juce::Image& strip, int index, int cellPitch, int cellWidth, int cellHeight,
               juce::Rectangle<float> target)
{
    if (! strip.isValid())
        return;

    // Index 3 at pitch 20 reads from x 60, clamped so the cell stays inside the strip.
    const auto sx = juce::jlimit (0, juce::jmax (0, strip.getWidth() - cellWidth), index * cellPitch);
    g.drawImage (strip.getClippedImage ({ sx, 0, cellWidth, juce::jmin (cellHeight, strip.getHeight()) }),
                 target, juce::RectanglePlacement::stretchToFit);
}
}
