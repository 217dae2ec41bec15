#pragma once

#include "groups/Bank_Program.h"
#include "librarian/ProgramFile.h"
#include "librarian/RecordIndex.h"
#include "model/DSI_Program.h"
#include "model/ProgramSysex.h"
#include "store/SharedFile.h"

#include <juce_core/juce_core.h>

#include <array>
#include <future>
#include <optional>
#include <string>
#include <vector>

/** The program library without its pixels: the records, the records read by the last import,
    the rows the list shows, the category counts, and the rule of every command of the library's
    panel. The panel asks the questions (file dialogs, prompts) and hands the answers in; the
    model never waits for the user.

    The library has no size limit, so nothing here compares every record with every other:
    imports find duplicates by hash, and rebuilding the rows and counts is one pass. */
class LibraryModel
{
public:
    using Record = ProgramSysex::Record;

    static constexpr int nameOffset = 65;
    static constexpr int nameLength = 16;
    static constexpr int categoryOffset = DSI_Program::categoryOffset;
    static constexpr int chooserCategories = 20; // the chooser's cells 0..19
    static constexpr int allCell = 27;           // the chooser's "ALL"
    static constexpr int promptCategories = 26;  // what the prompts' category box offers

    enum class Filter
    {
        all,
        category
    };

    /** What an import asks of the panel next. */
    enum class Merge
    {
        nothing,   // no prompt: nothing was read that could be merged
        replaced,  // the library was empty and now holds the records read
        askAppend  // ask "Append Programs?", then `mergePending`
    };

    enum class MergeMode
    {
        append,
        replace
    };

    /** `defaultFile` is where the library is kept between uses of the plug-in. */
    explicit LibraryModel (juce::File defaultFile);

    /** Brings the default library file in step a last time, when it was loaded. */
    ~LibraryModel();

    LibraryModel (const LibraryModel&) = delete;
    LibraryModel& operator= (const LibraryModel&) = delete;

    // --- records ----------------------------------------------------------------------------------
    int size() const noexcept { return (int) library.size(); }
    const std::vector<Record>& records() const noexcept { return library; }
    /** The records of the last import not yet merged. */
    const std::vector<Record>& pendingSet() const noexcept { return pending; }

    /** Is an identical record (all 128 bytes) in the library? */
    bool contains (const Record& record) const noexcept;

    // --- view ---------------------------------------------------------------------------------------
    int numRows() const noexcept { return (int) rows.size(); }
    /** The library index shown in each row, in library order. */
    const std::vector<int>& view() const noexcept { return rows; }
    Filter filterMode() const noexcept { return filter; }
    uint8_t filterCategory() const noexcept { return category; }

    /** Shows, within the category filter, only the records whose displayed name holds `text`, in
        any case; an empty text narrows nothing. A text that holds the one before (the next
        keystroke, most often) looks only at the rows shown; any other looks at every record. The
        category counts stay the library's. */
    void setNameFilter (const juce::String& text);
    /** The name filter as given. */
    const juce::String& nameFilter() const noexcept { return nameText; }

    /** Library records per value of the category byte, every value a byte can hold. */
    const std::array<int, 256>& categoryCounts() const noexcept { return counts; }

    int selectedRow() const noexcept { return selection; }
    /** The library index of the selected row; -1 for none. */
    int selectedRecord() const noexcept;

    /** Selects a row and gives the record to install as the current program; a row outside the
        view clears the selection and installs nothing. */
    std::optional<Record> select (int row);

    /** Up (-1) and Down (+1): moves the selection one row; past either end nothing changes. */
    std::optional<Record> moveSelection (int step);

    // --- what the panel shows -------------------------------------------------------------------
    bool canSave() const noexcept { return ! rows.empty(); }
    bool canClearAll() const noexcept { return ! rows.empty(); }
    bool canRename() const noexcept { return selectedRecord() >= 0; }
    bool canDelete() const noexcept { return selectedRecord() >= 0; }

    /** The filter category's name, or nothing while every record is shown. */
    juce::String filterLabel() const;
    /** "NOT ASSIGNED" (category 0), the other category names in upper case, "ALL"; nothing for a hidden cell. */
    static juce::String cellCaption (int cell);
    /** A category's count, empty when 0; "Size: " and the library size under "ALL". */
    juce::String countText (int cell) const;

    juce::String deletePrompt() const;
    juce::String renamePrompt() const;
    juce::String alreadyExistsText (const Record& current) const;

    // --- names ---------------------------------------------------------------------------------------
    /** The 16 name characters, a byte outside 32..127 shown as "A". */
    static juce::String displayName (const Record& record);
    /** The displayed name without its trailing spaces, as prompts quote it. */
    static juce::String quotedName (const Record& record);
    /** The text cut or padded to 16 characters; a character outside codes 20..159 becomes a space. */
    static void writeName (Record& record, const juce::String& text);
    /** What the program name prompt stores: "Untitled" for an empty text. */
    static juce::String nameToStore (const juce::String& typed);

    // --- LOAD ------------------------------------------------------------------------------------------
    /** "From Library File": the whole file's bytes; a ".syx" file gives its dumps. */
    Merge loadLibraryFile (const void* data, size_t size, ProgramFile::Form form);
    /** "From Program Group File": the records read, none when the file could not be read. */
    Merge loadGroupFile (const std::vector<Record>& groupRecords);
    /** "Load From " a program group of the instrument's memory, and "Import from the Preset Bank". */
    Merge loadGroup (const Bank_Program& group);

    /** How many records an import added, and how many it left out as the library held them. */
    struct Added
    {
        int added = 0, already = 0;
        /** "12 added, 3 already in the library". */
        juce::String text() const;
    };

    /** The answer to "Append Programs?" (and to "Save the Current Library?" for a replace). The
        pending records move into the library, an append leaving out those it holds already, byte
        for byte; the pending set is then empty. */
    Added mergePending (MergeMode mode);
    /** What the last merge added. */
    const Added& lastImport() const noexcept { return lastAdded; }

    // --- SAVE, CLEAR ALL -------------------------------------------------------------------------------
    /** The library file's bytes; empty for an empty library. */
    juce::MemoryBlock fileBytes() const;
    /** Replaces `file` with the library in one step. False when nothing was written: the library
        is empty, or the write failed and the former file stays whole. */
    bool saveTo (const juce::File& file) const;

    /** Whether CLEAR ALL asks "Save Current Library?" first. */
    bool clearAllAsks() const noexcept { return ! library.empty(); }
    void clearAll();

    // --- undo of the changes that replace the whole library -------------------------------------
    /** A replace by LOAD or a CLEAR ALL can be taken back, and then done again, until the library
        changes otherwise: the library as it was is kept meanwhile. */
    bool canUndo() const noexcept { return kept && ! undone; }
    bool canRedo() const noexcept { return kept && undone; }
    /** Swaps the library with the one the last replace or clear took the place of. */
    bool undo();
    bool redo();
    /** What the last undoable change was: "Clear All" or "Replace Library". */
    const juce::String& undoName() const noexcept { return previousName; }
    /** "81 programs cleared — Ctrl+Z to undo", "81 programs replaced by 40 — Ctrl+Z to undo". */
    juce::String undoableText() const;

    // --- RENAME, DELETE, ADD CURRENT ---------------------------------------------------------------
    /** OK of the rename prompt: a non-empty text names the selected record and the category is
        stored with it; the filter stays. Returns whether anything changed. */
    bool renameSelected (const juce::String& typed, int newCategory);

    /** OK of the delete prompt. */
    bool deleteSelected();

    /** OK of "Program name:": the current program with the chosen name and category joins the
        library unless it is already there; when the view shows it, its row is selected and the
        record to install is returned. */
    std::optional<Record> addCurrent (Record current, const juce::String& typed, int newCategory);

    // --- category chooser ------------------------------------------------------------------------------
    /** Cells 0..19 show one category, "ALL" every record; other cells do nothing. */
    void chooseCell (int cell);

    // --- the default library file ------------------------------------------------------------------
    /** Reads the default library file (a missing one leaves the library empty) and from then on
        keeps it in step with the file (see `syncDefaultLibrary`). A file that is there but could
        not be read, or is larger than any library the editor writes, is never written over. What
        `preloadDefaultLibrary` read is taken, once it is read. */
    void loadDefaultLibrary();
    /** Starts reading the default library file on a thread of its own, so that the library window
        opens on it at once however large it is; nothing when it is loaded or being read already. */
    void preloadDefaultLibrary();
    /** Whether `loadDefaultLibrary` was done. */
    bool isDefaultLibraryLoaded() const noexcept { return defaultTaken; }

    struct Synced
    {
        bool ok = true;
        juce::String reason;   // why not, when not ok
        bool taken = false;    // another instance's additions or deletions came in: the list is new
    };

    /** Every instance shares the default library: what this one added and deleted since it last
        read or wrote the file is laid onto the file as it is now, and what the others did is taken
        in. Nothing is written while nothing changed; an empty library is written as one. */
    Synced syncDefaultLibrary();
    /** Whether a sync has something to do: this library or the file changed. */
    bool defaultLibraryOutOfStep() const;
    const juce::File& getDefaultFile() const noexcept { return shared.getFile(); }

private:
    void readIntoPending (const uint8_t* bytes, size_t count);
    Merge merge();
    /** After any change of the records: refreshes their categories, then rebuilds. */
    void recordsChanged (Filter newFilter, uint8_t newCategory, bool keepUndo = false);
    /** Rows and counts from the categories and the folded names, so a filter change never walks
        the records. */
    void rebuild (Filter newFilter, uint8_t newCategory);
    /** The name filter folded as the names are; empty for none. */
    using FoldedName = std::array<char, (size_t) nameLength>;
    static std::string fold (const juce::String& text);
    void foldNames();
    bool nameHolds (size_t index, const std::string& folded) const noexcept;

    /** The default file as read, the records it holds and a second copy of them for `base`. */
    struct DefaultRead
    {
        bool writable = false;
        std::vector<Record> records, base;
    };
    static DefaultRead readDefault (SharedFile& file);

    SharedFile shared;
    bool defaultLoaded = false, defaultTaken = false;
    std::vector<Record> base; // the default file as this instance last read or wrote it
    bool changedSinceSync = false;

    /** Before a replace or a clear: keeps the library as it is, for undo. */
    void keepForUndo (const char* name);
    /** The library changed otherwise: the kept one can no longer come back. */
    void dropUndo();
    bool swapKept (bool toUndone);

    std::vector<Record> library, pending;
    std::vector<Record> previous; // what the last replace or clear took the place of
    juce::String previousName;
    bool kept = false, undone = false;
    size_t previousSize = 0, replacedBy = 0; // for the status line, as the change left them
    RecordIndex pendingIndex;
    Added lastAdded;

    std::vector<uint8_t> categories; // byte 93 of each record, in library order
    std::vector<FoldedName> foldedNames; // each record's displayed name in lower case, in library order
    bool namesFolded = false;
    juce::String nameText;
    std::string needle; // nameText folded
    std::vector<int> rows;
    Filter filter = Filter::all;
    uint8_t category = 0;
    std::array<int, 256> counts {};
    int selection = -1;

    // last, so that it is waited for before anything it reads goes
    std::future<DefaultRead> preload;
};
