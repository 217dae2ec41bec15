/*
 * Tests transfers of program groups between the editor and the instrument in two ways. The first
 * way drives GroupTransfer by hand through a recording FakeTarget with a simulated millisecond
 * clock. The second way runs the whole engine against a simulated instrument. The rule tests pass
 * "now" to every start, dumpArrived and service call, then read back the requests, sent dumps,
 * stored records and posted events that the fake kept. service returns how many milliseconds may
 * pass before it must be called again. The engine tests start transfers through MidiCntrState,
 * wait until it is no longer busy, and compare the instrument's message log with the engine's
 * banks. Each record carries a numeric mark, so the tests can tell which slot a program travelled
 * from.
 */
#include "support/EngineTestSupport.h"
#include "groups/FactoryData.h"
#include "groups/GroupKnowledge.h"
#include "midi/GroupTransfer.h"

#include <map>
#include <optional>

namespace
{
using Slot = GroupTransfer::Slot;
using E = std::vector<int32_t>;

// Starts from the initial record and writes the mark as two 7-bit bytes, low at index 13 and high
// at index 14, so every byte stays below 128. For example, 1039 gives 15 and 8. The tests use mark
// g * 40 + i for slot (g, i), which gives each of the 400 slots its own record.
ProgramSysex::Record markedRecord (int mark)
{
    auto record = ParTable::initialRecord();
    record[13] = (uint8_t) (mark % 128);
    record[14] = (uint8_t) (mark / 128);
    return record;
}

/** The world of a transfer, recorded; answers are given by the test, after each call returns. */
struct FakeTarget final : GroupTransfer::Target
{
    // Only records the request. No answer arrives until the test itself calls dumpArrived.
    void requestProgram (int g, int i) override { requests.push_back ({ g, i }); }
    void sendProgram (int g, int i, const ProgramSysex::Record& r) override { sent.push_back ({ g, i }); sentRecords.push_back (r); }
    // The marked record tells which slot a transmission read from. Sending group 3 from source 7
    // reads slot (7, 4) and sends mark 7 * 40 + 4 = 284.
    ProgramSysex::Record storedProgram (int g, int i) override { return markedRecord (g * 40 + i); }
    // Keyed by slot, so a second store to the same slot overwrites the first, and stored.size()
    // counts distinct slots.
    void storeProgram (int g, int i, const ProgramSysex::Record& r) override { stored[{ g, i }] = r; }
    void post (int32_t event) override { events.push_back (event); }
    // Only the latest call is kept.
    void groupsComplete (bool received, const std::vector<int>& groups) override
    {
        completeReceived = received;
        complete = groups;
    }

    std::vector<Slot> requests, sent;
    std::vector<int> complete;
    bool completeReceived = false;
    std::vector<ProgramSysex::Record> sentRecords;
    std::map<std::pair<int, int>, ProgramSysex::Record> stored;
    E events;
};

/** Answers every request at once, as an instrument with no cable would. */
void answerAll (GroupTransfer& transfer, FakeTarget& target, double now)
{
    // Each answer to the awaited slot makes the transfer ask for the next one, so requests.back()
    // is always the slot it is waiting on. The loop ends once the transfer stops receiving.
    while (transfer.isReceiving())
    {
        const auto s = target.requests.back();
        transfer.dumpArrived (s.group, s.program, markedRecord (s.group * 40 + s.program), now);
    }
}

// Drains whatever the engine has queued. The tests also call it to throw away events from before a
// transfer.
E events (MidiCntrState& engine)
{
    E out;
    engine.drainEvents (out);
    return out;
}

/** Every event up to the transfer's end: the engine stops being busy a moment before it posts the
    last of them. */
E eventsToTheEnd (MidiCntrState& engine)
{
    // Keeps draining across polls until transferFinished arrives. One drain can stop short of it,
    // because isBusy turns false before the last events are posted.
    E got;
    waitUntil ([&]
    {
        engine.drainEvents (got);
        return ! got.empty() && got.back() == StateEvent::transferFinished;
    });
    return got;
}

// Counts logged messages equal, byte for byte, to the dump request for this slot. The count is the
// first ask plus any repeats.
int requestsFor (const SimulatedProphet& instrument, int group, int program)
{
    const auto request = ProgramSysex::programDumpRequest (group, program);
    int n = 0;
    for (const auto& m : instrument.messages())
        n += m.bytes == request ? 1 : 0;
    return n;
}

/** An instrument whose every slot holds a program of its own. */
void fillInstrument (SimulatedProphet& instrument)
{
    // n covers all 400 slots, as group n / 40 and program n % 40. Marks run from 1000 to 1399, so
    // a program that lands in the wrong slot shows up.
    for (int n = 0; n < 400; ++n)
        instrument.setProgram (n / 40, n % 40, markedRecord (1000 + n));
}

}

// Groups 0 to 4 are the user groups and 5 to 9 the factory groups, 40 programs each, so index 9 is
// the fifth factory group. An unknown group or kind must be refused without sending a single
// request.
TEST (GroupTransferRules, EachKindCoversItsGroupsInOrder)
{
    const struct
    {
        const char* what;
        int kind, group;
        Slot first, last;
        size_t count;
    } cases[] = {
        { "Factory Group 5", GroupTransfer::receiveOneGroup, 9, { 9, 0 }, { 9, 39 }, 40 },
        { "user groups", GroupTransfer::receiveUserGroups, 0, { 0, 0 }, { 4, 39 }, 200 },
        { "factory groups", GroupTransfer::receiveFactoryGroups, 0, { 5, 0 }, { 9, 39 }, 200 },
        { "all groups", GroupTransfer::receiveAllGroups, 0, { 0, 0 }, { 9, 39 }, 400 },
        { "a group that is not there", GroupTransfer::receiveOneGroup, 10, {}, {}, 0 },
        { "a kind that is not there", 3, 0, {}, {}, 0 },
    };

    for (const auto& c : cases)
    {
        FakeTarget target;
        GroupTransfer transfer (target, false);
        // The third argument is the source group, which these receive cases do not use.
        const auto started = transfer.start (c.kind, c.group, 0, 0.0);
        ASSERT_EQ (started, c.count > 0) << c.what;
        if (! started)
        {
            EXPECT_TRUE (target.requests.empty()) << c.what;
            continue;
        }

        // Every answer arrives at time 0, so no timeout ever runs.
        answerAll (transfer, target, 0.0);
        ASSERT_EQ (target.requests.size(), c.count) << c.what;
        EXPECT_EQ (target.requests.front(), c.first) << c.what;
        EXPECT_EQ (target.requests.back(), c.last) << c.what;
        EXPECT_EQ (target.requests, GroupTransfer::slotsFor (c.kind, c.group)) << c.what;
        // Ordinals g * 40 + p must rise by exactly one, so (0, 39) at ordinal 39 must be followed
        // by (1, 0) at ordinal 40.
        for (size_t k = 1; k < c.count; ++k)
            ASSERT_EQ (target.requests[k].group * 40 + target.requests[k].program,
                       target.requests[k - 1].group * 40 + target.requests[k - 1].program + 1) << c.what << " in order";
        EXPECT_EQ (target.stored.size(), c.count) << c.what;

        // progress for every slot, then the groups changed and the end
        ASSERT_EQ (target.events.size(), c.count + 2) << c.what;
        EXPECT_EQ (target.events[c.count - 1], StateEvent::transfer (c.last.group, c.last.program)) << c.what;
        EXPECT_EQ (E (target.events.end() - 2, target.events.end()), (E { StateEvent::mirrorChanged, StateEvent::transferFinished })) << c.what;

        const auto status = transfer.status (0.0);
        EXPECT_FALSE (status.running);
        // Nothing here has read or cancelled the transfer. The cancel test further down shows that
        // cancelling clears unseen.
        EXPECT_TRUE (status.unseen) << "nobody has been told yet";
        EXPECT_EQ (status.arrived, (int) c.count);
        EXPECT_TRUE (status.failed.empty());
    }
}

TEST (GroupTransferRules, AnUnansweredSlotIsAskedForAgainThenReportedAndRetried)
{
    FakeTarget target;
    GroupTransfer transfer (target, false);
    ASSERT_TRUE (transfer.start (GroupTransfer::receiveOneGroup, 2, 0, 0.0));
    // Starting a transfer while one is running returns false and leaves the first transfer alone.
    EXPECT_FALSE (transfer.start (GroupTransfer::receiveAllGroups, 0, 0, 0.0)) << "one at a time";
    // Answering (2, 0) at 10 ms makes the transfer ask for (2, 1) at the same moment. The timeouts
    // below count from that request.
    transfer.dumpArrived (2, 0, markedRecord (80), 10.0);
    ASSERT_EQ (target.requests.back(), (Slot { 2, 1 }));

    // (2, 1) is asked for at 10 ms and never answered: asked again each time the answer is late,
    // three times, then given up on, and the transfer moves on.
    const auto timeout = GroupTransfer::answerTimeoutMs;
    // One ms after the request, service asks to sleep for the rest of the timeout.
    EXPECT_NEAR (transfer.service (11.0), timeout - 1.0, 1e-9) << "sleeps until the answer is late";
    // Retry r goes out at 10 + r * timeout. Requests so far are (2, 0) plus the first ask for (2,
    // 1), so after retry r there are 2 + r. One ms before that point, nothing new has been sent.
    for (int retry = 1; retry <= GroupTransfer::maxRetries; ++retry)
    {
        const auto late = 10.0 + retry * timeout;
        transfer.service (late - 1.0);
        EXPECT_EQ (target.requests.size(), (size_t) (1 + retry)) << "not before the answer is late";
        transfer.service (late);
        ASSERT_EQ (target.requests.size(), (size_t) (2 + retry));
        EXPECT_EQ (target.requests.back(), (Slot { 2, 1 }));
    }
    // One timeout after the last retry the slot is given up, and the next slot is asked for.
    transfer.service (10.0 + (GroupTransfer::maxRetries + 1) * timeout);
    EXPECT_EQ (target.requests.back(), (Slot { 2, 2 }));
    // A failed slot still gets its progress event, so the progress count covers every slot.
    EXPECT_EQ (target.events.back(), StateEvent::transfer (2, 1)) << "the bar moves past it";
    const auto mid = transfer.status (2100.0);
    // Settled counts slots that are finished either way: (2, 0) arrived and (2, 1) was given up.
    // Only one of them counts as arrived.
    EXPECT_EQ (mid.settled, 2);
    EXPECT_EQ (mid.arrived, 1);
    EXPECT_GT (mid.remainingMs, 0.0);

    // The remaining 38 slots answer, so arrived becomes 1 + 38 = 39.
    answerAll (transfer, target, 2100.0);
    auto status = transfer.status (2100.0);
    EXPECT_EQ (status.arrived, 39);
    EXPECT_EQ (status.failed, (std::vector<Slot> { { 2, 1 } }));
    EXPECT_EQ (target.stored.count ({ 2, 1 }), 0u);

    // "Retry failed" asks for that slot alone.
    const auto before = target.requests.size();
    // Starts a new transfer over the failed slots only. Its status reports retry, with total 1.
    ASSERT_TRUE (transfer.retryFailed (3000.0));
    EXPECT_EQ (target.requests.size(), before + 1);
    EXPECT_EQ (target.requests.back(), (Slot { 2, 1 }));
    answerAll (transfer, target, 3000.0);
    status = transfer.status (3000.0);
    EXPECT_TRUE (status.retry);
    EXPECT_EQ (status.total, 1);
    EXPECT_EQ (status.arrived, 1);
    EXPECT_TRUE (status.failed.empty());
    // With no failed slot left, retryFailed has nothing to start and returns false.
    EXPECT_FALSE (transfer.retryFailed (3000.0)) << "nothing left to retry";
}

TEST (GroupTransferRules, OnlyAGroupWhoseEveryProgramArrivedIsKnownToMatch)
{
    // A slot no real request can equal, used for cases with no silent slot.
    const Slot none { -1, -1 };
    const struct
    {
        const char* what;
        int kind, group;
        Slot silent;
        bool cancel;
        std::vector<int> complete;
        bool received;
        // For transmissions, the source is where the sent programs are read from. Case answers
        // carry this source's marks too.
        int source = -1; // a one-group transmission's source: the group itself unless given
    } cases[] = {
        { "a group, every program answered", GroupTransfer::receiveOneGroup, 2, none, false, { 2 }, true },
        { "the user groups, one program never answered", GroupTransfer::receiveUserGroups, 0, { 3, 7 }, false, { 0, 1, 2, 4 }, true },
        { "a receive cancelled part way", GroupTransfer::receiveOneGroup, 2, none, true, {}, true },
        { "a group sent and asked back", GroupTransfer::transmitOneGroup, 3, none, false, { 3 }, false },
        { "a group sent, one program never asked back", GroupTransfer::transmitOneGroup, 3, { 3, 5 }, false, {}, false },
        { "another group sent in its place", GroupTransfer::transmitOneGroup, 3, none, false, {}, false, 4 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FakeTarget target;
        GroupTransfer transfer (target, false);
        // Passes true, as the read-back test below does. The transmission cases here are then
        // asked back.
        ASSERT_TRUE (transfer.start (c.kind, c.group, c.source >= 0 ? c.source : c.group, 0.0, true));
        double now = 0.0;
        // Each turn cancels once five requests have gone out, or answers the awaited slot unless
        // it is the silent one, or else moves the clock on by service's wait. The minimum step of
        // 0.5 ms keeps time moving when service returns 0.
        while (transfer.isRunning())
        {
            if (c.cancel && target.requests.size() == 5)
                transfer.cancel (now);
            else if (transfer.isReceiving() && ! target.requests.empty() && ! (target.requests.back() == c.silent))
            {
                // the program the editor holds for the slot, or sent to it
                const auto s = target.requests.back();
                // The answer carries the source's mark. For a transmission, it therefore equals
                // the program sent. In the last case the answers match what was sent, yet group 3
                // is not reported, because its slots now hold group 4's programs.
                transfer.dumpArrived (s.group, s.program, markedRecord ((c.source >= 0 ? c.source : s.group) * 40 + s.program), now);
            }
            else
                now += juce::jmax (0.5, transfer.service (now));
        }
        // The user-groups case leaves out group 3 only, because (3, 7) never answered. A cancelled
        // receive reports no group.
        EXPECT_EQ (target.complete, c.complete);
        // completeReceived is checked only when a group was reported. It is true for receives and
        // false for transmissions.
        if (! c.complete.empty())
        {
            EXPECT_EQ (target.completeReceived, c.received);
        }
    }
}

TEST (GroupTransferRules, OnlyTheAwaitedAnswerMovesTheTransferOn)
{
    FakeTarget target;
    GroupTransfer transfer (target, false);
    transfer.start (GroupTransfer::receiveOneGroup, 0, 0, 0.0);
    for (int i = 0; i < 3; ++i)
        transfer.dumpArrived (0, i, markedRecord (i), 1.0);
    // Answers for 0 to 2 have each moved the transfer on, so (0, 0) to (0, 3) have been asked for.
    ASSERT_EQ (target.requests.size(), 4u);

    // another slot, and a repeat of an answered one (as after a retry crossing a late answer):
    // both kept, neither moves the sequence on
    EXPECT_TRUE (transfer.dumpArrived (0, 7, markedRecord (7), 2.0));
    EXPECT_TRUE (transfer.dumpArrived (0, 2, markedRecord (2), 2.0));
    EXPECT_EQ (target.requests.size(), 4u);
    EXPECT_EQ (target.stored.count ({ 0, 7 }), 1u);
    EXPECT_EQ (transfer.status (2.0).settled, 3);

    // Only the awaited (0, 3) advances the transfer, to (0, 4).
    transfer.dumpArrived (0, 3, markedRecord (3), 3.0);
    EXPECT_EQ (target.requests.back(), (Slot { 0, 4 }));

    // answers still on their way when it ends only fill the mirror; later dumps are the
    // instrument's own again
    answerAll (transfer, target, 100.0);
    // For retries × timeout past the end, late answers to the transfer's own slots are still
    // taken. At exactly that length they are not: the window is open one ms before it and closed
    // at it.
    const auto quiet = GroupTransfer::answerTimeoutMs * (GroupTransfer::maxRetries + 1);
    EXPECT_TRUE (transfer.dumpArrived (0, 39, markedRecord (39), 100.0 + quiet - 1.0));
    EXPECT_FALSE (transfer.dumpArrived (0, 39, markedRecord (39), 100.0 + quiet));
    // Even inside the window, a slot outside the transfer is left to the instrument.
    EXPECT_FALSE (transfer.dumpArrived (5, 0, markedRecord (200), 101.0)) << "a slot it never asked for is the instrument's own";
}

TEST (GroupTransferRules, AnInstrumentThatStopsAnsweringEndsTheTransferWithAReport)
{
    FakeTarget target;
    GroupTransfer transfer (target, false);
    transfer.start (GroupTransfer::receiveAllGroups, 0, 0, 0.0);
    transfer.dumpArrived (0, 0, markedRecord (0), 1.0);

    double now = 1.0;
    // The clock moves by at least 1 ms a turn, and 60 s caps the loop in case the transfer never
    // stops.
    while (transfer.isRunning() && now < 60000.0)
        now += juce::jmax (1.0, transfer.service (now));

    const auto status = transfer.status (now);
    EXPECT_TRUE (status.stopped);
    EXPECT_EQ (status.arrived, 1);
    // After maxSilentSlots slots in a row go unanswered, the transfer stops and lists all 399
    // unanswered slots as failed.
    EXPECT_EQ (status.failed.size(), 399u) << "the rest is reported, not waited for";
    // One request for the answered first slot, plus each silent slot asked 1 + maxRetries times
    // before it is given up.
    EXPECT_EQ (target.requests.size(), 1u + GroupTransfer::maxSilentSlots * (1 + GroupTransfer::maxRetries));
    // Each of those asks waits one full answer timeout, and the whole run started at 1 ms.
    EXPECT_NEAR (now, 1.0 + GroupTransfer::maxSilentSlots * (1 + GroupTransfer::maxRetries) * GroupTransfer::answerTimeoutMs, 1.0);
}

TEST (GroupTransferRules, TransmissionsGoOutAtTheCablesPaceAndStopOnCancel)
{
    FakeTarget target;
    GroupTransfer transfer (target, false);
    ASSERT_TRUE (transfer.start (GroupTransfer::transmitUserGroups, 0, 0, 0.0));
    // Transmitting sends dumps and does not ask for any, so isReceiving is false.
    EXPECT_FALSE (transfer.isReceiving());

    // Each turn sends one dump and says when the next is due: as the one before it is about to
    // leave the cable, so no more than one ever waits ahead of it.
    double now = 0.0, lastSendAt = 0.0;
    std::vector<double> sendTimes;
    while (transfer.isRunning())
    {
        const auto sentBefore = target.sent.size();
        const auto wait = transfer.service (now);
        if (target.sent.size() > sentBefore)
            sendTimes.push_back (now);
        ASSERT_LE (target.sent.size(), sentBefore + 1) << "one dump a turn";
        lastSendAt = now;
        now += juce::jmax (0.5, wait);
    }
    ASSERT_EQ (target.sent.size(), 200u);
    EXPECT_EQ (target.sent, GroupTransfer::slotsFor (GroupTransfer::transmitUserGroups, 0));
    // Slot (1, 17) is index 57 and carries mark 1 * 40 + 17 = 57. Each user group sends its own
    // programs back to the same slots.
    EXPECT_EQ (target.sentRecords[57], markedRecord (57)) << "each group's own programs to the same slots";
    for (size_t k = 1; k < sendTimes.size(); ++k)
        ASSERT_GE (sendTimes[k] - sendTimes[k - 1], GroupTransfer::dumpWireMs - GroupTransfer::handOverLeadMs - 1e-6);
    // The first dump goes out at 0 and dump k at k * dumpWireMs - lead. The 200th, with k = 199,
    // therefore falls at the last turn, which shows the transfer adds no delay of its own.
    EXPECT_NEAR (lastSendAt, 199 * GroupTransfer::dumpWireMs - GroupTransfer::handOverLeadMs, 1.0) << "and no slower";
    EXPECT_EQ (E (target.events.end() - 2, target.events.end()), (E { StateEvent::mirrorChanged, StateEvent::transferFinished }));

    // One group written elsewhere: the source group's programs, addressed to the target group.
    FakeTarget other;
    GroupTransfer one (other, false);
    ASSERT_TRUE (one.start (GroupTransfer::transmitOneGroup, 3, 7, 0.0));
    // One turn per wire time, until five dumps have gone out.
    for (double t = 0.0; other.sent.size() < 5; t += GroupTransfer::dumpWireMs)
        one.service (t);
    EXPECT_EQ (other.sent[4], (Slot { 3, 4 }));
    // Slot (3, 4) receives source group 7's program 4, which carries mark 7 * 40 + 4.
    EXPECT_EQ (other.sentRecords[4], markedRecord (7 * 40 + 4));

    // CANCEL: nothing more goes out.
    one.cancel (300.0);
    for (double t = 300.0; t < 1000.0; t += 10.0)
        one.service (t);
    EXPECT_EQ (other.sent.size(), 5u);
    const auto status = one.status (1000.0);
    EXPECT_TRUE (status.cancelled);
    EXPECT_FALSE (status.unseen) << "whoever cancelled has seen it";
    // For a transmission, arrived counts the dumps sent.
    EXPECT_EQ (status.arrived, 5);
}

TEST (GroupTransferRules, ATransmissionAsksEverySlotBackAndReportsWhatDiffers)
{
    FakeTarget target;
    GroupTransfer transfer (target, false);
    // Group 3 is written from source group 7, with the trailing true that makes each slot be asked
    // back.
    ASSERT_TRUE (transfer.start (GroupTransfer::transmitOneGroup, 3, 7, 0.0, true));

    // Every dump goes out first; only then is each slot asked for, in order.
    double now = 0.0;
    // All 40 dumps are sent before the first read-back request.
    while (target.sent.size() < 40)
        now += juce::jmax (0.5, transfer.service (now));
    EXPECT_TRUE (transfer.isRunning());
    ASSERT_EQ (target.requests.size(), 1u);
    EXPECT_EQ (target.requests[0], (Slot { 3, 0 }));
    EXPECT_TRUE (transfer.status (now).verifying);

    // Slot 4 answers with the program it held before, slot 6 never answers, and a repeated
    // answer to slot 0 comes late: none of it is stored over what was sent.
    while (transfer.isRunning())
    {
        const auto asked = target.requests.back();
        const auto sent = markedRecord (7 * 40 + asked.program);
        if (asked.program == 6)
            now += juce::jmax (0.5, transfer.service (now));
        else
            transfer.dumpArrived (3, asked.program, asked.program == 4 ? markedRecord (999) : sent, now);
        // While (3, 3) is being checked, a second answer for (3, 0) arrives. It is taken, but it
        // counts neither for nor against slot 0.
        if (asked.program == 3)
        {
            EXPECT_TRUE (transfer.dumpArrived (3, 0, markedRecord (998), now)) << "a check's answer, taken and dropped";
        }
    }
    const auto status = transfer.status (now);
    // Both the differing slot and the silent slot are reported. Arrived still counts all 40 sent
    // dumps, and one silent slot is not enough to stop the transfer.
    EXPECT_EQ (status.failed, (std::vector<Slot> { { 3, 4 }, { 3, 6 } }));
    EXPECT_EQ (status.arrived, 40);
    EXPECT_FALSE (status.stopped);
    // A read-back answer is only compared and is never written to the mirror.
    EXPECT_TRUE (target.stored.empty()) << "the mirror keeps what was sent";

    // Sending again sends only those two, from the same source, and checks them again.
    target.sent.clear();
    target.sentRecords.clear();
    // Resends only the two failed slots, still read from group 7, then asks them back. This time
    // the answers match what was sent.
    ASSERT_TRUE (transfer.retryFailed (now));
    while (transfer.isRunning())
    {
        if (transfer.isReceiving())
        {
            const auto asked = target.requests.back();
            transfer.dumpArrived (3, asked.program, markedRecord (7 * 40 + asked.program), now);
        }
        else
            now += juce::jmax (0.5, transfer.service (now));
    }
    EXPECT_EQ (target.sent, (std::vector<Slot> { { 3, 4 }, { 3, 6 } }));
    EXPECT_EQ (target.sentRecords[1], markedRecord (7 * 40 + 6));
    EXPECT_TRUE (transfer.status (now).failed.empty());
}

//==============================================================================
// With the engine and the simulated instrument

TEST (GroupTransfer, ReceivingTheUserGroupsFillsTheMirror)
{
    EngineRig rig;
    auto& engine = rig.startConnected();
    // Every instrument slot gets mark g * 10 + i % 10, which stays below 128 and fits in byte 13
    // alone.
    for (int g = 0; g < 10; ++g)
        for (int i = 0; i < 40; ++i)
            rig.instrument->setProgram (g, i, markedRecord (g * 10 + i % 10));

    // Program 213 is group 5, program 13 (213 / 40 and 213 % 40). The checks at the end confirm
    // that receiving leaves this selection and the edit buffer alone.
    engine.selectProgram (213, false, false);
    const auto editBefore = engine.getEditBuffer();
    // Clears the instrument log and drains events, so only the transfer's own traffic is compared.
    rig.instrument->clearLog();
    events (engine);

    engine.startTransfer (MidiCntrState::receiveUserGroups, 0);
    ASSERT_TRUE (waitUntil ([&] { return ! engine.isBusy(); }, 10000));

    std::vector<Bytes> expectedRequests;
    for (int g = 0; g < 5; ++g)
        for (int i = 0; i < 40; ++i)
            expectedRequests.push_back (ProgramSysex::programDumpRequest (g, i));
    // Each of the 200 user slots is asked for exactly once, in order, with no retries.
    EXPECT_EQ (deliveredBytes (*rig.instrument), expectedRequests);

    E expectedEvents;
    for (int g = 0; g < 5; ++g)
        for (int i = 0; i < 40; ++i)
            expectedEvents.push_back (StateEvent::transfer (g, i));
    expectedEvents.push_back (StateEvent::mirrorChanged);
    expectedEvents.push_back (StateEvent::transferFinished);
    EXPECT_EQ (eventsToTheEnd (engine), expectedEvents);

    for (int g = 0; g < 5; ++g)
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ (engine.getInstrumentBank (g).programRecord (i)[13], g * 10 + i % 10) << g << "/" << i;
    // Group 5 was not part of the transfer, so it still holds the factory data.
    EXPECT_EQ (engine.getInstrumentBank (5).programRecord (0)[13], FactoryData::group (0)[13]);

    EXPECT_EQ (engine.getCurrentBank(), 5);
    EXPECT_EQ (engine.getCurrentProgram(), 13);
    EXPECT_EQ (engine.getEditBuffer(), editBefore);
    EXPECT_FALSE (engine.isReceiving());
}

TEST (GroupTransfer, FactoryGroupFiveEndsAfterItsLastProgram)
{
    EngineRig rig;
    auto& engine = rig.startConnected();
    // Splits each answer into 50-byte pieces, so the engine has to put the dump together again
    // before it counts.
    rig.instrument->setSysexPieceSize (50); // answers arrive in pieces
    rig.settle();
    events (engine);
    rig.instrument->clearLog();
    ASSERT_TRUE (engine.startTransfer (MidiCntrState::receiveOneGroup, 9));
    ASSERT_TRUE (waitUntil ([&] { return ! engine.isBusy(); }, 5000));

    // The first request on the wire, compared byte for byte.
    EXPECT_EQ (deliveredBytes (*rig.instrument).front(), (Bytes { 0xF0, 0x01, 0x32, 0x05, 0x09, 0x00, 0xF7 }));
    const auto got = eventsToTheEnd (engine);
    // 40 progress events, then mirrorChanged and transferFinished.
    ASSERT_EQ (got.size(), 42u);
    EXPECT_EQ (got.front(), StateEvent::transfer (9, 0));
    EXPECT_EQ (got[39], StateEvent::transfer (9, 39));
    EXPECT_EQ (got.back(), StateEvent::transferFinished);
}


TEST (GroupTransfer, AnswersLostCutShortOrMisaddressedAreAskedForAgain)
{
    using F = FaultyProphet::Fault;
    const struct { const char* what; F fault; } cases[] = {
        { "lost", F::drop },
        { "cut short", F::truncate },
        { "for the next slot", F::wrongSlot },
    };

    for (const auto& c : cases)
    {
        EngineRig rig;
        auto& engine = rig.startConnected();
        fillInstrument (*rig.instrument);
        rig.settle();
        rig.instrument->clearLog();
        // Which slot the answer number refers to is stated in the trailing comment, not derived
        // here.
        rig.instrument->setProgramAnswerFault (3, c.fault); // the answer for (1, 2)

        ASSERT_TRUE (engine.startTransfer (MidiCntrState::receiveOneGroup, 1));
        ASSERT_TRUE (waitUntil ([&] { return ! engine.isBusy(); }, 10000)) << c.what;

        const auto status = engine.getTransferStatus();
        EXPECT_EQ (status.arrived, 40) << c.what;
        EXPECT_TRUE (status.failed.empty()) << c.what;
        // A lost, cut or misaddressed answer leads to exactly one more request for (1, 2). (1, 3)
        // is asked once, so the transfer does not skip ahead.
        EXPECT_EQ (requestsFor (*rig.instrument, 1, 2), 2) << c.what << ": asked again once";
        EXPECT_EQ (requestsFor (*rig.instrument, 1, 3), 1) << c.what << ": and the sequence goes on once";
        for (int i = 0; i < 40; ++i)
            ASSERT_EQ (engine.getInstrumentBank (1).programRecord (i), rig.instrument->getProgram (1, i)) << c.what << ", slot " << i;
    }
}

TEST (GroupTransfer, ASlotThatNeverAnswersIsReportedAndRetryFetchesIt)
{
    EngineRig rig;
    auto& engine = rig.startConnected();
    fillInstrument (*rig.instrument);
    // The editor's copy before the transfer, expected to be kept for the slot that never answers.
    const auto before = engine.getInstrumentBank (6).programRecord (5);
    rig.instrument->setUnanswered (6, 5, true);

    ASSERT_TRUE (engine.startTransfer (MidiCntrState::receiveOneGroup, 6));
    // 15 s leaves room for the silent slot's 1 + maxRetries timeouts.
    ASSERT_TRUE (waitUntil ([&] { return ! engine.isBusy(); }, 15000));
    auto status = engine.getTransferStatus();
    EXPECT_EQ (status.arrived, 39);
    EXPECT_EQ (status.failed, (std::vector<Slot> { { 6, 5 } }));
    EXPECT_EQ (requestsFor (*rig.instrument, 6, 5), 1 + GroupTransfer::maxRetries);
    EXPECT_EQ (engine.getInstrumentBank (6).programRecord (5), before) << "kept as it was";
    EXPECT_EQ (engine.getInstrumentBank (6).programRecord (6), rig.instrument->getProgram (6, 6)) << "the rest arrived";

    rig.instrument->setUnanswered (6, 5, false);
    rig.instrument->clearLog();
    ASSERT_TRUE (engine.retryFailedTransfer());
    ASSERT_TRUE (waitUntil ([&] { return ! engine.isBusy(); }, 5000));
    status = engine.getTransferStatus();
    EXPECT_TRUE (status.failed.empty());
    EXPECT_EQ (status.arrived, 1);
    // After clearLog, the retry puts exactly one message on the wire.
    EXPECT_EQ (rig.instrument->messages().size(), 1u) << "only the missing slot is asked for";
    EXPECT_EQ (engine.getInstrumentBank (6).programRecord (5), rig.instrument->getProgram (6, 5));
}

TEST (GroupTransfer, AGroupWrittenToTheInstrumentArrivesWholeAndInOrder)
{
    EngineRig rig;
    auto& engine = rig.startConnected();
    // Backups are turned off, so the wire holds only the transfer's messages.
    engine.setBackup (false); // the backups taken first have their own test
    // Program 7 * 40 + 3 = 283 makes group 7 current. The transfer sends that group's programs to
    // group 2.
    engine.selectProgram (7 * 40 + 3, false, false); // the current group is the one sent
    // The editor's group 7 gets marks 500 to 539, so each dump's origin can be checked.
    for (int i = 0; i < 40; ++i)
        engine.getInstrumentBank (7).storeProgram (i, markedRecord (500 + i));
    rig.settle();
    rig.instrument->clearLog();

    ASSERT_TRUE (engine.startTransfer (MidiCntrState::transmitOneGroup, 2));
    ASSERT_TRUE (waitUntil ([&] { return ! engine.isBusy(); }, 10000));
    // the dumps, then each slot asked back
    const auto wire = rig.wire (80);
    ASSERT_EQ (wire.size(), 80u);
    for (int i = 0; i < 40; ++i)
    {
        EXPECT_EQ (wire[(size_t) i], ProgramSysex::programDump (2, i, markedRecord (500 + i))) << i;
        EXPECT_EQ (wire[(size_t) (40 + i)], ProgramSysex::programDumpRequest (2, i)) << i;
        EXPECT_EQ (rig.instrument->getProgram (2, i), markedRecord (500 + i));
    }
    EXPECT_TRUE (engine.getTransferStatus().failed.empty());
}

TEST (GroupTransfer, CancelStopsATransmissionAfterTheDumpInProgress)
{
    EngineRig rig;
    // rig.start() runs the engine with no instrument connected, and startTransfer refuses.
    EXPECT_FALSE (rig.start().startTransfer (MidiCntrState::receiveOneGroup, 0)) << "nothing starts with nowhere to send";
    auto& engine = rig.startConnected();
    engine.setBackup (false); // the dumps from the first message on
    rig.settle();
    rig.instrument->clearLog();

    ASSERT_TRUE (engine.startTransfer (MidiCntrState::transmitUserGroups, 0));
    // Waits until three dumps have reached the instrument, then cancels in mid-transfer.
    ASSERT_TRUE (rig.instrument->waitForMessages (3, 5000));
    engine.cancelTransfer();
    // Read right after the cancel, this is the number of dumps already handed over, which still
    // have to arrive.
    const auto sent = engine.getTransferStatus().arrived;
    rig.settle();

    // what was handed over before the cancel arrives whole and in order, and nothing after it
    const auto got = rig.instrument->messages();
    // The instrument received exactly those dumps, each one whole and addressed to slot k of group
    // 0.
    ASSERT_EQ ((int) got.size(), sent);
    EXPECT_LT (sent, 6) << "paced by the cable, not poured out";
    for (int k = 0; k < sent; ++k)
        EXPECT_EQ (got[(size_t) k].bytes, ProgramSysex::programDump (0, k, engine.getInstrumentBank (0).programRecord (k))) << k;
    EXPECT_FALSE (engine.isBusy());
}

TEST (GroupTransferRules, AWrittenSlotIsAskedBackAndCompared)
{
    const auto written = markedRecord (77);
    const Slot slot { 7, 12 };
    const struct
    {
        const char* what;
        std::optional<ProgramSysex::Record> answer;
        Slot from;
        GroupTransfer::WriteCheck::State state;
    } cases[] = {
        { "the same program", written, slot, GroupTransfer::WriteCheck::verified },
        { "the old program", markedRecord (1), slot, GroupTransfer::WriteCheck::mismatch },
        { "no answer", std::nullopt, slot, GroupTransfer::WriteCheck::noAnswer },
        // the program written, but from the slot beside it: no word on the slot written
        { "the same program from another slot", written, { 7, 13 }, GroupTransfer::WriteCheck::noAnswer },
    };

    for (const auto& c : cases)
    {
        FakeTarget target;
        GroupTransfer transfer (target, false);
        // checkWrite sends one request for the written slot and waits for its answer. The check is
        // not a transfer, so isRunning stays false.
        ASSERT_TRUE (transfer.checkWrite (slot, written, 0.0));
        EXPECT_EQ (target.requests, (std::vector<Slot> { slot }));
        EXPECT_EQ (transfer.writeCheck().state, GroupTransfer::WriteCheck::pending);
        EXPECT_FALSE (transfer.isRunning()) << "checking a write blocks nothing";

        double now = 0.0;
        if (c.answer)
        {
            // An answer from a different slot is not taken, so its case ends in noAnswer, as if
            // nothing had come.
            EXPECT_EQ (transfer.dumpArrived (c.from.group, c.from.program, *c.answer, 5.0), c.from == slot) << c.what;
        }
        // The clock moves by at least 1 ms a turn until the check settles, with a cap of 10 s.
        while (transfer.writeCheck().state == GroupTransfer::WriteCheck::pending && now < 10000.0)
            now += juce::jmax (1.0, transfer.service (now));

        EXPECT_EQ (transfer.writeCheck().state, c.state) << c.what;
        EXPECT_EQ (transfer.writeCheck().record, written) << c.what << ": kept for writing again";
        EXPECT_TRUE (target.stored.empty()) << c.what << ": the answer never replaces what was written";
        // A check posts just one event, writeChecked, and no progress events.
        EXPECT_EQ (target.events, (E { StateEvent::writeChecked })) << c.what;
        if (c.state == GroupTransfer::WriteCheck::noAnswer)
        {
            // noAnswer comes only after the first ask and maxRetries more.
            EXPECT_EQ (target.requests.size(), 1u + GroupTransfer::maxRetries) << c.what;
        }
    }
}

TEST (GroupKnowledge, SaysWhatItKnowsOfEachGroupAndReadsWhatItCannotAsNever)
{
    GroupKnowledge known;
    // juce::Time counts months from zero, so the month argument 11 is the month that describe
    // prints.
    const auto when = juce::Time (2026, 11, 13, 9, 30).toMilliseconds();
    known.mark (2, GroupKnowledge::Known::received, when);
    known.mark (9, GroupKnowledge::Known::sent, when);
    // A group that was never marked gets the not-yet-received text.
    EXPECT_EQ (known.describe (0), "not yet received from the instrument");
    EXPECT_EQ (known.describe (2), "received 13 Dec 2026 09:30");
    EXPECT_EQ (known.describe (9), "sent 13 Dec 2026 09:30");

    const auto bytes = known.bytes();
    // Saved data is one entry of entrySize bytes per group, and group 2's entry starts at 2 *
    // entrySize.
    ASSERT_EQ (bytes.getSize(), (size_t) GroupKnowledge::fileSize);
    // The first three cases write back 1, which leaves group 2 readable as received. The last
    // writes 7, which makes only that group unknown. A file cut after three entries loses group 9,
    // and an empty file knows no group.
    const struct { const char* what; size_t size; uint8_t firstByteOfGroup2; std::vector<bool> isKnown; } files[] = {
        { "the whole file", bytes.getSize(), 1, { false, false, true, false, false, false, false, false, false, true } },
        { "a file cut short after group 2", 3 * GroupKnowledge::entrySize, 1, { false, false, true, false, false, false, false, false, false, false } },
        { "no file", 0, 1, std::vector<bool> (10, false) },
        { "a state this editor never writes", bytes.getSize(), 7, { false, false, false, false, false, false, false, false, false, true } },
    };
    for (const auto& f : files)
    {
        auto data = bytes;
        // Patches only the first byte of group 2's entry, in a copy of the saved bytes.
        static_cast<uint8_t*> (data.getData())[2 * GroupKnowledge::entrySize] = f.firstByteOfGroup2;
        GroupKnowledge read;
        read.read (data.getData(), f.size);
        for (int g = 0; g < GroupKnowledge::numGroups; ++g)
            EXPECT_EQ (read.isKnown (g), f.isKnown[(size_t) g]) << f.what << ", group " << g;
        if (f.isKnown[2])
        {
            // Where group 2 is known, its whole entry must read back equal to what was marked.
            EXPECT_EQ (read.get (2), known.get (2)) << f.what;
        }
    }
}

TEST (GroupTransfer, ARestoreSendsEachSlotItsOwnProgramAndSendsAgainOnlyWhatWasNotConfirmed)
{
    EngineRig rig;
    auto& engine = rig.startConnected();
    // A 100 ms answer timeout keeps the silent slot's retries short.
    engine.getGroupTransfer().setAnswerTimeout (100);
    rig.settle();
    // Slots are numbered from 0 to 399 across all groups: 5 is (0, 5), 77 is (1, 37) and 399 is
    // (9, 39).
    const std::vector<std::pair<int, ProgramSysex::Record>> programs { { 5, markedRecord (1) }, { 77, markedRecord (2) }, { 399, markedRecord (3) } };
    // slot 77 takes its dump but does not answer when asked back
    rig.instrument->setUnanswered (1, 37, true);
    ASSERT_TRUE (engine.startRestore (programs, false));
    ASSERT_TRUE (waitUntil ([&] { return ! engine.isBusy(); }, 10000));
    auto status = engine.getTransferStatus();
    ASSERT_EQ (status.failed.size(), 1u);
    // Only the slot that never answered the read-back is failed. Its dump was still taken, as the
    // loop below checks.
    EXPECT_TRUE (status.failed[0] == (GroupTransfer::Slot { 1, 37 }));
    for (const auto& [slot, record] : programs)
    {
        EXPECT_EQ (rig.instrument->getProgram (slot / 40, slot % 40), record) << slot;
        // The editor's banks take each restored program as well as the instrument.
        EXPECT_EQ (engine.getInstrumentBank (slot / 40).programRecord (slot % 40), record) << "the editor's copy follows, slot " << slot;
    }

    rig.instrument->setUnanswered (1, 37, false);
    // Mark 9 overwrites the instrument's copy, so a resend of slot 77 can be seen.
    rig.instrument->setProgram (1, 37, markedRecord (9));
    rig.instrument->clearLog();
    ASSERT_TRUE (engine.retryFailedTransfer());
    ASSERT_TRUE (waitUntil ([&] { return ! engine.isBusy(); }, 10000));
    EXPECT_TRUE (engine.getTransferStatus().failed.empty());
    // The retry resends slot 77's own record, mark 2, and not the first program in the list.
    EXPECT_EQ (rig.instrument->getProgram (1, 37), markedRecord (2)) << "its own program, not the first one's";
    // The retry's whole traffic: one dump, then the request that asks it back.
    const auto wire = rig.wire (2);
    ASSERT_EQ (wire.size(), 2u);
    EXPECT_EQ (wire[0], ProgramSysex::programDump (1, 37, markedRecord (2)));
}
