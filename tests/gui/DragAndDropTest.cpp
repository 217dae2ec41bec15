/*
 * Tests that a file dropped on the editor loads according to its content, and that a program
 * dragged out of the group manager becomes a .syx file. DropRig writes the bytes to a file in the
 * rig's folder, asserts the editor accepts the drag, and drops the file at (100, 100). The library
 * window and the keyboard's status line then show the result. Menus go through EditorRig's pick,
 * so a group drop is answered by setting pick before dropping.
 */
#include "EditorRig.h"
#include "MouseEvents.h"
#include "gui/librarian/Lib_Manager_Win.h"
#include "librarian/ProgramFile.h"

#include <gtest/gtest.h>

namespace
{
struct DropRig : EditorRig
{
    DropRig()
    {
        if (main->getOverlays().isOpen (OverlayHost::about))
            main->getOverlays().toggle (OverlayHost::about);
    }

    void drop (const char* name, const std::vector<uint8_t>& bytes)
    {
        folder.write (name, Bytes (bytes.begin(), bytes.end()));
        // An ASSERT inside a void helper returns from drop only. A refused file is therefore
        // reported and never dropped.
        ASSERT_TRUE (main->isInterestedInFileDrag ({ folder.file (name).getFullPathName() })) << name;
        main->filesDropped ({ folder.file (name).getFullPathName() }, 100, 100);
    }

    Lib_Manager_Comp* libraryWindow()
    {
        auto* window = main->getOverlays().getLibraryWindow();
        // Null when the window is absent or hidden, so a test can tell whether a drop opened it.
        return window != nullptr && window->isVisible() ? &window->getContent() : nullptr;
    }

    juce::String status() { return main->getKeyboard().getStatus(); }
};

// Builds count records named stem followed by 1 to count, and writes them as one group file with
// group index 0.
std::vector<uint8_t> programs (int count, const char* stem)
{
    std::vector<ProgramSysex::Record> records;
    for (int i = 0; i < count; ++i)
        records.push_back (namedRecord (stem + juce::String (i + 1)));
    return ProgramFile::writeGroup (0, records);
}
}

TEST (DragAndDrop, EachKindOfFileDroppedOnTheEditorLoadsAsItsCommandWould)
{
    // one program: the sound
    {
        DropRig rig;
        // A single program loads into the edit buffer and opens no library window.
        const auto single = ProgramFile::writeSingle (namedRecord ("Dropped Bass"));
        rig.drop ("Bass.syx", std::vector<uint8_t> (single.begin(), single.end()));
        EXPECT_EQ (Bank_Program::nameFrom (rig.engine().getEditBuffer()).trimEnd(), "Dropped Bass");
        EXPECT_EQ (rig.libraryWindow(), nullptr);
    }

    // a group: asked which group, then into it
    {
        DropRig rig;
        const auto before = rig.engine().getInstrumentBank (2).programRecord (0);
        // With pick 0 the group menu is dismissed. The menu still listed both user and factory
        // groups, and bank 2 keeps its program.
        rig.pick = 0; // the menu dismissed: nothing loads
        rig.drop ("Three.p5_b", programs (3, "Group "));
        EXPECT_TRUE (rig.shownItems.contains ("User Group 3"));
        EXPECT_TRUE (rig.shownItems.contains ("Factory Group 5"));
        EXPECT_EQ (rig.engine().getInstrumentBank (2).programRecord (0), before);

        // Pick 3 means User Group 3, which is instrument bank index 2, as the names read back from
        // it show.
        rig.pick = 3; // User Group 3
        rig.drop ("Three.p5_b", programs (3, "Group "));
        EXPECT_EQ (rig.engine().getInstrumentBank (2).programName (0).trimEnd(), "Group 1");
        EXPECT_EQ (rig.engine().getInstrumentBank (2).programName (2).trimEnd(), "Group 3");
    }

    // a library's worth: the library imports it
    {
        DropRig rig;
        // 45 programs go into the library, shown on its LIBRARY view, and not into a group.
        rig.drop ("Collection.syx", programs (45, "Lib "));
        auto* window = rig.libraryWindow();
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (window->getViewName(), "LIBRARY");
        ASSERT_NE (window->getLibrary(), nullptr);
        const auto& records = window->getLibrary()->getModel().records();
        EXPECT_TRUE (std::find (records.begin(), records.end(), namedRecord ("Lib 45")) != records.end());
    }

    // a preset bank: the presets
    {
        DropRig rig;
        auto& presets = rig.engine().getPluginBank();
        // The bank file is taken while preset 0 is named "From The Bank", and the name is changed
        // afterwards. The drop's effect therefore shows as the old name coming back.
        presets.setProgramName (0, "From The Bank");
        const auto bank = rig.processor->presetBankFile();
        presets.setProgramName (0, "Changed Since");
        rig.drop ("Presets.fxb", std::vector<uint8_t> ((const uint8_t*) bank.getData(), (const uint8_t*) bank.getData() + bank.getSize()));
        EXPECT_EQ (presets.programName (0).trimEnd(), "From The Bank");
        ASSERT_NE (rig.libraryWindow(), nullptr);
        EXPECT_EQ (rig.libraryWindow()->getViewName(), "PRESET BANK");
    }

    // another maker's file: nothing loaded, and said so
    {
        DropRig rig;
        // A sysex file that holds no program of this instrument leaves the edit buffer alone and
        // says so. A .txt file is not accepted as a drag at all.
        const auto sound = rig.engine().getEditBuffer();
        rig.drop ("Other Synth.syx", { 0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0x00, 0x00, 0xF7 });
        EXPECT_EQ (rig.engine().getEditBuffer(), sound);
        EXPECT_TRUE (rig.status().containsIgnoreCase ("Other Synth.syx holds no Prophet-5/10 program")) << rig.status();
        EXPECT_FALSE (rig.main->isInterestedInFileDrag ({ rig.folder.file ("Notes.txt").getFullPathName() }));
    }
}

TEST (DragAndDrop, AProgramDraggedOutOfAListIsASyxFileOfIt)
{
    DropRig rig;
    juce::StringArray dragged;
    // Replacing dragFilesOut captures the dragged paths instead of starting a system drag.
    rig.main->getFileCommands().dragFilesOut = [&] (const juce::StringArray& paths) { dragged = paths; };
    rig.engine().getInstrumentBank (2).storeProgram (0, namedRecord ("Out Of Here"));

    // the group manager's list: pressed on a row, dragged out sideways
    rig.main->getOverlays().toggle (OverlayHost::groupManager);
    auto& grid = rig.main->getGroupManager().getGrid();
    // Shows bank 2 from its first row, so the press at (60, 5) is on the row holding "Out Of
    // Here".
    grid.loadProgramMode (2);
    grid.setFirstVisibleRow (0);
    grid.mouseDown (MouseEvents::at (grid, 60.0f, 5.0f));
    grid.mouseDrag (MouseEvents::drag (grid, 60.0f, 5.0f, 60.0f, 20.0f));
    EXPECT_TRUE (dragged.isEmpty()) << "a drag within the list is no drag out";
    // Moving to x = -30, outside the grid, starts the drag out. The earlier move, which stayed
    // inside the list, started none.
    grid.mouseDrag (MouseEvents::drag (grid, 60.0f, 5.0f, -30.0f, 20.0f));
    ASSERT_EQ (dragged.size(), 1);
    const juce::File file (dragged[0]);
    EXPECT_EQ (file.getFileName(), "Out Of Here.syx");
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    // The file must be byte-equal to writeSingle for the record with location group 2, program 0,
    // and named after the program with .syx.
    const auto expected = ProgramFile::writeSingle (namedRecord ("Out Of Here"), 2, 0);
    EXPECT_EQ (std::vector<uint8_t> ((const uint8_t*) bytes.getData(), (const uint8_t*) bytes.getData() + bytes.getSize()),
               std::vector<uint8_t> (expected.begin(), expected.end()));

    // A further move during the same press must not produce a second file.
    grid.mouseDrag (MouseEvents::drag (grid, 60.0f, 5.0f, -60.0f, 20.0f));
    EXPECT_EQ (dragged.size(), 1) << "once per press";
    grid.mouseUp (MouseEvents::at (grid, -60.0f, 20.0f));
}
