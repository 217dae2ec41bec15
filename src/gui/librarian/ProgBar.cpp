/*
 * Draws a modal overlay across the editor for a group transfer. While the transfer runs,
 * showProgress and showOverall fill in the bar, the location and the count. Afterwards, showReport
 * or showAlert turn the overlay into a report box with close and retry buttons. The report flag
 * decides both the box height in box() and which layout paint draws, and resized places the
 * buttons from that same box. For that reason, every change to the report or its lines calls
 * resized before repaint. No method here clears report or wide.
 */
#include "gui/librarian/ProgBar.h"
#include "groups/ProgramLocation.h"
#include "widgets/Artwork.h"
#include "widgets/Palette.h"

namespace
{
// The 400-pixel box fits the 384-pixel track with 8 pixels to its left and right; each report line
// takes 20 pixels.
constexpr int boxWidth = 400, progressHeight = 72, lineHeight = 20;
}

ProgBar::ProgBar (int editorWidth, int editorHeight)
{
    addAndMakeVisible (cancel);
    // Retry and close start hidden; only a report or an alert shows them.
    addChildComponent (retry);
    addChildComponent (close);
    setSize (editorWidth, editorHeight);
}

juce::Rectangle<int> ProgBar::box() const
{
    // A report grows with its lines, 84 plus 20 per line, so three lines give a box 144 high; the
    // progress view stays 72 high.
    const auto height = report ? 84 + lineHeight * reportLines.size() : progressHeight;
    return getLocalBounds().withSizeKeepingCentre (wide ? 560 : boxWidth, height);
}

void ProgBar::resized()
{
    const auto b = box();
    cancel.place (b.getX() + 319, b.getY() + 24, 60, 24);
    // Close is pinned 8 pixels from the box's bottom-right corner and retry 8 pixels to its left,
    // so both follow the box as a report grows.
    close.place (b.getRight() - 8 - 70, b.getBottom() - 32, 70, 24);
    retry.place (close.getX() - 8 - 100, b.getBottom() - 32, 100, 24);
}

void ProgBar::showProgress (int group, int program)
{
    // Negative indices clamp to 0 and indices past maximum clamp to maximum; at 9 pixels per step,
    // a full group of 40 fills 360 of the 384-pixel track.
    position = juce::jlimit (0, maximum, program);
    text = ProgramLocation::locationText (group, program);
    repaint();
}

juce::String ProgBar::countText (const GroupTransfer::Status& status)
{
    // While running, verifying takes precedence over backing up; once the transfer has stopped,
    // the verb depends only on its direction.
    const auto verb = status.running && status.verifying ? " checked"
                    : status.running && status.backingUp ? " backed up"
                    : GroupTransfer::isTransmission (status.kind) ? " sent" : " received";
    // A running transfer counts the slots settled so far and an ended one the slots that arrived,
    // giving for example "12 of 40 programs received".
    return juce::String (status.running ? status.settled : status.arrived) + " of " + juce::String (status.total)
         + " programs" + verb;
}

juce::String ProgBar::timeLeftText (double ms)
{
    // Rounds to whole seconds and floors negative times at zero: 65400 ms becomes 65 s, shown as
    // "1:05 left".
    const auto seconds = juce::jmax (0, juce::roundToInt (ms / 1000.0));
    return juce::String (seconds / 60) + ":" + juce::String (seconds % 60).paddedLeft ('0', 2) + " left";
}

void ProgBar::showOverall (const GroupTransfer::Status& status)
{
    // A negative group means no slot has settled yet, so the location line keeps its previous
    // text.
    if (status.last.group >= 0)
        showProgress (status.last.group, status.last.program);
    overall = countText (status) + "  -  " + timeLeftText (status.remainingMs);
    repaint();
}

void ProgBar::showReport (const GroupTransfer::Status& status)
{
    report = true;
    close.setCaption ("Close");
    overall = countText (status);
    reportLines.clear();
    if (status.failed.empty())
    {
        reportLines.add ("Every program arrived.");
    }
    else
    {
        if (GroupTransfer::isTransmission (status.kind))
            reportLines.add (status.stopped ? "The instrument stopped answering. Not confirmed:" : "The instrument did not take:");
        else
            reportLines.add (status.stopped ? "The instrument stopped answering. Not received:" : "The instrument did not answer for:");
        // At most maxListed slots are named: with 9 failures, 6 are listed and "and 3 more"
        // follows.
        const auto listed = juce::jmin ((int) status.failed.size(), maxListed);
        for (int k = 0; k < listed; ++k)
            reportLines.add ("  " + ProgramLocation::locationText (status.failed[(size_t) k].group, status.failed[(size_t) k].program));
        if ((int) status.failed.size() > listed)
            reportLines.add ("  and " + juce::String ((int) status.failed.size() - listed) + " more");
    }

    cancel.setVisible (false);
    retry.setCaption (GroupTransfer::isTransmission (status.kind) ? "Send again" : "Retry failed");
    // Retry is offered only when something failed, and its caption follows the direction of the
    // transfer.
    retry.setVisible (! status.failed.empty());
    close.setVisible (true);
    // box() now depends on the number of report lines, and close and retry sit at its bottom, so
    // they are placed again before painting.
    resized();
    repaint();
}

void ProgBar::showAlert (const juce::String& title, const juce::StringArray& lines, const juce::String& action,
                         const juce::String& closeCaption)
{
    report = true;
    // An alert always uses the wide 560-pixel box, whatever its line count.
    wide = true;
    overall = title;
    reportLines = lines;
    retry.setCaption (action);
    close.setCaption (closeCaption);
    cancel.setVisible (false);
    retry.setVisible (true);
    close.setVisible (true);
    resized();
    repaint();
}

void ProgBar::paint (juce::Graphics& g)
{
    // Dims the whole editor behind the box with translucent black.
    g.fillAll (juce::Colour (0xb0000000));

    const auto b = box();
    g.setColour (juce::Colour (0xf0161616));
    // The frame reaches 12 pixels around box(), so the text and buttons sit inside it with a
    // margin.
    g.fillRoundedRectangle (b.expanded (12, 12).toFloat(), 6.0f);
    g.setColour (juce::Colour (0xff4a4a4a));
    g.drawRoundedRectangle (b.expanded (12, 12).toFloat(), 6.0f, 1.0f);

    g.setColour (Palette::fieldText);
    if (report)
    {
        g.setFont (Artwork::arial (18.0f, true));
        g.drawText (overall, b.getX() + 8, b.getY(), b.getWidth() - 16, 28, juce::Justification::centredLeft, true);
        g.setFont (Artwork::arial (14.0f, false));
        for (int k = 0; k < reportLines.size(); ++k)
            g.drawText (reportLines[k], b.getX() + 8, b.getY() + 32 + k * lineHeight, b.getWidth() - 16, lineHeight,
                        juce::Justification::centredLeft, true);
        // A report draws no track and no location line.
        return;
    }

    const auto track = juce::Rectangle<int> (b.getX() + 8, b.getY(), 384, 24);
    g.setColour (juce::Colour (0xff1a1a1a));
    g.fillRect (track);
    g.setColour (juce::Colour (0xff5a5a5a));
    g.drawRect (track, 1);

    // The fill is limited to the track's width, and reduced(1) keeps it inside the track's 1-pixel
    // border.
    const auto fill = track.withWidth (juce::jmin (getFillWidth(), track.getWidth()));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffd23c2c), (float) fill.getX(), (float) fill.getY(),
                                             juce::Colour (0xff8a1a12), (float) fill.getX(), (float) fill.getBottom(), false));
    g.fillRect (fill.reduced (1));

    g.setColour (Palette::fieldText);
    g.setFont (Artwork::arial (18.0f, true));
    g.drawText (text, b.getX() + 8, b.getY() + 24, 220, 24, juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (0xffb4b4b4));
    g.setFont (Artwork::arial (14.0f, false));
    g.drawText (overall, b.getX() + 8, b.getY() + 50, 300, lineHeight, juce::Justification::centredLeft, true);
}
