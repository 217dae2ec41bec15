#include "gui/editor/PanelFit.h"

#include <cmath>

float PanelFit::place (juce::Component& panel, juce::Rectangle<int> area, const std::function<void (int, int)>& layout,
                       juce::Point<int> drawn)
{
    panel.setTransform ({});
    auto scale = 1.0f;
    // no room at all (a window not sized yet): laid out as it is, nothing to scale to
    if (area.isEmpty())
    {
        layout (juce::jmax (0, area.getWidth()), juce::jmax (0, area.getHeight()));
        panel.setTopLeftPosition (area.getPosition());
        return scale;
    }
    // A layout can change with its size (a list gives rows, a preview comes or goes), so the
    // scale is found again for what the layout at the last one takes; it settles in a step or two.
    for (int attempt = 0;; ++attempt)
    {
        const auto width = (int) std::ceil ((float) area.getWidth() / scale);
        const auto height = (int) std::ceil ((float) area.getHeight() / scale);
        layout (width, height);
        const auto taken = extent (panel, drawn);
        // what lies beyond each edge: a layout anchored at the left needs as much more room, a
        // centred one twice as much, which is what lies beyond both edges then
        const auto neededWidth = width + juce::jmax (0, -taken.getX()) + juce::jmax (0, taken.getRight() - width);
        const auto neededHeight = height + juce::jmax (0, -taken.getY()) + juce::jmax (0, taken.getBottom() - height);
        const auto room = juce::jmin ((float) width / (float) neededWidth, (float) height / (float) neededHeight);
        if (room >= 1.0f || attempt == 4)
            break;
        scale = juce::jmax (minimumScale, scale * room);
    }

    if (scale >= 1.0f)
    {
        panel.setTopLeftPosition (area.getPosition());
    }
    else
    {
        panel.setTopLeftPosition (0, 0);
        panel.setTransform (juce::AffineTransform::scale (scale).translated ((float) area.getX(), (float) area.getY()));
    }
    return scale;
}

juce::Rectangle<int> PanelFit::extent (const juce::Component& panel, juce::Point<int> drawn)
{
    juce::Rectangle<int> taken;
    for (auto* child : panel.getChildren())
        if (child->isVisible() && ! child->getBounds().isEmpty())
            taken = taken.getUnion (child->getBounds());
    if (taken.isEmpty())
        return panel.getLocalBounds().getUnion ({ drawn.x, drawn.y });
    // a centred layout puts what does not fit at the left or top edge beyond it
    return juce::Rectangle<int>::leftTopRightBottom (juce::jmin (0, taken.getX() - margin), juce::jmin (0, taken.getY() - margin),
                                                     juce::jmax (drawn.x, taken.getRight() + margin), juce::jmax (drawn.y, taken.getBottom() + margin));
}
