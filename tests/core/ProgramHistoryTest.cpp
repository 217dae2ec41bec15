/*
 * Tests ProgramHistory, a file of program versions per slot shared by every editor instance, and
 * the editor code around it. record files a batch of slot and record pairs with an origin and a
 * time and returns one version id per pair. When that slot already has that record, it reuses the
 * id and adds a sighting. snapshot stores a version for every slot, pin protects a snapshot, and
 * prune drops what was seen longest ago. Later tests drive a running engine against a simulated
 * instrument, and check ProgramDifference and HistoryList, which turn versions into lines and rows
 * for display.
 */
#include "support/EngineTestSupport.h"
#include "groups/Bank_Program.h"
#include "librarian/HistoryList.h"
#include "librarian/ProgramHistory.h"
#include "model/DSI_Program.h"
#include "model/ProgramDifference.h"
#include "model/ValueFormat.h"

#include <gtest/gtest.h>

namespace
{
using History = ProgramHistory;
using Origin = ProgramHistory::Origin;

/** A record told apart by `n`. */
ProgramSysex::Record recordNumbered (int n)
{
    // The pattern repeats every 128 values of n, so bytes 100 to 102 also carry n in three 7-bit
    // parts; n = 300 gives 44, 2 and 0.
    ProgramSysex::Record r {};
    for (size_t b = 0; b < r.size(); ++b)
        r[b] = (uint8_t) ((b * 7 + (size_t) n) & 0x7F);
    r[100] = (uint8_t) (n & 0x7F);
    r[101] = (uint8_t) ((n >> 7) & 0x7F);
    r[102] = (uint8_t) ((n >> 14) & 0x7F);
    return r;
}

// A scratch folder holding the history file; open fails the test if a new History's first refresh
// reports a problem.
struct HistoryFolder : ScratchFolder
{
    juce::File store() const { return file ("history.dat"); }
    std::unique_ptr<History> open() const
    {
        auto h = std::make_unique<History> (store());
        EXPECT_TRUE (h->refresh()) << h->getProblem();
        return h;
    }
};

// Reduces versions to ids so lists can be compared in order.
std::vector<uint32_t> idsOf (const std::vector<const History::Version*>& versions)
{
    std::vector<uint32_t> ids;
    for (const auto* v : versions)
        ids.push_back (v->id);
    return ids;
}
}

TEST (ProgramHistory, KeepsEachRecordOfASlotOnceWithEveryTimeItWasSeenAcrossInstances)
{
    HistoryFolder folder;
    auto one = folder.open();
    auto two = folder.open();

    const auto a = recordNumbered (1), b = recordNumbered (2);
    // Slot 5 with record a gets one id from the first instance.
    const auto first = one->record ({ { 5, a } }, Origin::received, 1000);
    ASSERT_EQ (first.size(), 1u);
    // another instance sees it, and what it adds gets an id of its own
    const auto second = two->record ({ { 5, b }, { 6, a } }, Origin::transmitted, 2000);
    ASSERT_EQ (second.size(), 2u);
    // The first instance, without refreshing, files a in slot 5 again and gets the id from before.
    const auto again = one->record ({ { 5, a } }, Origin::written, 3000);

    EXPECT_EQ (again, first) << "the same record in the same slot is the same version";
    EXPECT_NE (second[1], first[0]) << "the same record in another slot is another version";
    std::vector<uint32_t> all { first[0], second[0], second[1] };
    std::sort (all.begin(), all.end());
    // After sorting, unique leaves the end in place only if no id repeats.
    EXPECT_EQ (std::unique (all.begin(), all.end()), all.end()) << "every id given once";

    for (auto* h : { one.get(), two.get() })
    {
        // Each instance refreshes and so sees what the other appended.
        ASSERT_TRUE (h->refresh());
        // a, last seen at 3000, comes before b, last seen at 2000.
        EXPECT_EQ (idsOf (h->historyOf (5)), (std::vector<uint32_t> { first[0], second[0] })) << "seen last first";
        // a's sightings come in time order, each with its own origin.
        const auto seen = h->sightingsOf (first[0]);
        ASSERT_EQ (seen.size(), 2u);
        EXPECT_EQ (seen[0].time, 1000);
        EXPECT_EQ (seen[0].origin, Origin::received);
        EXPECT_EQ (seen[1].time, 3000);
        EXPECT_EQ (seen[1].origin, Origin::written);
        EXPECT_EQ (h->find (second[0])->record, b);
        EXPECT_EQ (h->find (second[0])->first.origin, Origin::transmitted);
    }

    // within one batch too
    const auto twice = one->record ({ { 9, a }, { 9, a } }, Origin::received, 4000);
    // The same pair twice in one batch gives the same id twice and two sightings.
    ASSERT_EQ (twice.size(), 2u);
    EXPECT_EQ (twice[0], twice[1]);
    EXPECT_EQ (one->find (twice[0])->timesSeen, 2);
}

TEST (ProgramHistory, ATornOrDamagedTailIsIgnoredReportedAndCutOffBeforeTheNextAppend)
{
    // Each case spoils the file after three clean appends; said is the word the problem text must
    // contain.
    const struct
    {
        const char* what;
        std::function<void (juce::MemoryBlock&)> spoil;
        const char* said;
    } cases[] = {
        { "half a frame at the end", [] (juce::MemoryBlock& file)
          {
              juce::MemoryBlock extra;
              History::Entry e;
              const auto r = recordNumbered (77);
              e.id = 999;
              e.slot = 3;
              e.record = r.data();
              // frame encodes an entry as an append would; keeping half its bytes gives a tail
              // that stops inside a frame.
              History::frame (e, extra);
              file.append (extra.getData(), extra.getSize() / 2);
          }, "torn" },
        { "a changed byte in the last frame", [] (juce::MemoryBlock& file)
          {
              // Flipping one bit 20 bytes before the end lands inside the last frame, so that
              // frame is rejected.
              static_cast<uint8_t*> (file.getData())[file.getSize() - 20] ^= 0x01;
          }, "damaged" },
    };

    for (const auto& c : cases)
    {
        HistoryFolder folder;
        {
            auto h = folder.open();
            for (int i = 0; i < 3; ++i)
                ASSERT_EQ (h->record ({ { i, recordNumbered (i) } }, Origin::received, 1000 + i).size(), 1u) << c.what;
        }
        juce::MemoryBlock bytes;
        folder.store().loadFileAsData (bytes);
        c.spoil (bytes);
        folder.store().replaceWithData (bytes.getData(), bytes.getSize());

        const auto damagedLast = juce::String (c.said) == "damaged";
        auto reader = folder.open();
        EXPECT_TRUE (reader->getProblem().contains (c.said)) << c.what << ": " << reader->getProblem();
        // A torn tail holds nothing complete, so three versions remain; a damaged last frame loses
        // that version, leaving two.
        EXPECT_EQ (reader->numVersions(), damagedLast ? 2u : 3u) << c.what;

        // the next append cuts the ignored bytes off: everything after it can be read
        ASSERT_EQ (reader->record ({ { 8, recordNumbered (8) } }, Origin::written, 5000).size(), 1u) << c.what;
        // The append cut the bad tail first, so this reader finds no problem and one version more.
        auto later = folder.open();
        EXPECT_TRUE (later->getProblem().isEmpty()) << c.what << ": " << later->getProblem();
        EXPECT_EQ (later->numVersions(), damagedLast ? 3u : 4u) << c.what;
        EXPECT_EQ (later->historyOf (8).size(), 1u) << c.what;

        // the editor says what it left out
        EngineRig rig;
        // An engine started over the spoiled bytes loads the versions it can and leaves exactly
        // one notice about the tail.
        rig.folder.write ("Ph5_history.dat", Bytes ((const uint8_t*) bytes.getData(), (const uint8_t*) bytes.getData() + bytes.getSize()));
        EXPECT_EQ (rig.start().getProgramHistory().numVersions(), damagedLast ? 2u : 3u) << c.what;
        const auto notices = rig.engine->getSharedFiles().takeNotices();
        ASSERT_EQ (notices.size(), 1) << c.what;
        EXPECT_TRUE (notices[0].startsWith ("The program history ended in")) << notices[0];
    }

    // something else under the name is left alone, never written over
    HistoryFolder folder;
    folder.write ("history.dat", Bytes { 'n', 'o', 't', ' ', 'o', 'u', 'r', 's', '!' });
    // A file that isn't a history refuses refresh and record, and its nine bytes stay as they
    // were.
    History h (folder.store());
    EXPECT_FALSE (h.refresh());
    EXPECT_TRUE (h.record ({ { 1, recordNumbered (1) } }, Origin::received, 1).empty());
    EXPECT_EQ (folder.read ("history.dat").size(), 9u);
}

TEST (ProgramHistory, SnapshotsHoldEverySlotAndPruningKeepsEachSlotsNewestAndWhatAPinnedSnapshotHolds)
{
    HistoryFolder folder;
    auto h = folder.open();

    std::vector<ProgramSysex::Record> instrument;
    // One distinct record per slot, as a whole instrument would be received.
    for (int s = 0; s < History::numSlots; ++s)
        instrument.push_back (recordNumbered (s));
    const auto pinned = h->snapshot (instrument, 1000);
    ASSERT_NE (pinned, 0u);
    // Pinning the first snapshot keeps every version it refers to through pruning.
    ASSERT_TRUE (h->pin (pinned, true));
    const auto slot0Then = h->historyOf (0).front()->id;

    // the instrument again with two slots changed: sightings, and two new versions
    auto changed = instrument;
    changed[0] = recordNumbered (5000);
    changed[1] = recordNumbered (5001);
    const auto unpinned = h->snapshot (changed, 2000);
    ASSERT_NE (unpinned, 0u);
    // The first snapshot made 400 versions and the two changed slots add 2, giving 402; the 398
    // unchanged slots reuse their versions.
    EXPECT_EQ (h->numVersions(), 402u);
    EXPECT_EQ (h->getSnapshots().size(), 2u);
    // Slot 2 didn't change, so both snapshots refer to the same version.
    EXPECT_EQ (h->getSnapshots()[1].versions[2], h->getSnapshots()[0].versions[2]);
    EXPECT_EQ (h->find (h->getSnapshots()[1].versions[2])->timesSeen, 1) << "seen by the receive, not twice";

    // slots 0 and 1 rewritten many times since
    for (int k = 1; k <= 30; ++k)
        ASSERT_EQ (h->record ({ { 0, recordNumbered (1000 + k) }, { 1, recordNumbered (2000 + k) } }, Origin::written, 3000 + k).size(), 2u);
    // Thirty rounds of two rewrites add 60 versions, 462 in all.
    ASSERT_EQ (h->numVersions(), 462u);

    // Pruning to 420 removes 42: for each of slots 0 and 1, the second snapshot's record and
    // rewrites 1001 to 1020, the 21 seen longest ago that the pinned snapshot doesn't hold.
    ASSERT_TRUE (h->prune (420));
    // The live instance and a new reader must agree, so pruning rewrote the file as well as the
    // lists in memory.
    const auto reopened = folder.open();
    for (auto* view : { h.get(), reopened.get() })
    {
        EXPECT_EQ (view->numVersions(), 420u);
        for (int s = 0; s < History::numSlots; ++s)
            ASSERT_FALSE (view->historyOf (s).empty()) << "slot " << s << " kept its newest";
        // 1030 is slot 0's last rewrite, so it is the newest version.
        EXPECT_EQ (view->historyOf (0).front()->record, recordNumbered (1030));
        EXPECT_NE (view->find (slot0Then), nullptr) << "the pinned snapshot's version stays";
        ASSERT_EQ (view->getSnapshots().size(), 1u) << "the unpinned snapshot lost versions and went";
        EXPECT_EQ (view->getSnapshots()[0].id, pinned);
        EXPECT_TRUE (view->getSnapshots()[0].pinned);
        // what went is what was seen longest ago: the second snapshot's two, and the first
        // rewrites of slots 0 and 1; the pinned original, the newest and the nine before it stay
        EXPECT_EQ (view->historyOf (0).size(), 11u);
    }
}

TEST (ProgramHistory, WhatTheEditorReceivesWritesAndTransmitsIsKept)
{
    using Slot = std::pair<int, int>;
    // Each case acts on a connected engine, then checks the newest version of the listed slots
    // against the instrument, its origin, and whether a full snapshot was taken.
    const struct
    {
        const char* what;
        std::function<void (EngineRig&)> act;
        std::vector<Slot> slots; // where versions are expected, with the instrument's or the mirror's record
        Origin origin;
        bool snapshot;
    } cases[] = {
        { "a slot received", [] (EngineRig& rig)
          {
              rig.engine->sendRequest (MidiCntrState::programRequest, 3, 4);
              ASSERT_TRUE (waitUntil ([&] { return rig.engine->getInstrumentBank (3).programRecord (4) == rig.instrument->getProgram (3, 4); }));
          }, { { 3, 4 } }, Origin::received, false },
        { "WRITE", [] (EngineRig& rig)
          {
              ASSERT_TRUE (rig.engine->writeProgram (2, 5, recordNumbered (55)));
              // compared below with what the instrument holds, once the dump has reached it
              ASSERT_TRUE (waitUntil ([&] { return rig.instrument->getProgram (2, 5) == recordNumbered (55); }));
          }, { { 2, 5 } }, Origin::written, false },
        { "a version restored from the history", [] (EngineRig& rig)
          {
              ASSERT_TRUE (rig.engine->writeProgram (4, 6, recordNumbered (66), Origin::restored));
              ASSERT_TRUE (waitUntil ([&] { return rig.instrument->getProgram (4, 6) == recordNumbered (66); }));
          }, { { 4, 6 } }, Origin::restored, false },
        { "a group transmitted", [] (EngineRig& rig)
          {
              rig.engine->selectProgram (7 * 40, false, false);
              for (int i = 0; i < 40; ++i)
                  rig.engine->getInstrumentBank (7).storeProgram (i, recordNumbered (700 + i));
              ASSERT_TRUE (rig.engine->startTransfer (MidiCntrState::transmitOneGroup, 1));
              ASSERT_TRUE (waitUntil ([&] { return ! rig.engine->isBusy(); }, 10000));
          }, { { 1, 0 }, { 1, 39 } }, Origin::transmitted, false },
        { "everything received", [] (EngineRig& rig)
          {
              ASSERT_TRUE (rig.engine->startTransfer (MidiCntrState::receiveAllGroups, 0));
              ASSERT_TRUE (waitUntil ([&] { return ! rig.engine->isBusy(); }, 20000));
          }, { { 0, 0 }, { 9, 39 } }, Origin::received, true },
    };

    for (const auto& c : cases)
    {
        EngineRig rig;
        auto& engine = rig.startConnected();
        // The instrument's programs differ from anything the editor holds, so a version can match
        // only if it came through the operation.
        for (int g = 0; g < 10; ++g)
            for (int i = 0; i < 40; ++i)
                rig.instrument->setProgram (g, i, recordNumbered (g * 40 + i + 1000));
        c.act (rig);
        // keepHistory files what the engine gathered, so the checks follow it.
        engine.keepHistory();

        auto& history = engine.getProgramHistory();
        for (const auto& [group, program] : c.slots)
        {
            // Slots are numbered group × 40 + program.
            const auto versions = history.historyOf (group * 40 + program);
            ASSERT_FALSE (versions.empty()) << c.what << " " << group << "/" << program;
            EXPECT_EQ (versions.front()->record, rig.instrument->getProgram (group, program)) << c.what;
            EXPECT_EQ (versions.front()->first.origin, c.origin) << c.what;
        }
        // Of these cases, only receiving every group takes a snapshot.
        ASSERT_EQ (history.getSnapshots().size(), c.snapshot ? 1u : 0u) << c.what;
        if (c.snapshot)
        {
            for (int s = 0; s < History::numSlots; ++s)
                ASSERT_EQ (history.find (history.getSnapshots()[0].versions[(size_t) s])->record,
                           rig.instrument->getProgram (s / 40, s % 40)) << "slot " << s;
        }

        // kept on disk, for the next instance
        History reread (rig.folder.file ("Ph5_history.dat"));
        // A new History over the engine's file sees as many versions, so what was kept reached the
        // disk.
        ASSERT_TRUE (reread.refresh());
        EXPECT_EQ (reread.numVersions(), history.numVersions()) << c.what;
    }
}

TEST (ProgramHistory, CompareListsExactlyTheParametersThatDifferAsThePanelShowsThem)
{
    // Each line names the parameter as the panel does, then the old and new values joined by a
    // spaced arrow.
    const ParTable table;
    const auto base = ParTable::initialRecord();
    const auto arrow = " " + juce::String::charToString (0x2192) + " ";

    DSI_Program renamed;
    renamed.setRaw (base.data());
    renamed.setName ("Brass Stab");

    struct Case
    {
        const char* what;
        std::function<void (ProgramSysex::Record&)> change;
        juce::StringArray lines;
    };
    // Each case changes a copy of the initial record, and only the differences are listed. The
    // name is one line with both names quoted, and byte 120, which no parameter names, is listed
    // by its place with raw values.
    const Case cases[] = {
        { "the same program", [] (auto&) {}, {} },
        { "a knob, in its panel value", [] (auto& r) { r[17] = 10; }, { "FILTER CUTOFF " + juce::String (base[17]) + arrow + "10" } },
        { "a switch and a pitch, as the panel names them", [] (auto& r) { r[10] = 1; r[0] = 24; },
          { "OSC A FREQ " + ValueFormat::pitchNoteName (base[0]) + arrow + "C1", "OSC SYNC OFF" + arrow + "ON" } },
        { "the name as one line", [&] (auto& r) { r = renamed.getData(); },
          { "NAME \"Basic Program\"" + arrow + "\"Brass Stab\"" } },
        { "the category by its name", [] (auto& r) { r[(size_t) DSI_Program::categoryOffset] = 8; },
          { "CATEGORY " + ValueFormat::categoryName (base[(size_t) DSI_Program::categoryOffset]) + arrow + "Bass" } },
        { "a byte no parameter names, by its place", [] (auto& r) { r[120] = (uint8_t) (r[120] ^ 1); },
          { "BYTE 120 " + juce::String (base[120]) + arrow + juce::String (base[120] ^ 1) } },
    };
    for (const auto& c : cases)
    {
        auto changed = base;
        c.change (changed);
        // between gives no lines for equal records.
        EXPECT_EQ (ProgramDifference::between (table, base, changed), c.lines) << c.what;
    }
}

TEST (ProgramHistory, TheListShowsASlotsVersionsNewestFirstAndWhatRestoringASnapshotWouldSend)
{
    HistoryFolder folder;
    auto history = folder.open();
    const auto a = recordNumbered (1), b = recordNumbered (2), c = recordNumbered (3);
    const auto day = juce::Time (2026, 2, 1, 9, 30).toMilliseconds(); // 1 March, local time
    // Slot 7 sees a, then b a minute later, then a again two minutes in: a is one version with two
    // sightings.
    history->record ({ { 7, a } }, Origin::received, day);
    history->record ({ { 7, b } }, Origin::written, day + 60000);
    history->record ({ { 7, a } }, Origin::restored, day + 120000);

    // Rows are ordered by last sighting, so a, restored last, comes first with that sighting's
    // origin and time; inSlotNow marks the version equal to the record passed in.
    const auto rows = HistoryList::versionsOf (*history, 7, a);
    ASSERT_EQ (rows.size(), 2u);
    EXPECT_EQ (rows[0].date, "2026-03-01 09:32");
    EXPECT_EQ (rows[0].origin, "Restored");
    EXPECT_EQ (rows[0].timesSeen, 2);
    EXPECT_TRUE (rows[0].inSlotNow);
    EXPECT_EQ (rows[1].origin, "Written");
    // The row's name is the record's name with trailing blanks trimmed.
    EXPECT_EQ (rows[1].name, Bank_Program::nameFrom (b).trimEnd());
    EXPECT_FALSE (rows[1].inSlotNow);

    // seen within one millisecond (a backup, then the write it was taken for): the order kept decides
    history->record ({ { 8, b } }, Origin::backedUp, day);
    history->record ({ { 8, a } }, Origin::written, day);
    history->record ({ { 8, b } }, Origin::restored, day);
    const auto reopened = folder.open();
    // Checked on the reopened history too, so the tie order survives the file and isn't only held
    // in memory.
    for (const auto* h : { history.get(), reopened.get() })
    {
        const auto tied = HistoryList::versionsOf (*h, 8, b);
        ASSERT_EQ (tied.size(), 2u);
        EXPECT_EQ (tied[0].origin, "Restored");
    }

    // a snapshot of every slot, then two slots change: restoring sends those two, as they were
    std::vector<ProgramSysex::Record> slots (400, c);
    // Slot 7 holds a at snapshot time; every other slot holds c.
    slots[7] = a;
    ASSERT_NE (history->snapshot (slots, day + 180000), 0u);
    auto now = slots;
    now[7] = b;
    now[399] = a;
    // slotNow gives each slot's current record, as the instrument now holds it.
    const auto slotNow = [&now] (int s) { return now[(size_t) s]; };
    const auto list = HistoryList::snapshots (*history, slotNow);
    ASSERT_EQ (list.size(), 1u);
    // Slots 7 and 399 differ from the snapshot; the other 398 match.
    EXPECT_EQ (list[0].differing, 2);
    EXPECT_EQ (HistoryList::restoreWholeText (list[0]), "Restore the whole instrument as it was on 2026-03-01 09:33");
    const auto send = HistoryList::differences (*history, history->getSnapshots().front(), slotNow);
    ASSERT_EQ (send.size(), 2u);
    // Each pair is a slot and the record the snapshot held there, in slot order.
    EXPECT_EQ (send[0], std::make_pair (7, a));
    EXPECT_EQ (send[1], std::make_pair (399, c));
}

TEST (ProgramHistory, ATransmissionBacksUpWhatItReplacesAndASlotThatGivesNoBackupHoldsItBack)
{
    EngineRig rig;
    auto& engine = rig.startConnected();
    engine.getGroupTransfer().setAnswerTimeout (200); // the silent slot is given up on sooner
    // The instrument's and the editor's copies of group 2 differ in every slot, so the wire shows
    // which copy was sent.
    for (int i = 0; i < 40; ++i)
    {
        rig.instrument->setProgram (2, i, recordNumbered (200 + i));
        engine.getInstrumentBank (2).storeProgram (i, recordNumbered (900 + i));
    }
    // Settling and then clearing the log leaves only the transfer's messages on the wire.
    rig.settle();
    rig.instrument->clearLog();
    // Transmits group 2, backing up first or not, waits for the engine, files the history and
    // returns the transfer status.
    const auto send = [&] (bool backUpFirst)
    {
        EXPECT_TRUE (engine.startTransfer (MidiCntrState::transmitOneGroup, 2, 2, backUpFirst));
        EXPECT_TRUE (waitUntil ([&] { return ! engine.isBusy(); }, 20000));
        engine.keepHistory();
        return engine.getTransferStatus();
    };
    auto& history = engine.getProgramHistory();

    // a slot that gives no backup: nothing is sent, and what the others held is kept
    rig.instrument->setUnanswered (2, 7, true);
    // Slot 7 of group 2 now never answers a dump request.
    auto status = send (true);
    // held means nothing was sent: every slot keeps the instrument's record, and the 39 answered
    // backups are kept as backedUp versions.
    EXPECT_TRUE (status.held);
    ASSERT_EQ (status.notBackedUp.size(), 1u);
    EXPECT_TRUE (status.notBackedUp[0] == (GroupTransfer::Slot { 2, 7 }));
    EXPECT_TRUE (status.failed.empty());
    for (int i = 0; i < 40; ++i)
    {
        EXPECT_EQ (rig.instrument->getProgram (2, i), recordNumbered (200 + i)) << "nothing sent, slot " << i;
        EXPECT_EQ (engine.getInstrumentBank (2).programRecord (i), recordNumbered (900 + i)) << "backups never reach the editor's copy";
        // Group 2 is slots 80 to 119.
        const auto versions = history.historyOf (80 + i);
        if (i == 7)
        {
            EXPECT_TRUE (versions.empty());
            continue;
        }
        ASSERT_EQ (versions.size(), 1u) << i;
        EXPECT_EQ (versions[0]->record, recordNumbered (200 + i));
        EXPECT_EQ (versions[0]->first.origin, Origin::backedUp);
    }

    // its answer, coming late after all, stays out of the editor's copy, which holds what is to be
    // sent; a program the instrument sends of its own accord after it still arrives
    rig.instrument->sendToSystem (ProgramSysex::programDump (2, 7, recordNumbered (207)));
    rig.instrument->sendToSystem (ProgramSysex::programDump (9, 0, recordNumbered (4242)));
    // The group 9 dump is sent after the late one, so waiting for it also gives the late one time
    // to arrive.
    ASSERT_TRUE (waitUntil ([&] { return engine.getInstrumentBank (9).programRecord (0) == recordNumbered (4242); }));
    EXPECT_EQ (engine.getInstrumentBank (2).programRecord (7), recordNumbered (907));

    // while a write waits for its slot's backup, nothing else starts
    rig.instrument->setUnanswered (2, 8, true);
    // backUpSlot backs up one slot and keeps the engine busy until the slot answers or the wait
    // ends.
    ASSERT_TRUE (engine.backUpSlot (2, 8));
    EXPECT_TRUE (engine.isBusy());
    EXPECT_FALSE (engine.startTransfer (MidiCntrState::transmitOneGroup, 2, 2));
    ASSERT_TRUE (waitUntil ([&] { return ! engine.isBusy(); }, 5000));
    // The silent slot ends in noAnswer once the 200 ms timeout passes.
    EXPECT_EQ (engine.getBackup().state, GroupTransfer::Backup::noAnswer);
    rig.instrument->setUnanswered (2, 8, false);

    // answering again: backed up, sent, asked back; the musician may also send with no backup
    rig.instrument->setUnanswered (2, 7, false);
    rig.instrument->clearLog();
    status = send (true);
    EXPECT_FALSE (status.held);
    EXPECT_TRUE (status.failed.empty());
    // Of the 120 messages, only the first 80 are checked: 40 requests, then 40 dumps, each in slot
    // order.
    const auto wire = rig.wire (120);
    ASSERT_EQ (wire.size(), 120u);
    for (int i = 0; i < 40; ++i)
    {
        EXPECT_EQ (wire[(size_t) i], ProgramSysex::programDumpRequest (2, i)) << i;
        EXPECT_EQ (wire[(size_t) (40 + i)], ProgramSysex::programDump (2, i, recordNumbered (900 + i))) << i;
        EXPECT_EQ (rig.instrument->getProgram (2, i), recordNumbered (900 + i));
        const auto versions = history.historyOf (80 + i);
        // Each slot now has the transmitted record on top and its backup below; both attempts
        // backed up the same record, so it stays one version.
        ASSERT_EQ (versions.size(), 2u) << i;
        EXPECT_EQ (versions[0]->record, recordNumbered (900 + i));
        EXPECT_EQ (versions[0]->first.origin, Origin::transmitted);
        EXPECT_EQ (versions[1]->record, recordNumbered (200 + i)) << "backed up once: the same record is one version";
    }

    rig.instrument->clearLog();
    // With no backup, the first message on the wire is already slot 0's dump.
    status = send (false);
    EXPECT_FALSE (status.held);
    EXPECT_EQ (rig.wire (80).front(), ProgramSysex::programDump (2, 0, recordNumbered (900))) << "no backup asked for";
}

TEST (ProgramHistory, PruningAlsoBoundsEachVersionsSightingsAndTheUnpinnedSnapshots)
{
    HistoryFolder folder;
    auto h = folder.open();
    const auto a = recordNumbered (3);
    // a is seen 30 times in slot 3, at times 1 to 30.
    for (int k = 1; k <= 30; ++k)
        ASSERT_EQ (h->record ({ { 3, a } }, Origin::received, k).size(), 1u);
    std::vector<ProgramSysex::Record> whole (History::numSlots, recordNumbered (9));
    whole[3] = a;
    std::vector<uint32_t> snapshots;
    // 105 snapshots of the same instrument: the first is pinned next, leaving 104 unpinned.
    for (int k = 0; k < 105; ++k)
        snapshots.push_back (h->snapshot (whole, 1000 + k));
    ASSERT_TRUE (h->pin (snapshots.front(), true));

    // Called with no size, prune still bounds the sightings kept per version and the number of
    // unpinned snapshots.
    ASSERT_TRUE (h->prune());
    const auto reopened = folder.open();
    for (const auto* view : { h.get(), reopened.get() })
    {
        const auto* version = view->historyOf (3).front();
        // The first sighting is kept, plus the keptSightings newest.
        EXPECT_EQ (version->timesSeen, 1 + (int) History::keptSightings);
        const auto seen = view->sightingsOf (version->id);
        EXPECT_EQ (seen.front().time, 1) << "the first sighting stays";
        EXPECT_EQ (seen.back().time, 30) << "and the ones seen last";
        ASSERT_EQ (view->getSnapshots().size(), 1 + History::keptSnapshots);
        EXPECT_EQ (view->getSnapshots().front().id, snapshots.front()) << "pinned";
        // Of the 104 unpinned snapshots the oldest four, 1 to 4, go, so the second one kept is
        // snapshots[5].
        EXPECT_EQ (view->getSnapshots()[1].id, snapshots[5]) << "the newest 100 of the rest";
        EXPECT_EQ (view->getSnapshots().back().id, snapshots.back());
    }
}
