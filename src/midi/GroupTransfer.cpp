/*
 * Runs one transfer of programs at a time between the instrument and the editor's mirror. A
 * receive requests each slot in turn and moves on when its dump arrives; a transmission hands over
 * one dump per turn, paced by the cable's time. Either may be preceded by a backup pass or
 * followed by a verify pass, and both of those reuse the receive path. All timing lives in
 * service, which run calls in a loop and whose return value sets the sleep; dumpArrived, called
 * from the MIDI input thread, settles the awaited slot and advances. A single write's check and a
 * single slot's backup keep their own attempt counts and deadlines beside the transfer, all under
 * lock, with Target called while it is held.
 */
#include "midi/GroupTransfer.h"
#include "groups/ProgramLocation.h"
#include "midi/StateEvent.h"

#include <algorithm>
#include <cmath>

// The thread is not started here; wake starts it on first use when ownThread is true.
GroupTransfer::GroupTransfer (Target& t, bool ownThread)
    : juce::Thread ("Group transfer"), target (t), threaded (ownThread)
{
}

GroupTransfer::~GroupTransfer()
{
    // The exit flag is set before the signal so that run, woken from an indefinite wait, sees it
    // and leaves its loop; stopThread then waits up to 2000 ms.
    signalThreadShouldExit();
    wakeEvent.signal();
    stopThread (2000);
}

// Maps a kind to a range of groups, then expands each group to programsPerGroup slots in
// group-then-program order. For example, receiveOneGroup with group 3 gives first = last = 3.
// Kinds with no case here (none, transmitSlots) leave last at -1, so the loop never runs and the
// empty list makes start refuse.
std::vector<GroupTransfer::Slot> GroupTransfer::slotsFor (int kind, int group)
{
    int first = 0, last = -1;
    switch (kind)
    {
        case receiveOneGroup:
        case transmitOneGroup:      first = last = group; break;
        case receiveUserGroups:
        case transmitUserGroups:    first = 0; last = ProgramLocation::numUserGroups - 1; break;
        case receiveFactoryGroups:
        case transmitFactoryGroups: first = ProgramLocation::numUserGroups; last = ProgramLocation::numGroups - 1; break;
        case receiveAllGroups:      first = 0; last = ProgramLocation::numGroups - 1; break;
        default: break;
    }

    std::vector<Slot> out;
    // A one-group kind whose group lies outside 0..numGroups-1 also yields an empty list.
    if (first < 0 || last >= ProgramLocation::numGroups)
        return out;
    for (int g = first; g <= last; ++g)
        for (int i = 0; i < ProgramLocation::programsPerGroup; ++i)
            out.push_back ({ g, i });
    return out;
}

//==============================================================================
bool GroupTransfer::start (int newKind, int group, int source, double nowMs, bool verify, bool backUpFirst)
{
    // transmitOneGroup also needs a valid source group, because sourceOf reads every slot's
    // program from it.
    auto newSlots = slotsFor (newKind, group);
    if (newSlots.empty() || (newKind == transmitOneGroup && ! juce::isPositiveAndBelow (source, ProgramLocation::numGroups)))
        return false;

    {
        const std::lock_guard<std::mutex> sl (lock);
        // A pending single backup blocks a new transfer just as a running one does; a pending
        // write check does not.
        if (running || single.state == Backup::pending)
            return false;
        sourceGroup = source;
        verifyAfterSending = verify;
        // Backups belong to transmissions only; a receive ignores backUpFirst.
        backUpBeforeSending = backUpFirst && isTransmission (newKind);
        beginLocked (newKind, std::move (newSlots), nowMs, false);
    }
    wake();
    return true;
}

bool GroupTransfer::startSlots (std::vector<Slot> newSlots, std::vector<ProgramSysex::Record> records, double nowMs,
                                bool verify, bool backUpFirst)
{
    // Each slot needs exactly one record and an index inside the answer tables, or nothing starts.
    if (newSlots.empty() || newSlots.size() != records.size()
        || std::any_of (newSlots.begin(), newSlots.end(), [] (Slot s) { return slotIndex (s) < 0; }))
        return false;

    {
        const std::lock_guard<std::mutex> sl (lock);
        if (running || single.state == Backup::pending)
            return false;
        verifyAfterSending = verify;
        backUpBeforeSending = backUpFirst;
        slotRecords = std::move (records);
        beginLocked (transmitSlots, std::move (newSlots), nowMs, false);
    }
    wake();
    return true;
}

// transmitSlots sends the caller's records by position. Other transmissions read the mirror at the
// source slot when that slot's turn comes, not when the transfer starts.
ProgramSysex::Record GroupTransfer::toSend (size_t k) const
{
    if (kind == transmitSlots)
        return k < slotRecords.size() ? slotRecords[k] : ProgramSysex::Record {};
    return target.storedProgram (sourceOf (slots[k]), slots[k].program);
}

bool GroupTransfer::sendHeld (double nowMs)
{
    {
        const std::lock_guard<std::mutex> sl (lock);
        // Only a held transmission, which sent nothing, may be resent; result.kind and slots still
        // describe it.
        if (running || ! result.held || single.state == Backup::pending)
            return false;
        // the same destinations, sources and records: nothing of them was sent
        auto again = slots;
        // Backups are skipped this time because the musician chose to send without them; for
        // transmitSlots, slotRecords stays as it was.
        backUpBeforeSending = false;
        beginLocked (result.kind, std::move (again), nowMs, false);
    }
    wake();
    return true;
}

bool GroupTransfer::retryFailed (double nowMs)
{
    {
        const std::lock_guard<std::mutex> sl (lock);
        if (running || result.failed.empty())
            return false;
        // For transmitSlots, each failed slot's record is found by that slot's position in the old
        // list, so record k keeps matching slot k once the list shrinks.
        auto again = result.failed;
        if (result.kind == transmitSlots)
        {
            // each slot sent again gets what it was meant to get
            std::vector<ProgramSysex::Record> records;
            for (const auto slot : again)
                records.push_back (slotRecords[(size_t) std::distance (slots.begin(), std::find (slots.begin(), slots.end(), slot))]);
            slotRecords = std::move (records);
        }
        // what those slots hold now is what this transmission sent them, or a broken dump
        backUpBeforeSending = false;
        // isRetry stops finish from reporting groups complete, since only some slots are fetched
        // or sent.
        beginLocked (result.kind, std::move (again), nowMs, true);
    }
    wake();
    return true;
}

// The caller holds lock. This resets progress and result, then picks the first phase: a backup
// receive pass, immediate sending, or a plain receive.
void GroupTransfer::beginLocked (int newKind, std::vector<Slot> newSlots, double nowMs, bool isRetry)
{
    slots = std::move (newSlots);
    next = 0;
    startedAt = nowMs;
    // Clearing result drops failed, notBackedUp, held and unseen from the previous transfer, so
    // sendHeld and retryFailed must read them before calling here.
    result = {};
    result.kind = newKind;
    result.running = true;
    result.retry = isRetry;
    result.total = (int) slots.size();
    silentSlots = 0;
    verifying = false;
    backingUp = false;
    kind = newKind;
    running = true;

    if (isTransmission (newKind) && backUpBeforeSending)
    {
        backingUp = true;
        receiving = true;
        result.receiving = true;
        result.backingUp = true;
        requestCurrent (nowMs);
    }
    else if (isTransmission (newKind))
    {
        receiving = false;
        result.receiving = false;
        // Sending may begin at once; the first service call after wake hands over the first dump.
        nextSendAt = nowMs;
        wireFreeAt = nowMs;
    }
    else
    {
        receiving = true;
        result.receiving = true;
        requestCurrent (nowMs);
    }
}

// Verification reuses the receive machinery over the same slots, starting again at index 0.
void GroupTransfer::beginVerifying (double nowMs)
{
    verifying = true;
    receiving = true;
    result.verifying = true;
    result.settled = 0;
    next = 0;
    silentSlots = 0;
    requestCurrent (nowMs);
    // the request queues behind the last dump, which is still on the cable
    deadline = std::max (nowMs, wireFreeAt) + answerTimeout;
}

void GroupTransfer::endBackingUp (double nowMs)
{
    backingUp = false;
    result.backingUp = false;
    // A single slot with no backup holds back the whole transmission: it ends with held set and
    // nothing sent, and sendHeld can resume it.
    if (! result.notBackedUp.empty())
    {
        result.held = true;
        // settled is set to total so the progress display reads complete.
        result.settled = result.total;
        finish (nowMs, false);
        return;
    }
    // Otherwise the transmission turns from receiving to sending, restarting the slot count and
    // the pacing from now.
    receiving = false;
    result.receiving = false;
    result.settled = 0;
    next = 0;
    silentSlots = 0;
    nextSendAt = nowMs;
    wireFreeAt = nowMs;
}

// Only a one-group transmission reads from a different group; every other kind reads from or
// writes to the slot's own group.
int GroupTransfer::sourceOf (Slot slot) const noexcept
{
    return result.kind == transmitOneGroup ? sourceGroup : slot.group;
}

bool GroupTransfer::checkWrite (Slot slot, const ProgramSysex::Record& record, double nowMs)
{
    {
        const std::lock_guard<std::mutex> sl (lock);
        if (running)
            return false;
        // A new check replaces any earlier one; service times its retries separately from the
        // transfer's.
        check = { WriteCheck::pending, slot, record };
        request (slot, nowMs);
        checkAttempts = 1;
        checkDeadline = nowMs + answerTimeout;
    }
    wake();
    return true;
}

bool GroupTransfer::backUp (Slot slot, double nowMs)
{
    {
        const std::lock_guard<std::mutex> sl (lock);
        // Slots outside the answer tables are refused, because the answer must be marked as a
        // backup there.
        if (running || slotIndex (slot) < 0 || single.state == Backup::pending)
            return false;
        single = { Backup::pending, slot };
        // This atomic lets isBackingUpSlot be read without the lock.
        slotBackupPending = true;
        request (slot, nowMs);
        backupAttempts = 1;
        backupDeadline = nowMs + answerTimeout;
    }
    wake();
    return true;
}

GroupTransfer::Backup GroupTransfer::backup() const
{
    const std::lock_guard<std::mutex> sl (lock);
    return single;
}

void GroupTransfer::writeUnchecked (Slot slot, const ProgramSysex::Record& record)
{
    {
        const std::lock_guard<std::mutex> sl (lock);
        // No request goes out; the state is set and the event posted at once, so listeners handle
        // it like a finished check.
        check = { WriteCheck::noInput, slot, record };
    }
    target.post (StateEvent::writeChecked);
}

GroupTransfer::WriteCheck GroupTransfer::writeCheck() const
{
    const std::lock_guard<std::mutex> sl (lock);
    return check;
}

void GroupTransfer::cancel (double nowMs)
{
    const std::lock_guard<std::mutex> sl (lock);
    if (running)
        finish (nowMs, true);
}

void GroupTransfer::setAnswerTimeout (double ms)
{
    const std::lock_guard<std::mutex> sl (lock);
    // The floor of 1 ms keeps every deadline ahead of now.
    answerTimeout = juce::jmax (1.0, ms);
}

void GroupTransfer::markSeen()
{
    const std::lock_guard<std::mutex> sl (lock);
    result.unseen = false;
}

//==============================================================================
int GroupTransfer::slotIndex (Slot slot) noexcept
{
    // Gives the index into the per-slot answer tables: group × 40 + program, so group 2, program 5
    // gives 85. It returns -1 for a group outside 0..9 or a program outside 0..39.
    return juce::isPositiveAndBelow (slot.group, numSlots / 40) && juce::isPositiveAndBelow (slot.program, 40)
               ? slot.group * 40 + slot.program : -1;
}

void GroupTransfer::request (Slot slot, double nowMs)
{
    target.requestProgram (slot.group, slot.program);
    if (const auto i = slotIndex (slot); i >= 0)
    {
        const auto backup = backingUp || (single.state == Backup::pending && single.slot == slot);
        // Backup answers stay marked for lateBackupMs, however late they come. Other answers stay
        // marked for the full retry window: 500 ms × 4 = 2000 ms with the default timeout.
        answerDueUntil[(size_t) i] = nowMs + (backup ? lateBackupMs : answerTimeout * (maxRetries + 1));
        // A marked answer is later compared or kept aside by dumpArrived, instead of being stored
        // in the mirror.
        answerIsCheck[(size_t) i] = backup || verifying || (check.state == WriteCheck::pending && check.slot == slot);
    }
}

void GroupTransfer::requestCurrent (double nowMs)
{
    // Every new slot's request restarts the attempt count at 1.
    request (slots[next], nowMs);
    attempts = 1;
    deadline = nowMs + answerTimeout;
}

void GroupTransfer::advance (double nowMs)
{
    // After the last slot, a backup pass turns into sending, a transmission that verifies starts
    // asking back, and anything else finishes. Before that, a receive asks for the next slot at
    // once, while a transmission waits for service to pace the next dump.
    if (++next >= slots.size())
    {
        if (backingUp)
            endBackingUp (nowMs);
        else if (isTransmission (result.kind) && verifyAfterSending && ! verifying)
            beginVerifying (nowMs);
        else
            finish (nowMs, false);
    }
    else if (receiving)
        requestCurrent (nowMs);
}

void GroupTransfer::finish (double nowMs, bool wasCancelled)
{
    // Only a whole group, every program of it accounted for, makes the editor's copy match the
    // instrument; a retry asks for some slots only, a cancelled transfer stopped part way, and a
    // group sent to another group's place leaves the editor's copy of that place as it was. Told
    // before the transfer stops running, so whoever waits for its end finds it told.
    if (! wasCancelled && ! result.stopped && ! result.retry && ! result.held && result.kind != transmitSlots)
    {
        std::vector<int> whole;
        // For these kinds, slots come from slotsFor in whole groups, so each step of k lands on a
        // group's first program.
        for (size_t k = 0; k < slots.size(); k += (size_t) ProgramLocation::programsPerGroup)
        {
            const auto group = slots[k].group;
            if (sourceOf (slots[k]) == group
                && std::none_of (result.failed.begin(), result.failed.end(), [group] (const Slot& f) { return f.group == group; }))
                whole.push_back (group);
        }
        if (! whole.empty())
            target.groupsComplete (! isTransmission (result.kind), whole);
    }

    running = false;
    receiving = false;
    verifying = false;
    backingUp = false;
    result.backingUp = false;
    // kind returns to none for getKind, while result.kind keeps the ended kind for retryFailed and
    // sendHeld.
    kind = none;
    endedAt = nowMs;
    result.running = false;
    result.receiving = false;
    result.cancelled = wasCancelled;
    // a cancel is seen by whoever pressed it; an ending on its own may happen with no editor open
    result.unseen = ! wasCancelled;
    target.post (StateEvent::mirrorChanged);
    target.post (StateEvent::transferFinished);
}

bool GroupTransfer::dumpArrived (int group, int program, const ProgramSysex::Record& record, double nowMs)
{
    const std::lock_guard<std::mutex> sl (lock);
    const Slot slot { group, program };

    // the answer a written slot was asked back for: compared, never stored over what was written
    if (check.state == WriteCheck::pending && check.slot == slot)
    {
        check.state = record == check.record ? WriteCheck::verified : WriteCheck::mismatch;
        target.post (StateEvent::writeChecked);
        return true;
    }

    // what a slot about to be written held: kept aside, never stored over what is to be sent
    if (single.state == Backup::pending && single.slot == slot)
    {
        target.backedUp (group, program, record);
        single.state = Backup::taken;
        slotBackupPending = false;
        target.post (StateEvent::backupDone);
        return true;
    }

    const auto index = slotIndex (slot);
    // due is true while the slot's latest request is inside its answer window, which can outlast
    // the transfer itself.
    const auto due = index >= 0 && answerDueUntil[(size_t) index] > nowMs;

    if (backingUp && slots[next] == slot)
    {
        target.backedUp (group, program, record);
        settle (slot, nowMs);
        return true;
    }

    // A slot just written, asked back: what was sent is the mirror's, whatever the answer.
    if (verifying && slots[next] == slot)
    {
        // The answer is compared with toSend(next), the very record that was sent, so
        // transmitSlots checks against the caller's record.
        if (record != toSend (next))
            result.failed.push_back (slot);
        settle (slot, nowMs);
        return true;
    }
    if (due && answerIsCheck[(size_t) index])
        return true; // a repeated or late answer to such a check

    const auto fetching = receiving && ! verifying && ! backingUp;
    // With no fetch running and the window past, the dump is not the transfer's; false lets the
    // caller treat it as the instrument's own program.
    if (! fetching && ! due)
        return false;

    // During a fetch, a dump for a slot other than the awaited one is stored as well.
    target.storeProgram (group, program, record);

    // A late answer to a slot given up on is a program received after all.
    const auto late = std::find (result.failed.begin(), result.failed.end(), slot);
    if (late != result.failed.end())
    {
        result.failed.erase (late);
        // arrived is counted here because giving the slot up counted it as settled only.
        ++result.arrived;
        if (! receiving)
            target.post (StateEvent::mirrorChanged);
    }

    // Only the answer awaited moves the transfer on; a repeat, or a dump for another slot, is
    // kept and nothing more.
    if (fetching && slots[next] == slot)
    {
        ++result.arrived;
        settle (slot, nowMs);
    }
    return true;
}

// attemptsMade starts at 1. With maxRetries 3, expiries at counts 1, 2 and 3 each ask again, and
// the expiry at 4 gives up: four requests in all.
bool GroupTransfer::givenUp (Slot slot, int& attemptsMade, double& due, double nowMs)
{
    if (nowMs < due)
        return false;
    if (attemptsMade > maxRetries)
        return true;
    request (slot, nowMs);
    ++attemptsMade;
    due = nowMs + answerTimeout;
    return false;
}

void GroupTransfer::settle (Slot slot, double nowMs)
{
    // An answer breaks any run of silent slots.
    silentSlots = 0;
    ++result.settled;
    result.last = slot;
    target.post (StateEvent::transfer (slot.group, slot.program));
    advance (nowMs);
}

double GroupTransfer::service (double nowMs)
{
    const std::lock_guard<std::mutex> sl (lock);
    if (check.state == WriteCheck::pending && givenUp (check.slot, checkAttempts, checkDeadline, nowMs))
    {
        check.state = WriteCheck::noAnswer;
        target.post (StateEvent::writeChecked);
    }
    if (single.state == Backup::pending && givenUp (single.slot, backupAttempts, backupDeadline, nowMs))
    {
        single.state = Backup::noAnswer;
        slotBackupPending = false;
        target.post (StateEvent::backupDone);
    }

    // the soonest of what waits: a write's check, a write's backup, the transfer
    auto wait = serviceTransfer (nowMs);
    // -1 marks nothing waiting. The smallest non-negative wait wins, and a negative total tells
    // run to sleep until woken.
    for (const auto due : { check.state == WriteCheck::pending ? checkDeadline - nowMs : -1.0,
                            single.state == Backup::pending ? backupDeadline - nowMs : -1.0 })
        if (due >= 0.0)
            wait = wait < 0.0 ? due : std::min (wait, due);
    return wait;
}

double GroupTransfer::serviceTransfer (double nowMs)
{
    if (! running)
        return -1.0;

    if (receiving)
    {
        if (nowMs < deadline)
            return deadline - nowMs;

        const auto slot = slots[next];
        // This counts the same way as givenUp: four requests in all with maxRetries 3.
        if (attempts <= maxRetries)
        {
            request (slot, nowMs);
            ++attempts;
            deadline = nowMs + answerTimeout;
            return answerTimeout;
        }

        // a slot that gave no backup holds the transmission back; one not received is reported
        auto& missed = backingUp ? result.notBackedUp : result.failed;
        missed.push_back (slot);
        ++result.settled;
        result.last = slot;
        target.post (StateEvent::transfer (slot.group, slot.program));

        // For example, three unanswered slots in a row end the transfer early, unless the third
        // was the last slot, which advance finishes normally.
        if (++silentSlots >= maxSilentSlots && next + 1 < slots.size())
        {
            // nobody is answering: the rest is reported as not received rather than waited for
            for (auto k = next + 1; k < slots.size(); ++k)
                missed.push_back (slots[k]);
            result.settled = result.total;
            // During a backup pass nothing has been sent yet, so the transmission is held rather
            // than stopped.
            if (backingUp)
                result.held = true;
            else
                result.stopped = true;
            finish (nowMs, false);
            return -1.0;
        }
        advance (nowMs);
        // If the backup pass has just turned into sending, deadline lies in the past and the wait
        // is 0, so sending starts on the next turn.
        return running ? juce::jmax (0.0, deadline - nowMs) : -1.0;
    }

    if (nowMs < nextSendAt)
        return nextSendAt - nowMs;

    // one dump a turn, and the next not before this one is about to leave the cable
    const auto slot = slots[next];
    target.sendProgram (slot.group, slot.program, toSend (next));
    // arrived counts dumps handed over, not dumps confirmed.
    ++result.arrived;
    ++result.settled;
    result.last = slot;
    target.post (StateEvent::transfer (slot.group, slot.program));

    // For example, with the cable idle, a dump handed over at 1000 leaves by about 1051, and the
    // next is handed over at about 1047, 4 ms ahead. While the cable is busy, each dump queues
    // behind wireFreeAt.
    wireFreeAt = std::max (wireFreeAt, nowMs) + dumpWireMs;
    nextSendAt = wireFreeAt - handOverLeadMs;
    advance (nowMs);
    return running ? juce::jmax (0.0, nextSendAt - nowMs) : -1.0;
}

GroupTransfer::Status GroupTransfer::status (double nowMs) const
{
    const std::lock_guard<std::mutex> sl (lock);
    auto s = result;
    // Elapsed time stops at endedAt once the transfer ends.
    s.elapsedMs = (s.running ? nowMs : endedAt) - startedAt;
    if (s.running)
    {
        const auto left = s.total - s.settled;
        // the pace measured so far, or the cable's own before anything has arrived
        const auto pace = s.settled > 0 ? s.elapsedMs / s.settled : dumpWireMs;
        // a transmission still to be asked back takes about a dump's time a slot more
        if (s.verifying)
            s.remainingMs = left * dumpWireMs;
        else if (s.backingUp)
            s.remainingMs = left * pace + s.total * dumpWireMs * (verifyAfterSending ? 2.0 : 1.0);
        else if (isTransmission (s.kind))
            s.remainingMs = left * dumpWireMs + (verifyAfterSending ? s.total * dumpWireMs : 0.0);
        else
            s.remainingMs = left * pace;
    }
    return s;
}

//==============================================================================
void GroupTransfer::wake()
{
    // Without its own thread the caller drives service, so there is nothing to wake.
    if (! threaded)
        return;
    if (! isThreadRunning())
        startThread();
    wakeEvent.signal();
}

void GroupTransfer::run()
{
    while (! threadShouldExit())
    {
        const auto waitMs = service (juce::Time::getMillisecondCounterHiRes());
        // A negative wait sleeps until woken. Otherwise the wait is rounded up to at least 1 ms,
        // so a deadline is not missed by truncation and the loop never spins at 0.
        wakeEvent.wait (waitMs < 0.0 ? -1 : juce::jmax (1, (int) std::ceil (waitMs)));
    }
}
