/*
 * Places the filter and amplifier graphs side by side and paints their titles above them. On
 * refresh it copies each graph's four stage bytes from a program record and recomputes its shape.
 */
#include "gui/frontpanel/EnvPanel.h"
#include "widgets/Artwork.h"
#include "widgets/Palette.h"

EnvPanel::EnvPanel (const juce::Image& background)
    : filter (filterSection, background), amplifier (amplifierSection, background)
{
    filter.setTopLeftPosition (40, 18);
    amplifier.setTopLeftPosition (280, 18);
    addAndMakeVisible (filter);
    addAndMakeVisible (amplifier);
    setSize (500, 100);
}

void EnvPanel::refresh (const ProgramSysex::Record& record)
{
    for (auto* graph : { &filter, &amplifier })
    {
        // The filter reads bytes 43, 45, 47 and 49; the amplifier reads 44, 46, 48 and 50.
        const auto first = firstFilterParameter + (graph == &amplifier ? 1 : 0);
        for (int stage = 0; stage < 4; ++stage)
            graph->setStage (stage, record[(size_t) (first + 2 * stage)]);
        graph->recompute();
    }
}

void EnvPanel::paint (juce::Graphics& g)
{
    g.setColour (Palette::lettering);
    g.setFont (Artwork::arial (11.0f, true));
    g.drawText ("FILTER  ENVELOPE", 25, 2, 232, 14, juce::Justification::centred, false);
    g.drawText ("AMPLIFIER  ENVELOPE", 265, 2, 232, 14, juce::Justification::centred, false);
}
