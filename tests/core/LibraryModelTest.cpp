/*
 * Checks how LibraryModel imports, deduplicates, filters, renames, selects, clears and persists
 * program records. Small helpers build records with a known byte pattern and turn lists of them
 * into library files, group files or in-memory groups, which are then fed through the model's load
 * methods. Each Library value gives a test its own scratch folder and a model bound to a default
 * library file inside it, so cases never share state. Most tests are tables of cases run against
 * fresh libraries, comparing records(), view() and the model's texts with expected values.
 */
#include "support/EngineTestSupport.h"
#include "librarian/LibraryFile.h"
#include "librarian/LibraryModel.h"

namespace
{
using Record = LibraryModel::Record;
using Merge = LibraryModel::Merge;
using Records = std::vector<Record>;

// Fills every byte with (i * 5 + mark) & 0x7F, which keeps each filler byte in 0..127, then writes
// the name and category over it. With mark 0, byte 30 holds 150 & 0x7F = 22. Records with the same
// name, category and mark are therefore equal byte for byte.
Record program (const char* name, uint8_t category, int mark = 0)
{
    Record r {};
    // The mark only shifts the filler, so mark 99 gives a record that differs from the mark-0 ones
    // even where names agree.
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = (uint8_t) ((i * 5 + (size_t) mark) & 0x7F);
    LibraryModel::writeName (r, name);
    r[LibraryModel::categoryOffset] = category;
    return r;
}

// All three use mark 0, so they differ only in the name and category bytes.
const Record bassRecord = program ("Bass", 8), lead = program ("Lead", 6), pad = program ("Pad", 3);

// Copies the block that LibraryFile::write returns into a Bytes vector, so the cases can trim or
// resize it.
Bytes libraryFile (const Records& records)
{
    const auto block = LibraryFile::write (records);
    const auto* data = static_cast<const uint8_t*> (block.getData());
    return Bytes (data, data + block.getSize());
}

Bytes groupFile (const Records& records) { return ProgramFile::writeGroup (0, records); }

// Passes the raw bytes and the form unchanged, so one case can read a group file as a library file
// and another as a .syx file.
Merge loadFile (LibraryModel& model, const Bytes& file, ProgramFile::Form form = ProgramFile::Form::own)
{
    return model.loadLibraryFile (file.data(), file.size(), form);
}

// Stores record i in slot i of a new group, keeping list order, so the model's dedup can be
// checked for keeping the first of each record in order.
Merge loadGroupOf (LibraryModel& model, const Records& records)
{
    Bank_Program group ("User Bank 0");
    for (size_t i = 0; i < records.size(); ++i)
        group.storeProgram ((int) i, records[i]);
    return model.loadGroup (group);
}

/** A library holding these records, every record shown. */
struct Library
{
    // Loads nothing for an empty list, because loading an empty group returns Merge::nothing and
    // leaves the model as it is. Into the empty model the load replaces at once, so the records
    // are there without any merge step.
    explicit Library (const Records& records = {})
    {
        if (! records.empty())
            model.loadGroupFile (records);
    }

    ScratchFolder folder;
    // Each Library has its own ScratchFolder, so the default library file never carries over from
    // one case to the next.
    LibraryModel model { folder.file ("default_Lib..p5_l") };
};
}

TEST (LibraryModel, ImportsKeepOneOfEachRecord)
{
    auto renamed = bassRecord;
    LibraryModel::writeName (renamed, "Bass 2");
    auto recategorised = bassRecord;
    recategorised[LibraryModel::categoryOffset] = 9;
    // Trims exactly markerSize bytes off the end, giving a file whose records are whole but whose
    // closing marker is gone.
    Bytes noClosingMarker = libraryFile ({ bassRecord, lead });
    noClosingMarker.resize (noClosingMarker.size() - (size_t) LibraryFile::markerSize);

    Records manyWithDuplicates;
    Records manyDistinct;
    // Copying i into the first bytes makes each of the 10000 records distinct. When i % 3 == 0,
    // the record at index i / 2 is appended again; since i / 2 <= i it is already in the list. At
    // i = 0 record 0 follows itself, and at i = 3 record 1 comes back.
    for (int i = 0; i < 10000; ++i)
    {
        auto r = program ("Many", 1, 0);
        std::memcpy (r.data(), &i, sizeof (i));
        manyDistinct.push_back (r);
        manyWithDuplicates.push_back (r);
        if (i % 3 == 0)
            manyWithDuplicates.push_back (manyDistinct[(size_t) i / 2]);
    }

    // Each case pairs a loader with the deduplicated list it should produce, first occurrences
    // kept in their order.
    const struct
    {
        const char* what;
        std::function<Merge (LibraryModel&)> load;
        Records pending;
    } cases[] = {
        { "a group of 40 identical programs", [] (LibraryModel& m) { return loadGroupOf (m, Records (40, bassRecord)); }, { bassRecord } },
        { "first of each kept, in order", [] (LibraryModel& m) { return loadGroupOf (m, { lead, bassRecord, lead, pad, bassRecord }); }, { lead, bassRecord, pad } },
        { "name and category are compared", [&] (LibraryModel& m) { return m.loadGroupFile ({ bassRecord, renamed, recategorised, bassRecord }); }, { bassRecord, renamed, recategorised } },
        { "a library file with duplicates", [] (LibraryModel& m) { return loadFile (m, libraryFile ({ pad, pad, lead })); }, { pad, lead } },
        { "a library file without its closing marker", [&] (LibraryModel& m) { return loadFile (m, noClosingMarker); }, { bassRecord, lead } },
        { "a group file picked as a library", [] (LibraryModel& m) { return loadFile (m, groupFile ({ bassRecord, lead, bassRecord })); }, { bassRecord, lead } },
        { "a .syx file", [] (LibraryModel& m) { return loadFile (m, groupFile ({ pad, pad }), ProgramFile::Form::syx); }, { pad } },
        { "ten thousand records among duplicates", [&] (LibraryModel& m) { return m.loadGroupFile (manyWithDuplicates); }, manyDistinct },
    };

    // The seed uses mark 99 and its own name, so it never equals a record from any case and the
    // append count is always pending + 1.
    const auto seed = program ("Seed", 0, 99);
    for (const auto& c : cases)
    {
        // Into an empty library nothing needs asking: the load replaces, and the records are
        // already the deduplicated list.
        Library empty;
        EXPECT_EQ (c.load (empty.model), Merge::replaced) << c.what;
        EXPECT_EQ (empty.model.records(), c.pending) << c.what;

        // With one record present the load asks instead and parks the deduplicated list in
        // pendingSet(). Appending then adds every pending record after the seed, so the last
        // record is the last pending one.
        Library seeded ({ seed });
        EXPECT_EQ (c.load (seeded.model), Merge::askAppend) << c.what;
        EXPECT_EQ (seeded.model.pendingSet(), c.pending) << c.what;
        seeded.model.mergePending (LibraryModel::MergeMode::append);
        EXPECT_EQ (seeded.model.size(), (int) c.pending.size() + 1) << c.what;
        EXPECT_EQ (seeded.model.records().back(), c.pending.back()) << c.what;
    }
}

TEST (LibraryModel, ImportsAskBeforeJoiningALibraryAndNeverEmptyItForNothing)
{
    const struct
    {
        const char* what;
        Records library;
        Bytes file;
        Merge merge;
        Records after;
    } cases[] = {
        { "into an empty library: replaced at once", {}, libraryFile ({ bassRecord }), Merge::replaced, { bassRecord } },
        { "into a library: ask", { lead }, libraryFile ({ bassRecord }), Merge::askAppend, { lead } },
        { "a file of 13 + 127 bytes", { lead }, [] { auto f = libraryFile ({ bassRecord }); f.resize (140); return f; }(), Merge::nothing, { lead } },
        { "an empty file", { lead }, {}, Merge::nothing, { lead } },
    };

    // Every case starts from its own library. A load that yields Merge::nothing must leave the
    // records exactly as they were rather than emptying them.
    for (const auto& c : cases)
    {
        Library library (c.library);
        EXPECT_EQ (loadFile (library.model, c.file), c.merge) << c.what;
        EXPECT_EQ (library.model.records(), c.after) << c.what;
    }
    Library library ({ lead });
    // An empty group counts as unreadable, so the library keeps lead.
    EXPECT_EQ (library.model.loadGroupFile ({}), Merge::nothing) << "an unreadable group file";
}

TEST (LibraryModel, AppendLeavesOutWhatTheLibraryHoldsByteForByte)
{
    Library library;
    const auto file = libraryFile ({ bassRecord, lead });
    EXPECT_EQ (loadFile (library.model, file), Merge::replaced);
    // The first load went into an empty library, so both records count as added.
    EXPECT_EQ (library.model.lastImport().text(), "2 added, 0 already in the library");
    auto renamed = lead;
    // Byte 70 is changed, so this copy of lead is a different record to the model even though it
    // is otherwise identical.
    renamed[70] = 'X';
    // Of the four records, lead and bassRecord are already present, so the append report reads 2
    // added and 2 already there.
    EXPECT_EQ (loadFile (library.model, libraryFile ({ lead, pad, renamed, bassRecord })), Merge::askAppend);
    EXPECT_EQ (library.model.mergePending (LibraryModel::MergeMode::append).text(), "2 added, 2 already in the library");
    // The existing records keep their places and the new ones follow in file order.
    EXPECT_EQ (library.model.records(), (Records { bassRecord, lead, pad, renamed })) << "one byte apart is another program";
    EXPECT_EQ (library.model.numRows(), 4);

    EXPECT_TRUE (library.model.contains (lead));
    // The message uses the name without its padding.
    EXPECT_EQ (library.model.alreadyExistsText (lead), "Lead Program already exists in the library.");
    auto other = bassRecord;
    other[70] = 'Q';
    EXPECT_FALSE (library.model.contains (other));

    EXPECT_EQ (loadFile (library.model, file), Merge::askAppend);
    // In replace mode the old records are dropped first, so both records in the file count as
    // added and none as already present.
    EXPECT_EQ (library.model.mergePending (LibraryModel::MergeMode::replace).text(), "2 added, 0 already in the library");
    EXPECT_EQ (library.model.records(), (Records { bassRecord, lead }));
}

TEST (LibraryModel, TheFilterDecidesWhatTheButtonsMayDo)
{
    // Categories are 8, 6, 3 and 23, in rows 0 to 3.
    Library library ({ bassRecord, lead, pad, program ("Odd", 23) });
    const struct
    {
        int cell;
        std::vector<int> rows;
        const char* label;
    } cases[] = {
        { 8, { 0 }, "Bass" },
        { 0, {}, "- Not Assigned -" },
        { 19, {}, "User 4" },
        { LibraryModel::allCell, { 0, 1, 2, 3 }, "" },
        { 20, { 0, 1, 2, 3 }, "" }, // a hidden cell changes nothing
    };

    // Save and Clear All are enabled only while the filtered view has rows. An empty category
    // disables both even though the library holds four records.
    for (const auto& c : cases)
    {
        library.model.chooseCell (c.cell);
        EXPECT_EQ (library.model.view(), c.rows) << c.cell;
        EXPECT_EQ (library.model.filterLabel(), c.label) << c.cell;
        EXPECT_EQ (library.model.canSave(), ! c.rows.empty()) << c.cell;
        EXPECT_EQ (library.model.canClearAll(), ! c.rows.empty()) << c.cell;
        // The total in the all cell ignores the filter and stays at the library's size.
        EXPECT_EQ (library.model.countText (LibraryModel::allCell), "Size: 4") << c.cell;
    }
    // A category with no records shows an empty count rather than "0".
    EXPECT_EQ (library.model.countText (8), "1");
    EXPECT_EQ (library.model.countText (0), "");
    EXPECT_EQ (library.model.categoryCounts()[23], 1);
    EXPECT_EQ (LibraryModel::cellCaption (0), "NOT ASSIGNED");
    EXPECT_EQ (LibraryModel::cellCaption (10), "SUB BASS");
}

TEST (LibraryModel, TheNameFilterNarrowsAsYouTypeAndWidensAsYouDelete)
{
    auto odd = program ("x", 3);
    // Rows are 0 Brass Stab, 1 Soft Brass, 2 Bass Lead, 3 Pad and 4 this record. Its first name
    // byte is shown as "A", which is why "a" matches all five rows.
    odd[(size_t) LibraryModel::nameOffset] = 200; // shown as "A"
    Library library ({ program ("Brass Stab", 16), program ("Soft Brass", 16), program ("Bass Lead", 8), program ("Pad", 3), odd });
    auto& model = library.model;

    // typed one key at a time, then deleted, then replaced, then within a category
    const struct { int cell; const char* text; std::vector<int> rows; } steps[] = {
        { LibraryModel::allCell, "b", { 0, 1, 2 } },
        { LibraryModel::allCell, "BR", { 0, 1 } },
        { LibraryModel::allCell, "bra", { 0, 1 } },
        { LibraryModel::allCell, "bras", { 0, 1 } },
        { LibraryModel::allCell, "brass s", { 0 } },
        { LibraryModel::allCell, "bras", { 0, 1 } },
        { LibraryModel::allCell, "ass", { 0, 1, 2 } },
        { LibraryModel::allCell, "lead", { 2 } },
        { LibraryModel::allCell, "a", { 0, 1, 2, 3, 4 } },
        { LibraryModel::allCell, "", { 0, 1, 2, 3, 4 } },
        { 16, "soft", { 1 } },
        { 8, "soft", {} },
        { LibraryModel::allCell, "br\xc3\xa4", {} }, // no name can show it
    };
    // Matching ignores case and finds the text anywhere in the name. Going from "brass s" back to
    // "bras" brings Soft Brass back, so each step filters the whole category again rather than
    // narrowing the last view. Every change clears the selection, and the counts ignore the name
    // filter.
    for (const auto& step : steps)
    {
        model.chooseCell (step.cell);
        model.setNameFilter (juce::CharPointer_UTF8 (step.text));
        EXPECT_EQ (model.view(), step.rows) << step.text << " in cell " << step.cell;
        EXPECT_EQ (model.selectedRow(), -1) << step.text;
        EXPECT_EQ (model.countText (16), "2") << "the counts stay the library's";
    }

    // the filter stays on what the records are called now
    model.chooseCell (LibraryModel::allCell);
    model.setNameFilter ("horn");
    EXPECT_TRUE (model.view().empty());
    model.setNameFilter ("pa");
    ASSERT_EQ (model.view(), (std::vector<int> { 3 }));
    // select takes a position in the view, so 0 here is record 3, the only row that "pa" shows.
    model.select (0);
    ASSERT_TRUE (model.renameSelected ("Horn Pad", 3));
    // The filter is matched against the new name, so the renamed record now shows for "horn".
    model.setNameFilter ("horn");
    EXPECT_EQ (model.view(), (std::vector<int> { 3 }));
}

TEST (LibraryModel, RenameKeepsTheFilterAndEmptyTextChangesNothing)
{
    const struct
    {
        int cell;
        const char* typed;
        int newCategory;
        LibraryModel::Filter filter;
        std::vector<int> rows;
        const char* name;
    } cases[] = {
        { LibraryModel::allCell, "Deep Bass", 10, LibraryModel::Filter::all, { 0, 1, 2 }, "Deep Bass       " },
        { 8, "Deep Bass", 8, LibraryModel::Filter::category, { 0 }, "Deep Bass       " },
        { 8, "Deep Bass", 10, LibraryModel::Filter::category, {}, "Deep Bass       " },
        { 8, "", 10, LibraryModel::Filter::category, { 0 }, "Bass            " },
        { 8, "A name longer than sixteen", 8, LibraryModel::Filter::category, { 0 }, "A name longer th" },
    };

    // Renaming keeps the filter mode. A record moved out of the chosen category disappears from
    // the view, and the view is left empty rather than the filter being reset. Empty text leaves
    // both the name and the category as they were. Longer names are cut to 16 characters, and
    // displayName pads shorter ones with spaces to 16.
    for (const auto& c : cases)
    {
        Library library ({ bassRecord, lead, pad });
        library.model.chooseCell (c.cell);
        library.model.select (0);
        EXPECT_EQ (library.model.renamePrompt(), "Rename Bass:");
        library.model.renameSelected (c.typed, c.newCategory);
        EXPECT_EQ (library.model.filterMode(), c.filter) << c.typed;
        EXPECT_EQ (library.model.view(), c.rows) << c.typed;
        EXPECT_EQ (LibraryModel::displayName (library.model.records()[0]), c.name) << c.typed;
    }
}

TEST (LibraryModel, AnEmptyNameIsStoredAsUntitled)
{
    const struct
    {
        const char* typed;
        const char* stored;
    } cases[] = { { "", "Untitled        " }, { "Untitled", "Untitled        " }, { "Tab\there", "Tab here        " } };

    // An empty name is stored as Untitled, and the tab becomes a space, both padded to 16
    // characters.
    for (const auto& c : cases)
    {
        Library library;
        library.model.addCurrent (pad, c.typed, 3);
        ASSERT_EQ (library.model.size(), 1) << c.typed;
        EXPECT_EQ (LibraryModel::displayName (library.model.records()[0]), c.stored) << c.typed;
    }

    // Adding "" and then "Untitled" gives identical records, so the second add finds the first,
    // returns it and does not add another.
    Library library;
    library.model.addCurrent (pad, "", 3);
    EXPECT_FALSE (library.model.addCurrent (pad, "Untitled", 3) == std::nullopt);
    EXPECT_EQ (library.model.size(), 1) << "both give one and the same record";
}

TEST (LibraryModel, AddCurrentSelectsTheProgramWhereTheViewShowsIt)
{
    const struct
    {
        int cell;
        int newCategory;
        bool installed;
    } cases[] = { { LibraryModel::allCell, 12, true }, { 12, 12, true }, { 8, 12, false } };

    // addCurrent always appends, but it returns the record and selects it only when the chosen
    // cell shows the new category. Adding category 12 while cell 8 is shown returns nullopt.
    for (const auto& c : cases)
    {
        Library library ({ bassRecord, lead });
        library.model.chooseCell (c.cell);
        const auto installed = library.model.addCurrent (pad, "Horns", c.newCategory);
        ASSERT_EQ (library.model.size(), 3);
        EXPECT_EQ (installed.has_value(), c.installed) << c.cell;
        if (installed)
        {
            EXPECT_EQ (*installed, library.model.records()[2]);
            EXPECT_EQ (library.model.selectedRecord(), 2);
        }
    }

    Library library ({ bassRecord, lead });
    // A record already in the library is not added again; it is returned and selected in its
    // existing row 0.
    EXPECT_EQ (library.model.addCurrent (bassRecord, "Bass", 8), bassRecord) << "already there: that record is selected";
    EXPECT_EQ (library.model.selectedRecord(), 0);
}

TEST (LibraryModel, SelectionMovesByOneRowAndStopsAtTheEnds)
{
    Library library ({ bassRecord, lead, pad });
    const struct
    {
        int step;
        int row;
        std::optional<Record> installed;
    } steps[] = { { -1, -1, std::nullopt }, { 1, 0, bassRecord }, { 1, 1, lead }, { 1, 2, pad }, { 1, 2, std::nullopt }, { -1, 1, lead } };

    // With no selection, stepping back stays at -1 and returns nullopt. Stepping forward from
    // there goes to row 0. At the last row a further step stays put and returns nullopt, so a
    // record is returned only when the selection actually moves.
    for (const auto& s : steps)
    {
        EXPECT_EQ (library.model.moveSelection (s.step), s.installed);
        EXPECT_EQ (library.model.selectedRow(), s.row);
    }

    EXPECT_EQ (library.model.deletePrompt(), "Delete Lead ?");
    EXPECT_TRUE (library.model.deleteSelected());
    EXPECT_EQ (library.model.records(), (Records { bassRecord, pad }));
    // Deleting clears the selection, so both Delete and a second delete attempt are refused.
    EXPECT_FALSE (library.model.canDelete());
    EXPECT_FALSE (library.model.deleteSelected());
    // A row beyond the view selects nothing.
    EXPECT_EQ (library.model.select (5), std::nullopt);
}

TEST (LibraryModel, ClearAllAfterACancelledSaveEmptiesTheLibrary)
{
    Library library ({ bassRecord, lead });
    library.model.chooseCell (8);
    // The library has records, so Clear All asks first.
    EXPECT_TRUE (library.model.clearAllAsks());
    library.model.clearAll(); // "YES", then the save dialog cancelled
    EXPECT_EQ (library.model.size(), 0);
    // Clearing also resets the filter to all, and the empty category count goes back to "".
    EXPECT_EQ (library.model.filterMode(), LibraryModel::Filter::all);
    EXPECT_EQ (library.model.countText (8), "");
    EXPECT_EQ (library.model.countText (LibraryModel::allCell), "Size: 0");
    EXPECT_FALSE (library.model.clearAllAsks());
    // Saving an empty library is refused and creates no file.
    EXPECT_FALSE (library.model.saveTo (library.folder.file ("empty.p5_l")));
    EXPECT_FALSE (library.folder.file ("empty.p5_l").exists()) << "an empty library writes nothing";
}

TEST (LibraryModel, TheDefaultLibraryOutlivesTheWindow)
{
    ScratchFolder folder;
    const auto file = folder.file ("PluginSettings/default_Lib..p5_l");

    const struct
    {
        const char* what;
        Records added;
        Records reopened;
    } sessions[] = {
        { "first use: no file yet", { bassRecord, lead }, { bassRecord, lead } },
        { "an emptied library stays empty", {}, {} },
        { "a changed library replaces it", { pad }, { pad } },
    };

    // Each session opens the default library, clears it and adds the session's records. The
    // model's destruction at the end of the block is what writes the file, and the next session
    // reads what the previous one left.
    for (const auto& s : sessions)
    {
        const auto before = folder.read ("PluginSettings/default_Lib..p5_l");
        {
            LibraryModel model (file);
            model.loadDefaultLibrary();
            model.clearAll();
            if (! s.added.empty())
                model.loadGroupFile (s.added);
        }
        // Session two adds nothing, so the file can only have changed because the emptied library
        // was written out, which is unlike saveTo for an empty library.
        if (s.added.empty())
        {
            EXPECT_NE (folder.read ("PluginSettings/default_Lib..p5_l"), before) << s.what;
        }

        LibraryModel reopened (file);
        reopened.loadDefaultLibrary();
        EXPECT_EQ (reopened.records(), s.reopened) << s.what;
        EXPECT_EQ (reopened.numRows(), (int) s.reopened.size()) << s.what;
    }

    {
        // This model never called loadDefaultLibrary, so its destruction leaves the file as the
        // last session wrote it, holding only pad.
        LibraryModel neverLoaded (file);
        neverLoaded.loadGroupFile ({ lead });
    }
    LibraryModel reopened (file);
    reopened.loadDefaultLibrary();
    EXPECT_EQ (reopened.records(), (Records { pad })) << "a panel that never read the file does not write it";
}
