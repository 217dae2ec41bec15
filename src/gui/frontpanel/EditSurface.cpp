/*
 * Builds a StsCont for every ParTable row in sections 1..15, plus the programmer's keys, and
 * listens to each control so that a knob edit of parameters 43..50 redraws its envelope graph.
 * Edits from elsewhere arrive through showParameter and refreshAll. A graph drag goes the other
 * way through takeEnvelope, which applies the moved stages to the matching controls while
 * takingFrom keeps that graph from being rewritten by its own echo. The printed panel is rendered
 * lazily in paint from a cache keyed on size; resized only drops the current image.
 */
#include "gui/frontpanel/EditSurface.h"
#include "gui/frontpanel/Envel.h"
#include "gui/frontpanel/PanelLegend.h"
#include "midi/SoundHistory.h"
#include "plugin/MorvexAudioProcessor.h"
#include "widgets/Artwork.h"
#include "widgets/Palette.h"

namespace
{
// The envelope parameters interleave: even offsets from 43 (43, 45, 47, 49) belong to the filter
// graph and odd ones (44..50) to the amplifier's, one per stage in order.
constexpr int firstEnvelopeParameter = 43, lastEnvelopeParameter = 50;

bool isEnvelopeParameter (int p) noexcept
{
    return p >= firstEnvelopeParameter && p <= lastEnvelopeParameter;
}
}

EditSurface::EditSurface (MorvexAudioProcessor& p, float z)
    : processor (p), engine (p.getEngine()), zoom (z), texture (Artwork::get ("panel_png"))
{
    setOpaque (true);
    auto& table = engine.getParTable();
    const auto& images = processor.getPanelImages();

    for (int parameter = 0; parameter < ParTable::numRows; ++parameter)
    {
        const auto section = table.getSection (parameter);
        // Rows outside sections 1..15 get no control at all.
        if (section < 1 || section > 15)
            continue;

        auto* control = controls.add (new StsCont (engine, images, parameter, table.getControlKind (parameter),
                                                   table.getDisplayFormat (parameter),
                                                   PanelLegend::controlArea (table, parameter)));
        control->setZoom (zoom);
        addAndMakeVisible (control);
        control->addChangeListener (this);
    }

    addAndMakeVisible (programDisplay);
    const char* tips[] = { "PRESET: the group manager (F6)", "RECORD: write the program into a memory slot (Ctrl+W)",
                           "FACTORY: the factory groups", "GLOBALS: the instrument's global settings",
                           "GROUP SELECT: then a group 1-5, a bank 1-5 and a program 1-8",
                           "BANK SELECT: then a bank 1-5 and a program 1-8" };
    for (int k = 0; k < PanelLegend::numProgrammerKeys; ++k)
    {
        auto* key = programmerKeys.add (new ProgrammerKey (k));
        // Keys 0..5 take the fixed tips above; keys from 6 on are numbered, so key 6 reads
        // "Program 1 of the bank".
        key->setTooltip (k < 6 ? juce::String (tips[k]) : "Program " + juce::String (k - 5) + " of the bank");
        addAndMakeVisible (key);
    }
    // A placeholder size; setZoom gives the real one.
    setSize (400, 400);
}

// Each control stops reporting to this surface before the surface goes away.
EditSurface::~EditSurface()
{
    for (auto* control : controls)
        control->removeChangeListener (this);
}

void EditSurface::setZoom (float z)
{
    zoom = z;
    // At z 0.5 this gives 882 × 165.
    setSize (juce::roundToInt ((float) unitWidth * z), juce::roundToInt ((float) unitHeight * z));
}

StsCont* EditSurface::getControl (int p) const noexcept
{
    // A linear search; when several controls share a parameter, the first one added wins.
    for (auto* control : controls)
        if (control->getParameter() == p)
            return control;
    return nullptr;
}

void EditSurface::showParameter (int p, int v)
{
    const auto section = engine.getParTable().getSection (p);
    // Controls of section 15 are built, but values arriving here leave them untouched.
    if (section < 1 || section > 14)
        return;

    for (auto* control : controls)
        if (control->getParameter() == p)
            control->showValue (v);

    if (isEnvelopeParameter (p))
        updateEnvelope (p, engine.getParTable().limitValue (p, v));
}

void EditSurface::refreshAll()
{
    // Every parameter from 0 up to numNrpns goes through showParameter, so its section filter
    // applies here too.
    for (int p = 0; p < ParTable::numNrpns; ++p)
        showParameter (p, engine.getPluginBank().singleByte (p));

    const auto group = engine.getCurrentBank(), index = juce::jmax (0, engine.getCurrentProgram());
    // user groups 0..4 show as 1..5, factory groups 5..9 as 1..5 as well
    const auto groupDigit = group < 0 ? -1 : group <= 4 ? group + 1 : group - 4;
    // Index 13 gives bank 13/8+1 = 2 and program 13%8+1 = 6.
    programDisplay.setDigits (groupDigit, index / 8 + 1, index % 8 + 1);
    programDisplay.repaint();
}

void EditSurface::updateEnvelope (int p, int v)
{
    // For p 47 the offset is 4: even, so the filter graph of section 12, stage 4/2 = 2.
    const auto filter = (p - firstEnvelopeParameter) % 2 == 0;
    auto* graph = processor.getEnvelopeGraph (filter ? 12 : 3);
    // the graph being dragged keeps showing what the pointer asks for, even past a knob's end
    if (graph == nullptr || graph == takingFrom)
        return;

    graph->setStage ((p - firstEnvelopeParameter) / 2, (float) v);
    graph->recompute();
}

void EditSurface::takeEnvelope (Envel& graph)
{
    // a drag of the graph is one step of the history, however many of its four knobs it moved
    auto* history = engine.getSoundHistory();
    // A press on a handle opens a history gesture named after its graph, and the released state
    // closes it; ignoredClick and dragging leave the history alone.
    if (graph.getState() == Envel::pressedOnHandle && history != nullptr)
        history->beginGesture (graph.getSection() == 12 ? "Filter Envelope" : "Amplifier Envelope");
    else if (graph.getState() == Envel::released && history != nullptr)
        history->endGesture();

    if (graph.getState() != Envel::dragging)
        return;

    // Filter stages start at 43 and the amplifier's at 44, two apart from stage to stage.
    const auto first = graph.getSection() == 12 ? firstEnvelopeParameter : firstEnvelopeParameter + 1;
    // takingFrom holds the dragged graph only until the loop ends. If applying a value leads back
    // to updateEnvelope, this graph is left as the pointer set it.
    const juce::ScopedValueSetter<Envel*> taking (takingFrom, &graph);
    // Only the stages the drag moved: the others would go out as full NRPNs on every move.
    for (int stage = 0; stage < 4; ++stage)
        if (auto* control = getControl (first + 2 * stage))
            if (const auto v = (int) graph.getStage (stage);
                engine.getParTable().limitValue (control->getParameter(), v) != control->getValue())
                control->applyValue (v);
}

void EditSurface::updateMarks()
{
    const auto stored = engine.getCurrentSound().stored();
    const auto current = engine.getEditBuffer();
    for (auto* control : controls)
    {
        const auto p = (size_t) control->getParameter();
        // A control is marked only when its parameter lies inside the edit buffer and its byte
        // differs from the stored program's.
        control->setEdited (p < current.size() && current[p] != stored[p]);
    }
}

void EditSurface::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // a panel edit of an envelope parameter: its graph follows
    if (auto* control = dynamic_cast<StsCont*> (source))
        if (isEnvelopeParameter (control->getParameter()))
            updateEnvelope (control->getParameter(), control->getValue());
}

//==============================================================================
void EditSurface::resized()
{
    // drawn when next painted: a panel resized several times while it is built renders once
    background = {};
    // Controls re-zoom themselves from the new factor.
    for (auto* control : controls)
        control->setZoom (zoom);

    const auto d = PanelLegend::programDisplayArea.toFloat() * zoom;
    // The display's scaled area is rounded outward, so its edges are never clipped.
    programDisplay.setBounds (d.getSmallestIntegerContainer());
    programDisplay.setZoom (zoom);
    for (auto* key : programmerKeys)
        key->setBounds ((PanelLegend::programmerKeyArea (engine.getParTable(), key->getIndex()) * zoom).toNearestInt());
}

void EditSurface::renderBackground()
{
    // A zero or negative size, such as zoom 0, leaves the background invalid, and paint shows only
    // the dark fill.
    const auto w = juce::roundToInt ((float) unitWidth * zoom), h = juce::roundToInt ((float) unitHeight * zoom);
    if (w <= 0 || h <= 0)
        return;

    // The printing depends on the zoom alone, so every editor of the process shares one picture per
    // zoom: opening the editor again does not draw it again.
    background = Artwork::cachedPicture (0x4c67, 0, w, h, [this] (juce::Graphics& g)
    {
        // the paint's grain is tiled at its own size, so it looks the same at every zoom
        if (texture.isValid())
            g.setTiledImageFill (texture, 0, 0, 1.0f);
        else
            g.setColour (juce::Colour (0xff111111));
        g.fillAll();

        // The legend is drawn in panel units and scaled by the zoom, after the texture fill that
        // stays at its own size.
        g.addTransform (juce::AffineTransform::scale (zoom));
        PanelLegend::paint (g, engine.getParTable());
    }, true);
}

void EditSurface::paint (juce::Graphics& g)
{
    // The first paint after a resize renders the picture.
    if (! background.isValid())
        renderBackground();
    // When the cached picture does not cover the component, the uncovered part is filled dark
    // before the copy.
    if (! background.getBounds().contains (getLocalBounds()))
        g.fillAll (juce::Colour (0xff101010));
    g.drawImageAt (background, 0, 0);

    g.setColour (Palette::well);
    g.drawRect (getLocalBounds(), 1);
}
