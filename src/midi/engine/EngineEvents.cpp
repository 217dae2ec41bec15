#include "midi/engine/EngineEvents.h"
#include "midi/MidiCntrState.h"
#include "midi/StateEvent.h"

void EngineEvents::post (int32_t code)
{
    if (! stateEvents.push (code))
        eventsLost.store (true, std::memory_order_release);
    eventsWaiting.store (true, std::memory_order_release);
}

void EngineEvents::reportToHost (int parameter, int value)
{
    hostParams.push ({ parameter, value });
    engine.sendChangeMessage();
}

void EngineEvents::drain (std::vector<int32_t>& out)
{
    // Taken before the drain: whatever was lost before this moment is made good by refreshing
    // after everything that did arrive, so the editor never ends older than the engine.
    const auto lost = eventsLost.exchange (false, std::memory_order_acq_rel);
    stateEvents.drainInto (out);
    if (! lost)
        return;

    out.push_back (StateEvent::editBufferChanged);
    out.push_back (StateEvent::mirrorChanged);
    out.push_back (engine.isOnline() ? StateEvent::instrumentOnline : StateEvent::instrumentOffline);
    // Transfers start on this thread: one not running now has ended, whether or not that was heard.
    if (! engine.isBusy())
        out.push_back (StateEvent::transferFinished);
}

void EngineEvents::dispatchPending()
{
    if (! eventsWaiting.exchange (false, std::memory_order_acq_rel))
        return;

    // Last added first, as the listeners expect.
    for (int i = stateListeners.size(); --i >= 0;)
        if (auto* listener = stateListeners[i])
            listener->engineStateChanged();
}

void EngineEvents::addStateListener (stateListener* listener)
{
    if (listener == nullptr)
        return;

    // What piled up while nobody listened is older than the edit buffer the new listener reads
    // as it starts: replayed after that, it would set the panel back.
    if (stateListeners.isEmpty())
    {
        stateEvents.discardAll();
        eventsLost = false;
    }

    stateListeners.addIfNotAlreadyThere (listener);
    notifier.startTimer (Notifier::intervalMs);
}

void EngineEvents::removeStateListener (stateListener* listener)
{
    stateListeners.removeFirstMatchingValue (listener);
    if (stateListeners.isEmpty())
        notifier.stopTimer();
}

void EngineEvents::addCableListener (Cable_Listener* listener)
{
    if (listener != nullptr)
        cableListeners.addIfNotAlreadyThere (listener);
}

void EngineEvents::removeCableListener (Cable_Listener* listener)
{
    cableListeners.removeFirstMatchingValue (listener);
}

void EngineEvents::paramEdited (int parameter, int value)
{
    for (int i = cableListeners.size(); --i >= 0;)
        cableListeners.getUnchecked (i)->paramEdited (parameter, value);
}
