/*
 * Shows the history window of one slot. Three list boxes, each driven by a private ListBoxModel
 * that reads the panel's rows, snapshotRows and comparison directly, sit beside seven buttons
 * whose clicks either act here (compare, close) or go to the owner's callbacks. refresh rebuilds
 * the version and snapshot rows from the engine's program history and instrument bank, keeps each
 * list's choice by id, and redoes a comparison already on screen. compare fills the comparison
 * lines and their title against what the slot holds now. layoutFor sets the three areas that paint
 * and paintOverChildren draw the section frames and empty-list hints into.
 */
#include "gui/librarian/HistoryPanel.h"
#include "groups/ProgramLocation.h"
#include "gui/editor/PanelLook.h"
#include "midi/MidiCntrState.h"
#include "model/ProgramDifference.h"
#include "widgets/Artwork.h"
#include "widgets/Palette.h"

namespace
{
// Row inks for the lists; restoreFill sets apart the two buttons that write back to the
// instrument.
const juce::Colour rowInk (0xffd0d0d0), selectedInk (0xffd6e2ff), restoreFill (0xff8a2a22);
const juce::Colour nowInk (0xff7fd49a);

// Shared by all three lists: a selected row gets a translucent fill, an odd unselected row a
// darker stripe, and every row a one-pixel rule on its bottom line.
void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected)
{
    if (selected)
        g.fillAll (juce::Colour (0x664a78d8));
    else if (row % 2 == 1)
        g.fillAll (juce::Colour (0xff151515));
    g.setColour (juce::Colour (0xff2a2a2a));
    g.drawHorizontalLine (height - 1, 0.0f, (float) width);
}

// The common look of the three lists; rowHeight is the versions list's, and the constructor then
// sets 22 for the comparison and snapshot lists.
void styleList (juce::ListBox& list)
{
    list.setColour (juce::ListBox::backgroundColourId, juce::Colour (0xff0d0d0d));
    list.setColour (juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
    list.setRowHeight (HistoryPanel::rowHeight);
    list.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff6a6a6a));
}
}

//==============================================================================
class HistoryPanel::VersionList : public juce::ListBoxModel
{
public:
    explicit VersionList (HistoryPanel& p) : panel (p) {}

    // The list reads the panel's rows directly, so updateContent must follow every change to rows.
    int getNumRows() override { return (int) panel.rows.size(); }

    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override
    {
        // A repaint can ask for a row past the end after rows shrank; such a row draws nothing.
        if (! juce::isPositiveAndBelow (row, (int) panel.rows.size()))
            return;
        const auto& r = panel.rows[(size_t) row];
        paintRowBackground (g, row, width, height, selected);

        g.setFont (Artwork::arial (12.0f));
        g.setColour (selected ? selectedInk : PanelLook::dimInk);
        // Fixed columns at x 8, 124, 224 and 378; the category takes what is left less 44 px kept
        // for the NOW mark, never below zero on a narrow panel.
        g.drawText (r.date, 8, 0, 112, height, juce::Justification::centredLeft, true);
        // A version seen more than once gets a count after its origin, e.g. timesSeen 3 adds a
        // sign and "3"; a single sighting shows the origin alone.
        g.drawText (r.origin + (r.timesSeen > 1 ? " " + juce::String::charToString (0xd7) + juce::String (r.timesSeen) : juce::String()),
                    124, 0, 96, height, juce::Justification::centredLeft, true);
        g.setFont (Artwork::arial (14.0f));
        g.setColour (selected ? juce::Colours::white : rowInk);
        g.drawText (r.name, 224, 0, 150, height, juce::Justification::centredLeft, true);
        g.setFont (Artwork::arial (12.0f));
        g.setColour (selected ? selectedInk : PanelLook::dimInk);
        g.drawText (r.category, 378, 0, juce::jmax (0, width - 378 - 44), height, juce::Justification::centredLeft, true);
        // inSlotNow marks the version that matches what the slot holds now.
        if (r.inSlotNow)
        {
            g.setColour (nowInk);
            g.setFont (Artwork::arialBlack (10.0f));
            g.drawText ("NOW", width - 42, 0, 36, height, juce::Justification::centredRight, false);
        }
    }

    // A new choice voids the comparison: clearing both lines and title makes paintOverChildren
    // show the prompt text again, and lineList needs updateContent because its row count is
    // comparison's size.
    void selectedRowsChanged (int) override { panel.comparison.clear(); panel.comparedTitle.clear(); panel.lineList.updateContent(); panel.repaint(); }
    // Double-click and Return act like the Compare button.
    void listBoxItemDoubleClicked (int, const juce::MouseEvent&) override { panel.compare(); }
    void returnKeyPressed (int) override { panel.compare(); }

private:
    HistoryPanel& panel;
};

class HistoryPanel::Lines : public juce::ListBoxModel
{
public:
    explicit Lines (HistoryPanel& p) : panel (p) {}

    // The row count follows comparison, so lineList.updateContent must follow each change to it.
    int getNumRows() override { return panel.comparison.size(); }

    // Comparison lines never show as selected: false is passed whatever the list's state.
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool) override
    {
        paintRowBackground (g, row, width, height, false);
        g.setFont (Artwork::arial (13.0f));
        g.setColour (rowInk);
        // StringArray's indexing gives an empty string out of range, so a stale row paints blank
        // rather than failing.
        g.drawText (panel.comparison[row], 8, 0, width - 16, height, juce::Justification::centredLeft, true);
    }

private:
    HistoryPanel& panel;
};

class HistoryPanel::SnapshotList : public juce::ListBoxModel
{
public:
    explicit SnapshotList (HistoryPanel& p) : panel (p) {}

    // Reads snapshotRows directly; refresh calls updateContent after rebuilding them.
    int getNumRows() override { return (int) panel.snapshotRows.size(); }

    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override
    {
        if (! juce::isPositiveAndBelow (row, (int) panel.snapshotRows.size()))
            return;
        const auto& r = panel.snapshotRows[(size_t) row];
        paintRowBackground (g, row, width, height, selected);
        g.setFont (Artwork::arial (13.0f));
        g.setColour (selected ? juce::Colours::white : rowInk);
        g.drawText (r.date, 8, 0, 130, height, juce::Justification::centredLeft, true);
        g.setFont (Artwork::arial (12.0f));
        // Zero differing slots means the snapshot matches the instrument now, shown in nowInk;
        // otherwise the count, e.g. 1 reads "1 slot differs now", 3 reads "3 slots differ now".
        g.setColour (r.differing == 0 ? nowInk : (selected ? selectedInk : PanelLook::dimInk));
        g.drawText (r.differing == 0 ? juce::String ("as the instrument is now")
                                     : juce::String (r.differing) + (r.differing == 1 ? " slot differs now" : " slots differ now"),
                    142, 0, juce::jmax (0, width - 142 - 60), height, juce::Justification::centredLeft, true);
        if (r.pinned)
        {
            g.setColour (selected ? selectedInk : PanelLook::dimInk);
            g.setFont (Artwork::arialBlack (10.0f));
            g.drawText ("PINNED", width - 58, 0, 52, height, juce::Justification::centredRight, false);
        }
    }

    // The restore-whole and pin buttons follow the newly chosen snapshot.
    void selectedRowsChanged (int) override { panel.showSnapshotChoice(); }

private:
    HistoryPanel& panel;
};

//==============================================================================
HistoryPanel::HistoryPanel (MidiCntrState& e, int s)
    : engine (e), slot (juce::jlimit (0, ProgramLocation::numPrograms - 1, s)),
      versionModel (std::make_unique<VersionList> (*this)), linesModel (std::make_unique<Lines> (*this)),
      snapshotModel (std::make_unique<SnapshotList> (*this))
{
    // The models were made in the initialiser list, which also clamps the slot to 0..numPrograms -
    // 1 so the group and program arithmetic below stays in range.
    versionList.setModel (versionModel.get());
    lineList.setModel (linesModel.get());
    snapshotList.setModel (snapshotModel.get());
    for (auto* list : { &versionList, &lineList, &snapshotList })
    {
        styleList (*list);
        addAndMakeVisible (*list);
    }
    // Overrides styleList's rowHeight for these two; layoutFor's snapshot height of 3 * 22 relies
    // on it.
    lineList.setRowHeight (22);
    snapshotList.setRowHeight (22);

    auditionButton.setTooltip ("Play this version: it goes to the instrument as the sound being edited, nothing is written");
    compareButton.setTooltip ("List what this version differs in from what the slot holds now");
    restoreButton.setTooltip ("Write this version back into the slot, and check that the instrument took it");
    saveButton.setTooltip ("Save this version as a program file");
    restoreWholeButton.setTooltip ("Send every program that differs back to its slot, backed up first and checked");
    pinButton.setTooltip ("A pinned snapshot is never pruned from the history");
    for (auto* b : { &auditionButton, &compareButton, &restoreButton, &saveButton, &closeButton, &restoreWholeButton, &pinButton })
    {
        // The two restore buttons take restoreFill so the actions that write to the instrument
        // stand apart.
        b->setFillColour (b == &restoreButton || b == &restoreWholeButton ? restoreFill : PanelLook::buttonFill);
        b->setCaptionColours (PanelLook::captionInk, juce::Colours::white);
        b->setFontSize (12.0f);
        // Every button reports to stsButtonClicked, which tells them apart by id.
        b->addListener (this);
        addAndMakeVisible (*b);
    }

    // The panel itself takes no focus; Escape reaches keyPressed from a focused child, as
    // unhandled keys pass up to parents.
    setWantsKeyboardFocus (false);
    // First fill: with nothing chosen yet, refresh selects row 0 of each list.
    refresh();
}

HistoryPanel::~HistoryPanel()
{
    // The lists drop their model pointers before the members are torn down, so none of them calls
    // into a model while the panel is being destroyed.
    versionList.setModel (nullptr);
    lineList.setModel (nullptr);
    snapshotList.setModel (nullptr);
}

ProgramSysex::Record HistoryPanel::slotNow() const
{
    // A slot number splits into its group, slot / programsPerGroup, and its program in that group,
    // slot % programsPerGroup.
    const auto group = slot / ProgramLocation::programsPerGroup;
    return engine.getInstrumentBank (group).programRecord (slot % ProgramLocation::programsPerGroup);
}

void HistoryPanel::refresh()
{
    // The choice is remembered by id, not by row, since the rebuilt rows may be ordered
    // differently; noVersion stands for no choice.
    const auto chosen = getSelectedRow();
    const auto chosenId = juce::isPositiveAndBelow (chosen, (int) rows.size()) ? rows[(size_t) chosen].id : ProgramHistory::noVersion;

    auto& history = engine.getProgramHistory();
    // versionsOf gets the slot's current record so it can mark the version that matches it.
    rows = HistoryList::versionsOf (history, slot, slotNow());
    versionList.updateContent();

    const auto chosenSnapshot = getSelectedSnapshot();
    // The same for snapshots, with 0 standing for no choice.
    const auto snapshotId = juce::isPositiveAndBelow (chosenSnapshot, (int) snapshotRows.size()) ? snapshotRows[(size_t) chosenSnapshot].id : 0u;
    // The two lambdas give each slot's current record and whether its group was ever received, so
    // each snapshot can count the slots that differ now.
    snapshotRows = HistoryList::snapshots (
        history,
        [this] (int s) { return engine.getInstrumentBank (s / ProgramLocation::programsPerGroup).programRecord (s % ProgramLocation::programsPerGroup); },
        [this] (int s) { return engine.getGroupKnowledge().isKnown (s / ProgramLocation::programsPerGroup); });
    snapshotList.updateContent();
    // Falls back to row 0 when the chosen snapshot is gone or none was chosen.
    int snapshotRow = 0;
    for (size_t i = 0; i < snapshotRows.size(); ++i)
        if (snapshotRows[i].id == snapshotId)
            snapshotRow = (int) i;
    if (! snapshotRows.empty())
        snapshotList.selectRow (snapshotRow, true, true);
    showSnapshotChoice();
    // Pin states and differing counts can change while the row count stays the same, so the list
    // is repainted regardless.
    snapshotList.repaint();

    // the chosen version stays chosen wherever the new ones put it; the newest is chosen at first
    int row = 0;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].id == chosenId)
            row = (int) i;
    // Read before selecting: choosing a different row fires selectedRowsChanged, which clears the
    // comparison and its title.
    const auto comparedBefore = ! comparison.isEmpty() || comparedTitle.isNotEmpty();
    // selectRow without scrolling; row stays 0 (the newest) when the old id is gone.
    if (! rows.empty())
        versionList.selectRow (row, true, true);
    // what the slot holds may have changed: a comparison on screen is made again
    if (comparedBefore && chosenId != ProgramHistory::noVersion)
        compare();
    // The heading strip shows the slot's name from the bank, which may have changed too.
    repaint();
}

int HistoryPanel::getSelectedSnapshot() const
{
    return snapshotList.getSelectedRow();
}

void HistoryPanel::selectSnapshot (int row)
{
    if (! snapshotRows.empty())
        snapshotList.selectRow (juce::jlimit (0, (int) snapshotRows.size() - 1, row));
}

void HistoryPanel::showSnapshotChoice()
{
    const auto row = getSelectedSnapshot();
    // getSelectedRow gives -1 with nothing chosen, which hides both snapshot buttons.
    const auto chosen = juce::isPositiveAndBelow (row, (int) snapshotRows.size());
    restoreWholeButton.setVisible (chosen);
    pinButton.setVisible (chosen);
    if (! chosen)
        return;
    const auto& r = snapshotRows[(size_t) row];
    // The caption is built by HistoryList from the chosen row.
    restoreWholeButton.setCaption (HistoryList::restoreWholeText (r));
    pinButton.setCaption (r.pinned ? "UNPIN" : "PIN");
    // The latched look shows the pinned state; a click sends the opposite through onPin.
    pinButton.setLatched (r.pinned);
}

int HistoryPanel::getSelectedRow() const
{
    return versionList.getSelectedRow();
}

void HistoryPanel::selectRow (int row)
{
    if (! rows.empty())
        versionList.selectRow (juce::jlimit (0, (int) rows.size() - 1, row));
}

std::optional<ProgramSysex::Record> HistoryPanel::selectedRecord() const
{
    const auto row = getSelectedRow();
    // Nothing chosen (-1) or a row past the end gives nothing.
    if (! juce::isPositiveAndBelow (row, (int) rows.size()))
        return std::nullopt;
    // A row holds only the version's id; the record comes from the history, and an id no longer
    // found there gives nothing.
    if (const auto* version = engine.getProgramHistory().find (rows[(size_t) row].id))
        return version->record;
    return std::nullopt;
}

void HistoryPanel::compare()
{
    const auto record = selectedRecord();
    // With no chosen version the previous comparison stays as it is.
    if (! record)
        return;
    const auto now = slotNow();
    // The index is in range here because selectedRecord already checked it.
    const auto row = rows[(size_t) getSelectedRow()];
    // An empty result with a title set makes paintOverChildren report that there is no difference.
    comparison = ProgramDifference::between (engine.getParTable(), *record, now);
    // a group never received holds the built-in programs here, not what the instrument holds
    const auto known = engine.getGroupKnowledge().isKnown (slot / ProgramLocation::programsPerGroup);
    // The title is the version's date, an arrow sign, then what it was compared with.
    comparedTitle = row.date + " " + juce::String::charToString (0x2192) + (known ? " NOW" : " EDITOR'S COPY (NEVER RECEIVED)");
    lineList.updateContent();
    lineList.repaint();
    repaint();
}

StsBut& HistoryPanel::getButton (ButtonId id) noexcept
{
    switch (id)
    {
        case auditionId: return auditionButton;
        case compareId:  return compareButton;
        case restoreId:  return restoreButton;
        case saveId:     return saveButton;
        case restoreWholeId: return restoreWholeButton;
        case pinId:      return pinButton;
        // closeId and any id not listed fall back to the close button.
        case closeId:
        default:         return closeButton;
    }
}

void HistoryPanel::stsButtonClicked (StsBut*, int id)
{
    // Close and compare act here; the snapshot buttons need a chosen snapshot; the rest need a
    // chosen version's record.
    if (id == closeId)
    {
        if (onClose)
            onClose();
        return;
    }
    if (id == compareId)
    {
        compare();
        return;
    }
    if (id == restoreWholeId || id == pinId)
    {
        const auto row = getSelectedSnapshot();
        if (! juce::isPositiveAndBelow (row, (int) snapshotRows.size()))
            return;
        const auto& chosen = snapshotRows[(size_t) row];
        if (id == restoreWholeId && onRestoreWhole)
            onRestoreWhole (chosen.id);
        else if (id == pinId && onPin)
            onPin (chosen.id, ! chosen.pinned);
        return;
    }

    const auto record = selectedRecord();
    if (! record)
        return;
    // Any id not matched above lands on onSave.
    const auto& action = id == auditionId ? onAudition : id == restoreId ? onRestore : onSave;
    // An unset callback makes the button do nothing.
    if (action)
        action (*record);
}

bool HistoryPanel::keyPressed (const juce::KeyPress& key)
{
    // Escape is consumed only when the owner set onClose; otherwise the key passes on.
    if (key == juce::KeyPress::escapeKey && onClose)
    {
        onClose();
        return true;
    }
    return false;
}

//==============================================================================
void HistoryPanel::layoutFor (int width, int height)
{
    setSize (width, height);
    // The inner area is inset by PanelLook's margins, with 4 extra px off the bottom.
    const auto inner = juce::Rectangle<int> (PanelLook::left, PanelLook::top, width - 2 * PanelLook::left, height - PanelLook::top - PanelLook::pad - 4);
    // The versions list takes 11/20 of the inner width clamped to 420..560, e.g. inner 900 gives
    // 495 and inner 1200 gives 660, cut to 560.
    const auto listWidth = juce::jlimit (420, 560, inner.getWidth() * 11 / 20);
    const auto buttonsY = inner.getBottom() - PanelLook::buttonHeight;

    // The list stops a gap and pad above the buttons row and is never shorter than one row.
    listArea = { inner.getX(), inner.getY(), listWidth, juce::jmax (rowHeight, buttonsY - PanelLook::gap - PanelLook::pad - inner.getY()) };
    const auto rightX = listArea.getRight() + 2 * PanelLook::pad + PanelLook::gap, rightWidth = inner.getRight() - rightX;
    // the snapshots take what three rows and their buttons need; the comparison the rest
    const auto snapshotHeight = 3 * 22 + 4 + PanelLook::buttonHeight;
    // The comparison gets the rest of the list's height, at least 44 px.
    const auto compareHeight = juce::jmax (44, listArea.getHeight() - snapshotHeight - 2 * PanelLook::pad - PanelLook::gap - 4);
    compareArea = { rightX, inner.getY(), rightWidth, compareHeight };
    // The snapshot area starts below the comparison with the same spacing and ends level with the
    // versions list.
    snapshotArea = { rightX, compareArea.getBottom() + 2 * PanelLook::pad + PanelLook::gap + 4, rightWidth, listArea.getBottom() - compareArea.getBottom() - 2 * PanelLook::pad - PanelLook::gap - 4 };
    versionList.setBounds (listArea);
    lineList.setBounds (compareArea);
    // The snapshot list leaves buttonHeight + 4 at the bottom for its two buttons.
    snapshotList.setBounds (snapshotArea.withTrimmedBottom (PanelLook::buttonHeight + 4));
    pinButton.place (snapshotArea.getRight() - 70, snapshotArea.getBottom() - PanelLook::buttonHeight + 4, 70, PanelLook::buttonHeight - 4);
    // The restore-whole button leaves 80 px for the 70 px pin button and a gap, and is at most 380
    // wide.
    const auto wholeWidth = juce::jmin (snapshotArea.getWidth() - 80, 380);
    restoreWholeButton.place (snapshotArea.getX(), snapshotArea.getBottom() - PanelLook::buttonHeight + 4, wholeWidth, PanelLook::buttonHeight - 4);

    auto x = inner.getX() - PanelLook::pad;
    for (auto* b : { &auditionButton, &compareButton, &restoreButton, &saveButton })
    {
        // Each button is at least 96 wide, or its caption's width plus 28.
        const auto w = juce::jmax (96, Artwork::arial (12.0f).getStringWidth (b->getCaption()) + 28);
        b->place (x, buttonsY, w, PanelLook::buttonHeight);
        x += w + PanelLook::gap;
    }
    // The close button is right-aligned to the inner area plus its pad.
    closeButton.place (inner.getRight() + PanelLook::pad - 96, buttonsY, 96, PanelLook::buttonHeight);
}

void HistoryPanel::paint (juce::Graphics& g)
{
    const auto group = slot / ProgramLocation::programsPerGroup, program = slot % ProgramLocation::programsPerGroup;
    PanelLook::paintBackground (g, getLocalBounds(), PanelLook::stripHeight, "PROGRAM HISTORY", getWidth() - PanelLook::left);

    g.setColour (Palette::lettering);
    g.setFont (Artwork::arial (14.0f));
    g.drawText (ProgramLocation::slotText (group, program) + "  " + engine.getInstrumentBank (group).programName (program).trimEnd(),
                PanelLook::left, 0, getWidth() / 2, PanelLook::stripHeight, juce::Justification::centredLeft, true);

    PanelLook::paintSection (g, listArea, "VERSIONS, LAST SEEN FIRST", PanelLook::pad);
    PanelLook::paintSection (g, compareArea, comparedTitle.isNotEmpty() ? "COMPARED: " + comparedTitle : juce::String ("COMPARE WITH CURRENT"), PanelLook::pad);
    PanelLook::paintSection (g, snapshotArea, "THE WHOLE INSTRUMENT, AS EACH COMPLETE RECEIVE FOUND IT", PanelLook::pad);
}

void HistoryPanel::paintOverChildren (juce::Graphics& g)
{
    // over the empty lists: what they will hold
    g.setFont (Artwork::arial (13.0f));
    g.setColour (PanelLook::dimInk);
    // Drawn after the children so the hints sit over the empty lists' backgrounds.
    if (rows.empty())
        g.drawFittedText ("Nothing was received from, written to or sent to this slot yet. Every program that goes to or "
                          "comes from the instrument through the editor is kept here.",
                          listArea.reduced (16), juce::Justification::centred, 4);
    // An empty comparison with a title means compare found no difference; with no title none was
    // asked yet.
    if (comparison.isEmpty())
        g.drawFittedText (comparedTitle.isEmpty() ? "Choose a version and click \"Compare with current\" to list the parameters it differs in."
                                                  : "No difference: the slot holds this version now.",
                          compareArea.reduced (16), juce::Justification::centred, 3);
    if (snapshotRows.empty())
        g.drawFittedText ("Each time all 400 programs are received, the whole instrument is kept here as it was.",
                          snapshotArea.reduced (16, 4), juce::Justification::centred, 2);
}
