/*
 * Builds the plug-in window around the main editor: the constructor picks the screen under the
 * pointer, gets the opening size and zoom from the stored settings through initialSize, and writes
 * the clamped zoom back. A resizing corner of its own, kept above the main editor, drags the
 * window within the static size limits, and resized keeps both children fitted. The window listens
 * to the main editor and follows its width. It makes its tooltip window only on the first pointer
 * event over any of its parts.
 */
#include "plugin/MorvexAudioProcessorEditor.h"
#include "gui/editor/MainComp.h"
#include "librarian/LibraryModel.h"
#include "plugin/MorvexAudioProcessor.h"

MorvexAudioProcessorEditor::MorvexAudioProcessorEditor (MorvexAudioProcessor& p)
    : juce::AudioProcessorEditor (p)
{
    setOpaque (true);

    // Resizable through our own corner, not the framework's.
    setResizable (true, false);
    setResizeLimits (minWidth, minHeight, maxWidth, maxHeight);

    // The corner is given the window's constrainer, so dragging it keeps to the limits set just
    // above.
    corner = std::make_unique<juce::ResizableCornerComponent> (this, getConstrainer());

    // The window opens where the user is working: the screen under the pointer that asked for it.
    auto screen = juce::Rectangle<int> (1920, 1080);
    // Used only when the desktop reports no display for the pointer and no primary display.
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto pointer = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
    if (auto* display = displays.getDisplayForPoint (pointer))
        screen = display->userArea;
    else if (auto* primary = displays.getPrimaryDisplay())
        screen = primary->userArea;

    auto& settings = p.getEngine().getSettings();
    // The zoom is stored as whole thousandths, so a stored 1250 opens at 1.25.
    const auto opening = initialSize (settings.getInt (SettingsBlock::windowWidthOffset),
                                      settings.getInt (SettingsBlock::windowHeightOffset),
                                      (float) settings.getInt (SettingsBlock::editorScaleOffset) / 1000.0f,
                                      screen.getWidth(), screen.getHeight());
    // Writes back the zoom after initialSize has clamped it, so the settings hold the zoom the
    // window really opened at.
    settings.setInt (SettingsBlock::editorScaleOffset, (int) (opening.zoom * 1000.0f));
    const juce::Point<int> size (opening.width, opening.height);
    mainComp = std::make_unique<MainComp> (p, size.x, size.y);
    mainComp->addChangeListener (this);
    // The corner is added after the main editor and kept always on top, so the main editor never
    // covers it.
    addAndMakeVisible (*mainComp);
    addAndMakeVisible (*corner);
    corner->setAlwaysOnTop (true);
    setSize (size.x, size.y);
    // Listening to every nested child means the pointer over any control also reaches mouseEnter.
    addMouseListener (this, true);

    // however large the library, its window opens on it at once
    p.getLibrary().preloadDefaultLibrary();
}

void MorvexAudioProcessorEditor::mouseEnter (const juce::MouseEvent&)
{
    if (tooltips == nullptr)
        tooltips = std::make_unique<juce::TooltipWindow> (this);
}

void MorvexAudioProcessorEditor::mouseMove (const juce::MouseEvent& e)
{
    // A move also makes the tooltip window, so it appears even when no enter event was seen.
    mouseEnter (e);
}

EditorLayout::Opening MorvexAudioProcessorEditor::initialSize (int storedWidth, int storedHeight, float storedZoom,
                                                              int screenWidth, int screenHeight) noexcept
{
    // A stored side below 100 counts as no stored size.
    if (storedWidth < 100 || storedHeight < 100)
        return EditorLayout::firstOpening (screenWidth, screenHeight);

    // A size stored on a larger screen would open the window partly out of reach.
    EditorLayout::Opening o;
    // With stored width 2000 on a 1366-wide screen this gives 1366; on a 500-wide screen the
    // screen is first raised to 640, so the window never opens below the minimum.
    o.width = juce::jlimit (minWidth, maxWidth, juce::jmin (storedWidth, juce::jmax (minWidth, screenWidth)));
    o.height = juce::jlimit (minHeight, maxHeight, juce::jmin (storedHeight, juce::jmax (minHeight, screenHeight)));
    o.zoom = juce::jlimit (EditorLayout::minZoom, EditorLayout::maxZoom, storedZoom);
    return o;
}

MorvexAudioProcessorEditor::~MorvexAudioProcessorEditor()
{
    // Undoes the addMouseListener made in the constructor.
    removeMouseListener (this);
    if (mainComp != nullptr)
        mainComp->removeChangeListener (this);
}

void MorvexAudioProcessorEditor::paint (juce::Graphics& g)
{
    // The window is opaque, so every pixel must be painted here.
    g.fillAll (juce::Colours::black);
}

void MorvexAudioProcessorEditor::resized()
{
    // Setting the resize limits in the constructor already lays out, before the corner exists.
    if (mainComp != nullptr)
        mainComp->setBounds (getLocalBounds());
    if (corner != nullptr)
        corner->setBounds (getWidth() - cornerSize, getHeight() - cornerSize, cornerSize, cornerSize);
}

void MorvexAudioProcessorEditor::fitWithin (int width, int height)
{
    // Only shrinks: a window already within both sides is left as it is.
    if (mainComp == nullptr || (getWidth() <= width && getHeight() <= height))
        return;
    const auto o = EditorLayout::firstOpening (width, height);
    // The zoom goes to the main editor before the resize, so the layout at the new size uses it.
    mainComp->setZoom (o.zoom);
    setSize (o.width, o.height);
}

void MorvexAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // the window's width follows the main editor's
    if (mainComp != nullptr && mainComp->getWidth() != getWidth())
        setSize (mainComp->getWidth(), getHeight());
}
