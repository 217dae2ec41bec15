/*
 * Builds the WRITE PROGRAM panel: the group buttons, a grid listing the programs of one group or
 * one category, and a scaled display of the slot, name and category to be written. A group button
 * loads that group into the grid. The category button switches the grid to a category list and
 * sends a change message, so the editor's category menu can choose the category. Selecting a grid
 * row moves the display's slot, while setName and setCategory redraw it with the kept name and
 * category. A rename box can be laid over the display and is put aside when it finishes.
 */
#include "gui/librarian/WriteSnd.h"
#include "gui/editor/PanelLook.h"
#include "midi/MidiCntrState.h"
#include "model/DSI_Program.h"
#include "model/ValueFormat.h"
#include "plugin/MorvexAudioProcessor.h"
#include "widgets/Artwork.h"

namespace
{
constexpr int groupPitch = 36;
const juce::Colour litFill (0xff457089);
// The list is as wide as its three visible columns (the fourth is set to zero width) plus the
// scrollbar.
constexpr int listWidth = 50 + 140 + 100 + StsGrid::scrollbarWidth;
constexpr float displayScale = 1.6f;

const juce::Colour writeFill (0xff8a2a22);

void styleButton (StsBut& b, juce::Colour fill)
{
    b.setFillColour (fill);
    b.setCaptionColours (PanelLook::captionInk, juce::Colours::white);
    b.setFontSize (12.0f);
}
}

WriteSnd::WriteSnd (MorvexAudioProcessor& processor, int group, int program, const juce::String& initialName, int initialCategory)
    : engine (processor.getEngine()), grid (processor.getEngine()), display (processor.getEngine().getEvents(), LCD_Comp::areaMode),
      category (initialCategory)
{
    for (int k = 0; k < numGroups; ++k)
    {
        auto& b = groupButtons[(size_t) k];
        // Buttons 0 to 4 are the user groups U 1 to U 5 and the rest are the factory groups F 1 to
        // F 5, with ids 300 + k; k = 7 gives "GROUP F 3" with id 307.
        b = std::make_unique<StsBut> ((k < 5 ? "GROUP U " : "GROUP F ") + juce::String (k % 5 + 1), 300 + k, 1);
        styleButton (*b, PanelLook::buttonFill);
        b->addListener (this);
        addAndMakeVisible (*b);
    }

    styleButton (writeButton, writeFill);
    styleButton (cancelButton, PanelLook::buttonFill);
    styleButton (byCategoryButton, PanelLook::buttonFill);
    styleButton (historyButton, PanelLook::buttonFill);
    historyButton.setTooltip ("Every program this slot held, and a way back to any of them");
    writeButton.setTooltip ("Store the program in this slot of the instrument");
    byCategoryButton.setTooltip ("List the user programs of one category");
    byCategoryButton.addListener (this);
    for (auto* b : { &writeButton, &cancelButton, &byCategoryButton, &historyButton })
        addAndMakeVisible (*b);

    grid.setColumnWidths ({ 50, 140, 100, 0 });
    grid.addListener (this);
    addAndMakeVisible (grid);

    display.setScale (displayScale);
    addAndMakeVisible (display);

    setName (initialName);
    // Out-of-range arguments are pinned, so program -1 shows program 0 and a group past the end
    // shows the last group.
    const auto g = juce::jlimit (0, numGroups - 1, group), p = juce::jlimit (0, 39, program);
    showChoice (g, p);
    // The display is set first, then the grid loads that group and selects the same row, so both
    // show one slot.
    grid.loadProgramMode (g);
    grid.selectRow (p);
    showMode();
}

WriteSnd::~WriteSnd()
{
    grid.removeListener (this);
}

void WriteSnd::layoutFor (int width, int height)
{
    setSize (width, height);

    // one column of the ten groups where the height allows; a short window (a small zoom puts the
    // keyboard higher) takes the user and the factory groups side by side, so none is out of reach
    const auto columnHeight = groupPitch * (numGroups - 1) + PanelLook::buttonHeight;
    // One column when every group button fits between the top and the bottom padding; otherwise
    // two columns, each holding half.
    const auto columns = PanelLook::top + columnHeight + PanelLook::pad <= height ? 1 : 2;
    const auto perColumn = numGroups / columns;
    for (int k = 0; k < numGroups; ++k)
        groupButtons[(size_t) k]->place (PanelLook::left + (k / perColumn) * (PanelLook::groupWidth + PanelLook::gap),
                                         PanelLook::top + groupPitch * (k % perColumn), PanelLook::groupWidth, PanelLook::buttonHeight);
    groupsArea = { PanelLook::left, PanelLook::top, columns * PanelLook::groupWidth + (columns - 1) * PanelLook::gap,
                   groupPitch * (perColumn - 1) + PanelLook::buttonHeight };

    const auto listX = groupsArea.getRight() + 2 * PanelLook::pad + PanelLook::gap;
    // Rows fill the height left below the top, at least 1 and at most 40, one group's programs.
    const auto rows = juce::jlimit (1, 40, (height - PanelLook::top - PanelLook::pad - 4) / StsGrid::rowHeight);
    listArea = { listX, PanelLook::top, listWidth, rows * StsGrid::rowHeight };
    grid.setBounds (listArea);
    byCategoryButton.place (listX, 8, 110, 20);

    // the slot, name and category being written, with the two decisions under them
    const auto displayX = listArea.getRight() + 2 * PanelLook::pad + PanelLook::gap + 10;
    display.setTopLeftPosition (displayX, PanelLook::top + 18);
    const auto buttonsY = display.getBottom() + 24;
    // WRITE and CANCEL are right-aligned to the display with 10 pixels between them; HISTORY lines
    // up with the display's left edge.
    writeButton.place (display.getRight() - 2 * 70 - 10, buttonsY, 70, 18);
    cancelButton.place (display.getRight() - 70, buttonsY, 70, 18);
    historyButton.place (display.getX(), buttonsY, 80, 18);
    // A negative trim grows the area 6 pixels upwards, so the section frame drawn from it clears
    // the display.
    displayArea = display.getBounds().getUnion (writeButton.getBounds()).withTrimmedTop (-6);

    // An open rename box moves with the display when the layout changes.
    if (renameBox != nullptr)
        renameBox->setTopLeftPosition (display.getX() + 8, display.getBottom() + 50);
    repaint();
}

void WriteSnd::setName (const juce::String& text)
{
    // The name is cut or padded to exactly 16 characters, so "Pad" becomes "Pad" plus 13 spaces;
    // the display keeps its slot.
    name = text.substring (0, 16).paddedRight (' ', 16);
    display.setDisplay (display.getGroup(), display.getProgram(), category, name);
}

void WriteSnd::setCategory (int newCategory)
{
    category = newCategory;
    display.setDisplay (display.getGroup(), display.getProgram(), category, name);
}

void WriteSnd::showChoice (int group, int program)
{
    display.setDisplay (group, program, category, name);
}

void WriteSnd::showMode()
{
    const auto programs = grid.getMode() == StsGrid::programMode;
    for (int k = 0; k < numGroups; ++k)
    {
        auto& b = *groupButtons[(size_t) k];
        const auto lit = programs && grid.getGroup() == k;
        b.setLatched (lit);
        b.setFillColour (lit ? litFill : PanelLook::buttonFill);
    }
    byCategoryButton.setLatched (! programs);
    byCategoryButton.setFillColour (programs ? PanelLook::buttonFill : litFill);
    repaint();
}

void WriteSnd::openRename()
{
    closeRename();
    // The box starts from the name without its padding, and setName pads the result again.
    renameBox = std::make_unique<RenameCnt> (name.trimEnd());
    renameBox->onRenamed = [this] (const juce::String& text) { setName (text); closeRename(); };
    renameBox->onCancelled = [this] { closeRename(); };
    addAndMakeVisible (*renameBox);
    renameBox->setTopLeftPosition (display.getX() + 8, display.getBottom() + 50);
    renameBox->takeKeys();
}

void WriteSnd::closeRename()
{
    // Runs from inside the box's own callbacks as well as before a new box opens; the box and its
    // holder both go to putAside.
    RenameCnt::putAside (renameBox, closedRenameBox);
}

void WriteSnd::stsButtonClicked (StsBut* button, int)
{
    if (button == &byCategoryButton)
    {
        // the list waits for the editor's category menu to say which category
        grid.loadCategoryMode (category);
        showMode();
        // The change message is synchronous, so listeners see gridChanged before this call
        // returns.
        state = gridChanged;
        sendSynchronousChangeMessage();
        return;
    }

    for (int k = 0; k < numGroups; ++k)
    {
        if (button == groupButtons[(size_t) k].get())
        {
            grid.loadProgramMode (k);
            showMode();
            return;
        }
    }
}

void WriteSnd::gridEvent (StsGrid*, int group, int program, int event)
{
    // Only a selection changes the slot being written; other grid events leave the display as it
    // is.
    if (event == GridListener::selectEvent)
        showChoice (group, program);
}

void WriteSnd::changeListenerCallback (juce::ChangeBroadcaster*)
{
}

void WriteSnd::paint (juce::Graphics& g)
{
    PanelLook::paintBackground (g, getLocalBounds(), PanelLook::stripHeight, "WRITE PROGRAM", displayArea.getRight() + PanelLook::pad);
    PanelLook::paintSection (g, groupsArea, "GROUPS", PanelLook::pad);
    // In category mode the section header names the category the grid lists.
    PanelLook::paintSection (g, listArea, grid.getMode() == StsGrid::programMode ? "PROGRAMS" : "CATEGORY:  " + ValueFormat::categoryName (grid.getCategory()).toUpperCase(), PanelLook::pad);
    PanelLook::paintSection (g, displayArea, "WRITE TO", PanelLook::pad);

    // how to change what is written, under the display
    g.setColour (PanelLook::dimInk);
    g.setFont (Artwork::arial (12.0f));
    g.drawText ("Click the name to rename, the category to change it.", display.getX(), display.getBottom() + 2,
                display.getWidth(), 16, juce::Justification::centredLeft, true);
}
