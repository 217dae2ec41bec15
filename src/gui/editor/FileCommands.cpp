/*
 * Turns FileMan's dialogs and parsing into editor actions. FileMan fills chosenPath,
 * parsedProgram, groupRecords, corrected, refusal and confirmed, and each callback here turns them
 * into a store on the engine, a group replacement recorded in the sound history, or a written
 * file, then reports the result on the status line. Every dialog passes through choose, so a
 * dropped file set by withFile, or a test's chooseFile, answers it in place of the native chooser.
 * loadDropped sorts a dropped file by its DroppedFile kind and sends it to the same load commands
 * or to the library window's views.
 */
#include "gui/editor/FileCommands.h"
#include "groups/ProgramLocation.h"
#include "gui/editor/MainComp.h"
#include "gui/librarian/GroupMenus.h"
#include "gui/librarian/Lib_Manager_Win.h"
#include "librarian/DroppedFile.h"
#include "midi/SoundHistory.h"
#include "plugin/MorvexAudioProcessor.h"
#include "store/SharedFile.h"

#include <utility>

FileCommands::FileCommands (MainComp& e) : editor (e), engine (e.getEngine())
{
}

void FileCommands::choose (const FileMan::Request& request, std::function<void (const juce::File&)> done)
{
    // std::exchange clears answerNext before done runs, so one dropped file answers one dialog and
    // no more.
    if (answerNext != juce::File())
        return done (std::exchange (answerNext, juce::File()));
    if (chooseFile)
        chooseFile (request, std::move (done));
    else
        nativeFileChooser.choose (request, std::move (done));
}

void FileCommands::notFound()
{
    // A refusal is reported first; with no refusal and no confirmed choice, nothing is shown.
    if (fileMan.refusal.isNotEmpty())
        editor.showNotice (fileMan.refusal);
    else if (fileMan.confirmed)
        editor.showNotice ("NO PROGRAM FOUND IN " + juce::File (fileMan.chosenPath).getFileName());
}

void FileCommands::loadProgramFile()
{
    fileMan.loadProgramFile ([this] (bool loaded)
    {
        if (! loaded)
            return notFound();
        // Unlike loadProgramInto, this store passes false with group and index 0, and marks the
        // source as a file.
        engine.storeProgram (false, 0, 0, fileMan.parsedProgram.getData(), InstrumentSync::Origin::user, StoredSource::from (StoredSource::file));
        editor.showNotice (loadedText());
    });
}

juce::String FileCommands::loadedText() const
{
    const auto text = "LOADED " + juce::File (fileMan.chosenPath).getFileName();
    // The number of corrected values is appended only when FileMan corrected any.
    return fileMan.corrected > 0 ? text + ": " + FileMan::correctedText (fileMan.corrected) : text;
}

void FileCommands::saveProgramFile()
{
    const auto record = engine.getCurrentSound().withEdits();
    const auto group = engine.getCurrentBank(), index = engine.getCurrentProgram();
    // The slot counts as stored only when it is a valid location and the bank's record there
    // equals the sound with its edits; any edit turns this false, and the file is then addressed
    // as (-1, -1).
    const auto stored = ProgramLocation::isValid (group, index) && engine.getInstrumentBank (group).programRecord (index) == record;
    saveProgram (record, stored ? group : -1, stored ? index : -1);
}

void FileCommands::saveProgram (const ProgramSysex::Record& record, int group, int index)
{
    const auto name = Bank_Program::nameFrom (record).trim();
    // An empty or blank name is offered as "Untitled". The record, group and index are captured by
    // value because the callback runs once the dialog has been answered.
    fileMan.chooseFile (FileMan::Mode::save, FileMan::program, name.isEmpty() ? "Untitled" : name, [this, record, group, index] (bool chosen)
    {
        if (chosen)
            writeUserFile (ProgramFile::writeSingle (record, group, index));
    });
}

void FileCommands::loadProgramInto (int group, int index)
{
    fileMan.loadProgramFile ([this, group, index] (bool loaded)
    {
        if (! loaded)
            return notFound();
        engine.storeProgram (true, group, index, fileMan.parsedProgram.getData());
        // A clean load stays silent; the status line speaks only when values were corrected.
        if (fileMan.corrected > 0)
            editor.showNotice (loadedText());
    });
}

void FileCommands::loadGroupFile (int group)
{
    fileMan.loadGroupFile ([this, group] (bool loaded)
    {
        if (! loaded)
            return notFound();
        auto& bank = engine.getInstrumentBank (group);
        // At most programsPerGroup records are stored, so a longer file has its extra dumps
        // ignored, and a shorter one replaces only the first `count` slots.
        const auto count = juce::jmin ((int) fileMan.groupRecords.size(), ProgramLocation::programsPerGroup);
        const auto file = juce::File (fileMan.chosenPath).getFileName();
        const auto name = ProgramLocation::groupName (group);
        // The stores run inside replaceStored so that the history can undo them; `changed` decides
        // whether the notice is given in its undoable form.
        const auto changed = editor.getProcessor().getSoundHistory().replaceStored (group, "Load " + file + " Into " + name, [&]
        {
            for (int k = 0; k < count; ++k)
                bank.storeProgram (k, fileMan.groupRecords[(size_t) k]);
            engine.getGroupKnowledge().forget (group); // the file's programs, not the instrument's
        });
        // Called after the replacement, so the group manager reads the new programs.
        editor.getGroupManagerControl().groupsReplaced();
        auto text = juce::String (count) + " programs of " + name + " replaced from " + file;
        if (fileMan.corrected > 0)
            text << ": " << FileMan::correctedText (fileMan.corrected);
        editor.showNotice (changed ? SoundHistory::undoableText (text) : loadedText());
    });
}

void FileCommands::saveGroupFile (int group)
{
    fileMan.chooseFile (FileMan::Mode::save, FileMan::programGroup, ProgramLocation::groupName (group), [this, group] (bool chosen)
    {
        if (! chosen)
            return;
        std::vector<ProgramSysex::Record> records;
        // The group is read when the file has been chosen, not when the dialog opened, so edits
        // made while it was open are included.
        for (int i = 0; i < ProgramLocation::programsPerGroup; ++i)
            records.push_back (engine.getInstrumentBank (group).programRecord (i));
        writeUserFile (ProgramFile::writeGroup (group, records));
    });
}

void FileCommands::writeUserFile (const std::vector<uint8_t>& bytes)
{
    const juce::File file (fileMan.chosenPath);
    // writeFile is the replaceable member, SafeFile::replaceWith unless a test swaps it.
    if (writeFile (file, bytes.data(), bytes.size()))
        editor.showNotice ("SAVED " + file.getFileName());
    else
        editor.showNotice ("NOT SAVED: " + file.getFileName() + " COULD NOT BE WRITTEN");
}

//==============================================================================
void FileCommands::withFile (const juce::File& file, const std::function<void()>& command)
{
    // Only a dialog that the command opens before it returns takes this answer.
    answerNext = file;
    command();
    answerNext = juce::File(); // a command that asked nothing leaves no answer for the next dialog
}

void FileCommands::loadDropped (const juce::File& file, DropTarget target)
{
    const auto read = SharedFile::readPicked (file);
    // A missing, unreadable or oversized file stops here with a notice, before its kind is
    // examined.
    if (! read.exists || read.failed || read.tooLarge)
        return editor.showNotice ("NOT LOADED: " + file.getFileName() + (read.tooLarge ? " is larger than any Prophet-5/10 file" : " could not be read"));

    auto& overlays = editor.getOverlays();
    // Opens the library overlay first, then returns its content, or null when no window came up.
    const auto libraryWindow = [&overlays]() -> Lib_Manager_Comp*
    {
        overlays.open (OverlayHost::library);
        auto* window = overlays.getLibraryWindow();
        return window != nullptr ? &window->getContent() : nullptr;
    };
    const auto importToLibrary = [&] (int source)
    {
        if (auto* content = libraryWindow())
        {
            content->showLibrary();
            if (auto* library = content->getLibrary())
                withFile (file, [library, source] { library->loadMenuChosen (source); });
        }
    };

    const auto kind = DroppedFile::kindOf (file, read.bytes.getData(), read.bytes.getSize());
    // Only these three kinds hold programs that the library can import.
    const auto programs = kind == DroppedFile::Kind::program || kind == DroppedFile::Kind::group || kind == DroppedFile::Kind::library;
    // the library takes them all in, a single program as a group of one
    if (target == DropTarget::library && programs)
        return importToLibrary (kind == DroppedFile::Kind::library ? LibClass::fromLibraryFile : LibClass::fromGroupFile);

    switch (kind)
    {
        case DroppedFile::Kind::program:
            withFile (file, [this] { loadProgramFile(); });
            break;

        case DroppedFile::Kind::group:
        {
            // which group the programs go into is the musician's to say
            juce::PopupMenu menu;
            menu.addSectionHeader ("Load " + file.getFileName() + " into");
            // Item ids are g + 1 because id 0 means the menu was dismissed.
            for (int g = 0; g < ProgramLocation::numGroups; ++g)
                menu.addItem (g + 1, ProgramLocation::groupName (g));
            editor.showMenu (menu, nullptr, [this, file] (int id)
            {
                // A dismissal gives id 0, so group -1, which isValid rejects, and nothing loads.
                if (ProgramLocation::isValid (id - 1, 0))
                    withFile (file, [this, id] { loadGroupFile (id - 1); });
            });
            break;
        }

        case DroppedFile::Kind::library:
            importToLibrary (LibClass::fromLibraryFile);
            break;

        case DroppedFile::Kind::preset:
        case DroppedFile::Kind::presetBank:
        {
            // The kind alone decides whether the preset bank loads a whole bank file or a single
            // preset file.
            const auto bank = kind == DroppedFile::Kind::presetBank;
            if (auto* content = libraryWindow())
            {
                content->showPresetBank();
                if (auto* presets = content->getPresetBank())
                    withFile (file, [presets, bank] { presets->loadMenuChosen (bank ? Plugin_Bank::loadBankFile : Plugin_Bank::loadPresetFile); });
            }
            break;
        }

        case DroppedFile::Kind::none:
            editor.showNotice ("NOT LOADED: " + file.getFileName() + " holds no Prophet-5/10 program");
            break;
    }
}

juce::File FileCommands::dragFolder()
{
    // One fixed folder in the temporary directory, so a later drag of a program with the same name
    // overwrites the earlier file.
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Prophet 5 Morvex drags");
}

void FileCommands::dragProgramOut (const ProgramSysex::Record& record, int group, int index)
{
    const auto name = Bank_Program::nameFrom (record).trim();
    // The name is made legal for a file; a blank name becomes "Untitled.syx".
    const auto file = dragFolder().getChildFile (juce::File::createLegalFileName (name.isEmpty() ? "Untitled" : name) + ".syx");
    const auto bytes = ProgramFile::writeSingle (record, group, index);
    // Either failure, creating the folder or writing the file, gives a notice and starts no drag.
    if (! dragFolder().createDirectory() || ! writeFile (file, bytes.data(), bytes.size()))
        return editor.showNotice ("NOT DRAGGED: " + file.getFileName() + " could not be written");
    dragFilesOut ({ file.getFullPathName() });
}
