/*
 * Adapts the list view to the library: the panel supplies the rows through rebuild and each row's
 * text through a callback. Every selection, whether made by key or by click, is passed to the
 * listeners along with the selected record.
 */
#include "gui/librarian/StsFile.h"

void StsFile::setRecordText (RecordText source)
{
    recordText = std::move (source);
    repaint();
}

LibListView::RowText StsFile::rowText (int record) const
{
    // With no source set, every row shows an empty RowText.
    return recordText ? recordText (record) : RowText {};
}

void StsFile::rebuild (const juce::Array<int>& rows)
{
    setRowMap (rows);
    // Listeners hear of the rebuild only after the new row map is in place, so they can query it.
    listeners.callLastFirst ([] (StsFileListener& l) { l.stsFileEvent (rebuiltEvent, rebuiltValue); });
}

void StsFile::selectByKey (int r)
{
    if (! selectRow (r))
        return;

    // one row at a time downwards: the keys step by one, so the row is then the last visible
    if (r < getFirstVisibleRow())
        setFirstVisibleRow (r);
    else if (r > getFirstVisibleRow() + getVisibleRows() - 1)
        setFirstVisibleRow (getFirstVisibleRow() + 1);

    tellSelection();
}

void StsFile::rowPressed (bool, int)
{
    tellSelection();
}

void StsFile::tellSelection()
{
    const auto record = getSelectedRecord();
    listeners.callLastFirst ([record] (StsFileListener& l) { l.stsFileEvent (selectEvent, record); });
}

void StsFile::doubleClicked()
{
    listeners.callLastFirst ([] (StsFileListener& l) { l.stsFileDoubleClicked(); });
}
