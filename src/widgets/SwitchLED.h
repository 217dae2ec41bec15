#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** An on/off switch shown as an LED with a caption beside it. A press on the LED or on its
    caption toggles it and sends a change message; the empty space after the caption does not. */
class SwitchLED : public juce::Component,
                  public juce::ChangeBroadcaster
{
public:
    explicit SwitchLED (const juce::String& caption);

    bool isOn() const noexcept { return on; }
    void setOn (bool state);

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

    /** Where a press toggles: the LED and its caption, as drawn. */
    int clickableWidth() const;

private:
    juce::String caption;
    bool on = false;
    juce::Image leds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchLED)
};
