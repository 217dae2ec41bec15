#pragma once

#include "widgets/OneShotTimer.h"

#include "gui/editor/AppBar.h"
#include "gui/editor/EditorCommands.h"
#include "gui/editor/EditorLayout.h"
#include "gui/editor/FileCommands.h"
#include "gui/editor/OverlayHost.h"
#include "gui/frontpanel/EditBar.h"
#include "gui/frontpanel/EditorPanel.h"
#include "gui/librarian/BankComp.h"
#include "gui/librarian/GroupManagerControl.h"
#include "gui/librarian/TransferView.h"
#include "keyboard/KeyBrd.h"
#include "keyboard/KeyPlayListener.h"
#include "midi/StateEvent.h"
#include "midi/stateListener.h"
#include "model/ProgramSysex.h"
#include "widgets/MenuChoice.h"
#include "widgets/stsbutListener.h"

#include <functional>
#include <optional>

class MorvexAudioProcessor;
class MidiCntrState;

/** The root of the editor: it builds the application bar, the front panel's areas and the
    keyboard strip, lays them out for the window's size and zoom, and routes. The engine's events
    become screen updates here; keys and clicks go to the command table (EditorCommands); the
    panels over the front panel open and close through the OverlayHost; the group manager and
    the programmer keys have their controller (GroupManagerControl), transfers and writes their
    view (TransferView), files their commands (FileCommands). Message thread only. */
class MainComp : public juce::Component,
                 public juce::ChangeListener,
                 public juce::ChangeBroadcaster,
                 public stateListener,
                 public KeyPlayListener,
                 public stsbutListener,
                 public juce::FileDragAndDropTarget,
                 private juce::AsyncUpdater
{
public:
    /** Who has the keys: 0 the front panel, or the overlay on top. */
    enum PanelCode
    {
        frontPanel = 0, groupManagerPanel = 103, writePanelCode = 105, aboutPanelCode = 108,
        libraryListPanel = 110, presetListPanel = 111, historyPanelCode = 112
    };

    /** Translated key codes. */
    enum Key
    {
        keyReturn = 13, keyEscape = 27, keyLeft = 28, keyRight = 29, keyUp = 30, keyDown = 31,
        keyF1 = 200, keyF5 = 204, keyF6 = 205, keyF7 = 206, keyF8 = 207, keyF12 = 211
    };

    static constexpr int barHeight = EditorLayout::barHeight;
    static constexpr int panelBaseHeight = EditorLayout::panelBaseHeight;
    static constexpr int editBarHeight = EditorLayout::editBarHeight;
    static constexpr int keyboardBaseHeight = EditorLayout::keyboardBaseHeight;
    static constexpr int aboutAutoCloseMs = 2000;
    static constexpr const char* versionText = "1.4.0";

    /** Builds the editor at the given size (the window's), on the message thread. */
    MainComp (MorvexAudioProcessor& processor, int width, int height);
    ~MainComp() override;

    MorvexAudioProcessor& getProcessor() noexcept { return processor; }
    MidiCntrState& getEngine() noexcept { return engine; }

    // --- layout
    void resized() override;
    void paint (juce::Graphics&) override;
    /** The front panel's zoom (0.5 .. 1.0) and the keyboard's own scale. */
    float getZoom() const noexcept { return zoom; }
    float getKeyboardScale() const noexcept { return keyboardScale; }
    juce::Rectangle<int> getEditorPanelBounds() const noexcept { return editorPanelBounds; }
    juce::Rectangle<int> getEditBarBounds() const noexcept { return editBarBounds; }
    juce::Rectangle<int> getKeyboardBounds() const noexcept { return keyboardBounds; }
    juce::Rectangle<int> getGroupManagerBounds() const noexcept { return groupManagerBounds; }
    /** The zoom handle dragged to a panel height of v pixels. */
    void zoomHandleMoved (int v);
    /** A new front-panel zoom (kept within 0.5 .. 1), stored and laid out. */
    void setZoom (float z);
    /** A zoom chosen from its menu: the panel goes back to its left end. */
    void zoomTo (float z);
    /** Scrolls the front panel to stored section position n (F1..F4, the PARAM menu). */
    void scrollToSection (int n);
    /** The group manager was opened or closed: it takes the editor area, or gives it back. */
    void groupManagerShown (bool open);

    // --- the parts the editor routes to
    OverlayHost& getOverlays() noexcept { return overlays; }
    EditorCommands& getCommands() noexcept { return *commands; }
    TransferView& getTransfers() noexcept { return transfers; }
    FileCommands& getFileCommands() noexcept { return files; }
    GroupManagerControl& getGroupManagerControl() noexcept { return *groupControl; }
    int getActivePanel() const noexcept { return overlays.getActivePanel(); }

    AppBar& getAppBar() noexcept { return *appBar; }
    EditBar& getEditBar() noexcept { return *editBar; }
    EditorPanel& getEditorPanel() noexcept { return *editorPanel; }
    KeyBrd& getKeyboard() noexcept { return *keyboard; }
    BankComp& getGroupManager() noexcept { return *groupManager; }

    // --- the sound
    /** COMPARE: the stored program in place of the edits, and back. */
    void toggleCompare();
    /** What EDIT › Copy (or the group manager's Copy) took last. */
    std::optional<ProgramSysex::Record>& getClipboard() noexcept { return clipboard; }

    // --- menus: `chooseFromMenu`, when set, picks the item instead of the user (tests), otherwise
    // the menu is shown at its anchor; the keys go back to the player once it closes
    MenuChoice::Chooser chooseFromMenu;
    void showMenu (const juce::PopupMenu& menu, juce::Component* anchor, std::function<void (int)> chosen);

    // --- files dropped on the editor: loaded as their FILE command would (see FileCommands)
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    // --- the status line
    /** A short message, which then goes back to what the line said. */
    void showNotice (const juce::String& text);
    /** The notice is over: the line says what it said before. */
    void endNotice();
    /** A notice first, then a running transfer's pace, else the instrument's state. */
    void refreshStatusLine();
    /** The instrument's state as the keyboard's status line shows it. */
    const juce::String& getStatusText() const noexcept { return statusText; }

    // --- engine events
    /** Handles the codes in order, as the asynchronous update does with what the engine queued. */
    void handleEvents (const std::vector<int32_t>& codes);
    /** Overlays that closed are deleted at the next update (the call that closed one may be its own). */
    void retireSoon() { triggerAsyncUpdate(); }

    // --- keys: the keyboard strip's key player has them; what reaches the editor itself goes there
    bool keyPressed (const juce::KeyPress& key) override;
    bool keyStateChanged (bool isKeyDown) override;
    void parentHierarchyChanged() override;

    // --- listener callbacks
    void engineStateChanged() override;
    bool keyPlayed (int panelCode, int key, bool shift, bool alt, bool ctrl) override;
    void stsButtonClicked (StsBut* button, int id) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    /** COMPARE and the panel's marks follow the edits. */
    void showEdits();
    void handleAsyncUpdate() override;
    /** Lays the window out, the zoom handle let go. */
    void layout();
    /** Places every area for the window's size and the zoom. */
    void arrange();
    void placeKeyboard (juce::Rectangle<int> area);
    void apply (const StateEvent::Decoded& action);
    /** The group manager's copy of the front panel, while the manager shows it. */
    EditSurface* groupManagerPreview();
    void keyboardMoved();
    /** Keyboard x, y, width and height into the settings block (offsets 44..56). */
    void storeKeyboardPlace();
    bool groupManagerOpen() const noexcept { return overlays.isOpen (OverlayHost::groupManager); }

    MorvexAudioProcessor& processor;
    MidiCntrState& engine;

    std::unique_ptr<BankComp> groupManager;
    juce::Rectangle<int> groupManagerBounds;
    std::unique_ptr<EditorPanel> editorPanel;
    std::unique_ptr<AppBar> appBar;
    std::unique_ptr<EditBar> editBar;
    std::unique_ptr<KeyBrd> keyboard;

    OverlayHost overlays { *this };
    TransferView transfers { *this };
    FileCommands files { *this };
    std::unique_ptr<GroupManagerControl> groupControl;
    std::unique_ptr<EditorCommands> commands;

    std::optional<ProgramSysex::Record> clipboard;
    bool built = false;
    float zoom = 1.0f, keyboardScale = 1.0f;
    juce::Rectangle<int> editorPanelBounds, editBarBounds, keyboardBounds;
    juce::String statusText, notice;
    // The line goes back to what it said (or says by then); a later notice moves the end, so it
    // is not cut short by an earlier one's.
    OneShotTimer noticeEnd { [this] { endNotice(); } };
    std::vector<int32_t> events;
    juce::Image panelTexture, woodCheek;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComp)
};
