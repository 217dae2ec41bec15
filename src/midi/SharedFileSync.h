#pragma once

#include "midi/PortSettings.h"
#include "store/SaveFailures.h"
#include "store/SharedFile.h"
#include "store/UnitMerge.h"

#include <juce_events/juce_events.h>

#include <mutex>
#include <optional>
#include <vector>

class MidiCntrState;

/** The engine's files in the shared settings folder (the settings, the chosen ports, the mirror
    of the instrument's memory), kept in step with every other instance on the machine.

    A change reaches disk within a second or so: the message thread looks every quarter second and
    writes what this instance changed, merged onto the file as it is now, under the folder's lock.
    An instance that changed nothing writes nothing. What another instance wrote is taken in
    where this instance has no change of its own pending, and the editor refreshes; where both
    changed the same program or setting, the later save wins, and the instance whose change gave
    way says so. A failed save is told on the status line, logged, and told again at the next
    start. */
class SharedFileSync : private juce::Timer
{
public:
    static constexpr int intervalMs = 250;

    explicit SharedFileSync (MidiCntrState& engine);
    ~SharedFileSync() override;

    /** The files as the engine starts. */
    SharedFile::Read readSettings();
    SharedFile::Read readPorts();
    SharedFile::Read readGroups();
    /** What the engine made of them is what this instance has not changed; a file that held
        something else (missing, short, damaged) is written at the first look. */
    void settingsLoaded (const SharedFile::Read& read);
    void groupsLoaded (const SharedFile::Read& read);
    SharedFile::Read readKnown();
    void knownLoaded (const SharedFile::Read& read);

    /** Starts the quarter-second look; an engine nobody uses never starts the timer thread. */
    void start();
    void stop();

    /** What the timer does; tests call it directly. A file whose last save failed is tried again
        only a few seconds later: a failing write may take the framework half a second. */
    void sync();
    /** Takes in what other instances saved since this one last looked, and nothing else: the
        editor opening must not wait for this instance's own changes, which the timer writes. */
    void takeInOthers();
    void syncSettings();
    void syncGroups();
    /** When each group was last received or sent whole; where two instances marked the same
        group, the later save wins. */
    void syncKnown();
    /** The ports are written only when the user picks one: only the choices changed since this
        instance last wrote are laid onto the file. */
    void syncPorts();

    /** A failed save of any shared file (the library's too): shown, logged and listed. */
    void reportFailure (const juce::String& fileName, const juce::String& reason);
    void reportSuccess (const juce::String& fileName);

    /** A text for the status line (what was found wrong in a shared file, say), told once. */
    void tell (const juce::String& text);
    /** Texts for the status line, oldest first; each is given once. */
    juce::StringArray takeNotices();
    /** "Last time, … could not be saved", once; empty when everything was saved. */
    juce::String takeLastTime() { return failures.takeLastTime(); }

private:
    void timerCallback() override { sync(); }
    void written (const SharedFile& file, const SharedFile::Written& result);
    juce::MemoryBlock settingsBytes() const;
    juce::MemoryBlock groupsBytes() const;

    /** A file merged unit by unit, and what this instance knows of it. */
    struct Tracked
    {
        Tracked (juce::File f, const UnitMerge::Units& u) : file (std::move (f)), units (u), touched (u.size()) {}

        /** Whether this instance had changed the unit another's change now replaces; forgets it. */
        bool gaveWay (int unit);

        SharedFile file;
        const UnitMerge::Units& units;
        juce::MemoryBlock base;          // as this instance last read or wrote it
        bool repair = false;             // the file held something else than this instance made of it
        juce::uint32 retryAt = 0;        // after a failed save, when the timer tries again
        std::vector<uint8_t> touched;    // units this instance has changed (1)
    };

    /** Writes `mine` merged onto the file as it is now; what it wrote, or nothing when there was
        nothing to do or the save failed. */
    std::optional<UnitMerge::Result> bringInStep (Tracked& tracked, const juce::MemoryBlock& mine);

    MidiCntrState& engine;
    Tracked settings, groups, known;
    SharedFile portsFile;
    PortSettings portsAsLastWritten; // the choices this instance last read or wrote
    static constexpr juce::uint32 retryMs = 5000;

    SaveFailures failures;
    std::mutex noticeLock;
    juce::StringArray notices;
};
