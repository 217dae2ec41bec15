#pragma once

#include "gui/StsBut.h"
#include "gui/stsbutListener.h"
#include "librarian/HistoryList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class MidiCntrState;

/** The history window of one slot of the instrument: its versions, the one seen last first, with
    when and how each was seen, and what a chosen one differs in from what the slot holds now.
    The panel draws the history and forwards its buttons; auditioning, restoring and saving are
    its owner's. Message thread only. */
class HistoryPanel : public juce::Component,
                     public stsbutListener
{
public:
    enum ButtonId { auditionId = 980, compareId, restoreId, saveId, closeId };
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

    /** "Compare with current": the chosen version against what the slot holds now. */
    void compare();
    /** The lines the comparison shows; empty before one was asked. */
    const juce::StringArray& getComparison() const noexcept { return comparison; }

    StsBut& getButton (ButtonId id) noexcept;

    /** What the buttons ask of the owner, with the chosen version's record. */
    std::function<void (const ProgramSysex::Record&)> onAudition, onRestore, onSave;
    std::function<void()> onClose;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void stsButtonClicked (StsBut* button, int id) override;

private:
    class VersionList;
    class Lines;

    ProgramSysex::Record slotNow() const;

    MidiCntrState& engine;
    const int slot;
    std::vector<HistoryList::Row> rows;
    juce::StringArray comparison;
    juce::String comparedTitle;
    std::unique_ptr<VersionList> versionModel;
    std::unique_ptr<Lines> linesModel;
    juce::ListBox versionList, lineList;
    StsBut auditionButton { "Audition", auditionId, 1 }, compareButton { "Compare with current", compareId, 1 },
        restoreButton { "Restore to slot", restoreId, 1 }, saveButton { "Save as .syx", saveId, 1 },
        closeButton { "CLOSE", closeId, 1 };
    juce::Rectangle<int> listArea, compareArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HistoryPanel)
};
