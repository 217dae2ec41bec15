#pragma once

#include "librarian/HistoryList.h"
#include "widgets/StsBut.h"
#include "widgets/stsbutListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class MidiCntrState;

/** The history window of one slot of the instrument: its versions, the one seen last first, with
    when and how each was seen, and what a chosen one differs in from what the slot holds now;
    beside them the snapshots of the whole instrument, each with how many slots differ now.
    The panel draws the history and forwards its buttons; auditioning, restoring and saving are
    its owner's. Message thread only. */
class HistoryPanel : public juce::Component,
                     public stsbutListener
{
public:
    enum ButtonId { auditionId = 980, compareId, restoreId, saveId, closeId, restoreWholeId, pinId };
    static constexpr int rowHeight = 26;

    HistoryPanel (MidiCntrState& engine, int slot);
    ~HistoryPanel() override;

    /** Places the children for the area the editor gives the panel. */
    void layoutFor (int width, int height);

    int getSlot() const noexcept { return slot; }
    /** Reads the history and the slot again, keeping the chosen version where it still is. */
    void refresh();

    const std::vector<HistoryList::Row>& getRows() const noexcept { return rows; }
    int getSelectedRow() const;
    void selectRow (int row);
    /** The chosen version's record; nothing while the slot has no history. */
    std::optional<ProgramSysex::Record> selectedRecord() const;

    const std::vector<HistoryList::SnapshotRow>& getSnapshotRows() const noexcept { return snapshotRows; }
    int getSelectedSnapshot() const;
    void selectSnapshot (int row);

    /** "Compare with current": the chosen version against what the slot holds now. */
    void compare();
    /** The lines the comparison shows; empty before one was asked. */
    const juce::StringArray& getComparison() const noexcept { return comparison; }

    StsBut& getButton (ButtonId id) noexcept;

    /** What the buttons ask of the owner, with the chosen version's record. */
    std::function<void (const ProgramSysex::Record&)> onAudition, onRestore, onSave;
    /** The chosen snapshot: restored whole, or pinned (kept from pruning) or unpinned. */
    std::function<void (uint32_t snapshotId)> onRestoreWhole;
    std::function<void (uint32_t snapshotId, bool pinned)> onPin;
    std::function<void()> onClose;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void stsButtonClicked (StsBut* button, int id) override;

private:
    class VersionList;
    class Lines;
    class SnapshotList;

    ProgramSysex::Record slotNow() const;
    /** The snapshot buttons follow the chosen snapshot. */
    void showSnapshotChoice();

    MidiCntrState& engine;
    const int slot;
    std::vector<HistoryList::Row> rows;
    std::vector<HistoryList::SnapshotRow> snapshotRows;
    juce::StringArray comparison;
    juce::String comparedTitle;
    std::unique_ptr<VersionList> versionModel;
    std::unique_ptr<Lines> linesModel;
    std::unique_ptr<SnapshotList> snapshotModel;
    juce::ListBox versionList, lineList, snapshotList;
    StsBut auditionButton { "Audition", auditionId, 1 }, compareButton { "Compare with current", compareId, 1 },
        restoreButton { "Restore to slot", restoreId, 1 }, saveButton { "Save as .syx", saveId, 1 },
        closeButton { "CLOSE", closeId, 1 }, restoreWholeButton { "Restore the whole instrument", restoreWholeId, 1 },
        pinButton { "PIN", pinId, 1 };
    juce::Rectangle<int> listArea, compareArea, snapshotArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HistoryPanel)
};
