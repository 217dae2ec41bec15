#pragma once

#include "widgets/StsBut.h"
#include "widgets/stsbutListener.h"

#include <functional>
#include <memory>

/** The small rename box: a one-line text field with the name (all of it selected, so typing
    replaces it) and the "Cancel" (1113) and "OK" (1111) buttons. OK or Return calls `onRenamed`
    with the name typed, Cancel or Escape calls `onCancelled`; the box is not touched after either,
    so the owner may close it there (keeping it alive until the call returns). */
class RenameCnt : public juce::Component,
                  public stsbutListener
{
public:
    static constexpr int okId = 1111, cancelId = 1113;

    explicit RenameCnt (const juce::String& name);

    std::function<void (const juce::String&)> onRenamed;
    std::function<void()> onCancelled;

    /** Takes an open box off its owner and keeps it in `closed` until the next one closes or the
        owner goes: the box may be the caller, so it must outlive the call. */
    static void putAside (std::unique_ptr<RenameCnt>& open, std::unique_ptr<RenameCnt>& closed);

    /** Gives the field the keys, when it is on screen (an editor a host has not shown yet has
        nowhere to put them). */
    void takeKeys();

    juce::String getText() const { return field.getText(); }
    juce::TextEditor& getField() noexcept { return field; }
    StsBut& getOkButton() noexcept       { return ok; }
    StsBut& getCancelButton() noexcept   { return cancel; }

    void paint (juce::Graphics&) override;
    void stsButtonClicked (StsBut* button, int id) override;

private:
    juce::TextEditor field;
    StsBut cancel { "Cancel", cancelId, 0 }, ok { "OK", okId, 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RenameCnt)
};
