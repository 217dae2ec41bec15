/*
 * Collects the editor's commands into one table. Each entry holds an id, a category, a name
 * function, keys, a reach, a bar button id, enabled and ticked functions, and an action. The table
 * is registered with a JUCE ApplicationCommandManager whose first target is this object, so key
 * mappings come from the table and perform runs the actions. Keys arrive through keyPressed
 * together with the code of the panel that has them. Menus are built from id lists, and their
 * choices come back through invoke, as do bar buttons mapped by forBarButton. Names, enabling and
 * ticks are computed each time they are asked for, so a menu shows the state at the moment it
 * opens.
 */
#include "gui/editor/EditorCommands.h"
#include "gui/editor/EditorLayout.h"
#include "gui/editor/MainComp.h"
#include "plugin/MorvexAudioProcessor.h"

namespace
{
// commandModifier is Cmd on macOS and Ctrl elsewhere, so every withCtrl shortcut follows the
// platform.
const auto ctrl = juce::ModifierKeys::commandModifier;
const auto shift = juce::ModifierKeys::shiftModifier;

juce::KeyPress withCtrl (char letter, int more = 0) { return juce::KeyPress (letter, ctrl | more, 0); }
juce::KeyPress plain (int keyCode) { return juce::KeyPress (keyCode); }

// Trailing padding in the stored name is trimmed before it becomes menu text.
juce::String nameOf (const ProgramSysex::Record& record) { return Bank_Program::nameFrom (record).trimEnd(); }
}

EditorCommands::EditorCommands (MainComp& e) : editor (e)
{
    // The table is filled before registration, because registerAllCommandsForTarget asks
    // getAllCommands and getCommandInfo for each id and its default keys.
    addTable();
    manager.registerAllCommandsForTarget (this);
    // As the first target, this object receives every invocation the manager makes, including
    // those from invoke.
    manager.setFirstCommandTarget (this);
}

EditorCommands::~EditorCommands()
{
    // Cleared so the manager holds no pointer to this object once it is destroyed.
    manager.setFirstCommandTarget (nullptr);
}

void EditorCommands::add (Command command)
{
    // Ids must be unique: find returns the first match, so a later entry with the same id would
    // never be reached.
    jassert (find (command.id) == nullptr);
    table.push_back (std::move (command));
}

void EditorCommands::addTable()
{
    auto& engine = editor.getEngine();
    auto& history = editor.getProcessor().getSoundHistory();
    // Wraps a constant text as a name function, so constant and changing names share one form.
    const auto fixed = [] (const char* text) { return [text] { return juce::String (text); }; };
    const auto always = [] { return true; };

    // FILE
    add ({ loadProgram, "File", fixed ("Load Single Program"), {}, Reach::anywhere, 0, always, {}, [this] { editor.getFileCommands().loadProgramFile(); } });
    add ({ saveProgram, "File", [&engine] { return "Save " + nameOf (engine.getCurrentSound().withEdits()); }, {}, Reach::anywhere, 0, always, {},
           [this] { editor.getFileCommands().saveProgramFile(); } });
    add ({ about, "File", fixed ("About"), {}, Reach::anywhere, 0, always, {}, [this] { editor.getOverlays().toggle (OverlayHost::about); } });

    // EDIT
    add ({ undo, "Edit", [&history] { return history.canUndo() ? "Undo " + history.getUndoDescription() : juce::String ("Undo"); },
           { withCtrl ('z') }, Reach::editorWindow, 0, [&history] { return history.canUndo(); }, {}, [this, &history]
           {
               // The description is read before undo, which can change what getUndoDescription
               // returns.
               const auto what = history.getUndoDescription();
               // The notice appears only when undo reports that it took place.
               if (history.undo())
                   editor.showNotice ("Undone: " + what);
           } });
    add ({ redo, "Edit", [&history] { return history.canRedo() ? "Redo " + history.getRedoDescription() : juce::String ("Redo"); },
           { withCtrl ('z', shift), withCtrl ('y') }, Reach::editorWindow, 0, [&history] { return history.canRedo(); }, {}, [this, &history]
           {
               // Same order as undo: the description is read first, and the notice appears only on
               // success.
               const auto what = history.getRedoDescription();
               if (history.redo())
                   editor.showNotice ("Redone: " + what);
           } });
    add ({ copyProgram, "Edit", [&engine] { return "Copy Program: " + nameOf (engine.getCurrentSound().withEdits()); }, {}, Reach::anywhere, 0,
           always, {}, [this, &engine]
           {
               // The copy is the sound with its edits: the panel shows it again, but nothing goes to
               // the instrument, whose sound a copy has no reason to change.
               editor.getClipboard() = engine.getCurrentSound().withEdits();
               engine.postEvent (StateEvent::editBufferChanged);
           } });
    add ({ pasteProgram, "Edit", [this] { return "Paste " + (editor.getClipboard().has_value() ? nameOf (*editor.getClipboard()) : juce::String()); },
           {}, Reach::anywhere, 0, [this] { return editor.getClipboard().has_value(); }, {}, [this, &engine]
           {
               // This runs only through perform, which checks that the clipboard holds a record
               // before the action dereferences it.
               engine.storeProgram (false, 0, 0, *editor.getClipboard(), InstrumentSync::Origin::user, StoredSource::from (StoredSource::paste));
           } });
    // Ctrl+F and Ctrl+N both open the finder, but only from the front panel.
    add ({ findProgram, "Edit", fixed ("Select Program by Name"), { withCtrl ('f'), withCtrl ('n') }, Reach::frontPanelOnly, 0, always, {},
           [this] { editor.getOverlays().open (OverlayHost::finder); } });

    // PARAM: F1..F4 scroll to a section, from the front panel only, and no other panel hears them
    const char* sections[] = { "Poly Mode", "Oscillators", "Mixer", "Filter" };
    // Ids are polyModeSection plus k, so the four section ids must be consecutive in the enum.
    // Example: k 2 gives "Mixer", key F3 and sectionPositions[2].
    for (int k = 0; k < 4; ++k)
        add ({ (Id) (polyModeSection + k), "Param", fixed (sections[k]), { plain (juce::KeyPress::F1Key + k) }, Reach::frontPanelActs, 0, always, {},
               [this, k] { editor.scrollToSection (sectionPositions[k]); } });

    // SEND, RECV, WRITE, COMPARE
    add ({ sendCurrentProgram, "Send", [&engine] { return "Current Preset: " + nameOf (engine.getCurrentSound().withEdits()); },
           { withCtrl ('t') }, Reach::frontPanelOnly, 0, always, {}, [this, &engine] { send (engine.getCurrentSound().withEdits(), StoredSource::unchanged()); } });
    // The preset name is recomputed each time it is asked for, so it follows the current sound.
    add ({ sendPreset, "Send", [this, &engine] { return "Preset: " + engine.getPluginBank().programName (sendablePreset()); },
           {}, Reach::anywhere, 0, always, {}, [this, &engine]
           {
               const auto index = sendablePreset();
               // The preset's own record is sent, with its index recorded as the stored source.
               send (engine.getPluginBank().programRecord (index), StoredSource::ofPreset (index));
           } });
    // Ctrl+R and the RECV bar button both reach this command, via keyPressed and forBarButton.
    add ({ receiveProgram, "Send", fixed ("Receive Program"), { withCtrl ('r') }, Reach::frontPanelOnly, AppBar::recvId, always, {},
           [&engine] { engine.sendRequest (MidiCntrState::editBufferRequest, 0, 0); } });
    // Reach is checked only in keyPressed, so the WRITE button and menus run this from any panel,
    // while Ctrl+W works only on the front panel.
    add ({ writeProgram, "Send", fixed ("Write Program"), { withCtrl ('w') }, Reach::frontPanelOnly, AppBar::writeId, always, {},
           [this] { editor.getOverlays().toggle (OverlayHost::writePanel); } });
    // Enabled only while there are edits to compare; the tick follows whether comparison is on.
    add ({ compare, "Edit", fixed ("Compare"), { withCtrl ('e') }, Reach::frontPanelOnly, 0, [&history] { return history.hasEdits(); },
           [&history] { return history.isComparing(); }, [this] { editor.toggleCompare(); } });

    // the model
    for (int model = 0; model < 2; ++model)
        add ({ model == 0 ? prophet5 : prophet10, "Model", fixed (model == 0 ? "Model Prophet~5" : "Model Prophet~10"), {}, Reach::anywhere, 0, always,
               [&engine, model] { return (engine.getSettings().getInt (SettingsBlock::modelOffset) != 0) == (model != 0); },
               [this, &engine, model]
               {
                   // the logo and the About picture show the choice at once, not from the next editor on
                   engine.getSettings().setInt (SettingsBlock::modelOffset, model);
                   // The tick above treats any non-zero stored model as model 1, so a stored 3
                   // ticks the second entry. Here the setting, the edit bar and an open About
                   // panel all take the new model.
                   editor.getEditBar().setModel (model);
                   if (auto* panel = editor.getOverlays().getAbout())
                       panel->setModel (model);
               } });

    // the front panel's zoom
    for (const auto percent : { 50, 75, 100 })
        add ({ percent == 50 ? zoom50 : percent == 75 ? zoom75 : zoom100, "Zoom", [percent] { return juce::String (percent) + " %"; }, {},
               Reach::anywhere, 0, always, [this, percent] { return juce::roundToInt (editor.getZoom() * 100.0f) == percent; },
               [this, percent] { editor.zoomTo ((float) percent / 100.0f); } });
    // The 50, 75 and 100 items tick on the zoom rounded to a whole percent, so 0.749 ticks 75 %. A
    // fit zoom such as 0.62 ticks none of them, and Fit itself has no tick.
    add ({ zoomToFit, "Zoom", fixed ("Fit"), {}, Reach::anywhere, 0, always, {},
           [this] { editor.zoomTo (EditorLayout::fitZoom (editor.getWidth(), editor.getHeight())); } });

    // the panels
    add ({ libraryWindow, "Panels", fixed ("Library"), { plain (juce::KeyPress::F5Key) }, Reach::anywhere, 0, always, {},
           [this] { editor.getOverlays().open (OverlayHost::library); } });
    // F6 and the bar button with banksId both reach this command.
    add ({ groupManager, "Panels", fixed ("Program Groups"), { plain (juce::KeyPress::F6Key) }, Reach::anywhere, AppBar::banksId, always, {},
           [this] { editor.getOverlays().toggle (OverlayHost::groupManager); } });
    add ({ midiSetup, "Panels", fixed ("MIDI Setup"), { plain (juce::KeyPress::F7Key) }, Reach::anywhere, AppBar::midiId, always, {},
           [this] { editor.getOverlays().toggle (OverlayHost::midiSetup); } });

    // the menus, each under what opens it
    auto& bar = editor.getAppBar();
    // The bar button ids on these menu commands let forBarButton turn a button click into its
    // menu, anchored under that button.
    add ({ fileMenu, "Menus", fixed ("File"), {}, Reach::anywhere, AppBar::fileId, always, {},
           [this, &bar] { showMenu ({ loadProgram, saveProgram, none, about }, bar.getButton (AppBar::fileId)); } });
    add ({ editMenu, "Menus", fixed ("Edit"), {}, Reach::anywhere, AppBar::editId, always, {},
           [this, &bar] { showMenu ({ undo, redo, none, copyProgram, pasteProgram, none, findProgram }, bar.getButton (AppBar::editId)); } });
    add ({ paramMenu, "Menus", fixed ("Param"), {}, Reach::anywhere, AppBar::paramId, always, {},
           [this, &bar] { showMenu ({ polyModeSection, oscillatorsSection, mixerSection, filterSection }, bar.getButton (AppBar::paramId)); } });
    add ({ sendMenu, "Menus", fixed ("Send"), {}, Reach::anywhere, AppBar::sendId, always, {},
           [this, &bar] { showMenu ({ sendCurrentProgram, sendPreset }, bar.getButton (AppBar::sendId)); } });
    // The model menu is the only menu with a shortcut, and that shortcut works only from the front
    // panel.
    add ({ modelMenu, "Menus", fixed ("Model"), { withCtrl ('h') }, Reach::frontPanelOnly, AppBar::modelId, always, {},
           [this, &bar] { showMenu ({ prophet5, prophet10 }, bar.getButton (AppBar::modelId)); } });
    add ({ channelMenu, "Menus", fixed ("Channel"), {}, Reach::anywhere, 0, always, {}, [this, &bar]
           {
               // Ids channel (1) through channel (numChannels) in order, anchored at the channel
               // label rather than a bar button.
               std::vector<Id> channels;
               for (int n = 1; n <= numChannels; ++n)
                   channels.push_back (channel (n));
               showMenu (channels, &bar.getChannelLabel());
           } });
    add ({ zoomMenu, "Menus", fixed ("Zoom"), {}, Reach::anywhere, 0, always, {},
           [this] { showMenu ({ zoom50, zoom75, zoom100, zoomToFit }, &editor.getEditorPanel().getZoomHandle()); } });

    // the keys of the panel that has them: Escape closes it, Up and Down move its list
    add ({ closePanel, "Panels", fixed ("Close Panel"), { plain (juce::KeyPress::escapeKey) }, Reach::anywhere, 0, always, {},
           [this] { editor.getOverlays().closeForEscape (getPanelCode()); } });
    // Escape, Up and Down act on the panel that had the key, through getPanelCode; from a menu
    // they act on the active panel.
    add ({ previousItem, "Panels", fixed ("Previous"), { plain (juce::KeyPress::upKey) }, Reach::anywhere, 0, always, {},
           [this] { editor.getOverlays().moveSelection (getPanelCode(), -1); } });
    add ({ nextItem, "Panels", fixed ("Next"), { plain (juce::KeyPress::downKey) }, Reach::anywhere, 0, always, {},
           [this] { editor.getOverlays().moveSelection (getPanelCode(), 1); } });

    // the MIDI channel
    for (int n = 1; n <= numChannels; ++n)
        add ({ channel (n), "Channel", [n] { return "Channel " + juce::String (n); }, {}, Reach::anywhere, 0, always,
               [&engine, n] { return engine.getMidiChannel() == n; }, [this, &engine, n]
               {
                   // The label shows the channel the engine reports afterwards, not n, so it
                   // matches whatever the engine kept.
                   engine.changeChannel (n);
                   editor.getAppBar().showChannel (engine.getMidiChannel());
               } });
}

//==============================================================================
void EditorCommands::send (const ProgramSysex::Record& record, StoredSource source)
{
    auto& engine = editor.getEngine();
    // sentByCaller marks that this method sends the dump itself on the next line.
    engine.storeProgram (false, 0, 0, record, InstrumentSync::Origin::sentByCaller, source);
    engine.sendEditBufferDump (record);
    // The notice reflects only whether an output port is open, not whether the dump arrived.
    editor.showNotice (engine.getPorts().isOutputOpen() ? "Program sent" : "Not connected: program not sent");
}

// Example: a presetIndex of -1 gives 0, and 5 stays 5.
int EditorCommands::sendablePreset() const
{
    // with no preset current, the first is the one offered
    return juce::jmax (0, editor.getEngine().getCurrentSound().presetIndex());
}

const EditorCommands::Command* EditorCommands::find (Id id) const noexcept
{
    // Linear search; none and any unknown id give null.
    for (const auto& command : table)
        if (command.id == id)
            return &command;
    return nullptr;
}

bool EditorCommands::isEnabled (Id id) const
{
    const auto* command = find (id);
    // Unknown ids count as disabled, and getName gives them an empty name.
    return command != nullptr && command->enabled();
}

juce::String EditorCommands::getName (Id id) const
{
    const auto* command = find (id);
    return command != nullptr ? command->name() : juce::String();
}

bool EditorCommands::invoke (Id id)
{
    // Passing false runs the command before invoke returns. The result says whether the manager
    // found a target that performed it.
    return manager.invokeDirectly (id, false);
}

EditorCommands::Id EditorCommands::forBarButton (int buttonId) const noexcept
{
    // A button id of 0 means no button and is skipped, so 0 or an unmapped id gives none; the
    // first matching command wins.
    for (const auto& command : table)
        if (command.barButton != 0 && command.barButton == buttonId)
            return command.id;
    return none;
}

int EditorCommands::getPanelCode() const noexcept
{
    // keyPressed sets keyPanel for the length of its invoke; otherwise the negative value falls
    // back to the active panel.
    return keyPanel >= 0 ? keyPanel : editor.getActivePanel();
}

juce::PopupMenu EditorCommands::menu (const std::vector<Id>& ids)
{
    juce::PopupMenu shown;
    for (const auto id : ids)
    {
        const auto* command = find (id);
        // Any id without a command, none included, becomes a separator, which is how the id lists
        // mark their gaps.
        if (command == nullptr)
        {
            shown.addSeparator();
            continue;
        }

        // the item's id is the command's, chosen through MenuChoice: no command manager on the item,
        // which would have the framework invoke it a second time
        juce::PopupMenu::Item item (command->name());
        item.itemID = id;
        // Enabled and ticked are evaluated now, so the menu shows the state at the moment it
        // opens.
        item.isEnabled = command->enabled();
        item.isTicked = command->ticked != nullptr && command->ticked();
        // Only the first key is shown, so redo lists Ctrl+Shift+Z and not Ctrl+Y.
        if (! command->keys.empty())
            item.shortcutKeyDescription = command->keys.front().getTextDescriptionWithIcons();
        shown.addItem (std::move (item));
    }
    return shown;
}

void EditorCommands::showMenu (const std::vector<Id>& ids, juce::Component* anchor)
{
    // The chosen item id is cast back to a command id and run through the manager, the same way a
    // key is.
    editor.showMenu (menu (ids), anchor, [this] (int id) { invoke ((Id) id); });
}

bool EditorCommands::keyPressed (int panelCode, const juce::KeyPress& key)
{
    // Shift counts only where the table gives a key with it (Ctrl+Shift+Z); elsewhere it is ignored
    const auto* mappings = manager.getKeyMappings();
    auto id = (Id) mappings->findCommandForKeyPress (key);
    // Example: Shift+F6 has no mapping of its own, so the lookup retries plain F6 and reaches the
    // group manager. Ctrl+Shift+Z matches redo directly and never falls back.
    if (id == none && key.getModifiers().isShiftDown())
        id = (Id) mappings->findCommandForKeyPress (juce::KeyPress (key.getKeyCode(), key.getModifiers().withoutFlags (juce::ModifierKeys::shiftModifier), 0));
    const auto* command = find (id);
    if (command == nullptr)
        return false;

    const auto front = panelCode == MainComp::frontPanel;
    // A frontPanelOnly key pressed on another panel returns false, leaving the key unhandled for
    // the caller.
    if (command->reach == Reach::frontPanelOnly && ! front)
        return false;
    // Returning true swallows the key without running the command.
    if (command->reach == Reach::frontPanelActs && ! front)
        return true;
    // editorWindow commands such as undo and redo are left unhandled in the library and preset
    // lists.
    if (command->reach == Reach::editorWindow
        && (panelCode == MainComp::libraryListPanel || panelCode == MainComp::presetListPanel))
        return false;

    // The setter restores keyPanel after invoke, so getPanelCode sees this key's panel only while
    // this command runs.
    const juce::ScopedValueSetter<int> from (keyPanel, panelCode);
    invoke (id);
    return true;
}

//==============================================================================
void EditorCommands::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    // Every table entry is registered, in table order.
    for (const auto& command : table)
        commands.add (command.id);
}

void EditorCommands::getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info)
{
    const auto* command = find ((Id) id);
    if (command == nullptr)
        return;

    // The name function supplies both the short name and the description, evaluated when the
    // manager asks.
    info.setInfo (command->name(), command->name(), command->category, 0);
    info.setActive (command->enabled());
    info.setTicked (command->ticked != nullptr && command->ticked());
    // Each key becomes a default key mapping, which is what findCommandForKeyPress matches in
    // keyPressed.
    for (const auto& key : command->keys)
        info.addDefaultKeypress (key.getKeyCode(), key.getModifiers());
}

bool EditorCommands::perform (const InvocationInfo& info)
{
    const auto* command = find ((Id) info.commandID);
    // Checking enabled again means a disabled command, such as paste with an empty clipboard, does
    // nothing and reports failure.
    if (command == nullptr || ! command->enabled())
        return false;
    command->action();
    return true;
}
