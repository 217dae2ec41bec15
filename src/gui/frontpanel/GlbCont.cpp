/*
 * Draws and edits one global setting in one of four looks: a value box with a pop-up menu, an LED
 * toggle, a rotary knob or a toggle box. The look comes from the table's control column, except
 * the toggle box, which only setKind can choose. No value is held here: getValue reads byte index
 * of the engine's globals block, and setValue clamps, hands the value to the engine and repaints.
 * mouseDown records which gesture began; mouseDrag acts only for a knob, and mouseUp opens the
 * menu only when both press and release fell on the strip. Texts come from the table unless
 * setValueTexts gave a list.
 */
#include "gui/frontpanel/GlbCont.h"
#include "midi/MidiCntrState.h"
#include "widgets/Artwork.h"
#include "widgets/Palette.h"

namespace
{
// menuItems drops every value whose text equals this, and valueText returns it for values past an
// own-text list.
const juce::String noText ("*/*");

// The shared knob film strip: 61 frames 60 pixels apart.
constexpr int knobFrames = 60, knobPitch = 60, knobCell = 55;
}

GlbCont::GlbCont (MidiCntrState& e, int globalIndex)
    : engine (e),
      index (globalIndex),
      kind (kindFor (GlobalSettings::global (globalIndex).control)),
      maximum (GlobalSettings::global (globalIndex).maximum),
      box (Artwork::get ("value_box_png")),
      leds (Artwork::get ("led_global_png")),
      knobStrip (Artwork::get ("knob_strip_png"))
{
    // The row gives the control's rectangle in the panel's coordinates.
    const auto& row = GlobalSettings::global (globalIndex);
    setBounds (row.x, row.y, row.width, row.height);
}

GlbCont::Kind GlbCont::kindFor (GlobalSettings::Control control) noexcept
{
    // Any unmatched control type falls back to a value box; toggleBox is never returned here.
    switch (control)
    {
        case GlobalSettings::Control::knob:      return knob;
        case GlobalSettings::Control::ledSwitch: return ledToggle;
        case GlobalSettings::Control::valueBox:
        default:                                 return valueBox;
    }
}

void GlbCont::setKind (Kind newKind)       { kind = newKind; repaint(); }
// A negative maximum becomes 0, which leaves the menu with value 0 alone and pins the knob at
// frame 0.
void GlbCont::setMaximum (int newMaximum)  { maximum = juce::jmax (0, newMaximum); repaint(); }

void GlbCont::setValueTexts (const juce::StringArray& texts)
{
    ownTexts = texts;
    hasOwnTexts = true;
    repaint();
}

juce::String GlbCont::valueText (int v) const
{
    if (! hasOwnTexts)
        return GlobalSettings::valueText (index, v);
    // With own texts only indices 0..size-1 have one; three texts make value 3 answer noText and
    // drop out of the menu.
    return juce::isPositiveAndBelow (v, ownTexts.size()) ? ownTexts[v] : noText;
}

int GlbCont::getValue() const
{
    // An index outside the globals buffer reads as 0 rather than indexing past it.
    if (! juce::isPositiveAndBelow (index, GlobalSettings::bufferSize))
        return 0;
    return engine.getGlobals()[(size_t) index];
}

void GlbCont::setValue (int v)
{
    // Clamping before the engine sees the value keeps wheel steps past either end at 0 or maximum.
    engine.setGlobal (index, juce::jlimit (0, maximum, v));
    repaint();
}

std::vector<GlbCont::MenuItem> GlbCont::menuItems() const
{
    std::vector<MenuItem> items;
    // Ids are value + 1 so that id 0 stays free to mean a dismissed menu.
    for (int v = 0; v <= maximum; ++v)
        if (const auto text = valueText (v); text != noText)
            items.push_back ({ v + 1, text });
    return items;
}

void GlbCont::menuChosen (int id)
{
    // Id 0 or below is a dismissed menu and changes nothing.
    if (id > 0)
        setValue (id - 1);
}

int GlbCont::knobFrame() const noexcept
{
    // Guards the division below.
    if (maximum <= 0)
        return 0;
    // Integer frame = 60 × value / maximum: maximum 127 and value 64 give 3840 / 127 = 30, the
    // middle frame; value = maximum gives 60.
    return juce::jlimit (0, knobFrames, knobFrames * getValue() / maximum);
}

juce::Rectangle<int> GlbCont::toggleBoxArea() const noexcept
{
    // Fixed 20 pixels wide, at most 20 high, centred: a 60 × 30 control gives x 20, y 5, 20 × 20.
    const auto side = juce::jmin (toggleBoxWidth, getHeight());
    return { (getWidth() - toggleBoxWidth) / 2, (getHeight() - side) / 2, toggleBoxWidth, side };
}

void GlbCont::showMenu()
{
    juce::PopupMenu menu;
    const auto current = getValue();
    // The current value's item, id value + 1, is ticked.
    for (const auto& item : menuItems())
        menu.addItem (item.id, item.text, true, item.id == current + 1);

    // When set, the chooser picks in place of the user; onMenuClosed is passed on for however the
    // menu ends.
    MenuChoice::show (menu, this, *this, chooseFromMenu, [this] (int id) { menuChosen (id); }, onMenuClosed);
}

void GlbCont::mouseDown (const juce::MouseEvent& e)
{
    // Cleared on every press, so a right click, which returns next, leaves no drag or menu armed.
    pressedInStrip = knobDragging = false;
    if (e.mods.isRightButtonDown())
        return;

    switch (kind)
    {
        case valueBox:
            // Only a press on the 18-pixel strip arms the menu; it opens on release.
            pressedInStrip = e.y >= 0 && e.y < stripHeight;
            break;
        case ledToggle:
            // Only the left 25 pixels toggle; any nonzero value counts as on and goes to 0.
            if (e.x < ledZoneWidth)
                setValue (getValue() > 0 ? 0 : 1);
            break;
        case knob:
            knobDragging = true;
            pressPosition = e.getPosition();
            // Drags are measured from this press, not from the previous drag event, so rounding
            // never accumulates.
            valueAtPress = getValue();
            break;
        case toggleBox:
            if (toggleBoxArea().contains (e.getPosition()))
                setValue (getValue() > 0 ? 0 : 1);
            break;
    }
}

void GlbCont::mouseDrag (const juce::MouseEvent& e)
{
    if (! knobDragging)
        return;

    // A few values over a long travel would jump at 1.5 pixels a step.
    const auto pixelsPerStep = maximum <= 24 ? 6.0 : 1.5;
    // Right and up both count as positive: 10 pixels right and 5 up make 15.
    const auto moved = (double) (e.x - pressPosition.x) - (double) (e.y - pressPosition.y);
    // The cast truncates toward zero: 15 pixels is +10 steps at 1.5 pixels a step, but +2 at 6
    // pixels a step for a maximum of 24 or less.
    const auto v = juce::jlimit (0, maximum, valueAtPress + (int) (moved / pixelsPerStep));
    // The engine is not called while the value stays the same.
    if (v != getValue())
        setValue (v);
}

void GlbCont::mouseUp (const juce::MouseEvent& e)
{
    knobDragging = false;
    // std::exchange clears the flag and yields its old value, so one press opens the menu at most
    // once.
    if (! std::exchange (pressedInStrip, false))
        return;

    // The release must still be on the strip, so dragging off it cancels the menu.
    if (e.x >= 0 && e.x <= getWidth() && e.y >= 0 && e.y < stripHeight)
        showMenu();
}

void GlbCont::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // One step per wheel event whatever its size; setValue's clamp stops at the ends.
    if (wheel.deltaY > 0.0f)
        setValue (getValue() + 1);
    else if (wheel.deltaY < 0.0f)
        setValue (getValue() - 1);
}

void GlbCont::paint (juce::Graphics& g)
{
    switch (kind)
    {
        case valueBox:  paintValueBox (g); break;
        case ledToggle: paintLed (g); break;
        case knob:      paintKnob (g); break;
        case toggleBox: paintToggleBox (g); break;
    }
}

void GlbCont::paintValueBox (juce::Graphics& g)
{
    const auto w = getWidth();
    if (box.isValid())
    {
        // The artwork is wider than any box: its left part, then its 4-pixel end cap at the box's width.
        constexpr int cap = 4;
        const auto bw = box.getWidth(), bh = box.getHeight();
        // Width 100 with 200-wide artwork: source columns 0..96 fill 0..96, then the source's last
        // 4 columns fill 96..100; a box wider than the artwork stretches the body.
        g.drawImage (box, 0, 0, w - cap, stripHeight, 0, 0, juce::jmin (w - cap, bw - cap), bh);
        g.drawImage (box, w - cap, 0, cap, stripHeight, bw - cap, 0, cap, bh);
    }
    else
    {
        // Without artwork: a rounded gradient field with a down arrow 10 pixels from the right
        // edge.
        const auto area = juce::Rectangle<float> (0.0f, 0.0f, (float) w, (float) stripHeight).reduced (0.5f);
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff2c2c2c), 0.0f, juce::Colour (0xff111111), (float) stripHeight));
        g.fillRoundedRectangle (area, 3.0f);
        g.setColour (juce::Colour (0xff6a6a6a));
        g.drawRoundedRectangle (area, 3.0f, 1.0f);

        juce::Path arrow;
        const auto ax = (float) w - 10.0f;
        arrow.addTriangle (ax - 3.5f, 7.0f, ax + 3.5f, 7.0f, ax, 11.5f);
        g.setColour (Palette::outline);
        g.fillPath (arrow);
    }

    g.setColour (Palette::lettering);
    g.setFont (Artwork::arial (12.0f));
    g.drawText (valueText (getValue()), 0, 0, w, stripHeight, juce::Justification::centred, true);
}

void GlbCont::paintLed (juce::Graphics& g)
{
    const auto on = getValue() > 0;
    const juce::Rectangle<float> led (4.0f, 4.0f, 20.0f, 12.0f);
    if (leds.isValid())
    {
        // Cell 1 of the LED artwork is on, cell 0 off.
        Artwork::drawCell (g, leds, on ? 1 : 0, 20, 20, 12, led);
        return;
    }

    const auto lamp = led.withSizeKeepingCentre (10.0f, 10.0f);
    g.setColour (on ? juce::Colour (0xffff3b2f) : juce::Colour (0xff4a1612));
    g.fillEllipse (lamp);
    g.setColour (juce::Colour (0xff000000));
    g.drawEllipse (lamp, 1.0f);
}

void GlbCont::paintKnob (juce::Graphics& g)
{
    // At least 16 pixels stay under the knob for the value text, drawn from side down to the
    // bottom.
    const auto side = (float) juce::jmin (getWidth(), getHeight() - 16);
    const auto knobArea = juce::Rectangle<float> (((float) getWidth() - side) / 2.0f, 0.0f, side, side);

    if (knobStrip.isValid())
    {
        Artwork::drawCell (g, knobStrip, knobFrame(), knobPitch, knobCell, knobCell, knobArea);
    }
    else
    {
        const auto cap = knobArea.reduced (side * 0.1f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3c3c3c), cap.getCentreX(), cap.getY(),
                                                juce::Colour (0xff080808), cap.getCentreX(), cap.getBottom(), false));
        g.fillEllipse (cap);
        g.setColour (juce::Colour (0xff555555));
        g.drawEllipse (cap, 1.0f);

        // 300 degrees of travel, starting at seven o'clock
        const auto angle = juce::degreesToRadians (-150.0f + 300.0f * (float) knobFrame() / (float) knobFrames);
        const auto centre = cap.getCentre();
        const auto radius = cap.getWidth() * 0.5f;
        // sin and −cos put angle 0 straight up: frame 0 points at −150°, frame 30 up, frame 60 at
        // +150°; the pointer runs from a quarter to 0.9 of the radius.
        const juce::Line<float> pointer (centre + juce::Point<float> (std::sin (angle), -std::cos (angle)) * (radius * 0.25f),
                                         centre + juce::Point<float> (std::sin (angle), -std::cos (angle)) * (radius * 0.9f));
        g.setColour (juce::Colours::white);
        g.drawLine (pointer, 2.0f);
    }

    g.setColour (Palette::lettering);
    g.setFont (Artwork::arial (11.0f));
    g.drawText (valueText (getValue()), 0, (int) side, getWidth(), getHeight() - (int) side, juce::Justification::centred, true);
}

void GlbCont::paintToggleBox (juce::Graphics& g)
{
    const auto area = toggleBoxArea().toFloat().reduced (0.5f);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff262626), area.getY(), Palette::fieldBackground, area.getBottom()));
    g.fillRoundedRectangle (area, 3.0f);
    g.setColour (juce::Colour (0xff8a8a8a));
    g.drawRoundedRectangle (area, 3.0f, 1.0f);

    // Any nonzero value shows as checked: an inner square filled 4 pixels in.
    if (getValue() > 0)
    {
        g.setColour (Palette::lettering);
        g.fillRoundedRectangle (area.reduced (4.0f), 2.0f);
    }
}
