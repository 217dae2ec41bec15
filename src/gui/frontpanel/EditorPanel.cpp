/*
 * Holds the edit surface, moved to negative x offsets under a horizontal scroller whose positions
 * are panel units, and the zoom handle in the bottom-right corner. Each resize records the size in
 * the settings and restarts a short timer. layoutPanel then sizes the surface for the zoom,
 * decides whether the scroller is needed and places the surface. placeSurface alone turns the
 * scroller position into the surface's x, and the scroller, the wheel and scrollTo all end there.
 */
#include "gui/frontpanel/EditorPanel.h"
#include "plugin/MorvexAudioProcessor.h"

EditorPanel::EditorPanel (MorvexAudioProcessor& p, float zoom) : processor (p)
{
    auto& table = processor.getEngine().getParTable();
    // The table's layout and sections must exist before the surface builds its controls from them.
    table.buildLayout();
    table.buildSections();

    scroller.setMaximum (EditSurface::unitWidth);
    addAndMakeVisible (scroller);
    scroller.addChangeListener (this);

    zoomHandle.setSize (CorButton::width, CorButton::height);
    addAndMakeVisible (zoomHandle);

    surface = std::make_unique<EditSurface> (processor, zoom);
    addAndMakeVisible (*surface);
    // Sending the surface to the back keeps it under the scroller and the handle.
    surface->toBack();
}

EditorPanel::~EditorPanel()
{
    stopTimer();
    scroller.removeChangeListener (this);
}

void EditorPanel::setZoom (float z)
{
    if (! juce::approximatelyEqual (z, surface->getZoom()))
        surface->setZoom (z);
}

void EditorPanel::resized()
{
    // Widths under 100 are not stored, so a collapsed window does not overwrite the saved size.
    if (getWidth() >= 100)
    {
        auto& settings = processor.getEngine().getSettings();
        settings.setInt (SettingsBlock::panelWidthOffset, getWidth());
        settings.setInt (SettingsBlock::panelHeightOffset, getHeight());
    }
    // Each resize restarts the timer, so layout waits until resizes have paused for layoutDelayMs.
    startTimer (layoutDelayMs);
}

void EditorPanel::timerCallback()
{
    stopTimer();
    layoutPanel();
}

void EditorPanel::layoutPanel()
{
    stopTimer();
    const auto w = getWidth(), h = getHeight();
    const auto z = surface->getZoom();
    const auto surfaceWidth = juce::roundToInt ((float) EditSurface::unitWidth * z);
    const auto fullHeight = (float) EditSurface::unitHeight * z;

    zoomHandle.setBounds (w - 50, h - 14, 50, 14);
    zoomHandle.setPanelHeight (h);
    zoomHandle.setAlwaysOnTop (true);
    zoomHandle.setVisible (true);

    // When the room above the handle's 14-pixel row is shorter than the full panel, the surface
    // stops one pixel above that row; at z 1 and h 300, 286 < 330 gives a height of 285.
    surface->setBounds (0, 0, surfaceWidth, (float) (h - 14) < fullHeight ? h - 15 : juce::roundToInt (fullHeight));

    if (w >= surfaceWidth)
    {
        scroller.setVisible (false);
        // The position returns to 0 so the whole panel shows from its left edge.
        scroller.setPosition (0);
    }
    else
    {
        // the scroller's positions are panel units: at the end of its travel the panel's right
        // edge meets the window's
        const auto visible = (int) ((float) w / z);
        // With w 1000 at z 1, the view holds 1000 units, the maximum is ceil(1764 - 1000) = 764
        // and an arrow steps 125.
        scroller.setMaximum (juce::jmax (0, (int) std::ceil ((float) EditSurface::unitWidth - (float) w / z)));
        scroller.setVisibleAmount (visible);
        scroller.setStep (visible / arrowStepsPerView);
        // The scroller stops 52 pixels short of the right edge to leave room for the handle.
        scroller.setBounds (0, h - scrollerHeight, w - 52, scrollerHeight);
        scroller.setAlwaysOnTop (true);
        scroller.setVisible (true);
    }
    placeSurface();
}

void EditorPanel::scrollTo (int x)
{
    // with the whole panel in view there is nothing to scroll, now or after a later resize
    if (! scroller.isVisible())
        x = 0;
    scroller.setPosition (x, juce::sendNotificationSync);
    placeSurface();
}

void EditorPanel::placeSurface()
{
    const auto x = scroller.isVisible() ? scroller.getPosition() : 0;
    // Position 200 at zoom 0.5 puts the surface at x -100.
    surface->setTopLeftPosition (-juce::roundToInt (surface->getZoom() * (float) x), 0);
}

void EditorPanel::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // the panel is wide and short: either direction of the wheel moves it sideways
    if (! scroller.isVisible())
        return;
    const auto delta = std::abs (wheel.deltaX) > std::abs (wheel.deltaY) ? wheel.deltaX : wheel.deltaY;
    // A delta of 0.2 in a 1000-pixel window at zoom 1 gives round(0.2 × 1000 × 0.5) = 100 units, a
    // tenth of the view; a positive delta moves towards the panel's left end.
    const auto units = juce::roundToInt (delta * (wheel.isReversed ? -1.0f : 1.0f) * (float) getWidth() / surface->getZoom() * wheelShare);
    if (units == 0)
        return;
    scroller.setPosition (scroller.getPosition() - units, juce::sendNotificationSync);
    placeSurface();
}

void EditorPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &scroller)
        placeSurface();
}
