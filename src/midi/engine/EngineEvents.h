#pragma once

#include "midi/Cable_Listener.h"
#include "midi/EventQueue.h"
#include "midi/stateListener.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <vector>

class MidiCntrState;

/** The engine's news for the editor and the host.

    Threads: any thread, the audio thread and the MIDI input thread included, posts an event: a
    push onto a lock-free queue and a flag, no lock, no message. An edit for the host is queued
    the same way and also sends the processor a change message, so the audio thread never
    reports one (a full queue drops the edit; the host reads every value again on refresh). The message
    thread drains both and tells the state listeners within one tick of the notifier's timer; the
    listener lists (state and cable) are the message thread's alone. */
class EngineEvents
{
public:
    static constexpr size_t queueSize = 4096;

    struct HostParam
    {
        int parameter = 0, value = 0;
    };

    explicit EngineEvents (MidiCntrState& e) : engine (e) {}

    // --- any thread
    void post (int32_t code);
    /** An edit the host must hear of; the processor takes it on the message thread. */
    void reportToHost (int parameter, int value);

    // --- the message thread
    /** Takes every queued event, oldest first; when some could not be queued, codes that refresh
        everything the editor shows (the edit buffer, the groups, the on-line state, a transfer
        that has ended) come last. */
    void drain (std::vector<int32_t>& out);
    void drainHostParams (std::vector<HostParam>& out) { hostParams.drainInto (out); }
    /** Delivers a pending notification now (for callers without a running message loop). */
    void dispatchPending();
    void addStateListener (stateListener* listener);
    void removeStateListener (stateListener* listener);
    void addCableListener (Cable_Listener* listener);
    void removeCableListener (Cable_Listener* listener);
    /** A panel edit: every cable listener reports it to the host. */
    void paramEdited (int parameter, int value);
    /** No more notifications: the engine is going. */
    void stop() { notifier.stopTimer(); }

private:
    /** Posting only sets a flag; this tells the listeners on the message thread. */
    class Notifier : public juce::Timer
    {
    public:
        static constexpr int intervalMs = 15;
        explicit Notifier (EngineEvents& e) : events (e) {}
        void timerCallback() override { events.dispatchPending(); }

    private:
        EngineEvents& events;
    };

    MidiCntrState& engine;
    EventQueue<int32_t, queueSize> stateEvents;
    EventQueue<HostParam, queueSize> hostParams;
    std::atomic<bool> eventsWaiting { false }, eventsLost { false };
    juce::Array<stateListener*> stateListeners;  // message thread only
    juce::Array<Cable_Listener*> cableListeners; // message thread only
    Notifier notifier { *this };
};
