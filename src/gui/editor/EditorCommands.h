#pragma once

#include "midi/StoredSource.h"
#include "model/ProgramSysex.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class MainComp;

/** Every command the editor offers, each in one entry of one table: its id, its name, its keys,
    the bar button that gives it, whether it is enabled and ticked now, and what it does. The
    bar's menus are built from the table (their items' ids are the commands' ids, and their key
    texts are the keys the table gives), the key switch looks keys up in it, and tests invoke
    the commands by their ids.

    The framework's command manager holds the table's keys; menus are shown without a modal loop
    through MenuChoice, and their choice comes back here. Message thread only. */
class EditorCommands : public juce::ApplicationCommandTarget
{
public:
    enum Id : juce::CommandID
    {
        none = 0,
        loadProgram, saveProgram, about,
        undo, redo, copyProgram, pasteProgram, findProgram,
        polyModeSection, oscillatorsSection, mixerSection, filterSection,
        sendCurrentProgram, sendPreset, receiveProgram, writeProgram, compare,
        prophet5, prophet10,
        zoom50, zoom75, zoom100, zoomToFit,
        libraryWindow, groupManager, midiSetup,
        fileMenu, editMenu, paramMenu, sendMenu, modelMenu, channelMenu, zoomMenu,
        closePanel, previousItem, nextItem,
        channel1 // … channel1 + 15: the MIDI channels 1 to 16
    };
    static constexpr int numChannels = 16;
    static constexpr Id channel (int n) noexcept { return (Id) (channel1 + n - 1); }

    /** The front panel's sections that F1..F4 and the PARAM menu scroll to: their positions in
        the parameter table's section list. */
    static constexpr int sectionPositions[] = { 0, 1, 4, 11 };

    explicit EditorCommands (MainComp& editor);
    ~EditorCommands() override;

    /** A menu of the commands with their names, states and keys as they are now; `none` is a
        separator. */
    juce::PopupMenu menu (const std::vector<Id>& ids);

    /** The command a key stands for (the panel `panelCode` has the keys), done if that panel
        allows it. Returns whether the key was the editor's. */
    bool keyPressed (int panelCode, const juce::KeyPress& key);

    /** The command a bar button gives, or none. */
    Id forBarButton (int buttonId) const noexcept;

    /** Does the command now, as a menu's choice, a button or a key would; false (and nothing
        done) when it is disabled or unknown. */
    bool invoke (Id id);
    bool isEnabled (Id id) const;
    juce::String getName (Id id) const;

    /** The panel whose keys the running command came from: the editor's active panel, unless a
        key of another (the library window's) started it. */
    int getPanelCode() const noexcept;

    juce::ApplicationCommandManager& getManager() noexcept { return manager; }

    // --- juce::ApplicationCommandTarget
    ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override;
    bool perform (const InvocationInfo& info) override;

private:
    /** Where a command's keys work. */
    enum class Reach
    {
        anywhere,       // whichever panel has the keys
        frontPanelActs, // taken anywhere, done only with the front panel up (F1..F4)
        frontPanelOnly, // a key of the front panel's only: elsewhere it is not the editor's
        editorWindow    // the editor window's panels; the library window's views take it themselves
    };

    struct Command
    {
        Id id = none;
        const char* category = "";
        std::function<juce::String()> name;
        std::vector<juce::KeyPress> keys;
        Reach reach = Reach::anywhere;
        int barButton = 0;
        std::function<bool()> enabled, ticked;
        std::function<void()> action;
    };

    const Command* find (Id id) const noexcept;
    /** The record to the instrument's edit buffer, as the sound; the status line says whether it went. */
    void send (const ProgramSysex::Record& record, StoredSource source);
    int sendablePreset() const;
    void add (Command command);
    void addTable();
    void showMenu (const std::vector<Id>& ids, juce::Component* anchor);

    MainComp& editor;
    std::vector<Command> table;
    juce::ApplicationCommandManager manager;
    int keyPanel = -1; // the panel of the key being handled, -1 outside a key

    JUCE_DECLARE_NON_COPYABLE (EditorCommands)
};
