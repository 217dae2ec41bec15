#pragma once

#include <juce_events/juce_events.h>

#include <functional>

/** Calls a function once, a while after being started, on the message thread; starting it again
    before then moves the call. Owned by what the function touches, so the call never outlives its
    owner, and nothing of it is left waiting when the plug-in is unloaded. */
class OneShotTimer final : private juce::Timer
{
public:
    explicit OneShotTimer (std::function<void()> callback) : onTime (std::move (callback)) {}
    ~OneShotTimer() override { stopTimer(); }

    void start (int milliseconds) { startTimer (milliseconds); }

private:
    void timerCallback() override
    {
        stopTimer();
        if (onTime != nullptr)
            onTime();
    }

    std::function<void()> onTime;
};
