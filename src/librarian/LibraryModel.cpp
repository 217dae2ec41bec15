#include "librarian/LibraryModel.h"
#include "librarian/LibraryFile.h"
#include "librarian/LibraryMerge.h"
#include "model/ValueFormat.h"
#include "store/SafeFile.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

static_assert (sizeof (ProgramSysex::Record) == ProgramSysex::recordSize, "records are read from bytes back to back");

LibraryModel::LibraryModel (juce::File file)
    : shared (std::move (file))
{
}

LibraryModel::~LibraryModel()
{
    if (defaultLoaded)
        syncDefaultLibrary();
}

bool LibraryModel::contains (const Record& record) const noexcept
{
    return std::find (library.begin(), library.end(), record) != library.end();
}

int LibraryModel::selectedRecord() const noexcept
{
    return juce::isPositiveAndBelow (selection, (int) rows.size()) ? rows[(size_t) selection] : -1;
}

std::optional<LibraryModel::Record> LibraryModel::select (int row)
{
    if (! juce::isPositiveAndBelow (row, (int) rows.size()))
    {
        selection = -1;
        return std::nullopt;
    }

    selection = row;
    return library[(size_t) rows[(size_t) row]];
}

std::optional<LibraryModel::Record> LibraryModel::moveSelection (int step)
{
    const auto row = selection + step;
    if (! juce::isPositiveAndBelow (row, (int) rows.size()))
        return std::nullopt;

    return select (row);
}

juce::String LibraryModel::filterLabel() const
{
    return filter == Filter::category ? ValueFormat::categoryName (category) : juce::String();
}

juce::String LibraryModel::cellCaption (int cell)
{
    if (cell == 0)
        return "NOT ASSIGNED";
    if (juce::isPositiveAndBelow (cell, chooserCategories))
        return ValueFormat::categoryName (cell).toUpperCase();
    return cell == allCell ? "ALL" : "";
}

juce::String LibraryModel::countText (int cell) const
{
    if (cell == allCell)
        return "Size: " + juce::String (size());
    if (! juce::isPositiveAndBelow (cell, chooserCategories) || counts[(size_t) cell] == 0)
        return {};
    return juce::String (counts[(size_t) cell]);
}

juce::String LibraryModel::deletePrompt() const
{
    const auto index = selectedRecord();
    return index < 0 ? juce::String() : "Delete " + quotedName (library[(size_t) index]) + " ?";
}

juce::String LibraryModel::renamePrompt() const
{
    const auto index = selectedRecord();
    return index < 0 ? juce::String() : "Rename " + quotedName (library[(size_t) index]) + ":";
}

juce::String LibraryModel::alreadyExistsText (const Record& current) const
{
    return quotedName (current) + " Program already exists in the library.";
}

juce::String LibraryModel::displayName (const Record& record)
{
    juce::String text;
    for (int i = 0; i < nameLength; ++i)
    {
        const auto byte = record[(size_t) (nameOffset + i)];
        text << juce::String::charToString (byte < 32 || byte > 127 ? (juce::juce_wchar) 'A' : (juce::juce_wchar) byte);
    }
    return text;
}

juce::String LibraryModel::quotedName (const Record& record)
{
    return displayName (record).trimCharactersAtEnd (" ");
}

void LibraryModel::writeName (Record& record, const juce::String& text)
{
    const auto name = text.substring (0, nameLength).paddedRight (' ', nameLength);
    for (int i = 0; i < nameLength; ++i)
    {
        const auto c = name[i];
        record[(size_t) (nameOffset + i)] = (uint8_t) (c >= 20 && c <= 159 ? c : ' ');
    }
}

juce::String LibraryModel::nameToStore (const juce::String& typed)
{
    return typed.isEmpty() ? juce::String ("Untitled") : typed;
}

LibraryModel::Merge LibraryModel::loadLibraryFile (const void* data, size_t size, ProgramFile::Form form)
{
    const auto* bytes = static_cast<const uint8_t*> (data);
    if (bytes == nullptr)
        size = 0;

    // A group file picked in the library dialog holds packed dumps, not records: read as records
    // they would fill the library with garbage. A library file starts with its marker, never F0.
    if (form == ProgramFile::Form::syx || (size > 0 && bytes[0] == ProgramSysex::sysexStart))
        return loadGroupFile (ProgramFile::readGroup (bytes, size, form));

    readIntoPending (bytes + (size > 0 ? LibraryFile::markerSize : 0), LibraryFile::recordsIn (size));
    return merge();
}

LibraryModel::Merge LibraryModel::loadGroupFile (const std::vector<Record>& groupRecords)
{
    readIntoPending (groupRecords.empty() ? nullptr : groupRecords.front().data(), groupRecords.size());
    return merge();
}

LibraryModel::Merge LibraryModel::loadGroup (const Bank_Program& group)
{
    const auto data = group.getGroupData();
    const auto count = std::min ((size_t) Bank_Program::recordsPerGroup, data.size() / (size_t) ProgramSysex::recordSize);
    readIntoPending (data.data(), count);
    return merge();
}

void LibraryModel::readIntoPending (const uint8_t* bytes, size_t count)
{
    pendingIndex.readUnique (bytes, count, pending);
}

LibraryModel::Merge LibraryModel::merge()
{
    // Nothing read must not lead to a replace: the prompts' NO, NO would empty the library.
    if (pending.empty())
        return Merge::nothing;

    if (! library.empty())
        return Merge::askAppend;

    mergePending (MergeMode::replace);
    return Merge::replaced;
}

juce::String LibraryModel::Added::text() const
{
    return juce::String (added) + " added, " + juce::String (already) + " already in the library";
}

LibraryModel::Added LibraryModel::mergePending (MergeMode mode)
{
    Added result;
    // The records move rather than stay behind as a second copy: every import starts by emptying
    // the pending set, so nothing would read them again, and a large library would be held twice.
    if (mode == MergeMode::replace)
    {
        keepForUndo ("Replace Library");
        library.swap (pending);
        result.added = (int) library.size();
        replacedBy = library.size();
    }
    else
    {
        // by hash first: a library of a hundred thousand records is not compared with each one
        std::unordered_multimap<uint64_t, size_t> held;
        held.reserve (library.size());
        for (size_t i = 0; i < library.size(); ++i)
            held.emplace (RecordIndex::hashOf (library[i].data()), i);

        const auto first = library.size();
        for (const auto& record : pending)
        {
            const auto [from, to] = held.equal_range (RecordIndex::hashOf (record.data()));
            const auto there = std::any_of (from, to, [&] (const auto& entry) { return entry.second < first && library[entry.second] == record; });
            if (there)
                ++result.already;
            else
                library.push_back (record);
        }
        result.added = (int) (library.size() - first);
    }

    std::vector<Record>().swap (pending); // its room is given back, however large the import was
    recordsChanged (Filter::all, category, mode == MergeMode::replace);
    lastAdded = result;
    return result;
}

juce::MemoryBlock LibraryModel::fileBytes() const
{
    return LibraryFile::write (library);
}

bool LibraryModel::saveTo (const juce::File& file) const
{
    if (library.empty())
        return false;

    const auto bytes = fileBytes();
    return SafeFile::replaceWith (file, bytes.getData(), bytes.getSize());
}

void LibraryModel::clearAll()
{
    keepForUndo ("Clear All");
    std::vector<Record>().swap (library);
    replacedBy = 0;
    recordsChanged (Filter::all, category, true);
}

void LibraryModel::keepForUndo (const char* name)
{
    // nothing to bring back from an empty library
    if (library.empty())
        return dropUndo();
    previousSize = library.size();
    // moved, not copied: a large library is never held twice over
    previous = std::move (library);
    library.clear();
    kept = true;
    previousName = name;
    undone = false;
}

void LibraryModel::dropUndo()
{
    std::vector<Record>().swap (previous);
    kept = false;
    previousName.clear();
    undone = false;
}

bool LibraryModel::undo()
{
    return swapKept (true);
}

bool LibraryModel::redo()
{
    return swapKept (false);
}

bool LibraryModel::swapKept (bool toUndone)
{
    // undo and redo are the same swap, each allowed only from its own side
    if (! kept || undone == toUndone)
        return false;
    library.swap (previous);
    undone = toUndone;
    recordsChanged (Filter::all, category, true);
    return true;
}

juce::String LibraryModel::undoableText() const
{
    const auto dash = juce::String::charToString (0x2014);
    const auto count = [] (size_t n) { return juce::String ((int) n) + (n == 1 ? " program" : " programs"); };
    if (! kept)
        return {};
    const auto what = replacedBy == 0 ? count (previousSize) + " cleared"
                                      : count (previousSize) + " replaced by " + juce::String ((int) replacedBy);
    return what + " " + dash + " Ctrl+Z to undo";
}

bool LibraryModel::renameSelected (const juce::String& typed, int newCategory)
{
    const auto index = selectedRecord();
    if (index < 0 || typed.isEmpty())
        return false;

    auto& record = library[(size_t) index];
    writeName (record, typed);
    record[(size_t) categoryOffset] = (uint8_t) juce::jlimit (0, 255, newCategory);
    recordsChanged (filter, category);
    return true;
}

bool LibraryModel::deleteSelected()
{
    const auto index = selectedRecord();
    if (index < 0)
        return false;

    library.erase (library.begin() + index);
    recordsChanged (filter, category);
    return true;
}

std::optional<LibraryModel::Record> LibraryModel::addCurrent (Record current, const juce::String& typed, int newCategory)
{
    writeName (current, nameToStore (typed));
    current[(size_t) categoryOffset] = (uint8_t) juce::jlimit (0, 255, newCategory);

    // The program may have become identical to a library record while the prompt was open; then
    // that record is the one selected, not whichever happens to be last.
    auto index = (int) (std::find (library.begin(), library.end(), current) - library.begin());
    if (index == (int) library.size())
        library.push_back (current);

    recordsChanged (filter, category);

    const auto row = std::lower_bound (rows.begin(), rows.end(), index);
    if (row == rows.end() || *row != index)
        return std::nullopt;

    return select ((int) (row - rows.begin()));
}

void LibraryModel::chooseCell (int cell)
{
    if (juce::isPositiveAndBelow (cell, chooserCategories))
        rebuild (Filter::category, (uint8_t) cell);
    else if (cell == allCell)
        rebuild (Filter::all, category);
}

LibraryModel::DefaultRead LibraryModel::readDefault (SharedFile& file)
{
    const auto read = file.read();
    DefaultRead result;
    // A file that is there but could not be read must not be overwritten by whatever the user
    // adds before closing.
    result.writable = ! read.failed && ! read.tooLarge;
    result.records = LibraryFile::read (read.bytes.getData(), read.bytes.getSize());
    result.base = result.records;
    return result;
}

void LibraryModel::preloadDefaultLibrary()
{
    if (defaultTaken || preload.valid())
        return;
    // Only the file is touched there, and nothing else touches it until the read is taken.
    preload = std::async (std::launch::async, [this] { return readDefault (shared); });
}

void LibraryModel::loadDefaultLibrary()
{
    auto read = preload.valid() ? preload.get() : readDefault (shared);
    defaultLoaded = read.writable;
    defaultTaken = true;
    library = std::move (read.records);
    base = std::move (read.base);
    recordsChanged (Filter::all, category);
    changedSinceSync = false;
}

bool LibraryModel::defaultLibraryOutOfStep() const
{
    // a flag, not a comparison: the library may hold a hundred thousand records, and this is asked
    // four times a second
    return defaultLoaded && (changedSinceSync || shared.changedSinceSeen());
}

LibraryModel::Synced LibraryModel::syncDefaultLibrary()
{
    Synced synced;
    if (! defaultLibraryOutOfStep())
        return synced;

    LibraryMerge::Result merged;
    const auto written = shared.update ([&] (const SharedFile::Read& now)
    {
        // a file gone tells nothing of what others did: this library is written
        const auto there = now.exists ? LibraryFile::read (now.bytes.getData(), now.bytes.getSize()) : base;
        merged = LibraryMerge::merge (base, library, there);
        return LibraryFile::write (merged.records);
    });

    synced.ok = written.ok;
    synced.reason = written.reason;
    if (! written.ok)
        return synced;
    changedSinceSync = false;

    base = merged.records;
    if (merged.taken)
    {
        // the selection stays on its record where that record is still shown
        const auto selected = selectedRecord() >= 0 ? std::optional<Record> (library[(size_t) selectedRecord()]) : std::nullopt;
        library = std::move (merged.records);
        recordsChanged (filter, category);
        changedSinceSync = false;
        if (selected.has_value())
            for (int row = 0; row < (int) rows.size(); ++row)
                if (library[(size_t) rows[(size_t) row]] == *selected)
                {
                    selection = row;
                    break;
                }
        synced.taken = true;
    }
    return synced;
}

void LibraryModel::recordsChanged (Filter newFilter, uint8_t newCategory, bool keepUndo)
{
    if (! keepUndo)
        dropUndo();
    changedSinceSync = true;
    categories.resize (library.size());
    for (size_t i = 0; i < library.size(); ++i)
        categories[i] = library[i][(size_t) categoryOffset];
    // folded when a name filter first needs them: an import or a category change never waits for it
    namesFolded = false;

    rebuild (newFilter, newCategory);
}

void LibraryModel::foldNames()
{
    if (namesFolded)
        return;
    // each byte as displayName shows it, in lower case
    static const auto table = []
    {
        std::array<char, 256> t {};
        for (int byte = 0; byte < 256; ++byte)
            t[(size_t) byte] = byte < 32 || byte > 127 ? 'a' : (char) (byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
        return t;
    }();
    foldedNames.resize (library.size());
    for (size_t i = 0; i < library.size(); ++i)
    {
        const auto* name = library[i].data() + nameOffset;
        auto& folded = foldedNames[i];
        for (size_t k = 0; k < folded.size(); ++k)
            folded[k] = table[name[k]];
    }
    namesFolded = true;
}

std::string LibraryModel::fold (const juce::String& text)
{
    std::string folded;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        // a character no name can show matches nothing, and so does the text
        folded.push_back (c >= 'A' && c <= 'Z' ? (char) (c + ('a' - 'A')) : c < 32 || c > 127 ? '\0' : (char) c);
    }
    return folded;
}

bool LibraryModel::nameHolds (size_t index, const std::string& folded) const noexcept
{
    const auto& name = foldedNames[index];
    return std::search (name.begin(), name.end(), folded.begin(), folded.end()) != name.end();
}

void LibraryModel::setNameFilter (const juce::String& text)
{
    auto folded = fold (text);
    const auto narrows = ! needle.empty() && folded.find (needle) != std::string::npos;
    nameText = text;
    needle = std::move (folded);
    if (! narrows)
        return rebuild (filter, category);

    // what holds the new text holds the old one: only the rows shown can still match
    foldNames();
    selection = -1;
    rows.erase (std::remove_if (rows.begin(), rows.end(), [this] (int i) { return ! nameHolds ((size_t) i, needle); }), rows.end());
}

void LibraryModel::rebuild (Filter newFilter, uint8_t newCategory)
{
    filter = newFilter;
    category = newCategory;
    selection = -1;
    counts.fill (0);
    rows.clear();

    const auto n = (int) categories.size();
    const auto* c = categories.data();
    if (! needle.empty())
    {
        foldNames();
        for (int i = 0; i < n; ++i)
        {
            ++counts[c[i]];
            if ((filter == Filter::all || c[i] == category) && nameHolds ((size_t) i, needle))
                rows.push_back (i);
        }
        return;
    }

    if (filter == Filter::all)
    {
        rows.resize ((size_t) n);
        for (int i = 0; i < n; ++i)
        {
            rows[(size_t) i] = i;
            ++counts[c[i]];
        }
        return;
    }

    for (int i = 0; i < n; ++i)
    {
        ++counts[c[i]];
        if (c[i] == category)
            rows.push_back (i);
    }
}
