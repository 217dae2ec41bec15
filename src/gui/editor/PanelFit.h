#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Puts a panel into an area of the editor. Where the area has room for every control the panel
    shows, the panel is laid out in the area as it is; in a smaller window it is laid out in a
    larger area, as much larger as its controls need, and drawn scaled down into the area, so no
    control is ever out of sight or out of reach (clicks, menus and text fields follow the scale). */
class PanelFit
{
public:
    /** `layout` lays the panel out at a width and height and gives it that size; `drawn` is the
        room, from its top left, of what the panel paints itself beyond its controls. Returns the
        scale the panel is drawn at (1: as laid out). */
    static float place (juce::Component& panel, juce::Rectangle<int> area, const std::function<void (int, int)>& layout,
                        juce::Point<int> drawn = {});

    /** The room the panel's shown controls and `drawn` take, with a margin around the controls:
        from its top left, or from beyond it where a control lies out to the left or above. */
    static juce::Rectangle<int> extent (const juce::Component& panel, juce::Point<int> drawn = {});

    static constexpr int margin = 8;
    /** Smaller than this nothing could be read or hit; a window that small shows part of it. */
    static constexpr float minimumScale = 0.25f;
};
