#pragma once

#include "midi/GroupTransfer.h"

#include <juce_events/juce_events.h>

class MidiCntrState;

/** What a group transfer does to the engine: requests and dumps go out, answers fill the mirror,
    every program that comes or goes is noted for the program history, groups received or sent
    whole are marked, and a finished transfer's groups are written to disk at once.

    Threads: the transfer's own thread (or whoever drives a test clock) calls the target, and so
    does the MIDI input thread when an answer moves the transfer on; the
    groups file is written on the message thread, through an async update, with or without an
    editor, so a crash of the host later loses none of what arrived. */
class TransferTarget final : public GroupTransfer::Target,
                             private juce::AsyncUpdater
{
public:
    explicit TransferTarget (MidiCntrState& e) : engine (e) {}
    ~TransferTarget() override { cancelPendingSave(); }

    void requestProgram (int group, int program) override;
    void sendProgram (int group, int program, const ProgramSysex::Record& record) override;
    ProgramSysex::Record storedProgram (int group, int program) override;
    void storeProgram (int group, int program, const ProgramSysex::Record& record) override;
    void post (int32_t event) override;
    void groupsComplete (bool received, const std::vector<int>& groups) override;
    void backedUp (int group, int program, const ProgramSysex::Record& record) override;

    /** No groups file written for a transfer any more: the engine is going. */
    void cancelPendingSave() { cancelPendingUpdate(); }

private:
    void handleAsyncUpdate() override;

    MidiCntrState& engine;
};
