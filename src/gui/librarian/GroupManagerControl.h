#pragma once

#include "groups/ProgrammerKeys.h"
#include "gui/librarian/GridListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

class BankComp;
class MainComp;
class MidiCntrState;

/** What selects programs in the instrument's groups and manages the groups: the group manager's
    list, buttons and menus, and the front panel's programmer keys (which select as the
    instrument's own keys do, and open the group manager). Message thread only. */
class GroupManagerControl : public GridListener,
                            public juce::ChangeListener
{
public:
    GroupManagerControl (MainComp& editor, BankComp& manager);
    ~GroupManagerControl() override;

    /** The manager was opened: it shows where the current program is, without loading it again
        (which would throw away the edits of the program being worked on). */
    void opened();
    /** The groups changed under the list: it reads them again where it was. */
    void groupsReplaced();

    /** The manager's command, as its change message carries it. */
    void command (int command);
    /** The programmer's key k pressed (PanelLegend's order): the program keys select as the
        instrument's do; PRESET, RECORD, FACTORY and GLOBALS open the group manager, the write
        panel, the group manager on a factory group and the GLOBALS panel. */
    void programmerKeyPressed (int k);
    /** The display and the keys' LEDs for the program in use or the entry under way; a program
        chosen anywhere ends an entry on the keys, which go on from it. */
    void programChanged();
    const ProgrammerKeys& getProgrammerKeys() const noexcept { return programmerKeys; }

    void gridEvent (StsGrid* grid, int group, int program, int event) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    /** Selects program `index` of `group` as a click in the list does. */
    void selectProgramAt (int group, int index);
    void showProgrammer();
    void showProgramMenu (int group, int program);
    void presetMenuChosen (int id, int group);
    void groupFileMenuChosen (int id);
    void reload();

    MainComp& editor;
    MidiCntrState& engine;
    BankComp& manager;
    ProgrammerKeys programmerKeys;
    bool showingSelection = false;

    JUCE_DECLARE_NON_COPYABLE (GroupManagerControl)
};
