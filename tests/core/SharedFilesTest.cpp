#include "groups/GroupsDataFile.h"
#include "librarian/FileMan.h"
#include "store/SettingsFolder.h"
#include "store/SharedFile.h"
#include "support/EngineTestSupport.h"
#include "support/InstanceCommands.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace
{
/** One instance on the test's settings folder, in this process or in a process of its own. */
class Instance
{
public:
    virtual ~Instance() = default;
    virtual juce::String ask (const juce::String& line) = 0;
    /** As a host closes it: what it changed is written. */
    virtual void close() = 0;
};

class LocalInstance final : public Instance
{
public:
    explicit LocalInstance (const juce::File& folder) : commands (std::make_unique<InstanceCommands> (folder)) {}
    juce::String ask (const juce::String& line) override { return commands->run (line); }
    void close() override { commands.reset(); }

private:
    std::unique_ptr<InstanceCommands> commands;
};

/** tests/support/InstanceMain, spoken to through its standard input and output. */
class ChildInstance final : public Instance
{
public:
    explicit ChildInstance (const juce::File& folder)
    {
        int toChild[2], fromChild[2];
        if (pipe (toChild) != 0 || pipe (fromChild) != 0)
            return;

        pid = fork();
        if (pid == 0)
        {
            dup2 (toChild[0], 0);
            dup2 (fromChild[1], 1);
            for (auto fd : { toChild[0], toChild[1], fromChild[0], fromChild[1] })
                ::close (fd);
            execl (MORVEX_INSTANCE, MORVEX_INSTANCE, folder.getFullPathName().toRawUTF8(), (char*) nullptr);
            _exit (127);
        }
        ::close (toChild[0]);
        ::close (fromChild[1]);
        input = toChild[1];
        output = fromChild[0];
        started = readLine() == "ready";
    }

    ~ChildInstance() override
    {
        if (pid > 0)
            kill9();
        for (auto fd : { input, output })
            if (fd >= 0)
                ::close (fd);
    }

    bool isReady() const noexcept { return started; }

    juce::String ask (const juce::String& line) override
    {
        send (line);
        return readLine();
    }

    void close() override
    {
        send ("quit");
        EXPECT_EQ (readLine(), "closed");
        int status = 0;
        EXPECT_EQ (waitpid (pid, &status, 0), pid);
        EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0);
        pid = -1;
    }

    /** As a crash would end it: nothing more runs in it. */
    void kill9()
    {
        ::kill (pid, SIGKILL);
        int status = 0;
        waitpid (pid, &status, 0);
        pid = -1;
    }

private:
    void send (const juce::String& line)
    {
        const auto text = line + "\n";
        const auto written = ::write (input, text.toRawUTF8(), text.getNumBytesAsUTF8());
        EXPECT_EQ (written, (ssize_t) text.getNumBytesAsUTF8());
    }

    juce::String readLine (int timeoutMs = 20000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        for (;;)
        {
            const auto newline = pending.find ('\n');
            if (newline != std::string::npos)
            {
                const auto line = pending.substr (0, newline);
                pending.erase (0, newline + 1);
                return juce::String (line);
            }

            const auto now = juce::Time::getMillisecondCounter();
            if (now >= end)
                return "(no answer)";
            pollfd fd { output, POLLIN, 0 };
            if (poll (&fd, 1, (int) (end - now)) <= 0)
                continue;
            char buffer[4096];
            const auto n = ::read (output, buffer, sizeof (buffer));
            if (n <= 0)
                return "(ended)";
            pending.append (buffer, (size_t) n);
        }
    }

    pid_t pid = -1;
    int input = -1, output = -1;
    bool started = false;
    std::string pending;
};

enum class Where { here, apart };
enum class Kind { slot, setting, library };

const char* nameOf (Where w) { return w == Where::here ? "in one process" : "in two processes"; }
const char* nameOf (Kind k) { return k == Kind::slot ? "a program slot" : k == Kind::setting ? "a setting" : "the library"; }

std::unique_ptr<Instance> open (Where where, const juce::File& folder)
{
    if (where == Where::here)
        return std::make_unique<LocalInstance> (folder);
    auto child = std::make_unique<ChildInstance> (folder);
    EXPECT_TRUE (child->isReady());
    return child;
}

// Two units of each kind, a value put into one, and what a reader finds there.
juce::String change (Kind kind, int unit, int value)
{
    switch (kind)
    {
        case Kind::slot:    return "slot 2 " + juce::String (5 + unit) + " " + juce::String (value);
        case Kind::setting: return "setting " + juce::String (unit == 0 ? 221 : 5) + " " + juce::String (value);
        case Kind::library: return "add P" + juce::String (unit) + "v" + juce::String (value);
    }
    return {};
}

bool holds (Instance& reader, Kind kind, int unit, int value)
{
    switch (kind)
    {
        case Kind::slot:    return reader.ask ("get-slot 2 " + juce::String (5 + unit)) == juce::String (value);
        case Kind::setting: return reader.ask ("get-setting " + juce::String (unit == 0 ? 221 : 5)) == juce::String (value);
        case Kind::library:
            return juce::StringArray::fromTokens (reader.ask ("get-library"), ",", "").contains ("P" + juce::String (unit) + "v" + juce::String (value));
    }
    return false;
}
}

// Two instances on one settings folder, each changing what it changes, in every order of closing:
// whatever one of them changed is found by the next instance, whichever closed last.
TEST (SharedFiles, EachInstanceKeepsWhatTheOthersSaved)
{
    for (const auto where : { Where::here, Where::apart })
        for (const auto kind : { Kind::slot, Kind::setting, Kind::library })
        {
            SCOPED_TRACE (juce::String (nameOf (kind)) + ", " + nameOf (where));

            // A changes, B never does: B's stale copy must not come back, whoever closes last
            for (const auto aClosesFirst : { true, false })
            {
                ScratchFolder folder;
                auto a = open (where, folder.folder);
                auto b = open (where, folder.folder);
                EXPECT_EQ (a->ask (change (kind, 0, 77)), "ok");
                (aClosesFirst ? a : b)->close();
                (aClosesFirst ? b : a)->close();

                LocalInstance next (folder.folder);
                EXPECT_TRUE (holds (next, kind, 0, 77)) << (aClosesFirst ? "A closed first" : "B closed first");
            }

            // each changes its own unit: both are kept
            {
                ScratchFolder folder;
                auto a = open (where, folder.folder);
                auto b = open (where, folder.folder);
                EXPECT_EQ (a->ask (change (kind, 0, 11)), "ok");
                EXPECT_EQ (b->ask (change (kind, 1, 22)), "ok");
                EXPECT_EQ (a->ask ("sync"), "ok");
                EXPECT_EQ (b->ask ("sync"), "ok");
                EXPECT_TRUE (holds (*b, kind, 0, 11)) << "B took in A's change when it saved its own";
                a->close();
                b->close();

                LocalInstance next (folder.folder);
                EXPECT_TRUE (holds (next, kind, 0, 11));
                EXPECT_TRUE (holds (next, kind, 1, 22));
            }
        }
}

TEST (SharedFiles, WhereBothChangedTheSameThingTheLaterChangeWinsAndTheOtherIsTold)
{
    for (const auto where : { Where::here, Where::apart })
    {
        SCOPED_TRACE (nameOf (where));
        ScratchFolder folder;
        auto a = open (where, folder.folder);
        auto b = open (where, folder.folder);

        const struct { Kind kind; const char* told; } rows[] = {
            { Kind::slot, "Another instance saved User: Gr 3 Bn 1 Prg 6 after this one: its program is kept" },
            { Kind::setting, "Another instance changed settings this one had changed: its choices are kept" },
        };
        for (const auto& row : rows)
        {
            SCOPED_TRACE (nameOf (row.kind));
            a->ask (change (row.kind, 0, 11));
            a->ask ("sync");
            b->ask (change (row.kind, 0, 22));
            b->ask ("sync");
            a->ask ("sync");
            EXPECT_TRUE (holds (*a, row.kind, 0, 22));
            EXPECT_EQ (a->ask ("notices"), row.told);
            EXPECT_EQ (b->ask ("notices"), "") << "the later one is not told";
        }

        // the library: the same program added by both is there once, and a deletion by one
        // meets an addition by the other
        a->ask ("add Same");
        b->ask ("add Same");
        a->ask ("add Doomed");
        a->ask ("sync");
        b->ask ("sync");
        b->ask ("delete Doomed");
        a->ask ("add Late");
        b->ask ("sync");
        a->ask ("sync");
        b->ask ("sync");
        for (auto* instance : { a.get(), b.get() })
            EXPECT_EQ (instance->ask ("get-library"), "Same,Late") << "each library after both saved";
        a->close();
        b->close();

        LocalInstance next (folder.folder);
        EXPECT_EQ (next.ask ("get-library"), "Same,Late");
    }
}

// An instance that is killed (a host that crashes) a moment after a change: the change is on disk.
// The time it took to get there is printed for the record.
TEST (SharedFiles, AChangeReachesDiskWithinASecondAndSurvivesAKill)
{
    ScratchFolder folder;
    ChildInstance child (folder.folder);
    ASSERT_TRUE (child.isReady());

    const auto groups = folder.file (SettingsFolder::groupsFileName);
    constexpr int group = 0, index = 7;
    const auto at = (size_t) GroupsDataFile::markerSize + (size_t) (group * 40 + index) * Bank_Program::recordSize;
    const auto onDisk = [&] { const auto bytes = folder.read (SettingsFolder::groupsFileName); return bytes.size() > at && bytes[at] == 99; };

    const auto start = juce::Time::getMillisecondCounterHiRes();
    ASSERT_EQ (child.ask ("slot 0 7 99"), "ok");
    ASSERT_TRUE (waitUntil (onDisk, 5000)) << "the program reached the file with no save asked for";
    const auto tookMs = juce::Time::getMillisecondCounterHiRes() - start;
    std::cout << "[ measured ] a program stored to the groups file on disk: " << juce::roundToInt (tookMs) << " ms" << std::endl;
    EXPECT_LT (tookMs, 2000.0) << "within about a second";

    child.kill9();
    LocalInstance next (folder.folder);
    EXPECT_EQ (next.ask ("get-slot 0 7"), "99");
}

// The groups file cannot be written (a folder stands where it should be: the tests may run as root,
// whom a read-only folder does not stop): the save fails, the status
// line and the log say so, the next instance's first editor says it once, and a later save that
// succeeds takes it off the list.
TEST (SharedFiles, AFailedSaveIsToldLoggedAndRememberedOnce)
{
    ScratchFolder folder;
    const auto blocked = folder.file (SettingsFolder::groupsFileName);
    // a folder with something in it: no rename or copy can put a file in its place, even for root
    ASSERT_TRUE (blocked.getChildFile ("kept").create());
    {
        InstanceCommands a (folder.folder);
        a.run ("slot 0 3 42");
        a.getEngine().saveBanks();
        const auto notices = a.run ("notices");
        EXPECT_TRUE (notices.startsWith ("Could not save Ph5_data.dat: ")) << notices;
        a.getEngine().saveBanks();
        EXPECT_EQ (a.run ("notices"), "") << "a failure that goes on is told once";
    }
    const auto log = folder.file (SettingsFolder::logFileName).loadFileAsString();
    EXPECT_TRUE (log.contains ("Could not save Ph5_data.dat")) << log;
    EXPECT_TRUE (log.contains (juce::Time::getCurrentTime().formatted ("%Y-%m-%d"))) << "dated: " << log;

    ASSERT_TRUE (blocked.deleteRecursively());
    {
        MidiCntrState next (std::make_shared<MidiDevices> (false), folder.folder);
        EXPECT_EQ (next.getSharedFiles().takeLastTime(), "Last time, Ph5_data.dat could not be saved");
        EXPECT_EQ (next.getSharedFiles().takeLastTime(), "") << "said once";
    }
    {
        MidiCntrState another (std::make_shared<MidiDevices> (false), folder.folder);
        EXPECT_EQ (another.getSharedFiles().takeLastTime(), "") << "and by one editor only";
    }

    // failed again, then saved: nothing is left to tell
    ASSERT_TRUE (blocked.deleteFile());
    ASSERT_TRUE (blocked.getChildFile ("kept").create());
    {
        InstanceCommands a (folder.folder);
        a.run ("slot 0 3 43");
        a.getEngine().saveBanks();
        ASSERT_TRUE (blocked.deleteRecursively());
        a.getEngine().saveBanks();
    }
    MidiCntrState next (std::make_shared<MidiDevices> (false), folder.folder);
    EXPECT_EQ (next.getSharedFiles().takeLastTime(), "");
    EXPECT_EQ (next.getInstrumentBank (0).programRecord (3)[0], 43);
}

TEST (SharedFiles, AnEmptiedLibraryStaysEmpty)
{
    for (const auto clearAll : { true, false })
    {
        SCOPED_TRACE (clearAll ? "CLEAR ALL" : "every record deleted");
        ScratchFolder folder;
        const auto file = folder.file (SettingsFolder::libraryFileName);
        {
            LibraryModel library (file);
            library.loadDefaultLibrary();
            library.addCurrent (ParTable::initialRecord(), "One", 0);
            library.addCurrent (ParTable::initialRecord(), "Two", 0);
        }
        {
            LibraryModel library (file);
            library.loadDefaultLibrary();
            ASSERT_EQ (library.size(), 2);
            if (clearAll)
                library.clearAll();
            while (! clearAll && library.numRows() > 0)
            {
                library.select (0);
                library.deleteSelected();
            }
            EXPECT_TRUE (library.syncDefaultLibrary().ok);
        }
        LibraryModel library (file);
        library.loadDefaultLibrary();
        EXPECT_EQ (library.size(), 0);
    }
}

// Larger than any file the editor writes: a file the user picks is refused before it is read, and a
// default library that large is neither read nor written over.
TEST (SharedFiles, AFileLargerThanAnyTheEditorWritesIsRefusedUnread)
{
    ScratchFolder folder;
    const auto makeHuge = [] (const juce::File& f)
    {
        std::ofstream out (f.getFullPathName().toStdString(), std::ios::binary);
        out.seekp (SharedFile::largestFile);
        out.put ('\xF7'); // sparse: the test writes one byte
    };

    const auto picked = folder.file ("huge.syx");
    makeHuge (picked);
    FileMan files ([] (const FileMan::Request&, std::function<void (const juce::File&)>) {});
    files.chosenPath = picked.getFullPathName();
    EXPECT_FALSE (files.readChosen());
    EXPECT_EQ (files.refusal, "NOT READ: huge.syx is larger than 64 MB, more than any file this editor writes");
    EXPECT_EQ (files.fileData.getSize(), 0u);

    const auto libraryFile = folder.file (SettingsFolder::libraryFileName);
    makeHuge (libraryFile);
    {
        LibraryModel library (libraryFile);
        library.loadDefaultLibrary();
        EXPECT_EQ (library.size(), 0);
        library.addCurrent (ParTable::initialRecord(), "New", 0);
        library.syncDefaultLibrary();
    }
    EXPECT_EQ (libraryFile.getSize(), SharedFile::largestFile + 1) << "left as it was";

    // the same file put there by someone else while the library was open: the save is refused
    libraryFile.deleteFile();
    LibraryModel library (libraryFile);
    library.loadDefaultLibrary();
    makeHuge (libraryFile);
    library.addCurrent (ParTable::initialRecord(), "New", 0);
    const auto synced = library.syncDefaultLibrary();
    EXPECT_FALSE (synced.ok);
    EXPECT_EQ (synced.reason, "the file there is larger than any this editor writes");
    EXPECT_EQ (libraryFile.getSize(), SharedFile::largestFile + 1) << "left as it was";
}
