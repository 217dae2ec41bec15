#pragma once

#include "gui/editor/NativeFileChooser.h"
#include "librarian/FileMan.h"
#include "model/ProgramSysex.h"
#include "store/SafeFile.h"

#include <functional>

class MainComp;
class MidiCntrState;

/** The editor's file commands: a program to and from a file (FILE, the group manager's program
    menu), a group to and from a file (the group manager's FILE menu), and the dialogs of the
    editor and its windows. What went wrong, or what was done, is told on the status line.
    Message thread only. */
class FileCommands
{
public:
    explicit FileCommands (MainComp& editor);

    /** When set, answers the file dialogs instead of the user (tests). */
    FileMan::Chooser chooseFile;
    /** How a file the user saves is written: whole or not at all (tests make it fail). */
    std::function<bool (const juce::File&, const void*, size_t)> writeFile = SafeFile::replaceWith;

    /** Every file dialog of the editor and its windows: the test's answer, or the platform's. */
    void choose (const FileMan::Request& request, std::function<void (const juce::File&)> done);

    /** FILE › Load Single Program: the file's program becomes the sound, stored nowhere. */
    void loadProgramFile();
    /** FILE › Save: the sound with its edits; addressed to the current slot when it is that
        slot's program as stored, else as the edit buffer, so that sending the file never
        overwrites a slot it did not come from. */
    void saveProgramFile();
    /** Saves one program, addressed to (group, index) when valid. */
    void saveProgram (const ProgramSysex::Record& record, int group, int index);
    /** A program file into the mirror's slot. */
    void loadProgramInto (int group, int index);
    /** A group file into the mirror's group: a file of more than 40 dumps fills the group and
        leaves the rest. */
    void loadGroupFile (int group);
    void saveGroupFile (int group);

    /** A file dropped on the editor, loaded as the FILE command for its kind loads it: a program
        becomes the sound, a group goes into the group the musician picks from a menu, a library
        is imported into the library, a preset or a preset bank goes to the preset bank. A file
        with no program of this instrument loads nothing, and the status line says so. Dropped on
        the library window, programs, groups and libraries are all imported into the library. */
    enum class DropTarget { editor, library };
    void loadDropped (const juce::File& file, DropTarget target = DropTarget::editor);

    /** A program dragged out of a list: a ".syx" file of it, named after it, addressed to its slot
        when it has one (group and index valid), dragged to wherever the musician lets go. */
    void dragProgramOut (const ProgramSysex::Record& record, int group, int index);
    /** Starts the platform's drag of these files (tests catch it instead). */
    std::function<void (const juce::StringArray&)> dragFilesOut = [] (const juce::StringArray& paths)
    {
        juce::DragAndDropContainer::performExternalDragDropOfFiles (paths, false);
    };
    /** Where dragged-out files are written. */
    static juce::File dragFolder();

private:
    /** Writes a file the user chose, and says whether it worked. */
    void writeUserFile (const std::vector<uint8_t>& bytes);
    void notFound();
    juce::String loadedText() const;

    /** Runs a command with its file dialog answered by `file`, as if the musician had picked it. */
    void withFile (const juce::File& file, const std::function<void()>& command);

    MainComp& editor;
    MidiCntrState& engine;
    juce::File answerNext; // a dropped file: the next dialog's answer
    NativeFileChooser nativeFileChooser;
    FileMan fileMan { [this] (const FileMan::Request& r, std::function<void (const juce::File&)> done) { choose (r, std::move (done)); } };

    JUCE_DECLARE_NON_COPYABLE (FileCommands)
};
