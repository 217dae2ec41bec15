/*
 * Connects the group manager's list and buttons and the front panel's programmer keys to the
 * instrument state. Row events from the grid and change messages from the manager or a
 * ProgrammerKey arrive here and become program selections, category edits, group replacements,
 * file commands and transfers. Menus come from GroupMenus and are answered through callbacks that
 * decode the chosen id back into a group, category or action. The showingSelection flag is shared
 * by the code that moves the grid's selection itself and gridEvent, which drops every row event
 * while it is set. Programmer key presses go through programmerKeys, whose state showProgrammer
 * mirrors onto the display and the key LEDs.
 */
#include "gui/librarian/GroupManagerControl.h"
#include "groups/FactoryData.h"
#include "groups/ProgramLocation.h"
#include "gui/editor/MainComp.h"
#include "gui/frontpanel/ProgrammerKey.h"
#include "gui/librarian/BankComp.h"
#include "gui/librarian/GroupMenus.h"
#include "midi/SoundHistory.h"
#include "model/DSI_Program.h"
#include "plugin/MorvexAudioProcessor.h"

// Listens to both the grid's row events and the manager's change messages, and the destructor
// removes both. The manager asks back through groupState for each group's description, and a drag
// out of the grid hands that program's record to the file commands.
GroupManagerControl::GroupManagerControl (MainComp& e, BankComp& m)
    : editor (e), engine (e.getEngine()), manager (m)
{
    manager.getGrid().addListener (this);
    manager.addChangeListener (this);
    manager.groupState = [this] (int group) { return engine.getGroupKnowledge().describe (group); };
    manager.getGrid().onDragOut = [this] (int group, int program)
    {
        editor.getFileCommands().dragProgramOut (engine.getInstrumentBank (group).programRecord (program), group, program);
    };
}

GroupManagerControl::~GroupManagerControl()
{
    manager.getGrid().removeListener (this);
    manager.removeChangeListener (this);
}

void GroupManagerControl::opened()
{
    // gridEvent ignores every row event while the flag is set, so any row the manager selects as
    // it opens is only shown. The setter puts back the old value on return.
    const juce::ScopedValueSetter<bool> opening (showingSelection, true);
    manager.opened();
}

void GroupManagerControl::groupsReplaced()
{
    if (editor.getOverlays().isOpen (OverlayHost::groupManager))
        reload();
}

void GroupManagerControl::reload()
{
    // the list reads the groups again where it was, and the row that was selected stays so
    // without being chosen again
    auto& grid = manager.getGrid();
    // Both are read before grid.reload() so that the scroll position and selection can be put back
    // afterwards.
    const auto row = grid.getSelectedRow(), first = grid.getFirstVisibleRow();
    grid.reload();
    grid.setFirstVisibleRow (first);
    {
        // The inner scope holds the flag only around selectRow, so manager.refresh() and later
        // clicks are handled normally.
        const juce::ScopedValueSetter<bool> showing (showingSelection, true);
        grid.selectRow (row);
    }
    manager.refresh();
}

void GroupManagerControl::selectProgramAt (int group, int index)
{
    // With stored-program loading on, the engine selects from its stored copy of the group.
    // Otherwise it selects by the flat program number that ProgramLocation builds from group and
    // index.
    if (engine.isLoadStoredProgramsOn())
        engine.selectStoredProgram (group, index);
    else
        engine.selectProgram (ProgramLocation::programNumber (group, index), true, true);
}

//==============================================================================
void GroupManagerControl::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The manager's own message carries a command id. Any other broadcaster that is a
    // ProgrammerKey stands for a front-panel key and is identified by its index. Other sources are
    // ignored.
    if (source == &manager)
        command (manager.getCommand());
    else if (auto* key = dynamic_cast<ProgrammerKey*> (source))
        programmerKeyPressed (key->getIndex());
}

void GroupManagerControl::gridEvent (StsGrid*, int group, int program, int event)
{
    // Events raised while this code moves the selection itself are dropped here, and so are rows
    // outside a valid group and program.
    if (showingSelection || ! ProgramLocation::isValid (group, program))
        return;

    switch (event)
    {
        case GridListener::selectEvent:
            selectProgramAt (group, program);
            break;

        case GridListener::contextMenuEvent:
            showProgramMenu (group, program);
            break;

        case GridListener::categoryMenuEvent:
            // The chosen category is written into the program's record at
            // DSI_Program::categoryOffset and the record is stored back into the bank. A dismissed
            // menu, or an id that names no category, changes nothing. The grid is repainted only
            // if the manager is open when the choice is handled.
            editor.showMenu (GroupMenus::makeCategoryMenu(), nullptr, [this, group, program] (int id)
            {
                if (const auto category = GroupMenus::categoryFor (id))
                {
                    auto& bank = engine.getInstrumentBank (group);
                    auto record = bank.programRecord (program);
                    record[DSI_Program::categoryOffset] = (uint8_t) *category;
                    bank.storeProgram (program, record);
                    if (editor.getOverlays().isOpen (OverlayHost::groupManager))
                        manager.getGrid().repaint();
                }
            });
            break;

        default:
            break;
    }
}

void GroupManagerControl::command (int which)
{
    auto& grid = manager.getGrid();
    switch (which)
    {
        case BankComp::groupChosen:
            // In program mode the list shows one group. Choosing a group selects the same program
            // index there; when no program is current, jmax turns -1 into 0. The list is then
            // reloaded and that row is shown without being selected again. In category mode the
            // presets button offers categories to list instead.
            if (grid.getMode() == StsGrid::programMode)
            {
                const auto program = juce::jmax (0, engine.getCurrentProgram());
                engine.selectProgram (ProgramLocation::programNumber (grid.getGroup(), program), true, true);
                grid.reload();
                const juce::ScopedValueSetter<bool> showing (showingSelection, true);
                grid.selectRow (program);
                manager.refresh();
            }
            else
            {
                editor.showMenu (GroupMenus::makeCategoryMenu(), &manager.getPresetsButton(), [this] (int id)
                {
                    if (const auto category = GroupMenus::categoryFor (id))
                    {
                        manager.getGrid().loadCategoryMode (*category);
                        manager.refresh();
                    }
                });
            }
            break;

        case BankComp::presetsMenu:
            if (grid.getMode() == StsGrid::programMode)
            {
                // the group the menu names is the one it acts on, whatever is current by the choice
                const auto group = engine.getCurrentBank();
                editor.showMenu (GroupMenus::makePresetMenu (group), &manager.getPresetsButton(),
                                 [this, group] (int id) { presetMenuChosen (id, group); });
            }
            break;

        case BankComp::useLoadedToggled:
            // The button shows the value read back from the engine after the toggle, not the value
            // that was requested.
            engine.setLoadStoredPrograms (! engine.isLoadStoredProgramsOn());
            manager.showUseLoaded (engine.isLoadStoredProgramsOn());
            break;

        case BankComp::fileMenu:
            editor.showMenu (GroupMenus::makeFileMenu(), &manager.getFileButton(), [this] (int id) { groupFileMenuChosen (id); });
            break;

        case BankComp::midiMenu:
        {
            // The source group is captured when the menu opens. The transfer uses it even if the
            // current group changes before the choice is made; transferFor supplies the kind and
            // the target group.
            const auto source = engine.getCurrentBank();
            editor.showMenu (GroupMenus::makeTransferMenu (source), &manager.getMidiButton(), [this, source] (int id)
            {
                if (const auto choice = GroupMenus::transferFor (id))
                    editor.getTransfers().startTransfer (choice->kind, choice->group, source);
            });
            break;
        }

        default:
            break;
    }
}

void GroupManagerControl::presetMenuChosen (int id, int group)
{
    // Program 0's validity stands for the group's, so a group of -1 (nothing current) ends here.
    if (! ProgramLocation::isValid (group, 0))
        return;

    auto& bank = engine.getInstrumentBank (group);
    const auto name = ProgramLocation::groupName (group);
    std::function<void()> change;
    juce::String step, done;
    // Initialise applies only to user groups, which repeats the menu's own rule. Ids from
    // firstFactoryBlockId on pick factory block id - firstFactoryBlockId, so firstFactoryBlockId +
    // 2 loads block 2. Any other id returns before anything changes.
    if (id == GroupMenus::initialiseGroupId && group < ProgramLocation::numUserGroups)
    {
        change = [&bank] { bank.initialise (false); };
        step = "Initialize " + name;
        done = name + " initialized";
    }
    else if (id >= GroupMenus::firstFactoryBlockId && id < GroupMenus::firstFactoryBlockId + FactoryData::numGroups)
    {
        const auto block = id - GroupMenus::firstFactoryBlockId;
        change = [&bank, block] { bank.loadFactoryGroup (block); };
        step = "Factory Presets Into " + name;
        done = name + " replaced with factory presets";
    }
    else
    {
        return;
    }

    // The change runs inside the history's replaceStored as one step named by step. Its result
    // decides whether the notice offers undo or reports that nothing changed.
    const auto changed = editor.getProcessor().getSoundHistory().replaceStored (group, step, [&]
    {
        change();
        // the editor's copy, no longer the instrument's
        engine.getGroupKnowledge().forget (group);
    });
    editor.showNotice (changed ? SoundHistory::undoableText (done) : done + ": nothing changed");
    // initialise also resets the bank's single program, which the mirror's groups do not use
    reload();
}

void GroupManagerControl::groupFileMenuChosen (int id)
{
    // Ids outside both the load range and the save range give no choice and are ignored.
    if (const auto choice = GroupMenus::fileFor (id))
    {
        if (choice->save)
            editor.getFileCommands().saveGroupFile (choice->group);
        else
            editor.getFileCommands().loadGroupFile (choice->group);
    }
}

void GroupManagerControl::showProgramMenu (int group, int program)
{
    auto& clipboard = editor.getClipboard();
    const auto name = engine.getInstrumentBank (group).programName (program);
    // The paste item names the clipboard's program with trailing blanks trimmed. With an empty
    // clipboard it reads only "Paste ", and choosing it does nothing.
    const auto clipboardName = clipboard.has_value() ? Bank_Program::nameFrom (*clipboard).trimEnd() : juce::String();
    editor.showMenu (GroupMenus::makeContextMenu (name, clipboardName), nullptr, [this, group, program] (int id)
    {
        // The clipboard is read again when the choice is handled rather than when the menu opened.
        auto& copied = editor.getClipboard();
        switch (id)
        {
            case GroupMenus::copyProgram:
                // Copy keeps the raw record. Paste stores it through the engine with the first
                // flag set, as rename does below.
                copied = engine.getInstrumentBank (group).programRecord (program);
                break;

            case GroupMenus::pasteProgram:
                if (copied.has_value())
                    engine.storeProgram (true, group, program, *copied);
                break;

            case GroupMenus::renameProgram:
                manager.openRename (program, engine.getInstrumentBank (group).programName (program).trimEnd(),
                                    [this, group, program] (const juce::String& text)
                {
                    // stored back under its new name as a paste stores a program: the group holds
                    // it until the group goes to the instrument
                    DSI_Program renamed;
                    // The slot's record is read again when the rename is confirmed, so only the
                    // name changes on whatever the slot holds at that moment.
                    renamed.setRaw (engine.getInstrumentBank (group).programRecord (program).data());
                    renamed.setName (text);
                    engine.storeProgram (true, group, program, renamed.getData());
                    if (editor.getOverlays().isOpen (OverlayHost::groupManager))
                        manager.getGrid().repaint();
                });
                break;

            case GroupMenus::saveProgram:
                editor.getFileCommands().saveProgram (engine.getInstrumentBank (group).programRecord (program), group, program);
                break;

            case GroupMenus::loadProgram:
                editor.getFileCommands().loadProgramInto (group, program);
                break;

            case GroupMenus::programHistory:
                editor.getOverlays().openHistory (ProgramLocation::programNumber (group, program));
                break;

            default:
                break;
        }
    });
}

//==============================================================================
void GroupManagerControl::programmerKeyPressed (int k)
{
    // The enum numbers the keys in the order k arrives: 0 to 5 are the function keys. Every k from
    // firstNumber (6) on is a program number key, one for each program in a bank.
    enum { preset, record, factory, globals, groupSelect, bankSelect, firstNumber };
    auto& overlays = editor.getOverlays();
    switch (k)
    {
        case preset: overlays.toggle (OverlayHost::groupManager); return;
        case record: overlays.toggle (OverlayHost::writePanel); return;

        case factory:
        {
            // Opening may not succeed, so isOpen is checked before the grid is touched.
            overlays.open (OverlayHost::groupManager);
            if (! overlays.isOpen (OverlayHost::groupManager))
                return;
            // the factory group of the same number as the user group in use
            const auto current = juce::jmax (0, engine.getCurrentBank());
            auto& grid = manager.getGrid();
            // User group g shows group g + numUserGroups. A current factory group stays as it is,
            // and no current group (-1 through jmax) shows the first factory group.
            grid.loadProgramMode (current >= ProgramLocation::numUserGroups ? current : current + ProgramLocation::numUserGroups);
            grid.setFirstVisibleRow (0);
            manager.refresh();
            return;
        }

        case globals:
            overlays.open (OverlayHost::midiSetup);
            // The globals are toggled only when the MIDI setup panel exists and they are not
            // already showing, so pressing GLOBALS again leaves them open.
            if (auto* setup = overlays.getMidiSetup(); setup != nullptr && setup->getGlobals() == nullptr)
                setup->toggleGlobals();
            return;

        default:
            break;
    }

    // a running transfer owns the instrument's program selection until it ends
    if (k < groupSelect || k >= firstNumber + ProgramLocation::programsPerBank || engine.isBusy())
        return;

    // The group and bank keys map to ProgrammerKeys' own codes, and number key k becomes digit k -
    // firstNumber + 1, so k = 6 gives 1. When an entry completes, press returns a flat index that
    // is split by programsPerGroup; for example, 2 * programsPerGroup + 3 selects program 3 of
    // group 2. Otherwise the display shows the partial entry.
    const auto key = k == groupSelect ? ProgrammerKeys::groupSelect : k == bankSelect ? ProgrammerKeys::bankSelect : k - firstNumber + 1;
    if (const auto selected = programmerKeys.press (key))
        selectProgramAt (*selected / ProgramLocation::programsPerGroup, *selected % ProgramLocation::programsPerGroup);
    else
        showProgrammer();
}

void GroupManagerControl::programChanged()
{
    // A selection made anywhere ends any unfinished key entry, and the keys go on from the program
    // now in use.
    programmerKeys.cancel();
    programmerKeys.setCurrent (engine.getCurrentBank(), engine.getCurrentProgram());
    showProgrammer();
}

void GroupManagerControl::showProgrammer()
{
    auto& surface = editor.getEditorPanel().getSurface();
    auto& display = surface.getProgramDisplay();
    using Entry = ProgrammerKeys::Entry;
    const auto entry = programmerKeys.getEntry();
    // A program counts as in use only when both the bank and the program are non-negative.
    const auto inUse = engine.getCurrentBank() >= 0 && engine.getCurrentProgram() >= 0;
    // with no program in use and no entry the display stays dark where the panel left it
    if (entry != Entry::none || inUse)
        display.setDigits (programmerKeys.shownGroup(), programmerKeys.shownBank(), programmerKeys.shownProgram());
    display.setBlinking (programmerKeys.waitingDigit());

    // Key 2 (FACTORY) lights while a factory program is in use, key 4 during a group entry, and
    // key 5 during a bank or program entry. Program key 6 + n lights when no entry is under way
    // and the index modulo programsPerBank equals n.
    surface.getProgrammerKey (2).setLit (inUse && programmerKeys.isFactory());
    surface.getProgrammerKey (4).setLit (entry == Entry::group);
    surface.getProgrammerKey (5).setLit (entry == Entry::bank || entry == Entry::program);
    for (int n = 0; n < ProgramLocation::programsPerBank; ++n)
        surface.getProgrammerKey (6 + n).setLit (inUse && entry == Entry::none && programmerKeys.getIndex() % ProgramLocation::programsPerBank == n);
}
