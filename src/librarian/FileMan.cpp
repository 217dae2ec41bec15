/*
 * Runs the librarian's non-blocking file dialogs and reads the picked file. chooseFile looks up
 * the kind's title and patterns in a fixed table and hands a Request to the injected chooser. On a
 * confirmed answer it stores chosenPath and remembers the file's folder in a process-wide map
 * shared by every FileMan and guarded by a mutex. openAndRead chains chooseFile, then readChosen
 * (bytes into fileData, or a refusal), then a caller's parser; loadProgramFile and loadGroupFile
 * are such parsers that also clamp out-of-range values and count them in corrected. Answers that
 * arrive after destruction are dropped through the shared alive flag.
 */
#include "librarian/FileMan.h"
#include "model/ParTable.h"

#include "store/SafeFile.h"
#include "store/SettingsFolder.h"
#include "store/SharedFile.h"

#include <map>
#include <mutex>

namespace
{
// Built once on first use. findKind hands out pointers into this table, and they stay valid for
// the life of the process.
const std::vector<FileMan::Dialog>& kinds()
{
    static const std::vector<FileMan::Dialog> table {
        { 1, "Load Single Prophet~5/10 Program", { "*.p5_p", "*.syx" } },
        { 2, "Load Prophet~5/10 Main Settings", { "*.p5_m" } },
        { 3, "Load Prophet~5/10 Program Group", { "*.p5_b", "*.syx" } },
        { 4, "Load Prophet~5/10 Program Library", { "*.p5_l", "*.p5_b", "*.syx" } },
        { 5, "Load Sequence Templates", { "*.p5sq" } },
        { 6, "Load Prophet~5/10 Data", { "*.ph_5" } },
        { 7, "Load Sysex File", { "*.syx" } },
        { 10, "Load Preset bank file (.fxb)", { "*.fxb" } },
        { 11, "Load Preset file (.fxp)", { "*.fxp" } },
        { 101, "Save Prophet~5/10 Program", { "*.p5_p", "*.syx" } },
        { 102, "Save Prophet~5/10 Main Settings", { "*.p5_m" } },
        { 103, "Save Prophet~5/10 Program Group", { "*.p5_b", "*.syx" } },
        { 104, "Save Prophet~5/10 Program Library", { "*.p5_l" } },
        { 105, "Save Sequence Templates", { "*.p5sq" } },
        { 106, "Save Prophet~5/10 Data", { "*.ph_5" } },
        { 110, "Save Preset bank file (.fxb)", { "*.fxb" } },
        { 111, "Save Preset file (.fxp)", { "*.fxp" } },
    };
    return table;
}
}

const FileMan::Dialog* FileMan::findKind (int number)
{
    // A linear search. A number not in the table, such as 8 or 108, gives nullptr, and chooseFile
    // then reports false.
    for (const auto& k : kinds())
        if (k.number == number)
            return &k;
    return nullptr;
}

juce::String FileMan::filterText (const juce::StringArray& patternsToJoin, Mode mode)
{
    // For {"*.p5_p", "*.syx"}, a save dialog gets "*.p5_p;*.syx" and an open dialog gets
    // "*.p5_p;*.syx;". An empty list gives empty text in both modes.
    if (mode == Mode::save)
        return patternsToJoin.joinIntoString (";");

    juce::String text;
    for (const auto& p : patternsToJoin)
        text << p << ";";
    return text;
}

juce::String FileMan::withSaveExtension (const juce::String& path, const juce::StringArray& patternsToUse)
{
    // The extension counts from the last dot after the last separator, the dot included.
    const auto separator = juce::jmax (path.lastIndexOfChar ('/'), path.lastIndexOfChar ('\\'));
    const auto dot = path.lastIndexOfChar ('.');
    const auto extensionLength = dot > separator ? path.length() - dot : 0;
    // A path ending in a bare dot, such as "/x/Bass.", has an extension of length 1 and becomes
    // "/x/Bass..p5_l". With no patterns, the path stays as typed.
    if (extensionLength >= 3 || patternsToUse.isEmpty())
        return path;
    return path + patternsToUse[0].trimCharactersAtStart ("*");
}

juce::File FileMan::defaultLibraryFile()
{
    return SettingsFolder::folder().getChildFile (SettingsFolder::libraryFileName);
}

ProgramFile::Form FileMan::formOf (const juce::File& file)
{
    return file.hasFileExtension ("syx") ? ProgramFile::Form::syx : ProgramFile::Form::own;
}

namespace
{
struct Folders
{
    std::mutex lock;
    std::map<int, juce::File> byKind;
};

// A function-local static shared by every FileMan in the process. Every access to it, whether in
// lastFolder, forgetFolders or the chooser's answer, holds its lock.
Folders& folders()
{
    static Folders f;
    return f;
}

/** Save and open dialogs of one kind share a folder. */
int folderKey (int dialogNumber) { return dialogNumber % FileMan::saveKindOffset; }
}

juce::File FileMan::lastFolder (Kind kind)
{
    auto& f = folders();
    const std::scoped_lock hold (f.lock);
    // Falls back to Documents both for a kind never used and for a remembered folder that is no
    // longer a directory.
    if (const auto it = f.byKind.find (folderKey (kind)); it != f.byKind.end() && it->second.isDirectory())
        return it->second;
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

void FileMan::forgetFolders()
{
    auto& f = folders();
    const std::scoped_lock hold (f.lock);
    f.byKind.clear();
}

FileMan::FileMan (Chooser chooserToUse) : chooser (std::move (chooserToUse)) {}

// Clearing the shared flag makes a chooser that answers later return at once, without touching
// this object.
FileMan::~FileMan()
{
    *alive = false;
}

void FileMan::chooseFile (Mode mode, Kind kind, const juce::String& defaultFileName, std::function<void (bool)> done)
{
    // Cleared first, so an unknown kind or a missing chooser leaves no refusal or patterns from an
    // earlier call.
    refusal.clear();
    patterns.clear();
    const auto* k = findKind (dialogNumber (mode, kind));
    if (k == nullptr || chooser == nullptr)
    {
        done (false);
        return;
    }
    title = k->title;
    patterns = k->patterns;

    Request request;
    request.mode = mode;
    request.title = title;
    request.filter = filterText (patterns, mode);
    // Opening starts in the remembered folder itself; saving proposes the default name inside it.
    request.initialFile = lastFolder (kind);
    if (mode == Mode::save)
        request.initialFile = request.initialFile.getChildFile (defaultFileName);

    confirmed = false;
    // The lambda holds its own copy of alive, so the check still works after this object is gone.
    // The lambda reads this only after that check.
    chooser (request, [this, mode, kind, alive = alive, done = std::move (done)] (const juce::File& picked)
    {
        if (! *alive)
            return;
        // An empty File means the user cancelled: done(false) is called, and both chosenPath and
        // the remembered folder stay as they were.
        confirmed = picked != juce::File();
        if (! confirmed)
        {
            done (false);
            return;
        }
        chosenPath = picked.getFullPathName();
        {
            auto& f = folders();
            const std::scoped_lock hold (f.lock);
            // The folder is recorded before any extension is added, so a save typed as "Bass"
            // still records where it went.
            f.byKind[folderKey (kind)] = picked.getParentDirectory();
        }
        // The extension rule applies only when saving; an opened path stays exactly as picked.
        if (mode == Mode::save)
            chosenPath = withSaveExtension (chosenPath, patterns);
        done (true);
    });
}

void FileMan::openAndRead (Kind kind, std::function<bool (const juce::File&)> read, std::function<void (bool)> done)
{
    chooseFile (Mode::open, kind, {}, [this, read = std::move (read), done = std::move (done)] (bool chosen)
    {
        if (! chosen)
            return done (false);

        // A read failure ends the chain with done(false) before read is called, and refusal holds
        // the reason.
        if (! readChosen())
            return done (false);
        // The caller's parser reads the bytes from fileData, and its result is what done receives.
        done (read (juce::File (chosenPath)));
    });
}

bool FileMan::readChosen()
{
    const juce::File file (chosenPath);
    auto read = SharedFile::readPicked (file);
    fileData = std::move (read.bytes);
    refusal.clear();
    // The size check comes first because a file that is too large has no bytes read. The integer
    // division rounds the megabytes shown down.
    if (read.tooLarge)
        refusal = "NOT READ: " + file.getFileName() + " is larger than " + juce::String (SharedFile::largestFile / (1024 * 1024))
                + " MB, more than any file this editor writes";
    else if (! read.exists || read.failed)
        refusal = "NOT READ: " + file.getFileName() + " could not be read";
    // Success means exactly that no refusal was set.
    return refusal.isEmpty();
}

juce::String FileMan::correctedText (int count)
{
    // A count of 1 gives the singular text; any other count, 0 included, gives the plural.
    return count == 1 ? "1 value above its range set to the maximum"
                      : juce::String (count) + " values above their range set to the maximum";
}

void FileMan::loadProgramFile (std::function<void (bool)> done)
{
    // Reset before the dialog, so a cancelled or failed load leaves no message or count from an
    // earlier load.
    sysexMessage.clear();
    corrected = 0;
    openAndRead (program, [this] (const juce::File& file)
    {
        const auto single = ProgramFile::readSingle (fileData.getData(), fileData.getSize(), formOf (file));
        if (! single)
            return false;

        sysexMessage = single->message;
        auto record = single->record;
        // correctOutOfRange clamps the copy of the record and returns how many values it changed.
        // parsedProgram receives the clamped record.
        corrected = ParTable::correctOutOfRange (record);
        parsedProgram.setRaw (record.data());
        parsedProgram.getName();
        return true;
    }, std::move (done));
}

void FileMan::loadGroupFile (std::function<void (bool)> done)
{
    groupRecords.clear();
    corrected = 0;
    openAndRead (programGroup, [this] (const juce::File& file)
    {
        // Each record is clamped in place and corrected sums across the group: two records with 2
        // and 1 corrections give 3.
        groupRecords = ProgramFile::readGroup (fileData.getData(), fileData.getSize(), formOf (file));
        for (auto& record : groupRecords)
            corrected += ParTable::correctOutOfRange (record);
        // A file yielding no records counts as a failed load.
        return ! groupRecords.empty();
    }, std::move (done));
}
