/*
 * Builds the library window without a title bar. Its close button calls the content's close(),
 * which is the same close that DONE uses.
 */
#include "gui/librarian/Lib_Manager_Win.h"

Lib_Manager_Win::Lib_Manager_Win (MorvexAudioProcessor& processor, FileMan::Chooser chooser)
    : juce::DocumentWindow ({}, juce::Colours::black, 0, true)
{
    setTitleBarHeight (0);
    setUsingNativeTitleBar (false);
    content = new Lib_Manager_Comp (processor, *this, std::move (chooser));
    setContentOwned (content, true);
}

void Lib_Manager_Win::closeButtonPressed()
{
    content->close();
}
