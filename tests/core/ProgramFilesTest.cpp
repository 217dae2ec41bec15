/*
 * Exercises the program-file layer. ProgramFile reads and writes single and group SysEx files in
 * two forms, and LibraryFile packs bare 128-byte records between two 13-byte markers. FileMan maps
 * dialog kinds to titles and filters and runs the asynchronous open and save flow, and DroppedFile
 * decides which load command a dropped file needs. Records come from recordNamed, so each is
 * distinct and carries a readable name. They are wrapped by the dump helpers and fed back through
 * the readers, so most checks are round trips comparing whole records.
 */
#include "support/EngineTestSupport.h"
#include "librarian/DroppedFile.h"
#include "librarian/FileMan.h"
#include "librarian/LibraryFile.h"
#include "librarian/ProgramFile.h"

namespace
{
using ProgramSysex::Record;
using Form = ProgramFile::Form;

// Fills every byte with a 7-bit pattern offset by mark, so records with different marks differ
// throughout and no byte reaches 0x80, which would read as a MIDI status byte inside a dump; for
// mark 1, byte 2 is (14 + 1) & 0x7F = 15. Then it blanks the 16-byte name field at offset 65 and
// copies the name in with no terminator.
Record recordNamed (const char* name, uint8_t mark)
{
    Record r {};
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = (uint8_t) ((i * 7 + mark) & 0x7F);
    std::fill_n (r.begin() + 65, 16, (uint8_t) ' ');
    std::copy_n (name, std::strlen (name), r.begin() + 65);
    return r;
}

const Record bass = recordNamed ("Bass", 1), brass = recordNamed ("Brass", 2), strings = recordNamed ("Strings", 3);

Bytes text (const char* s) { return Bytes (s, s + std::strlen (s)); }

// Lets a test spell a file as text and dumps joined in the order they lie in the file.
Bytes operator+ (Bytes a, const Bytes& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

// Defaults to group 2, slot 7 when a test doesn't care which slot the dump is addressed to.
Bytes dump (const Record& r, int group = 2, int index = 7) { return ProgramSysex::programDump (group, index, r); }
Bytes editDump (const Record& r) { return ProgramSysex::editBufferDump (r); }
Bytes raw (const Record& r) { return Bytes (r.begin(), r.end()); }

std::vector<Record> group (const Bytes& file, Form form = Form::own) { return ProgramFile::readGroup (file.data(), file.size(), form); }

// Keeps only the record of what readSingle found, so cases compare optional records; the message
// it came from is checked separately at the end of the first test.
std::optional<Record> single (const Bytes& file, Form form = Form::own)
{
    if (auto s = ProgramFile::readSingle (file.data(), file.size(), form))
        return s->record;
    return std::nullopt;
}
}

TEST (ProgramFiles, ReadersTakeWhatTheFilesHold)
{
    const Bytes foreign { 0xF0, 0x43, 0x10, 0x01, 0x02, 0xF7 }; // another maker's SysEx
    // A 200-byte run of spaces with a start byte at offset 3 and no end byte anywhere: the readers
    // must give up without a record.
    Bytes noEnd (200, 0x20);
    noEnd[3] = 0xF0;
    const auto bassDump = dump (bass);
    // Dropping the last byte removes the second dump's closing F7, so only the first dump is
    // whole.
    Bytes twoDumpsCutShort = dump (bass) + dump (brass);
    twoDumpsCutShort.resize (twoDumpsCutShort.size() - 1);

    // Each case gives the file, the form it is read as, and what readSingle and readGroup should
    // each return; an edit-buffer dump counts for a single read but never for an own-form group.
    const struct
    {
        const char* what;
        Bytes file;
        Form form;
        std::optional<Record> single;
        std::vector<Record> group;
    } cases[] = {
        { "a program dump", dump (bass), Form::own, bass, { bass } },
        { "an edit-buffer dump", editDump (bass), Form::own, bass, {} },
        { "text before the dump", text ("Bass from the studio\r\n") + dump (bass) + text ("\r\n"), Form::own, bass, { bass } },
        { "a whole group in a program file: its first", dump (bass) + dump (brass) + dump (strings), Form::own, bass, { bass, brass, strings } },
        { "three dumps separated by line breaks", dump (bass) + text ("\n") + dump (brass) + text ("\r\n") + dump (strings), Form::own, bass, { bass, brass, strings } },
        { "an F0 with no F7 in 200 bytes", noEnd, Form::own, std::nullopt, {} },
        { "nine bytes", Bytes (9, 0xF0), Form::own, std::nullopt, {} },
        { "a last dump cut short", twoDumpsCutShort, Form::own, bass, { bass } },
        { "other SysEx first: own files take the first message whatever it is", foreign + dump (bass), Form::own, std::nullopt, { bass } },
        { ".syx: other SysEx passed over", foreign + dump (bass) + foreign + editDump (brass), Form::syx, bass, { bass, brass } },
        { ".syx: edit-buffer and program dumps in any mix, in file order", editDump (strings) + dump (bass, 9, 39) + editDump (brass), Form::syx, strings, { strings, bass, brass } },
        { ".syx: another device's dump of the same length", [] { auto d = dump (bass); d[2] = 0x2F; return d; }() + editDump (brass), Form::syx, brass, { brass } },
        { ".syx: a dump cut short by the next message", Bytes (bassDump.begin(), bassDump.end() - 20) + editDump (brass), Form::syx, brass, { brass } },
        { ".syx: nothing of this instrument", foreign + foreign, Form::syx, std::nullopt, {} },
    };

    // Both readers see the same bytes, and `what` names the case that failed.
    for (const auto& c : cases)
    {
        EXPECT_EQ (single (c.file, c.form), c.single) << c.what;
        EXPECT_EQ (group (c.file, c.form), c.group) << c.what;
    }

    // A message of exactly 128 bytes, F0 to F7, is taken as the record itself.
    Bytes bare (128, 0x11);
    // Marked with F0 and F7 but sized as a record rather than as a 159-byte dump, the message
    // comes back unchanged as both record and message.
    bare.front() = 0xF0;
    bare.back() = 0xF7;
    const auto taken = ProgramFile::readSingle (bare.data(), bare.size(), Form::own);
    ASSERT_TRUE (taken.has_value());
    EXPECT_EQ (raw (taken->record), bare);
    EXPECT_EQ (taken->message, bare);
}

TEST (ProgramFiles, WhatIsWrittenReadsBack)
{
    // A program from a slot goes back to that slot; one from nowhere as the edit buffer.
    const auto fromSlot = ProgramFile::writeSingle (bass, 3, 17);
    // Given a group and slot, writeSingle writes the same bytes as a program dump to group 3, slot
    // 17; without them it writes an edit-buffer dump.
    EXPECT_EQ (fromSlot, dump (bass, 3, 17));
    const auto fromNowhere = ProgramFile::writeSingle (brass);
    EXPECT_EQ (fromNowhere, editDump (brass));
    // Each written file must read back in both forms, so neither kind relies on the own form's
    // rule of taking the first message.
    for (const auto* file : { &fromSlot, &fromNowhere })
        for (auto form : { Form::own, Form::syx })
            EXPECT_EQ (single (*file, form), file == &fromSlot ? bass : brass);

    // Forty records, one per slot of a group, each with its own name and mark so any reordering
    // shows.
    std::vector<Record> forty;
    for (int i = 0; i < 40; ++i)
        forty.push_back (recordNamed (("Prog " + std::to_string (i)).c_str(), (uint8_t) i));
    const auto groupFile = ProgramFile::writeGroup (6, forty);
    // Each program dump is 159 bytes, so forty of them make 6360 bytes with nothing between them.
    ASSERT_EQ (groupFile.size(), 40u * 159u);
    // Bytes 4 and 5 of the first dump hold group 6 and slot 0; the last dump starts 159 bytes from
    // the end, so end minus 155 is its byte 4, which must hold slot 39.
    EXPECT_EQ (Bytes (groupFile.begin() + 4, groupFile.begin() + 6), (Bytes { 6, 0 }));
    EXPECT_EQ (Bytes (groupFile.end() - 155, groupFile.end() - 153), (Bytes { 6, 39 })) << "addressed to the group's slots in order";
    EXPECT_EQ (group (groupFile, Form::own), forty);
    EXPECT_EQ (group (groupFile, Form::syx), forty);

    const auto library = LibraryFile::write ({ bass, brass });
    // 282 bytes is a 13-byte opening marker, two 128-byte records and a 13-byte closing marker.
    ASSERT_EQ (library.getSize(), 282u);
    const auto* bytes = static_cast<const char*> (library.getData());
    EXPECT_EQ (std::string (bytes, 13), "PX______Libr>");
    // The closing marker starts at 13 + 2 × 128 = 269.
    EXPECT_EQ (std::string (bytes + 269, 13), "<PX______Libr");
    EXPECT_EQ (LibraryFile::read (library.getData(), library.getSize()), (std::vector<Record> { bass, brass }));
    EXPECT_EQ (LibraryFile::write ({}).getSize(), 0u) << "an empty library is never written";
}

TEST (ProgramFiles, LibraryReadersIgnoreTheMarkers)
{
    auto file = LibraryFile::write ({ bass, brass, strings });
    auto* bytes = static_cast<char*> (file.getData());
    // Both 13-byte markers are overwritten: the opening one at 0 and the closing one at 13 + 3 ×
    // 128.
    std::memcpy (bytes, "Something else", 13);
    std::memcpy (bytes + 13 + 3 * 128, "nor this one!", 13);
    // Records are counted by position, not by the marker text. In the loop below, 140 is 13 + 127,
    // one byte short of a record, so 0; 141 is 13 + 128, so 1; 5 bytes don't even hold the opening
    // marker.
    EXPECT_EQ (LibraryFile::read (file.getData(), file.getSize()), (std::vector<Record> { bass, brass, strings }));

    // 13 + 128 × N bytes, no closing marker: still N records; anything shorter than a whole record
    // after the opening marker is not one.
    for (const auto& [size, count] : std::vector<std::pair<size_t, size_t>> { { 13 + 3 * 128, 3 }, { 13 + 2 * 128 + 127, 2 }, { 140, 0 }, { 141, 1 }, { 5, 0 }, { 0, 0 } })
        EXPECT_EQ (LibraryFile::read (file.getData(), size).size(), count) << size;
}

TEST (FileMan, KindsFiltersAndSavedNames)
{
    // Kinds above 100 are save dialogs and are checked in save mode; in the expected filters open
    // patterns end with a semicolon and save patterns don't.
    const struct
    {
        int kind;
        const char* title;
        const char* filter;
    } kinds[] = {
        { 1, "Load Single Prophet~5/10 Program", "*.p5_p;*.syx;" },
        { 3, "Load Prophet~5/10 Program Group", "*.p5_b;*.syx;" },
        { 4, "Load Prophet~5/10 Program Library", "*.p5_l;*.p5_b;*.syx;" },
        { 10, "Load Preset bank file (.fxb)", "*.fxb;" },
        { 11, "Load Preset file (.fxp)", "*.fxp;" },
        { 101, "Save Prophet~5/10 Program", "*.p5_p;*.syx" },
        { 103, "Save Prophet~5/10 Program Group", "*.p5_b;*.syx" },
        { 104, "Save Prophet~5/10 Program Library", "*.p5_l" },
        { 111, "Save Preset file (.fxp)", "*.fxp" },
    };
    for (const auto& k : kinds)
    {
        const auto* found = FileMan::findKind (k.kind);
        ASSERT_NE (found, nullptr) << k.kind;
        EXPECT_EQ (juce::String (found->title), k.title);
        EXPECT_EQ (FileMan::filterText (found->patterns, k.kind > 100 ? FileMan::Mode::save : FileMan::Mode::open), k.filter) << k.kind;
    }
    // Numbers between and around the defined kinds must find nothing, so a lookup never falls back
    // to a neighbouring kind.
    for (const int none : { 0, 8, 9, 12, 100, 107, 112 })
        EXPECT_EQ (FileMan::findKind (none), nullptr) << none;

    const juce::StringArray library { "*.p5_l" };
    // A one-letter suffix such as ".x" or ".b" is not taken as an extension and gets .p5_l added;
    // a longer suffix, even a foreign one such as .txt, is left as typed. Dots in folder names,
    // with either separator, don't count.
    const std::pair<const char*, const char*> names[] = {
        { "/home/me/Untitled", "/home/me/Untitled.p5_l" },
        { "/home/me/Bass", "/home/me/Bass.p5_l" },
        { "/home/me/Bass.x", "/home/me/Bass.x.p5_l" },
        { "/home/me/a.b", "/home/me/a.b.p5_l" },
        { "/home/me/a.bc", "/home/me/a.bc" },
        { "/home/me/Bass.p5", "/home/me/Bass.p5" },
        { "/home/me/Bass.txt", "/home/me/Bass.txt" },
        { "/home/my.files/Bass", "/home/my.files/Bass.p5_l" },
        { "C:\\My.Stuff\\Bass", "C:\\My.Stuff\\Bass.p5_l" },
    };
    for (const auto& [typed, saved] : names)
        EXPECT_EQ (FileMan::withSaveExtension (typed, library), saved) << typed;

    // The default library is kept in a folder named PluginSettings, under the file name shown.
    EXPECT_EQ (FileMan::defaultLibraryFile().getFileName(), "default_Lib..p5_l");
    EXPECT_EQ (FileMan::defaultLibraryFile().getParentDirectory().getFileName(), "PluginSettings");
}

TEST (FileMan, DialogsAnswerLaterAndFilesAreRead)
{
    // A program file with text before its dump, a .syx mixing an edit-buffer dump and a program
    // dump, and a group file holding no dump at all.
    ScratchFolder scratch;
    scratch.write ("Bass.p5_p", text ("notes\n") + dump (bass));
    scratch.write ("Mixed.syx", editDump (brass) + dump (strings));
    scratch.write ("Empty.p5_b", text ("no dumps in here at all"));

    // The dialog answers when the user is done, not inside the call.
    std::vector<FileMan::Request> asked;
    std::function<void (const juce::File&)> answer;
    // The dialog here only records the request and keeps the callback; calling answer later plays
    // the user finishing the dialog.
    FileMan files ([&] (const FileMan::Request& r, std::function<void (const juce::File&)> done)
    {
        asked.push_back (r);
        answer = std::move (done);
    });

    std::vector<bool> results;
    const auto note = [&] (bool ok) { results.push_back (ok); };

    // Clearing the remembered folders makes every kind start in the documents folder.
    FileMan::forgetFolders();
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    files.loadProgramFile (note);
    ASSERT_EQ (asked.size(), 1u);
    EXPECT_EQ (asked[0].title, "Load Single Prophet~5/10 Program");
    EXPECT_EQ (asked[0].initialFile, documents) << "a kind not used yet: the documents";
    EXPECT_TRUE (results.empty());
    answer (scratch.file ("Bass.p5_p"));
    EXPECT_EQ (results, (std::vector<bool> { true }));
    // On success the parsed program and the SysEx message it came from are both kept on the
    // FileMan.
    EXPECT_EQ (files.parsedProgram.getData(), bass);
    EXPECT_EQ (files.sysexMessage, dump (bass));

    // each kind of file opens where the last of its kind came from
    files.loadGroupFile (note);
    EXPECT_EQ (asked.back().initialFile, documents);
    answer (scratch.file ("Mixed.syx"));
    // A .syx group takes both dumps, the edit-buffer one included.
    EXPECT_EQ (files.groupRecords, (std::vector<Record> { brass, strings }));

    files.loadGroupFile (note);
    answer (scratch.file ("Empty.p5_b"));
    files.loadProgramFile (note);
    EXPECT_EQ (asked.back().initialFile, scratch.file ("Bass.p5_p").getParentDirectory());
    answer (scratch.file ("Missing.p5_p"));
    // The empty group file and the missing program file both report false, after the two earlier
    // successes.
    EXPECT_EQ (results, (std::vector<bool> { true, true, false, false }));

    // Cancelled: false, and the path chosen before stays.
    const auto before = files.chosenPath;
    // A save dialog opens on the suggested name inside the last folder of its kind, here the
    // documents folder since no library has been chosen yet.
    files.chooseFile (FileMan::Mode::save, FileMan::library, "Untitled", note);
    EXPECT_EQ (asked.back().initialFile, juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Untitled"));
    // An empty juce::File is how the dialog reports a cancel.
    answer (juce::File());
    EXPECT_FALSE (results.back());
    EXPECT_FALSE (files.confirmed);
    EXPECT_EQ (files.chosenPath, before);

    files.chooseFile (FileMan::Mode::save, FileMan::library, "Untitled", note);
    answer (scratch.file ("Mine"));
    EXPECT_TRUE (results.back());
    files.chooseFile (FileMan::Mode::open, FileMan::library, {}, note);
    EXPECT_EQ (asked.back().initialFile, scratch.file ("Mine").getParentDirectory()) << "a save sets the folder of its kind too";
    answer (juce::File());
    // The saved name was given the library extension, and cancelling the later open leaves that
    // path in chosenPath.
    EXPECT_EQ (files.chosenPath, scratch.file ("Mine.p5_l").getFullPathName());

    // A dialog that answers after its FileMan is gone answers no one.
    {
        // This FileMan is destroyed before its callback runs; calling the callback afterwards must
        // not reach the lambda, which would add a failure.
        FileMan shortLived ([&] (const FileMan::Request&, std::function<void (const juce::File&)> done) { answer = std::move (done); });
        shortLived.loadProgramFile ([&] (bool) { ADD_FAILURE() << "answered a FileMan that was gone"; });
    }
    answer (scratch.file ("Bass.p5_p"));
}

TEST (DroppedFile, ItsNameAndWhatItHoldsSayWhichCommandLoadsIt)
{
    using Kind = DroppedFile::Kind;
    const auto single = ProgramFile::writeSingle (bass);
    const auto three = ProgramFile::writeGroup (0, { bass, brass, strings });
    // 41 dumps, more than a group's 40 slots, are classed as a library.
    const auto many = ProgramFile::writeGroup (0, std::vector<Record> (41, brass));
    const std::vector<uint8_t> otherMaker { 0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0x00, 0x00, 0xF7 };
    const std::vector<uint8_t> text { 'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd' };
    const auto bytes = [] (const auto& b) { return std::vector<uint8_t> (b.begin(), b.end()); };

    // The name decides whether a file is wanted at all, with .syx matched in either case; the
    // bytes decide the kind, so a .p5_p holding text is Kind::none and a .syx of three dumps is a
    // group.
    const struct { const char* name; std::vector<uint8_t> bytes; bool wanted; Kind kind; } cases[] = {
        { "Bass.syx", bytes (single), true, Kind::program },
        { "Bass.SYX", bytes (single), true, Kind::program },
        { "Bass.p5_p", bytes (single), true, Kind::program },
        { "Three.syx", bytes (three), true, Kind::group },
        { "Three.p5_b", bytes (three), true, Kind::group },
        { "Many.syx", bytes (many), true, Kind::library },
        { "Mine.p5_l", bytes (many), true, Kind::library },
        { "Preset.fxp", bytes (text), true, Kind::preset },
        { "Bank.fxb", bytes (text), true, Kind::presetBank },
        { "Another maker.syx", otherMaker, true, Kind::none },
        { "Garbage.p5_p", bytes (text), true, Kind::none },
        { "Garbage.p5_b", bytes (text), true, Kind::none },
        { "Notes.txt", bytes (single), false, Kind::none },
    };
    for (const auto& c : cases)
    {
        // The files need not exist: kindOf is handed the name and the bytes separately.
        const juce::File file ("/tmp/" + juce::String (c.name));
        EXPECT_EQ (DroppedFile::isWanted (file), c.wanted) << c.name;
        EXPECT_EQ (DroppedFile::kindOf (file, c.bytes.data(), c.bytes.size()), c.kind) << c.name;
    }
    // firstWanted skips the .txt and returns the first wanted path in the order given, or an empty
    // file when none is wanted.
    EXPECT_EQ (DroppedFile::firstWanted ({ "/tmp/Notes.txt", "/tmp/Bass.syx", "/tmp/Bank.fxb" }), juce::File ("/tmp/Bass.syx"));
    EXPECT_EQ (DroppedFile::firstWanted ({ "/tmp/Notes.txt" }), juce::File());
}
