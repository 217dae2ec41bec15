/*
 * Draws a scrollable list whose rows map to record indices, and turns mouse input into selection,
 * scrolling and drag-out. setRowMap replaces the rows and resets the selection and scroll.
 * selectRow keeps selectedRow and selectedRecord in step through rowMap. setFirstVisibleRow clamps
 * the scroll to 0 .. maxFirstRow, and the thumb's position is derived from that value. A press on
 * the scroll bar either grabs the thumb or starts the timer's auto-repeat, which mouseUp and every
 * new press stop; subclasses supply each row's text and hear of presses and double-clicks.
 */
#include "gui/librarian/LibListView.h"
#include "model/ValueFormat.h"
#include "widgets/Artwork.h"
#include "widgets/Palette.h"

namespace
{
// boxInset trims each row box top and bottom so neighbouring boxes show a gap; trackWidth and
// thumbWidth cap the bar's and thumb's widths; trackEnd is the drawn height of each unstretched
// end of the track.
constexpr int boxInset = 4, trackWidth = 24, thumbWidth = 20, trackEnd = 10;
}

LibListView::LibListView()
    : thumbImage (Artwork::get ("list_thumb_png")), trackImage (Artwork::get ("list_track_png"))
{
    setOpaque (true);
}

// The floor of 1 keeps the divisions by rowHeight away from zero; re-setting the first row
// re-clamps it, because the number of visible rows changes with the height.
void LibListView::setRowHeight (int height)        { rowHeight = juce::jmax (1, height); setFirstVisibleRow (firstVisibleRow); repaint(); }
void LibListView::setRowAreaWidth (int width)      { rowAreaWidth = width; repaint(); }
void LibListView::setBackgroundColour (juce::Colour c) { background = c; repaint(); }

void LibListView::setColumnWidths (int number, int name)
{
    numberWidth = number;
    nameWidth = name;
    repaint();
}

int LibListView::columnAt (int x) const noexcept
{
    // With the default widths 50 and 180: x 49 gives 0, x 50 gives 1, x 230 gives 2.
    return x < numberWidth ? 0 : x < numberWidth + nameWidth ? 1 : 2;
}

void LibListView::setRowMap (const juce::Array<int>& rows)
{
    // A thumb drag or auto-repeat aimed at the old rows would go on scrolling the new ones.
    stopScrolling();
    rowMap = rows;
    selectedRow = selectedRecord = -1;
    firstVisibleRow = 0;
    repaint();
}

bool LibListView::selectRow (int r)
{
    if (! juce::isPositiveAndBelow (r, getNumRows()))
        return false;

    selectedRow = r;
    // The record is cached so drag-out and getSelectedRecord need no lookup through the map.
    selectedRecord = rowMap.getUnchecked (r);
    repaint();
    return true;
}

void LibListView::clearSelection()
{
    selectedRow = selectedRecord = -1;
    repaint();
}

void LibListView::setFirstVisibleRow (int row)
{
    // Repaints only on a real change, so the wheel or auto-repeat pushing past either end costs
    // nothing.
    const auto clamped = juce::jlimit (0, maxFirstRow(), row);
    if (clamped != firstVisibleRow)
    {
        firstVisibleRow = clamped;
        repaint();
    }
}

juce::Rectangle<int> LibListView::getScrollBarBounds() const noexcept
{
    // The bar is centred in the space right of the rows and is at most trackWidth wide; e.g. width
    // 340 with rowAreaWidth 302 leaves 38, giving a 24-wide bar at x 309. jmax keeps the width
    // from going negative when the rows fill the component.
    const auto free = getWidth() - rowAreaWidth;
    const auto width = juce::jmin (trackWidth, free);
    return { rowAreaWidth + (free - width) / 2, 0, juce::jmax (0, width), getHeight() };
}

juce::Rectangle<int> LibListView::getThumbBounds() const noexcept
{
    if (! isScrollable())
        return {};

    const auto bar = getScrollBarBounds();
    const auto travel = juce::jmax (0, getHeight() - thumbHeight);
    // The thumb moves in proportion to the scroll: height 340 gives travel 297; with 20 rows and
    // 10 visible, maxFirstRow is 10, so first row 5 puts the thumb at y 148.
    const auto y = maxFirstRow() > 0 ? travel * firstVisibleRow / maxFirstRow() : 0;
    const auto width = juce::jmin (thumbWidth, bar.getWidth());
    return { bar.getCentreX() - width / 2, y, width, thumbHeight };
}

void LibListView::stopScrolling()
{
    stopTimer();
    repeatDirection = 0;
    thumbDrag = rowDrag = false;
}

void LibListView::mouseDown (const juce::MouseEvent& e)
{
    stopScrolling();

    // Presses in the row area's rightmost scrollZone pixels count as the bar, so they never select
    // a row, even when the list cannot scroll.
    if (e.x > rowAreaWidth - scrollZone)
    {
        if (! isScrollable())
            return;

        const auto thumb = getThumbBounds();
        if (e.y < thumb.getY())
            repeatDirection = -1;
        else if (e.y >= thumb.getBottom())
            repeatDirection = 1;
        else
        {
            thumbDrag = true;
            // The grab offset keeps the thumb from jumping to put its top under the pointer.
            thumbGrab = e.y - thumb.getY();
            return;
        }

        // The first step happens at once; the timer repeats it every repeatMs until the mouse is
        // released, and clamping makes steps past an end do nothing.
        setFirstVisibleRow (firstVisibleRow + repeatDirection);
        startTimer (repeatMs);
        return;
    }

    if (e.x <= 0 || getNumRows() == 0)
        return;

    // The row comes from y: rowHeight 34, y 100 and first row 3 give row 5. Clamping makes a click
    // below the last row select the last row.
    selectRow (juce::jlimit (0, getNumRows() - 1, e.y / rowHeight + firstVisibleRow));
    rowDrag = true;
    draggedOut = false;
    // The selection is set before rowPressed, so the subclass sees the new row.
    rowPressed (e.mods.isRightButtonDown(), columnAt (e.x));
}

void LibListView::mouseDrag (const juce::MouseEvent& e)
{
    if (thumbDrag)
    {
        const auto travel = getHeight() - thumbHeight;
        if (travel > 0)
            setFirstVisibleRow (juce::roundToInt ((double) (e.y - thumbGrab) * maxFirstRow() / travel));
    }
    else if (rowDrag && (e.x < 0 || e.x > getWidth()) && ! e.mods.isRightButtonDown())
    {
        // draggedOut is cleared by each mouseDown, so onDragOut fires at most once per press, and
        // only for a left-button drag with a row selected.
        if (! draggedOut && onDragOut && selectedRecord >= 0)
        {
            draggedOut = true;
            onDragOut (selectedRecord);
        }
    }
    else if (rowDrag && e.y < 0)
        setFirstVisibleRow (firstVisibleRow - 1);
    else if (rowDrag && e.y > getHeight())
        setFirstVisibleRow (firstVisibleRow + 1);
}

void LibListView::mouseUp (const juce::MouseEvent&)
{
    stopScrolling();
}

void LibListView::timerCallback()
{
    // stopScrolling clears the direction, so a tick that lands after it stops the timer.
    if (repeatDirection == 0)
        stopTimer();
    else
        setFirstVisibleRow (firstVisibleRow + repeatDirection);
}

void LibListView::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // One row per wheel event, whatever the delta's size; a negative deltaY scrolls down.
    if (wheel.deltaY < 0.0f)
        setFirstVisibleRow (firstVisibleRow + 1);
    else if (wheel.deltaY > 0.0f)
        setFirstVisibleRow (firstVisibleRow - 1);
}

void LibListView::mouseDoubleClick (const juce::MouseEvent&)
{
    doubleClicked();
}

void LibListView::paint (juce::Graphics& g)
{
    g.fillAll (background);

    // getVisibleRows rounds down, so a partly visible row at the bottom is not drawn.
    const auto last = juce::jmin (getNumRows(), firstVisibleRow + getVisibleRows());
    for (int row = firstVisibleRow; row < last; ++row)
        paintRow (g, row, (row - firstVisibleRow) * rowHeight);

    if (isScrollable())
        paintScrollBar (g);
}

void LibListView::paintRow (juce::Graphics& g, int row, int y) const
{
    const auto selected = row == selectedRow;
    const auto text = rowText (rowMap.getUnchecked (row));
    // The box spans the row area less 4 pixels, inset boxInset top and bottom and one pixel at
    // each side.
    const auto box = juce::Rectangle<int> (0, y, rowAreaWidth - 4, rowHeight).reduced (0, boxInset).toFloat().reduced (1.0f, 0.0f);

    const auto fill = selected ? juce::Colour (0xff7b7f95) : juce::Colour (0xff3b3b43);
    g.setGradientFill (juce::ColourGradient::vertical (fill.brighter (0.12f), box.getY(), fill.darker (0.12f), box.getBottom()));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (selected ? juce::Colour (0xffa9adc4) : juce::Colour (0xff26262c));
    g.drawRoundedRectangle (box.reduced (1.0f), 4.0f, 2.0f);

    const auto area = box.toNearestInt();
    g.setColour (selected ? Palette::fieldText : juce::Colour (0xffaaaaaa));
    g.setFont (Artwork::arial (14.0f, selected));
    // The number shown is the row's 1-based place in the list, not its record index.
    g.drawText (juce::String (row + 1), area.getX() + 8, area.getY(), 34, area.getHeight(), juce::Justification::centredLeft, false);

    const auto categoryLeft = numberWidth + nameWidth;
    g.setColour (selected ? juce::Colours::white : juce::Colour (0xffcccccc));
    g.setFont (Artwork::arial (15.0f, selected));
    // The name runs from x 44 to where the category column starts, and is cut with an ellipsis
    // when too long.
    g.drawText (text.name, 44, area.getY(), categoryLeft - 44, area.getHeight(), juce::Justification::centredLeft, true);

    g.setColour (selected ? juce::Colours::white : juce::Colour (0xffbbbbbb));
    g.setFont (Artwork::arial (12.0f, selected));
    g.drawText (ValueFormat::categoryName (text.category), categoryLeft, area.getY(), area.getRight() - 8 - categoryLeft,
                area.getHeight(), juce::Justification::centredRight, true);
}

void LibListView::paintScrollBar (juce::Graphics& g) const
{
    const auto bar = getScrollBarBounds();
    if (bar.isEmpty())
        return;

    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    if (trackImage.isValid())
    {
        // ends kept, middle stretched, so the rounded ends stay round at any height
        const auto tw = trackImage.getWidth(), th = trackImage.getHeight();
        // Each end is at most half the bar's height, so the two ends never overlap on a short bar.
        const auto end = juce::jmin (trackEnd, bar.getHeight() / 2);
        g.drawImage (trackImage, bar.getX(), 0, bar.getWidth(), end, 0, 0, tw, trackEnd * 2);
        g.drawImage (trackImage, bar.getX(), end, bar.getWidth(), bar.getHeight() - 2 * end, 0, trackEnd * 2, tw, th - trackEnd * 4);
        g.drawImage (trackImage, bar.getX(), bar.getBottom() - end, bar.getWidth(), end, 0, th - trackEnd * 2, tw, trackEnd * 2);
    }
    else
    {
        // Without the image the track is a plain rounded rectangle.
        g.setColour (juce::Colour (0xff1c1c1e));
        g.fillRoundedRectangle (bar.toFloat(), 5.0f);
    }

    const auto thumb = getThumbBounds().toFloat();
    if (thumbImage.isValid())
        g.drawImage (thumbImage, thumb, juce::RectanglePlacement::stretchToFit);
    else
    {
        g.setColour (juce::Colour (0xff8a8a90));
        g.fillRoundedRectangle (thumb, 4.0f);
    }
}
