/*
 * Keeps this instance's settings, program groups, group knowledge and port choices in step with
 * the shared files that other instances also read and write. Each tracked file holds a base (the
 * bytes last agreed with the file), a repair flag, per-unit touched marks and a retry time.
 * bringInStep merges, unit by unit, the base, this instance's bytes and the file as it stands now,
 * then writes the result. syncSettings, syncGroups and syncKnown then apply the units taken from
 * the file and post events. Each read call must be followed by its Loaded call so the base matches
 * what the engine took in. Write failures go through failures, and notices are queued without
 * duplicates for the editor to take.
 */
#include "midi/SharedFileSync.h"
#include "groups/GroupsDataFile.h"
#include "groups/ProgramLocation.h"
#include "midi/MidiCntrState.h"
#include "midi/StateEvent.h"
#include "store/UnitMerge.h"

#include <cstring>
#include <utility>

namespace
{
// Single bytes up to the window position, then the 32-bit fields whole (two instances that
// each changed a byte of one size must not make a third size), then single bytes again.
const UnitMerge::Units& settingsUnits()
{
    static const auto units = []
    {
        // Twelve one-byte units at offsets 0..11, followed by four-byte words from offset 12 up to
        // keyPlayOffset.
        UnitMerge::Units u = UnitMerge::evenly (0, 1, 12);
        const auto words = UnitMerge::evenly (12, 4, (SettingsBlock::keyPlayOffset - 12) / 4);
        u.insert (u.end(), words.begin(), words.end());
        // Every byte from keyPlayOffset to the block's end is a unit of its own.
        const auto bytes = UnitMerge::evenly ((size_t) SettingsBlock::keyPlayOffset, 1, SettingsBlock::size - SettingsBlock::keyPlayOffset);
        u.insert (u.end(), bytes.begin(), bytes.end());
        return u;
    }();
    return units;
}

const UnitMerge::Units& groupUnits()
{
    // One unit per program record after the file's marker, so unit k is group k / programsPerGroup
    // and index k % programsPerGroup (with 40 per group, k = 85 is group 2, index 5).
    static const auto units = UnitMerge::evenly ((size_t) GroupsDataFile::markerSize, (size_t) Bank_Program::recordSize,
                                                 ProgramLocation::numPrograms);
    return units;
}

const UnitMerge::Units& knownUnits()
{
    // One unit per group's knowledge entry, so a merge never splits an entry.
    static const auto units = UnitMerge::evenly (0, GroupKnowledge::entrySize, GroupKnowledge::numGroups);
    return units;
}

// the editor's window and the on-screen keyboard's place and scale
constexpr int layoutFirst = 12, layoutEnd = SettingsBlock::keyboardScaleOffset + 4;

// A read that fails this test is merged as an empty block, so this instance's bytes win over
// whatever the file holds.
bool usable (const SharedFile::Read& r) { return r.exists && ! r.failed && ! r.tooLarge; }
}

SharedFileSync::SharedFileSync (MidiCntrState& e)
    : engine (e),
      settings (e.getSettingsFolder().getChildFile (SettingsFolder::settingsFileName), settingsUnits()),
      groups (e.getSettingsFolder().getChildFile (SettingsFolder::groupsFileName), groupUnits()),
      known (e.getSettingsFolder().getChildFile (SettingsFolder::knownFileName), knownUnits()),
      portsFile (e.getSettingsFolder().getChildFile (SettingsFolder::portsFileName)),
      failures (e.getSettingsFolder())
{
}

SharedFileSync::~SharedFileSync()
{
    stopTimer();
}

//==============================================================================
SharedFile::Read SharedFileSync::readSettings()
{
    return settings.file.read();
}

void SharedFileSync::settingsLoaded (const SharedFile::Read& read)
{
    settings.base = settingsBytes();
    // When the file differs from what the engine now holds (missing, or parts not taken), the
    // first bringInStep writes even with no local change.
    settings.repair = read.bytes != settings.base;
}

juce::MemoryBlock SharedFileSync::settingsBytes() const
{
    const auto bytes = engine.getSettings().bytes();
    return { bytes.data(), bytes.size() };
}

SharedFile::Read SharedFileSync::readPorts()
{
    auto read = portsFile.read();
    // Records the ports as the file holds them, so syncPorts can tell which fields this instance
    // has changed since; the parsed choice is dropped.
    int choice = 0;
    portsAsLastWritten = {};
    PortSettings::parse (read.bytes.getData(), read.bytes.getSize(), portsAsLastWritten, choice);
    return read;
}

SharedFile::Read SharedFileSync::readGroups()
{
    return groups.file.read();
}

void SharedFileSync::groupsLoaded (const SharedFile::Read& read)
{
    groups.base = groupsBytes();
    groups.repair = read.bytes != groups.base;
}

SharedFile::Read SharedFileSync::readKnown()
{
    return known.file.read();
}

void SharedFileSync::knownLoaded (const SharedFile::Read& read)
{
    known.base = engine.getGroupKnowledge().bytes();
    // a missing file stays missing until there is something to know
    known.repair = read.exists && read.bytes != known.base;
}

juce::MemoryBlock SharedFileSync::groupsBytes() const
{
    // The file image is built from all instrument banks, in group order.
    GroupsDataFile::Groups banks {};
    for (int g = 0; g < GroupsDataFile::numGroups; ++g)
        banks[(size_t) g] = &engine.getInstrumentBank (g);
    return GroupsDataFile::make (banks);
}

void SharedFileSync::start()
{
    // The timer needs a message manager; without one the file is only synced through explicit
    // calls.
    if (! isTimerRunning() && juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        startTimer (intervalMs);
}

void SharedFileSync::stop()
{
    // A host may end an instance on a thread of its own: the message thread is held still while
    // the timer stops, so no look is left running into the engine's end.
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages == nullptr || messages->isThisTheMessageThread() || ! isTimerRunning())
    {
        stopTimer();
        return;
    }
    const juce::MessageManagerLock held;
    stopTimer();
}

//==============================================================================
void SharedFileSync::sync()
{
    // retryAt is 0 after a good write, so each file is tried every time; after a failure it waits
    // retryMs.
    const auto now = juce::Time::getMillisecondCounter();
    if (now >= settings.retryAt)
        syncSettings();
    if (now >= groups.retryAt)
        syncGroups();
    if (now >= known.retryAt)
        syncKnown();
}

void SharedFileSync::takeInOthers()
{
    // Only files that another writer changed since this instance last saw them are merged here.
    if (settings.file.changedSinceSeen())
        syncSettings();
    if (groups.file.changedSinceSeen())
        syncGroups();
    if (known.file.changedSinceSeen())
        syncKnown();
}

std::optional<UnitMerge::Result> SharedFileSync::bringInStep (Tracked& tracked, const juce::MemoryBlock& mine)
{
    // With no local change, no repair due and no outside change, the file is neither read nor
    // written.
    if (mine == tracked.base && ! tracked.repair && ! tracked.file.changedSinceSeen())
        return std::nullopt;

    UnitMerge::Result merged;
    const auto result = tracked.file.update ([&] (const SharedFile::Read& now)
    {
        // The merge runs inside update against the file's present bytes, so a write landing
        // between reading and writing is not lost.
        merged = UnitMerge::merge (tracked.base, mine, usable (now) ? now.bytes : juce::MemoryBlock(), tracked.units);
        return merged.bytes;
    });
    written (tracked.file, result);
    // On failure the base stays as it was, so the next attempt merges the same local changes
    // again.
    tracked.retryAt = result.ok ? 0 : juce::Time::getMillisecondCounter() + retryMs;
    if (! result.ok)
        return std::nullopt;

    tracked.base = merged.bytes;
    tracked.repair = false;
    // Units the merge lists as changed are marked. If a later merge takes such a unit from the
    // file, gaveWay reports that this instance's value was replaced.
    for (const auto k : merged.changed)
        tracked.touched[(size_t) k] = 1;
    return merged;
}

bool SharedFileSync::Tracked::gaveWay (int unit)
{
    // Returns whether the unit was marked and clears the mark, so each replacement is told once.
    return std::exchange (touched[(size_t) unit], (uint8_t) 0) != 0;
}

void SharedFileSync::syncSettings()
{
    const auto merged = bringInStep (settings, settingsBytes());
    if (! merged.has_value() || merged->taken.empty())
        return;

    // Window and keyboard sizes follow whichever editor was resized last: nothing to tell.
    bool gaveWay = false;
    for (const auto k : merged->taken)
    {
        const auto offset = (int) settings.units[(size_t) k].offset;
        // Layout units (offsets 12 up to the keyboard scale's end) never count, however many are
        // taken.
        gaveWay = (settings.gaveWay (k) && ! (offset >= layoutFirst && offset < layoutEnd)) || gaveWay;
    }

    // The channel is compared across use() so the editor hears of a channel that arrived from the
    // file.
    const auto channel = engine.getMidiChannel();
    engine.settingsAndPorts.use (SettingsBlock::fromFileBytes (merged->bytes.getData(), merged->bytes.getSize()));
    if (engine.getMidiChannel() != channel)
        engine.postEvent (StateEvent::channelChanged);
    if (gaveWay)
        tell ("Another instance changed settings this one had changed: its choices are kept");
}

void SharedFileSync::syncGroups()
{
    const auto mine = groupsBytes();
    const auto merged = bringInStep (groups, mine);
    if (! merged.has_value())
        return;

    juce::StringArray gaveWay;
    bool anyTaken = false;
    for (const auto k : merged->taken)
    {
        const auto& unit = groups.units[(size_t) k];
        ProgramSysex::Record before {}, after {};
        // before is this instance's record when mine was made and after is the merged one;
        // replaceProgram takes after only while the slot still holds before.
        std::memcpy (before.data(), mine.begin() + unit.offset, before.size());
        std::memcpy (after.data(), merged->bytes.begin() + unit.offset, after.size());

        const auto group = k / ProgramLocation::programsPerGroup, index = k % ProgramLocation::programsPerGroup;
        // A program that arrived from the instrument since `mine` was made stays: it differs
        // from the base now, so the next look writes it.
        if (! engine.getInstrumentBank (group).replaceProgram (index, before, after))
            continue;

        // A single mirrorChanged is posted however many programs were taken.
        anyTaken = true;
        if (groups.gaveWay (k))
            gaveWay.add (ProgramLocation::locationText (group, index));
    }

    if (anyTaken)
        engine.postEvent (StateEvent::mirrorChanged);
    // One taken slot is named; several are counted.
    if (gaveWay.size() == 1)
        tell ("Another instance saved " + gaveWay[0] + " after this one: its program is kept");
    else if (gaveWay.size() > 1)
        tell ("Another instance saved " + juce::String (gaveWay.size()) + " programs after this one: its programs are kept");
}

void SharedFileSync::syncKnown()
{
    auto& knowledge = engine.getGroupKnowledge();
    const auto mine = knowledge.bytes();
    const auto merged = bringInStep (known, mine);
    if (! merged.has_value() || merged->taken.empty())
        return;

    // a transfer may mark a group meanwhile, from its own thread: that mark stays, and the next
    // look writes it
    bool anyTaken = false;
    for (const auto k : merged->taken)
    {
        const auto offset = known.units[(size_t) k].offset;
        // Each entry is replaced only while it still equals mine; anyTaken gathers the results so
        // that one event is posted.
        anyTaken |= knowledge.replace (k, GroupKnowledge::entryFrom (static_cast<const uint8_t*> (mine.getData()) + offset),
                                       GroupKnowledge::entryFrom (static_cast<const uint8_t*> (merged->bytes.getData()) + offset));
    }
    if (anyTaken)
        engine.postEvent (StateEvent::mirrorChanged);
}

void SharedFileSync::syncPorts()
{
    auto& mine = engine.settingsAndPorts.portSettings;
    // The current SysEx size choice is copied into the settings first so it is merged and written
    // with the rest.
    mine.sysexSize = juce::String (engine.ports.getSysexSizeChoice());

    PortSettings merged;
    const auto result = portsFile.update ([&] (const SharedFile::Read& now)
    {
        PortSettings there;
        int choice = 0;
        merged = mine;
        // A field left as it was last written here takes the file's value. For example, another
        // instance picked a new input while this one kept its old one, so the new input is
        // adopted. A field changed here keeps this instance's value.
        if (usable (now) && PortSettings::parse (now.bytes.getData(), now.bytes.getSize(), there, choice))
            for (auto field : { &PortSettings::input, &PortSettings::output, &PortSettings::third, &PortSettings::sysexSize })
                if (mine.*field == portsAsLastWritten.*field)
                    merged.*field = there.*field;
        return merged.serialise();
    });
    written (portsFile, result);
    // Only a successful write moves the reference that the next merge compares against.
    if (result.ok)
        portsAsLastWritten = mine;
}

//==============================================================================
void SharedFileSync::written (const SharedFile& file, const SharedFile::Written& result)
{
    const auto name = file.getFile().getFileName();
    if (result.ok)
        reportSuccess (name);
    else
        reportFailure (name, result.reason);
}

void SharedFileSync::reportFailure (const juce::String& fileName, const juce::String& reason)
{
    // failures decides whether there is anything to say; empty text is not told.
    if (const auto text = failures.failed (fileName, reason); text.isNotEmpty())
        tell (text);
}

void SharedFileSync::reportSuccess (const juce::String& fileName)
{
    failures.succeeded (fileName);
}

void SharedFileSync::tell (const juce::String& text)
{
    {
        const std::lock_guard<std::mutex> guard (noticeLock);
        // A notice already waiting is not queued or announced again; the event is posted outside
        // the lock.
        if (notices.contains (text))
            return;
        notices.add (text);
    }
    engine.postEvent (StateEvent::fileNotice);
}

juce::StringArray SharedFileSync::takeNotices()
{
    const std::lock_guard<std::mutex> guard (noticeLock);
    // Taking copies and empties the queue under the lock, so a notice is delivered once.
    auto taken = notices;
    notices.clear();
    return taken;
}
