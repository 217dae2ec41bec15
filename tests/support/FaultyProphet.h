#pragma once

#include "midi/SimulatedProphet.h"

#include <algorithm>

#include <map>
#include <mutex>
#include <set>

/** The simulated instrument with what goes wrong on a real cable or a busy instrument, under the
    test's control: answers late, in pieces, lost, cut short, for the wrong slot or not at all, and
    program dumps lost or broken off on their way to it. Nothing goes wrong until it is told. */
class FaultyProphet final : public SimulatedProphet
{
public:
    using SimulatedProphet::SimulatedProphet;

    /** What goes wrong with the n-th answer to a program request (counted from 1 since the last
        resetProgramAnswers). */
    enum class Fault { none, drop, truncate, wrongSlot };

    void setAnswerDelay (int milliseconds) { set (answerDelay, std::max (0, milliseconds)); }
    /** 0 sends every SysEx whole. */
    void setSysexPieceSize (int bytes) { set (pieceSize, std::max (0, bytes)); }
    void setSilent (bool shouldStaySilent) { set (silent, shouldStaySilent); }
    void setGlobalDumpLength (int payloadBytes) { set (globalLength, payloadBytes); }

    void setProgramAnswerFault (int n, Fault fault)
    {
        const std::lock_guard<std::mutex> lock (faultLock);
        faults[n] = fault;
    }
    /** Every n-th answer to a program request is lost (0: none). */
    void setDropEvery (int n) { set (dropEvery, std::max (0, n)); }
    /** After n answers to program requests, no more (-1: no limit). */
    void setSilentAfter (int n) { set (silentAfter, n); }
    /** A slot whose requests are never answered, until told otherwise. */
    void setUnanswered (int group, int index, bool unanswered)
    {
        const std::lock_guard<std::mutex> lock (faultLock);
        if (unanswered)
            unansweredSlots.insert (group * 40 + index);
        else
            unansweredSlots.erase (group * 40 + index);
    }
    /** The next n program dumps it receives are lost, as on a bad cable: the slots keep what
        they held. */
    void ignoreProgramDumps (int n) { set (dumpsToIgnore, std::max (0, n)); }
    /** The next n program dumps it receives break off halfway, as on a cable pulled or a bridge
        that dropped a packet: the rest of each, its F7 included, never arrives, so the slot keeps
        what it held and the next message's status byte is what ends the broken one. */
    void cutProgramDumps (int n) { set (dumpsToCut, std::max (0, n)); }

protected:
    /** resetProgramAnswers also clears the faults of program requests and dumps. */
    void programAnswersReset() override
    {
        const std::lock_guard<std::mutex> lock (faultLock);
        answersCounted = 0;
        dropEvery = dumpsToIgnore = dumpsToCut = 0;
        silentAfter = -1;
        faults.clear();
        unansweredSlots.clear();
    }

    Answer programAnswer (int group, int index) override
    {
        const std::lock_guard<std::mutex> lock (faultLock);
        const auto n = ++answersCounted;
        if (unansweredSlots.count (group * 40 + index) != 0 || (silentAfter >= 0 && n > silentAfter))
            return Answer::none;
        const auto found = faults.find (n);
        const auto fault = found != faults.end() ? found->second : Fault::none;
        if (fault == Fault::drop || (dropEvery > 0 && n % dropEvery == 0))
            return Answer::lost;
        if (fault == Fault::truncate)
            return Answer::cut;
        return fault == Fault::wrongSlot ? Answer::wrongSlot : Answer::whole;
    }

    bool losesProgramDump() override { return takeOne (dumpsToIgnore); }
    bool cutsProgramDump() override { return takeOne (dumpsToCut); }
    bool answers() override { return ! get (silent); }
    int answerDelayMs() override { return get (answerDelay); }
    int answerPieceSize() override { return get (pieceSize); }
    int globalDumpLength() override { return get (globalLength); }

private:
    template <typename T>
    void set (T& member, T value)
    {
        const std::lock_guard<std::mutex> lock (faultLock);
        member = value;
    }

    template <typename T>
    T get (const T& member)
    {
        const std::lock_guard<std::mutex> lock (faultLock);
        return member;
    }

    bool takeOne (int& count)
    {
        const std::lock_guard<std::mutex> lock (faultLock);
        if (count == 0)
            return false;
        --count;
        return true;
    }

    std::mutex faultLock;
    int answerDelay = 0, pieceSize = 0, globalLength = GlobalSettings::bufferSize;
    bool silent = false;
    int answersCounted = 0, dropEvery = 0, silentAfter = -1, dumpsToIgnore = 0, dumpsToCut = 0;
    std::map<int, Fault> faults;
    std::set<int> unansweredSlots;
};
