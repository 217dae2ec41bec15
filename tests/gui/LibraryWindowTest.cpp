/*
 * Tests the library window that F5 opens over the editor. The tests drive it through the main
 * component's keys, the window content's tab clicks, and mouse events on its header. `WindowRig`
 * closes the About overlay that a first editor may open, so every test starts with the front panel
 * holding the keys. One view, the kept window and its undo are shared across the steps, so each
 * test relies on its earlier steps having run.
 */
#include "EditorRig.h"
#include "MouseEvents.h"

#include <gtest/gtest.h>

namespace
{
// Builds on `EditorRig`. Its constructor toggles About shut only if it is open, because toggling
// would otherwise open it.
struct WindowRig : EditorRig
{
    WindowRig()
    {
        if (main->getOverlays().isOpen (OverlayHost::about))
            main->getOverlays().toggle (OverlayHost::about);
    }

    // Dereferences the window without a check, so call it only after `shown()` has been asserted.
    Lib_Manager_Comp& content() { return main->getOverlays().getLibraryWindow()->getContent(); }
    // The window is built only on its first opening, so a null window counts as not shown.
    bool shown() { return main->getOverlays().getLibraryWindow() != nullptr && main->getOverlays().getLibraryWindow()->isVisible(); }
};
}

TEST (LibraryWindow, OpensOnThePresetBankListWithNoPromptAndKeepsItsView)
{
    WindowRig rig;
    // Pumping lets the program change reach the editor before F5 builds the list, so the list can
    // select row 7.
    rig.processor->setCurrentProgram (7);
    pumpPending();

    // F5: the preset bank's list, the current preset selected, nothing asked
    EXPECT_TRUE (rig.main->keyPlayed (MainComp::frontPanel, MainComp::keyF5, false, false, false));
    ASSERT_TRUE (rig.shown());
    auto& content = rig.content();
    EXPECT_EQ (content.getViewName(), "PRESET BANK");
    EXPECT_EQ (content.getKeyPlayer().getPanelCode(), MainComp::presetListPanel);
    auto* bank = content.getPresetBank();
    ASSERT_NE (bank, nullptr);
    EXPECT_EQ (bank->getList().getSelectedRow(), 7);
    // The set-current prompt counts as absent whether it was never built or is only hidden.
    EXPECT_TRUE (bank->getSetCurrentBox() == nullptr || ! bank->getSetCurrentBox()->isVisible());

    // Down in its key strip moves the preset list, and the preset becomes current
    rig.main->keyPlayed (MainComp::presetListPanel, MainComp::keyDown, false, false, false);
    // Down moves the selection from 7 to 8, and the processor's current program follows it to 8.
    EXPECT_EQ (rig.processor->getCurrentProgram(), 8);

    // the host choosing a preset moves the list too
    rig.processor->setCurrentProgram (20);
    // The host's change reaches the list asynchronously, so the loop pumps until row 20 is
    // selected rather than checking at once.
    pumpUntil ([&] { return bank->getList().getSelectedRow() == 20; });
    EXPECT_EQ (bank->getList().getSelectedRow(), 20);

    // the LIBRARY tab; Escape hides the window, F5 brings back the same view, with no dialog
    content.libButClicked (&content.getTab (Lib_Manager_Comp::libraryTabId), Lib_Manager_Comp::libraryTabId);
    EXPECT_EQ (content.getViewName(), "LIBRARY");
    EXPECT_EQ (content.getKeyPlayer().getPanelCode(), MainComp::libraryListPanel);
    ASSERT_NE (content.getLibrary(), nullptr);
    auto& model = content.getLibrary()->getModel();
    const auto size = model.size();
    auto record = rig.engine().getEditBuffer();
    // XOR with a non-zero mask always changes byte 17, so the added record differs from the edit
    // buffer.
    record[17] = (uint8_t) (record[17] ^ 0x55);
    ASSERT_TRUE (model.addCurrent (record, "Kept Here", 1).has_value());
    // A round trip through the other tab must not reread the default library, or the record added
    // above would be lost and the size would fall back to `size`.
    content.libButClicked (&content.getTab (Lib_Manager_Comp::presetBankTabId), Lib_Manager_Comp::presetBankTabId);
    content.libButClicked (&content.getTab (Lib_Manager_Comp::libraryTabId), Lib_Manager_Comp::libraryTabId);
    EXPECT_EQ (model.size(), size + 1) << "the default library is read once, not again on every switch";
    // Escape is played into the window's own key player, not the main component, and closing must
    // consume it.
    EXPECT_TRUE (content.keyPlayed (MainComp::libraryListPanel, MainComp::keyEscape, false, false, false));
    EXPECT_FALSE (rig.shown());
    rig.main->keyPlayed (MainComp::frontPanel, MainComp::keyF5, false, false, false);
    EXPECT_TRUE (rig.shown());
    // The content reference taken before hiding must be the same object after F5, so view state
    // such as the LIBRARY tab survives.
    EXPECT_EQ (&rig.content(), &content) << "kept, not built again";
    EXPECT_EQ (content.getViewName(), "LIBRARY");

    // DONE of either view hides it
    content.libButClicked (nullptr, Lib_Manager_Comp::doneId);
    EXPECT_FALSE (rig.shown());
}

TEST (LibraryWindow, TheHeaderMovesTheWindowAndATransferKeepsItShut)
{
    WindowRig rig;
    rig.instrument->setSilent (true);
    // With the instrument silent, the transfer stays running, so the open below meets a busy
    // engine and must leave the window closed.
    ASSERT_TRUE (rig.engine().startTransfer (MidiCntrState::receiveOneGroup, 0));
    rig.main->getOverlays().open (OverlayHost::library);
    EXPECT_FALSE (rig.shown());
    rig.engine().cancelTransfer();
    // Cancelling alone does not reopen access. The `transferFinished` event and a pump are what
    // release the overlay block.
    rig.main->handleEvents ({ StateEvent::transferFinished });
    pumpPending();

    rig.main->getOverlays().open (OverlayHost::library);
    ASSERT_TRUE (rig.shown());
    auto& content = rig.content();
    auto* window = rig.main->getOverlays().getLibraryWindow();

    // Two drags from the same x: y 10 lies in the header, and y 200 lies in the content below it.
    const struct { const char* what; float y; bool moves; } drags[] = {
        { "in the header", 10.0f, true },
        { "below it", 200.0f, false },
    };
    for (const auto& d : drags)
    {
        const auto before = window->getPosition();
        content.mouseDown (MouseEvents::at (content, 300.0f, d.y));
        // Each drag moves the pointer 40 right and 25 down from its press point. Only a press in
        // the header may move the window.
        content.mouseDrag (MouseEvents::drag (content, 300.0f, d.y, 340.0f, d.y + 25.0f));
        EXPECT_EQ (window->getPosition() != before, d.moves) << d.what;
    }
}

TEST (LibraryWindow, CtrlZUndoesWhatTheViewShowingReplaced)
{
    WindowRig rig;
    rig.main->keyPlayed (MainComp::frontPanel, MainComp::keyF5, false, false, false);
    ASSERT_TRUE (rig.shown());
    auto& content = rig.content();
    auto& player = content.getKeyPlayer();
    const auto ctrlZ = juce::KeyPress ('Z', juce::ModifierKeys::ctrlModifier, 0);
    const auto ctrlY = juce::KeyPress ('Y', juce::ModifierKeys::ctrlModifier, 0);

    // the preset bank: the editor's undo, told in the window's own status line
    auto* bank = content.getPresetBank();
    ASSERT_NE (bank, nullptr);
    // Fills instrument group 3 with 40 named records, so loading it into the presets is sure to
    // change the plug-in bank.
    for (int k = 0; k < 40; ++k)
        rig.engine().getInstrumentBank (3).storeProgram (k, namedRecord ("Group Four " + juce::String (k)));
    const auto presets = rig.engine().getPluginBank().getGroupData();
    // Menu id `loadGroupBase + 3` picks group index 3, which the status line names as User Group
    // 4.
    bank->loadMenuChosen (Plugin_Bank::loadGroupBase + 3);
    ASSERT_NE (rig.engine().getPluginBank().getGroupData(), presets);
    // Ctrl+Z is handled by the window's key player and restores the plug-in bank to its state
    // before the load.
    EXPECT_TRUE (player.keyPressed (ctrlZ));
    EXPECT_EQ (rig.engine().getPluginBank().getGroupData(), presets);
    EXPECT_EQ (bank->getStatus(), "Undone: Load Presets From User Group 4");

    // the library: its own undo, the sound's history left alone
    content.libButClicked (&content.getTab (Lib_Manager_Comp::libraryTabId), Lib_Manager_Comp::libraryTabId);
    auto* library = content.getLibrary();
    ASSERT_NE (library, nullptr);
    auto& model = library->getModel();
    ASSERT_TRUE (model.addCurrent (namedRecord ("Kept"), "Kept", 1).has_value());
    // The records are kept before `clearAll` so the undo can be compared against the full list.
    const auto records = model.records();
    model.clearAll();
    const auto steps = rig.processor->getSoundHistory().getNumSteps();
    EXPECT_TRUE (player.keyPressed (ctrlZ));
    EXPECT_EQ (model.records(), records);
    // The library's undo must leave the processor's sound history at the same step count, so the
    // two histories stay separate.
    EXPECT_EQ (rig.processor->getSoundHistory().getNumSteps(), steps);
    // Ctrl+Y redoes the clear, leaving the model empty again.
    EXPECT_TRUE (player.keyPressed (ctrlY));
    EXPECT_EQ (model.size(), 0);
}
