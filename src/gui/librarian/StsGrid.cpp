/*
 * Draws and drives its own scrolling list. reload fills two parallel vectors, rowPrograms and
 * rowGroups, whose entries at one index name a row's program and group. paint reads each visible
 * row's name and category live from the engine's bank for that group. firstVisibleRow is the only
 * scroll state, and every change to it goes through setFirstVisibleRow's clamp. A press is classed
 * on mouseDown as thumb dragging or row selecting, and mouseDrag then scrolls, follows the thumb,
 * or hands a sideways drag to onDragOut.
 */
#include "gui/librarian/StsGrid.h"
#include "groups/ProgramLocation.h"
#include "midi/MidiCntrState.h"
#include "model/DSI_Program.h"
#include "model/ValueFormat.h"
#include "widgets/Artwork.h"
#include "widgets/Palette.h"

namespace
{
constexpr int categoryByte = DSI_Program::categoryOffset;
}

StsGrid::StsGrid (MidiCntrState& e) : engine (e)
{
    loadProgramMode (0);
}

void StsGrid::loadProgramMode (int g)
{
    mode = programMode;
    // An out-of-range group clamps to the first or last group rather than failing.
    group = juce::jlimit (0, ProgramLocation::numGroups - 1, g);
    reload();
}

void StsGrid::loadCategoryMode (int c)
{
    mode = categoryMode;
    // The category is not clamped; a value that no program holds simply leaves the list empty.
    category = c;
    reload();
}

void StsGrid::reload()
{
    rowPrograms.clear();
    rowGroups.clear();

    if (mode == programMode)
    {
        for (int i = 0; i < ProgramLocation::programsPerGroup; ++i)
        {
            rowPrograms.push_back (i);
            rowGroups.push_back (group);
        }
    }
    else
    {
        // Category mode scans only the user groups, group by group and then program by program, so
        // the rows come out in location order.
        for (int g = 0; g < ProgramLocation::numUserGroups; ++g)
        {
            const auto& bank = engine.getInstrumentBank (g);
            for (int i = 0; i < ProgramLocation::programsPerGroup; ++i)
            {
                if (bank.programRecord (i)[categoryByte] == category)
                {
                    rowPrograms.push_back (i);
                    rowGroups.push_back (g);
                }
            }
        }
    }

    // Old row indices may now name other programs, so the selection and scroll reset;
    // reportedGroup and reportedProgram keep their last values.
    selectedRow = -1;
    firstVisibleRow = 0;
    repaint();
}

int StsGrid::rowProgram (int row) const noexcept
{
    // A row outside the list gives -1 instead of reading past the vectors.
    return juce::isPositiveAndBelow (row, getNumRows()) ? rowPrograms[(size_t) row] : -1;
}

int StsGrid::rowGroup (int row) const noexcept
{
    return juce::isPositiveAndBelow (row, getNumRows()) ? rowGroups[(size_t) row] : -1;
}

void StsGrid::setColumnWidths (const juce::Array<int>& widths)
{
    columnWidths = widths;
    repaint();
}

int StsGrid::columnAt (int x) const noexcept
{
    int start = 0;
    // Columns lie end to end from x=0. With the widths 50, 140, 100, 0, x=195 falls in column 2
    // (190 to 290), and x past 290 gives -1, since a width of 0 spans nothing.
    for (int c = 0; c < columnWidths.size(); ++c)
    {
        const auto width = columnWidths.getUnchecked (c);
        if (x >= start && x < start + width)
            return c;
        start += width;
    }
    return -1;
}

int StsGrid::columnStart (int c) const noexcept
{
    int start = 0;
    // Columns past the end add nothing, so columnStart(2) is 190 with the default widths, and any
    // c past the last column gives the total width.
    for (int k = 0; k < juce::jmin (c, columnWidths.size()); ++k)
        start += columnWidths.getUnchecked (k);
    return start;
}

void StsGrid::selectRow (int r)
{
    if (! juce::isPositiveAndBelow (r, getNumRows()))
        return;

    selectedRow = r;
    // The row's group and program are kept apart from the row index, so the values reported stay
    // as they were even after a reload.
    reportedProgram = rowPrograms[(size_t) r];
    reportedGroup = rowGroups[(size_t) r];
    report (GridListener::selectEvent);
    repaint();
}

void StsGrid::report (int event)
{
    lastEvent = event;
    listeners.callLastFirst ([this, event] (GridListener& l) { l.gridEvent (this, reportedGroup, reportedProgram, event); });
}

int StsGrid::getVisibleRows() const noexcept
{
    // At least one row counts as visible, so the scroll arithmetic holds on a zero-height grid; a
    // grid 230 pixels high shows 5 rows.
    return juce::jmax (1, getHeight() / rowHeight);
}

int StsGrid::maxFirstRow() const noexcept
{
    // With 12 rows and 5 visible, the top row goes at most to 7, which puts the last row at the
    // bottom.
    return juce::jmax (0, getNumRows() - getVisibleRows());
}

void StsGrid::setFirstVisibleRow (int row)
{
    const auto clamped = juce::jlimit (0, maxFirstRow(), row);
    if (clamped != firstVisibleRow)
    {
        firstVisibleRow = clamped;
        repaint();
    }
}

juce::Rectangle<int> StsGrid::getThumbBounds() const noexcept
{
    const auto count = getNumRows(), visible = getVisibleRows();
    const auto track = getHeight();
    // There is no thumb when all rows fit; this also keeps maxFirstRow above zero for the division
    // below.
    if (count <= visible || track <= 0)
        return {};

    // The thumb shows the visible share of the track, at least minimumThumb and at most the whole
    // track: a 230-pixel track showing 5 of 12 rows gives a thumb of 95.
    const auto thumb = juce::jmin (track, juce::jmax (minimumThumb, track * visible / count));
    // The thumb's top moves linearly with the scroll: at firstVisibleRow 7 of 7, it sits at 230 -
    // 95 = 135.
    const auto y = (track - thumb) * firstVisibleRow / maxFirstRow();
    return { getWidth() - scrollbarWidth + 3, y, scrollbarWidth - 6, thumb };
}

void StsGrid::scrollToPointer (int y)
{
    const auto thumb = getThumbBounds();
    const auto travel = getHeight() - thumb.getHeight();
    if (thumb.isEmpty() || travel <= 0)
        return;

    // The pointer holds the thumb by its middle.
    const auto fraction = (double) (y - thumb.getHeight() / 2) / (double) travel;
    // The fraction is rounded to a row and then clamped by setFirstVisibleRow, so a pointer above
    // or below the track scrolls to the top or the bottom.
    setFirstVisibleRow (juce::roundToInt (fraction * maxFirstRow()));
}

void StsGrid::mouseDown (const juce::MouseEvent& e)
{
    // Each press starts fresh, and resetting draggedOut allows one drag-out per press.
    draggingThumb = selecting = draggedOut = false;

    // A press in the scrollbar strip jumps the thumb to the pointer, and later drags keep
    // following it.
    if (e.x >= getWidth() - scrollbarWidth)
    {
        draggingThumb = true;
        scrollToPointer (e.y);
        return;
    }
    // A press at x of 0 or less counts as outside the rows.
    if (e.x <= 0 || getNumRows() == 0)
        return;

    selecting = true;
    // The pressed row is firstVisibleRow plus the pointer's row. A press in the empty space below
    // the last row is clamped to it and selects the last row.
    selectRow (juce::jlimit (0, getNumRows() - 1, firstVisibleRow + e.y / rowHeight));

    // A right click reports the selection first and the menu request second, so listeners already
    // know which program the menu is for.
    if (e.mods.isRightButtonDown())
        report (columnAt (e.x) == categoryColumn ? GridListener::categoryMenuEvent : GridListener::contextMenuEvent);
}

void StsGrid::mouseDrag (const juce::MouseEvent& e)
{
    // Leaving sideways is tested before the vertical cases, so a drag out past the side never
    // scrolls the list.
    if (draggingThumb)
        scrollToPointer (e.y);
    else if (selecting && (e.x < 0 || e.x > getWidth()) && ! e.mods.isRightButtonDown())
    {
        // The callback fires once per press, and only when a selection has been reported and the
        // drag uses the left button.
        if (! draggedOut && onDragOut && reportedGroup >= 0)
        {
            draggedOut = true;
            onDragOut (reportedGroup, reportedProgram);
        }
    }
    else if (selecting && e.y > getHeight())
        setFirstVisibleRow (firstVisibleRow + 1);
    else if (selecting && e.y < 0)
        setFirstVisibleRow (firstVisibleRow - 1);
}

void StsGrid::mouseUp (const juce::MouseEvent&)
{
    draggingThumb = selecting = false;
}

void StsGrid::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Each wheel event scrolls exactly one row whatever its size; a positive deltaY scrolls up.
    if (wheel.deltaY > 0.0f)
        setFirstVisibleRow (firstVisibleRow - 1);
    else if (wheel.deltaY < 0.0f)
        setFirstVisibleRow (firstVisibleRow + 1);
}

void StsGrid::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff0d0d0d));

    const auto listWidth = getWidth() - scrollbarWidth;
    // Only rows from firstVisibleRow down to the component's bottom are painted, and the last one
    // may be cut off.
    for (int row = firstVisibleRow, y = 0; row < getNumRows() && y < getHeight(); ++row, y += rowHeight)
        paintRow (g, row, { 0, y, listWidth, rowHeight });

    paintScrollbar (g);
}

void StsGrid::paintRow (juce::Graphics& g, int row, juce::Rectangle<int> area)
{
    // Name and category are read from the engine's bank at paint time, so a changed program shows
    // on the next repaint.
    const auto program = rowPrograms[(size_t) row];
    const auto programGroup = rowGroups[(size_t) row];
    const auto& bank = engine.getInstrumentBank (programGroup);
    const auto selected = row == selectedRow;

    if (selected)
    {
        g.setColour (juce::Colour (0x664a78d8));
        g.fillRect (area);
    }
    else if (row % 2 == 1)
    {
        g.setColour (juce::Colour (0xff151515));
        g.fillRect (area);
    }

    g.setColour (juce::Colour (0xff2a2a2a));
    g.drawHorizontalLine (area.getBottom() - 1, (float) area.getX(), (float) area.getRight());

    const auto x = area.getX(), y = area.getY();
    g.setFont (Artwork::arial (12.0f));
    g.setColour (selected ? juce::Colour (0xffd6e2ff) : juce::Colour (0xff8c8c8c));
    g.drawText (ProgramLocation::gridLocationText (programGroup, program), x + 7, y + 4, area.getWidth() - 14, 16,
                juce::Justification::centredLeft, true);

    g.setFont (Artwork::arial (14.0f));
    g.setColour (selected ? juce::Colours::white : juce::Colour (0xffd0d0d0));
    const auto categoryX = x + columnStart (categoryColumn);
    // The name starts at x+7 and stops 6 pixels before the category column, so a long name is
    // clipped rather than overlapping the category.
    g.drawText (bank.programName (program), x + 7, y + 23, categoryX - x - 13, 18, juce::Justification::centredLeft, true);
    g.setColour (selected ? juce::Colour (0xffd6e2ff) : juce::Colour (0xff9a9a9a));
    // jmax keeps the width from going negative when the category column starts past the row's
    // right edge.
    g.drawText (ValueFormat::categoryName (bank.programRecord (program)[categoryByte]), categoryX, y + 23,
                juce::jmax (0, area.getRight() - 7 - categoryX), 18, juce::Justification::centredLeft, true);
}

void StsGrid::paintScrollbar (juce::Graphics& g)
{
    const auto column = juce::Rectangle<int> (getWidth() - scrollbarWidth, 0, scrollbarWidth, getHeight()).toFloat();
    g.setGradientFill (juce::ColourGradient::horizontal (Palette::well, column.getX(),
                                                         juce::Colour (0xff1c1c1c), column.getRight()));
    g.fillRect (column);

    const auto thumb = getThumbBounds().toFloat();
    // The scrollbar track is always drawn, but the thumb only appears when the rows overflow.
    if (thumb.isEmpty())
        return;

    g.setGradientFill (juce::ColourGradient::horizontal (juce::Colour (0xff8a8a8a), thumb.getX(),
                                                         juce::Colour (0xff5a5a5a), thumb.getRight()));
    g.fillRoundedRectangle (thumb, 4.0f);
    g.setColour (juce::Colour (0xff2e2e2e));
    g.drawRoundedRectangle (thumb.reduced (0.5f), 4.0f, 1.0f);
}
