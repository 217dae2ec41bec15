/*
 * Checks that each overlay panel of the editor keeps every control a musician can press inside the
 * part of the window left in sight, and that PanelFit::place picks a bounded, finite scale. The
 * first test builds a fresh EditorRig for each window size and zoom, opens the panels one by one,
 * gathers their controls with collectControls and compares those bounds, in the main component's
 * coordinates, against the visible area. The second test hands place a fixed layout and several
 * available areas and checks the scale it returns.
 */
#include "EditorRig.h"
#include "gui/editor/AboutPanel.h"
#include "gui/editor/EditorLayout.h"
#include "gui/editor/PanelFit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
/** The controls of `panel` a musician can see and press, in the editor's coordinates. */
void collectControls (juce::Component& editor, juce::Component& c, std::vector<std::pair<juce::String, juce::Rectangle<int>>>& out)
{
    // Walks the whole component tree depth first, reporting controls from every level below `c`.
    for (auto* child : c.getChildren())
    {
        // The continue also skips the recursion, so a hidden or zero-sized child hides its whole
        // subtree from the check.
        if (! child->isVisible() || child->getWidth() <= 0 || child->getHeight() <= 0)
            continue;
        // Only focusable components or leaves count, so a container that merely holds controls is
        // not itself reported.
        if (child->getWantsKeyboardFocus() || child->getNumChildComponents() == 0)
        {
            bool clicks = false, childrenClick = false;
            // Only the first flag decides; a Button is reported even when it does not intercept
            // clicks itself.
            child->getInterceptsMouseClicks (clicks, childrenClick);
            // Unnamed controls fall back to their type name so a failure still says which one;
            // bounds are mapped from the parent's coordinates into the editor's.
            if (clicks || dynamic_cast<juce::Button*> (child) != nullptr)
                out.emplace_back (child->getName().isNotEmpty() ? child->getName() : juce::String (typeid (*child).name()),
                                  editor.getLocalArea (child->getParentComponent(), child->getBounds()));
        }
        // Reported controls are searched too, so controls nested inside other controls are found
        // as well.
        collectControls (editor, *child, out);
    }
}
}

TEST (PanelsFit, EveryPanelsControlsStayInSightAtEveryZoomAtTheSmallestWindow)
{
    using Editor = MorvexAudioProcessorEditor;
    // "Fit" carries -1 so that the zoom is computed from the main component's current size instead
    // of being given.
    const struct { const char* what; float zoom; } zooms[] = { { "50 %", 0.5f }, { "75 %", 0.75f }, { "100 %", 1.0f }, { "Fit", -1.0f } };
    // aboveKeyboard marks panels whose controls must also clear the on-screen keyboard; the
    // GLOBALS case toggles that section open so its larger layout is checked as well.
    const struct { const char* what; OverlayHost::Overlay overlay; bool aboveKeyboard; std::function<juce::Component* (MainComp&)> panel; } panels[] = {
        { "the write panel", OverlayHost::writePanel, true, [] (MainComp& m) -> juce::Component* { return m.getOverlays().getWritePanel(); } },
        { "the history", OverlayHost::history, true, [] (MainComp& m) -> juce::Component* { return m.getOverlays().getHistory(); } },
        { "the group manager", OverlayHost::groupManager, true, [] (MainComp& m) -> juce::Component* { return &m.getGroupManager(); } },
        { "MIDI setup", OverlayHost::midiSetup, false, [] (MainComp& m) -> juce::Component* { return m.getOverlays().getMidiSetup(); } },
        { "MIDI setup with its GLOBALS", OverlayHost::midiSetup, false, [] (MainComp& m) -> juce::Component*
          {
              auto* setup = m.getOverlays().getMidiSetup();
              setup->toggleGlobals();
              return setup;
          } },
        { "the finder", OverlayHost::finder, false, [] (MainComp& m) -> juce::Component* { return m.getOverlays().getFinder(); } },
        { "About", OverlayHost::about, false, [] (MainComp& m) -> juce::Component* { return m.getOverlays().getAbout(); } },
    };
    // The editor's declared minimum size, and a window that is wide but short.
    const juce::Point<int> sizes[] = { { Editor::minWidth, Editor::minHeight }, { 1280, 549 } };

    for (const auto& size : sizes)
        for (const auto& z : zooms)
        {
            // A new rig for every size and zoom, so state left by one combination cannot carry
            // into the next.
            EditorRig rig;
            rig.editor->setSize (size.x, size.y);
            auto& main = *rig.main;
            // For "Fit" the zoom is -1, so fitZoom of the main component's current width and
            // height is used instead.
            main.zoomTo (z.zoom > 0 ? z.zoom : EditorLayout::fitZoom (main.getWidth(), main.getHeight()));
            auto& overlays = main.getOverlays();
            // About is closed first if it is open, so each panel is checked without it in the way.
            if (overlays.isOpen (OverlayHost::about))
                overlays.toggle (OverlayHost::about);

            for (const auto& p : panels)
            {
                const auto what = juce::String (p.what) + " at " + z.what + ", " + juce::String (size.x) + " x " + juce::String (size.y);
                overlays.open (p.overlay);
                ASSERT_TRUE (overlays.isOpen (p.overlay)) << what;

                auto* panel = p.panel (main);
                ASSERT_NE (panel, nullptr) << what;
                // Lets queued work run before bounds are read, so the positions compared are the
                // settled ones.
                pumpPending();

                auto inSight = main.getLocalBounds();
                // jmin keeps the visible area unchanged when the keyboard's top lies below the
                // window's bottom.
                if (p.aboveKeyboard)
                    inSight = inSight.withBottom (juce::jmin (inSight.getBottom(), main.getKeyboardBounds().getY()));

                std::vector<std::pair<juce::String, juce::Rectangle<int>>> controls;
                collectControls (main, *panel, controls);
                // The picture is painted rather than a child, so collectControls cannot find it
                // and it is added by hand.
                if (auto* about = dynamic_cast<AboutPanel*> (panel)) // a picture, closed by a click anywhere
                    controls.emplace_back ("the picture", main.getLocalArea (about, about->getPictureArea()));
                if (auto* setup = dynamic_cast<MIDI_Setup*> (panel)) // painted round its controls
                    controls.emplace_back ("its frame", main.getLocalArea (setup, MIDI_Setup::frame()));
                // An empty list would let the loop below pass without checking anything.
                EXPECT_FALSE (controls.empty()) << what;
                for (const auto& [name, bounds] : controls)
                    EXPECT_TRUE (inSight.contains (bounds)) << what << ": " << name << " at " << bounds.toString() << " outside " << inSight.toString();

                // Closed again so the next panel opens on its own.
                overlays.close (p.overlay);
                pumpPending();
            }
        }
}

TEST (PanelsFit, AWindowWithNoRoomLeavesThePanelUnscaledAndATinyOneScalesItNoFurtherThanAQuarter)
{
    juce::Component panel, control;
    panel.addAndMakeVisible (control);
    // The control's size is fixed whatever size the panel gets, so the panel's content always
    // needs at least 410 by 310.
    const auto layout = [&] (int width, int height)
    {
        panel.setSize (width, height);
        control.setBounds (10, 10, 400, 300);
    };
    // An empty area, a zero-width one and a large one must all leave the scale at 1; a 20 by 20
    // area must stop at the minimum rather than shrink further.
    const struct { juce::Rectangle<int> area; float scale; } cases[] = {
        { {}, 1.0f },
        { { 0, 24, 0, 300 }, 1.0f },
        { { 0, 24, 1000, 500 }, 1.0f },
        { { 0, 24, 209, 318 }, 0.5f },
        { { 0, 24, 20, 20 }, PanelFit::minimumScale },
    };
    for (const auto& c : cases)
    {
        const auto scale = PanelFit::place (panel, c.area, layout);
        EXPECT_NEAR (scale, c.scale, 0.01f) << c.area.toString();
        // A zero-sized area must not produce an infinite or NaN scale.
        EXPECT_TRUE (std::isfinite (scale));
        EXPECT_GE (panel.getWidth(), 0);
    }
}
