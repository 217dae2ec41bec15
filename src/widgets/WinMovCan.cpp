/*
 * Draws the title-tool image and lights the zone under the pointer. A tool reaches the
 * winToolListeners only when the press and the release land on the same tool inside the component.
 */
#include "widgets/WinMovCan.h"
#include "widgets/Artwork.h"

WinMovCan::WinMovCan (juce::Component& w, bool onlyClose)
    : window (w), closeOnly (onlyClose), tools (Artwork::get (onlyClose ? "window_close_png" : "window_tools_png"))
{
    setSize (closeOnly ? 17 : 54, 15);
}

int WinMovCan::toolAt (int x) const noexcept
{
    if (x < 0 || x >= getWidth())
        return 0;
    if (closeOnly)
        return winToolListener::close;
    // Zones are 18 pixels wide: x 0..17 is minimise, 18..35 is full screen, and 36 onward is
    // close, which is also 18 wide at a width of 54.
    return x < zoneWidth ? winToolListener::minimise : x < 2 * zoneWidth ? winToolListener::fullScreen : winToolListener::close;
}

void WinMovCan::paint (juce::Graphics& g)
{
    if (tools.isValid())
        g.drawImage (tools, getLocalBounds().toFloat());

    if (hoverTool != 0)
    {
        const auto zone = closeOnly ? getLocalBounds()
                                    : juce::Rectangle<int> ((hoverTool - winToolListener::minimise) * zoneWidth, 0, zoneWidth, getHeight());
        g.setColour (juce::Colour (0x30ffffff));
        g.fillRect (zone);
    }
}

void WinMovCan::mouseMove (const juce::MouseEvent& e)
{
    const auto t = toolAt (e.x);
    if (t != hoverTool)
    {
        hoverTool = t;
        repaint();
    }
}

void WinMovCan::mouseExit (const juce::MouseEvent&)
{
    hoverTool = 0;
    repaint();
}

void WinMovCan::mouseDown (const juce::MouseEvent& e)
{
    pressedTool = toolAt (e.x);
}

void WinMovCan::mouseUp (const juce::MouseEvent& e)
{
    const auto tool = toolAt (e.x);
    const auto wasPressed = pressedTool;
    pressedTool = 0;
    // The y check makes a release above or below the strip do nothing, as toolAt already does for
    // x outside the width.
    if (tool != 0 && tool == wasPressed && e.y >= 0 && e.y < getHeight())
        listeners.callLastFirst ([this, tool] (winToolListener& l) { l.windowTool (&window, tool); });
}
