#pragma once

#include "gui/editor/AboutPanel.h"
#include "gui/editor/MIDI_Setup.h"
#include "gui/editor/MIDI_SetupListener.h"
#include "gui/librarian/ContainerClass.h"
#include "gui/librarian/HistoryPanel.h"
#include "gui/librarian/Lib_Manager_Win.h"
#include "gui/librarian/ProgBar.h"
#include "gui/librarian/WriteSnd.h"
#include "widgets/winToolListener.h"

#include <memory>
#include <vector>

class MainComp;
class MidiCntrState;

/** The panels that open over the front panel, in one place: which are open, which closes which
    when another opens, who has the keys meanwhile, what Escape closes, and that none opens while
    a transfer runs or its report waits to be read. Each overlay is made when it opens and goes
    when it closes (the group manager, which keeps its place in the lists, is only shown and
    hidden; the library window is a window of its own, hidden and shown again as it was).
    Message thread only. */
class OverlayHost : public juce::ChangeListener,
                    public MIDI_SetupListener,
                    public winToolListener
{
public:
    enum Overlay { about, midiSetup, groupManager, writePanel, finder, progress, library, history };

    explicit OverlayHost (MainComp& editor);
    ~OverlayHost() override;
    /** Closes everything for the editor's end: the library window first (the library writes its
        file as it goes), the MIDI setup keeping the ports chosen in it. */
    void shutDown();

    bool isOpen (Overlay overlay) const noexcept;
    /** Opens it, closing those it replaces; nothing while overlays are blocked. */
    void open (Overlay overlay);
    void close (Overlay overlay);
    void toggle (Overlay overlay);
    /** The history of a slot (0..399), in front of the group manager or the write panel, which
        are there again when it closes. */
    void openHistory (int slot);
    /** The program history took in new versions: an open history shows them. */
    void historyChanged();
    /** The About panel, closing itself after `autoCloseMs` (0: stays until closed). */
    void openAbout (int autoCloseMs);
    /** Up or Down in the panel with the keys: the selection of its list moves. */
    void moveSelection (int panelCode, int delta);
    /** Escape from the panel with the keys: closes it, if it is one that Escape closes. */
    void closeForEscape (int panelCode);
    /** A transfer running, or its report waiting to be read, keeps the other panels shut. */
    bool blocked() const noexcept;
    /** Places the open overlays over the editor's new size. */
    void layout();

    /** Who has the keys: MainComp::frontPanel or an overlay's panel code. */
    int getActivePanel() const noexcept { return activePanel; }
    /** After a menu or an overlay closed: the keys go back to the key player, where the shortcuts
        and computer-key play are. */
    void keysToPlayer();
    /** Deletes what closed at the next turn of the message loop (it may be the caller). */
    void deleteRetired() { retired.clear(); }

    AboutPanel* getAbout() const noexcept             { return aboutPanel.get(); }
    MIDI_Setup* getMidiSetup() const noexcept         { return midiSetupPanel.get(); }
    WriteSnd* getWritePanel() const noexcept          { return writeSnd.get(); }
    ContainerClass* getFinder() const noexcept        { return finderPanel.get(); }
    ProgBar* getProgress() const noexcept             { return progressPanel.get(); }
    Lib_Manager_Win* getLibraryWindow() const noexcept { return libraryWindow.get(); }
    HistoryPanel* getHistory() const noexcept         { return historyPanel.get(); }

    // --- what the overlays tell
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    /** A click on the write panel's WRITE or CANCEL, as the editor routes it; false for another button. */
    bool buttonClicked (StsBut* button);
    void midiSetupAction (int code, int value) override;
    void windowTool (juce::Component* window, int tool) override;

private:
    void setActivePanel (int code);
    void retire (std::unique_ptr<juce::Component> overlay);
    /** Adds an overlay over the editor, in front of the rest. */
    void show (juce::Component& overlay);
    /** Over the editor area below the bar, the keyboard in front (the write panel and the
        history); returns the height their content has above the keyboard. */
    /** The editor's area between the bar and the keyboard. */
    juce::Rectangle<int> aboveKeyboard() const;
    /** An overlay over the whole editor. */
    void placeWhole (juce::Component& overlay);
    void placeWritePanel();
    void placeHistory();
    void openMidiSetup();
    void openWritePanel();
    void openGroupManager();
    void closeGroupManager();
    void openLibrary();
    void openProgress();

    MainComp& editor;
    MidiCntrState& engine;
    int activePanel;
    bool groupManagerOpen = false;
    std::unique_ptr<AboutPanel> aboutPanel;
    std::unique_ptr<MIDI_Setup> midiSetupPanel;
    std::unique_ptr<WriteSnd> writeSnd;
    std::unique_ptr<ContainerClass> finderPanel;
    std::unique_ptr<ProgBar> progressPanel;
    std::unique_ptr<Lib_Manager_Win> libraryWindow;
    std::unique_ptr<HistoryPanel> historyPanel;
    std::vector<std::unique_ptr<juce::Component>> retired; // closed, gone at the editor's next update

    JUCE_DECLARE_NON_COPYABLE (OverlayHost)
};
