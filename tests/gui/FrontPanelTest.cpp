/*
 * Exercises the editor's front panel end to end: single StsCont controls driven by drags, clicks
 * and the wheel, Envel graphs and their handles, the editor panel's zoom, scroller and section
 * keys, full program round trips, and the programmer keys. Each rig builds an engine with a
 * simulated instrument, and the MouseEvents helpers turn coordinates into the mouse events the
 * components receive. Results are read from three places: the plugin bank's stored bytes, the
 * controls' labels, frames and LEDs, and what the instrument heard or the host was told. Anything
 * sent to the instrument arrives only once the message loop runs, so those checks pump (pumpUntil,
 * settle, pumpPending) before looking, and clear the logs first so only the step under test is
 * counted.
 */
#include "EditorRig.h"
#include "MouseEvents.h"
#include "gui/frontpanel/EditSurface.h"
#include "gui/frontpanel/Envel.h"
#include "model/ValueFormat.h"

#include <gtest/gtest.h>

using MouseEvents::at;
using MouseEvents::click;
using MouseEvents::drag;

namespace
{
/** The (parameter, value) pairs of the parameter NRPNs the instrument received, in order; the
    engine leaves out the number (and the MSB) when they repeat, so the state carries over. */
std::vector<std::pair<int, int>> parameterNrpns (const SimulatedProphet& instrument)
{
    std::vector<std::pair<int, int>> out;
    // The number and data MSB persist across messages, so a value (controller 38) that follows an
    // omitted number or MSB is paired with the last ones seen; all three start at zero.
    int msb = 0, lsb = 0, dataMsb = 0;
    for (const auto& m : instrument.messages())
    {
        // Only three-byte control changes count; masking the status with 0xF0 accepts them on any
        // of the sixteen channels.
        if (m.bytes.size() != 3 || (m.bytes[0] & 0xF0) != 0xB0)
            continue;
        switch (m.bytes[1])
        {
            case 99: msb = m.bytes[2]; break;
            case 98: lsb = m.bytes[2]; break;
            case 6:  dataMsb = m.bytes[2]; break;
            // Controller 38 completes a pair: the number is msb × 128 + lsb and the value dataMsb
            // × 128 + this byte, so 99=0, 98=47, 6=0, 38=34 yields (47, 34), and a later lone 38
            // of 36 yields (47, 36).
            case 38: out.emplace_back (msb * 128 + lsb, dataMsb * 128 + m.bytes[2]); break;
            default: break;
        }
    }
    return out;
}

/** A single control of the current program, outside any panel. */
struct ControlRig : ProcessorRig
{
    // Each call builds a fresh 66 × 60 control for parameter p with the display format the
    // parameter table gives it, bound to the rig's engine and panel images; the caller owns it.
    std::unique_ptr<StsCont> make (int p, int kind)
    {
        auto& table = engine().getParTable();
        return std::make_unique<StsCont> (engine(), processor->getPanelImages(), p, kind, table.getDisplayFormat (p),
                                          juce::Rectangle<int> (0, 0, 66, 60));
    }

    // Reads what the control stored in the plugin bank, not what reached the instrument, which
    // arrives later and is checked by pumping.
    int value (int p) { return engine().getPluginBank().singleByte (p); }
    void set (int p, int v) { engine().getPluginBank().setSingleByte (p, (uint8_t) v); }
};

// Presses at (30, 30), sends one drag carrying the whole offset and releases at the end point, so
// the control sees the total movement at once rather than in steps.
void dragBy (StsCont& c, int dx, int dy)
{
    c.mouseDown (at (c, 30, 30));
    c.mouseDrag (drag (c, 30, 30, 30.0f + (float) dx, 30.0f + (float) dy));
    c.mouseUp (at (c, 30.0f + (float) dx, 30.0f + (float) dy));
}

}

//==============================================================================
TEST (StsCont, AKnobTakes15PixelsAStepBelowMaximum15And1Point5Above)
{
    struct Case
    {
        int parameter, start, dx, dy, expected;
    };
    // 53 (VOICE COUNT) reaches 6, 17 (FILTER CUTOFF) 120; up and right both raise the value
    const Case cases[] = {
        { 53, 2, 15, 0, 3 },   { 53, 2, 29, 0, 3 },    { 53, 2, 0, -30, 4 },   { 53, 2, 15, 15, 2 },
        { 53, 2, 15, -15, 4 }, { 53, 2, -10, 200, 0 }, { 17, 60, 3, 0, 62 },   { 17, 60, 0, -1, 60 },
        { 17, 60, 0, -2, 61 }, { 17, 60, 15, 15, 60 }, { 17, 60, 15, -15, 80 }, { 17, 60, 0, -500, 120 },
        { 17, 60, -1, 0, 59 },
    };

    // Worked steps: VOICE COUNT moves one step per 15 pixels, so 29 right is still one step (2 →
    // 3) and 30 up is two (2 → 4); CUTOFF moves one per 1.5 pixels, so 3 right is two steps (60 →
    // 62). Right and down cancel (15, 15 leaves the value), and partial steps round down, so 1 up
    // keeps 60 while 1 left drops to 59. Far drags clamp: 200 down gives 0, 500 up gives 120.
    ControlRig rig;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.parameter << " from " << c.start << " by " << c.dx << "," << c.dy);
        // The same rig carries over between cases, so the start value is written before each fresh
        // control is made.
        rig.set (c.parameter, c.start);
        auto control = rig.make (c.parameter, ParTable::knob);
        dragBy (*control, c.dx, c.dy);
        EXPECT_EQ (rig.value (c.parameter), c.expected);
        // The label must follow the same drag, formatted by the parameter's own display format.
        EXPECT_EQ (control->getDisplayText(), ValueFormat::formatValue (rig.engine().getParTable().getDisplayFormat (c.parameter), c.expected));
    }
}

TEST (StsCont, AKnobDragStoresReportsToTheHostAndSendsOnlyChangedValues)
{
    ControlRig rig;
    HostRecorder host;
    rig.processor->addListener (&host);
    auto control = rig.make (17, ParTable::knob);
    rig.set (17, 60);
    rig.instrument->clearLog();

    // 15 pixels right at 1.5 pixels a step is ten steps, 60 → 70.
    dragBy (*control, 15, 0);
    EXPECT_EQ (rig.value (17), 70);
    EXPECT_EQ (control->getFrame(), 35); // 60 × 70 / 120
    // The instrument's copy changes only after the message queue runs, so the test pumps until it
    // does rather than checking at once.
    ASSERT_TRUE (pumpUntil ([&] { return rig.instrument->getEditBuffer()[17] == 70; }));
    const auto h = rig.engine().getParTable().getHostOfParam (17);
    // The host first hears the start of a gesture ('b', value 0) and then the value normalised by
    // the maximum, 70 / 120.
    EXPECT_EQ (host.entries().front(), (HostRecorder::Entry { 'b', h, 0.0f }));
    EXPECT_EQ (host.entries()[1], (HostRecorder::Entry { 'v', h, 70.0f / 120.0f }));

    // back and forth to where it started: no step, nothing more goes out
    rig.instrument->clearLog();
    // 15 right and 15 down cancel to no step; settle lets anything queued go out before the log is
    // checked empty.
    dragBy (*control, 15, 15);
    rig.settle();
    EXPECT_TRUE (rig.instrument->messages().empty());
    rig.processor->removeListener (&host);
}

TEST (StsCont, SwitchesToggleCycleAndLightTheirLeds)
{
    ControlRig rig;

    // the filter's keyboard tracking: off, half, full, off; the LEDs none, left, right, none
    auto keyboard = rig.make (19, ParTable::threeStateSwitch);
    rig.set (19, 0);
    // Each pair is the value after a click and the LED mask then lit: 1 for the left, 2 for the
    // right, 0 for none; the third click wraps full back to off.
    const std::pair<int, int> cycle[] = { { 1, 1 }, { 2, 2 }, { 0, 0 }, { 1, 1 } };
    for (const auto& [value, leds] : cycle)
    {
        click (*keyboard);
        EXPECT_EQ (rig.value (19), value);
        EXPECT_EQ (keyboard->litLeds(), leds);
        EXPECT_EQ (keyboard->getDisplayText(), ValueFormat::formatValue (ValueFormat::offHalfFull, value));
    }

    // the filter revision: left LED for 0, right for 1
    auto revision = rig.make (20, ParTable::revisionSwitch);
    rig.set (20, 0);
    // The revision switch shows its value without a click: 0 lights the left LED (mask 1).
    EXPECT_EQ (revision->litLeds(), 1);
    click (*revision);
    EXPECT_EQ (rig.value (20), 1);
    EXPECT_EQ (revision->litLeds(), 2);

    // a push switch holding an out-of-range 5 goes to 0; a right click does nothing
    auto sync = rig.make (10, ParTable::pushSwitch);
    rig.set (10, 5);
    // A right-button press must leave even an out-of-range value untouched.
    sync->mouseDown (at (*sync, 5, 5, MouseEvents::right));
    EXPECT_EQ (rig.value (10), 5);
    // The first click on 5 gives 0 and the next 1, and after each release the switch no longer
    // reads as pressed.
    click (*sync);
    EXPECT_EQ (rig.value (10), 0);
    click (*sync);
    EXPECT_EQ (rig.value (10), 1);
    EXPECT_FALSE (sync->isPressed());
}

TEST (StsCont, TheWheelStepsByOneWithinTheRange)
{
    ControlRig rig;
    auto cutoff = rig.make (17, ParTable::knob);
    auto sync = rig.make (10, ParTable::pushSwitch);
    rig.set (17, 119);
    rig.set (10, 0);

    // Each wheel event moves one step in the direction of its sign whatever the notch count,
    // clamped to the range: cutoff 119 → 120, stays 120, and -4 notches gives only 119; the push
    // switch stays 0 on -1, goes to 1 on +2 and stays 1 on +1.
    const std::tuple<StsCont*, int, int> steps[] = { { cutoff.get(), 1, 120 }, { cutoff.get(), 1, 120 }, { cutoff.get(), -4, 119 },
                                                     { sync.get(), -1, 0 }, { sync.get(), 2, 1 }, { sync.get(), 1, 1 } };
    for (const auto& [control, notches, expected] : steps)
    {
        control->mouseWheelMove (at (*control, 5, 5, {}), MouseEvents::wheel (notches));
        // The control's own parameter picks which byte to read, so one loop serves both controls.
        EXPECT_EQ (rig.value (control->getParameter()), expected);
    }
}

//==============================================================================
namespace
{
// An envelope graph alone with all four stages at 30, its corners computed, and a counter of the
// change messages it broadcasts.
struct GraphRig
{
    GraphRig()
    {
        for (int stage = 0; stage < 4; ++stage)
            graph.setStage (stage, 30.0f);
        // The corners the tests aim at exist only after recompute, so it follows the stage values.
        graph.recompute();
        graph.addChangeListener (&messages);
    }

    // Removing the listener here matters: members are destroyed in reverse order, so the counter
    // goes before the graph and would otherwise stay registered with it.
    ~GraphRig() { graph.removeChangeListener (&messages); }

    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    };

    // Indexes into the graph's corner points; the tests treat 1 as the attack peak, 2 and 3 as the
    // ends of decay and sustain and 4 as the release end.
    juce::Point<float> corner (size_t i) const { return graph.getCorners()[i]; }

    // Presses and drags but never releases, so the graph stays in its dragging state and no
    // release is scheduled.
    void dragFrom (juce::Point<float> from, float dx, float dy)
    {
        graph.mouseDown (at (graph, from.x, from.y));
        graph.mouseDrag (drag (graph, from.x, from.y, from.x + dx, from.y + dy));
    }

    Envel graph { 12, {} };
    Counter messages;
};
}

TEST (Envel, AttackRoundsTheDragToWholeStepsOf1Point5Pixels)
{
    // Pairs of horizontal drag and the attack that follows: drags round to the nearest 1.5-pixel
    // step, so 1 and 2 pixels both give one step (31), 3 gives two (32), -3 gives 28, and 300
    // pixels clamps at 127.
    const std::pair<float, float> cases[] = { { 1.0f, 31.0f }, { 2.0f, 31.0f }, { 3.0f, 32.0f }, { -3.0f, 28.0f }, { 300.0f, 127.0f } };
    for (const auto& [dx, attack] : cases)
    {
        SCOPED_TRACE (dx);
        // A fresh rig per case, so every drag starts from 30.
        GraphRig rig;
        rig.dragFrom (rig.corner (1), dx, 0.0f);
        EXPECT_EQ (rig.graph.getAttack(), attack);
        EXPECT_EQ (rig.graph.getState(), Envel::dragging);
        // Only the handle dragged changes; decay stays at 30.
        EXPECT_EQ (rig.graph.getDecay(), 30.0f);
    }
}

TEST (Envel, TheDecaySustainHandleTakesBothAxesAndReleaseItsOwnEnd)
{
    GraphRig rig;
    // a point on the sustain level between the end of decay and the end of sustain
    const auto onSustain = (rig.corner (2) + rig.corner (3)) * 0.5f;
    // 6 right and 3 up, at 1.5 pixels a step, move decay by 4 (34) and sustain by 2 (32).
    rig.dragFrom (onSustain, 6.0f, -3.0f);
    EXPECT_EQ (rig.graph.getDecay(), 34.0f);
    EXPECT_EQ (rig.graph.getSustain(), 32.0f);

    // only the axis that moved is taken again
    rig.graph.mouseDrag (drag (rig.graph, onSustain.x, onSustain.y, onSustain.x + 6.0f, onSustain.y - 9.0f));
    EXPECT_EQ (rig.graph.getDecay(), 34.0f);
    EXPECT_EQ (rig.graph.getSustain(), 36.0f);
    rig.graph.mouseUp (at (rig.graph, onSustain.x + 6.0f, onSustain.y - 9.0f));

    GraphRig second;
    // 4.5 pixels right on the release end is three steps, 30 → 33.
    second.dragFrom (second.corner (4), 4.5f, 0.0f);
    EXPECT_EQ (second.graph.getRelease(), 33.0f);

    // the sustain stage keeps its length whatever the values
    for (auto* r : { &rig, &second })
        EXPECT_FLOAT_EQ (r->corner (3).x - r->corner (2).x, Envel::unit * Envel::sustainLength);
}

TEST (Envel, ClicksAwayFromTheHandlesOrWithTheRightButtonChangeNoValue)
{
    GraphRig rig;
    // inside the polygon, far from every handle
    const juce::Point<float> inside (rig.corner (1).x + 2.0f, 62.0f);
    // The premise is checked first, so a later failure cannot come from the point landing on a
    // handle.
    ASSERT_EQ (rig.graph.handleAt (inside), Envel::noHandle);
    rig.dragFrom (inside, 20.0f, -20.0f);
    // A press off every handle broadcasts nothing and the graph stays idle.
    EXPECT_EQ (rig.messages.count, 0);
    EXPECT_EQ (rig.graph.getState(), Envel::idle);
    EXPECT_EQ (rig.graph.getAttack(), 30.0f);
    EXPECT_EQ (rig.graph.getSustain(), 30.0f);

    // The right button on the attack handle itself, followed by a drag, must still move nothing;
    // the graph records an ignored click and broadcasts that once.
    rig.graph.mouseDown (at (rig.graph, rig.corner (1).x, rig.corner (1).y, MouseEvents::right));
    rig.graph.mouseDrag (drag (rig.graph, rig.corner (1).x, rig.corner (1).y, rig.corner (1).x + 30.0f, 4.0f, MouseEvents::right));
    EXPECT_EQ (rig.graph.getState(), Envel::ignoredClick);
    EXPECT_EQ (rig.messages.count, 1);
    EXPECT_EQ (rig.graph.getAttack(), 30.0f);
}

TEST (Envel, TheReleaseIsReported100MillisecondsAfterTheButtonGoesUp)
{
    GraphRig rig;
    rig.dragFrom (rig.corner (1), 3.0f, 0.0f);
    rig.graph.mouseUp (at (rig.graph, rig.corner (1).x + 3.0f, rig.corner (1).y));
    // not at once: the release is due 100 ms later, and reported then
    EXPECT_EQ (rig.graph.getState(), Envel::dragging);
    EXPECT_EQ (rig.graph.getPendingReleaseDelay(), 100);
    // The message loop must run for the delayed release to fire; the 5000 ms limit only bounds the
    // wait.
    ASSERT_TRUE (pumpUntil ([&] { return rig.graph.getState() == Envel::released; }, 5000));
    EXPECT_EQ (rig.messages.count, 3); // pressed, dragged, released

    // a new press within the 100 ms overtakes the release not yet reported
    rig.dragFrom (rig.corner (1), 3.0f, 0.0f);
    rig.graph.mouseUp (at (rig.graph, rig.corner (1).x + 3.0f, rig.corner (1).y));
    // The press lands before the timer fires and cancels the pending release, so pumping
    // afterwards leaves the graph pressed on the handle.
    rig.graph.mouseDown (at (rig.graph, rig.corner (1).x, rig.corner (1).y));
    EXPECT_FALSE (rig.graph.isReleasePending());
    pumpPending();
    EXPECT_EQ (rig.graph.getState(), Envel::pressedOnHandle);
}

//==============================================================================
namespace
{
struct PanelRig : EditorRig
{
    EditSurface& surface() { return main->getEditorPanel().getSurface(); }
    StsCont& control (int p) { return *surface().getControl (p); }
    EnvPanel& envelopes() { return main->getEditBar().getEnvPanel(); }
    int value (int p) { return engine().getPluginBank().singleByte (p); }

    // Writes the eight envelope bytes into a copy of the edit buffer at parameters 43 to 50,
    // stores it in the plugin bank and tells the main component the edit buffer changed so
    // controls and graphs reload. Odd parameters are the filter envelope and even ones the
    // amplifier's, each in attack, decay, sustain, release order, so { 10, 11, 20, 21, 30, 31, 40,
    // 41 } sets filter 10/20/30/40 and amplifier 11/21/31/41.
    void loadEnvelopes (std::array<int, 8> bytes)
    {
        auto record = engine().getEditBuffer();
        for (size_t i = 0; i < 8; ++i)
            record[43 + i] = (uint8_t) bytes[i];
        engine().getPluginBank().setSingle (record);
        main->handleEvents ({ StateEvent::editBufferChanged });
    }
};
}

TEST (FrontPanelEnvelopes, DraggingAGraphMovesItsFourKnobsWhichAreSentAndReportedToTheHost)
{
    PanelRig rig;
    HostRecorder host;
    rig.processor->addListener (&host);
    rig.loadEnvelopes ({ 10, 11, 20, 21, 30, 31, 40, 41 });
    // Logs are cleared after the load so only the drag's traffic is checked.
    rig.instrument->clearLog();
    host.clear();

    auto& graph = rig.envelopes().getFilterGraph();
    const auto onSustain = (graph.getCorners()[2] + graph.getCorners()[3]) * 0.5f;
    graph.mouseDown (at (graph, onSustain.x, onSustain.y));
    // 6 right and 6 up on the filter's sustain handle is four steps each way: decay 20 → 24 and
    // sustain 30 → 34.
    graph.mouseDrag (drag (graph, onSustain.x, onSustain.y, onSustain.x + 6.0f, onSustain.y - 6.0f));

    // the filter's decay and sustain moved; attack, release and the amplifier's stayed
    const std::pair<int, int> expected[] = { { 43, 10 }, { 45, 24 }, { 47, 34 }, { 49, 40 }, { 44, 11 }, { 46, 21 } };
    for (const auto& [p, v] : expected)
    {
        EXPECT_EQ (rig.value (p), v) << p;
        EXPECT_EQ (rig.control (p).getDisplayText(), juce::String (v)) << p;
    }

    // Sustain is the byte waited for; settle then lets the rest of the queue reach the instrument
    // before its NRPNs are decoded.
    ASSERT_TRUE (pumpUntil ([&] { return rig.instrument->getEditBuffer()[47] == 34; }));
    rig.settle();
    const auto sent = parameterNrpns (*rig.instrument);
    EXPECT_NE (std::find (sent.begin(), sent.end(), std::make_pair (45, 24)), sent.end());
    EXPECT_NE (std::find (sent.begin(), sent.end(), std::make_pair (47, 34)), sent.end());

    auto& table = rig.engine().getParTable();
    const auto reported = [&] (int p, int v)
    {
        const auto list = host.entries();
        // Host values are the parameter value over 120, the maximum these envelope parameters
        // clamp to.
        return std::find (list.begin(), list.end(), HostRecorder::Entry { 'v', table.getHostOfParam (p), (float) v / 120.0f }) != list.end();
    };
    EXPECT_TRUE (reported (45, 24));
    EXPECT_TRUE (reported (47, 34));
    rig.processor->removeListener (&host);
}

TEST (FrontPanelEnvelopes, ADragSendsOnlyTheStagesItMoved)
{
    PanelRig rig;
    rig.loadEnvelopes ({ 10, 11, 20, 21, 30, 31, 40, 41 });
    rig.instrument->clearLog();

    auto& graph = rig.envelopes().getFilterGraph();
    const auto onSustain = (graph.getCorners()[2] + graph.getCorners()[3]) * 0.5f;
    graph.mouseDown (at (graph, onSustain.x, onSustain.y));
    // Both drags are straight up, 6 and then 9 pixels from the press: sustain 30 → 34 → 36, decay
    // untouched.
    graph.mouseDrag (drag (graph, onSustain.x, onSustain.y, onSustain.x, onSustain.y - 6.0f));
    graph.mouseDrag (drag (graph, onSustain.x, onSustain.y, onSustain.x, onSustain.y - 9.0f));
    graph.mouseUp (at (graph, onSustain.x, onSustain.y - 9.0f));

    // Straight up moves the sustain alone: its number once, then only its values.
    EXPECT_EQ (heard (rig), (std::vector<Bytes> { { 0xB0, 99, 0 }, { 0xB0, 98, 47 }, { 0xB0, 6, 0 }, { 0xB0, 38, 34 }, { 0xB0, 38, 36 } }));
}

TEST (FrontPanelEnvelopes, AGraphDraggedPastAKnobsEndShowsTheDragWhileTheKnobHoldsItsMaximum)
{
    PanelRig rig;
    rig.loadEnvelopes ({ 10, 11, 20, 21, 30, 31, 40, 41 });
    auto& amplifier = rig.envelopes().getAmplifierGraph();
    const auto peak = amplifier.getCorners()[1];
    amplifier.mouseDown (at (amplifier, peak.x, peak.y));
    // 300 pixels right is 200 steps from 11, far past the knob's maximum.
    amplifier.mouseDrag (drag (amplifier, peak.x, peak.y, peak.x + 300.0f, peak.y));

    // The graph keeps its own 127 while the parameter and its knob stop at 120, shown by the full
    // frame of 60.
    EXPECT_EQ (amplifier.getAttack(), 127.0f);
    EXPECT_EQ (rig.value (44), 120);
    EXPECT_EQ (rig.control (44).getFrame(), 60);
    EXPECT_EQ (rig.value (43), 10); // the filter's knobs are not the amplifier graph's
    EXPECT_EQ (rig.value (46), 21);

    // the press, the release and an ignored click change no parameter
    ASSERT_TRUE (pumpUntil ([&] { return rig.instrument->getEditBuffer()[44] == 120; }));
    rig.settle();
    rig.instrument->clearLog();
    amplifier.mouseUp (at (amplifier, peak.x + 300.0f, peak.y));
    ASSERT_TRUE (pumpUntil ([&] { return amplifier.getState() == Envel::released; }));
    amplifier.mouseDown (at (amplifier, peak.x, peak.y, MouseEvents::right));
    // A right-button press is ignored, so no parameter message should follow.
    EXPECT_EQ (amplifier.getState(), Envel::ignoredClick);
    rig.settle();
    EXPECT_TRUE (rig.instrument->messages().empty());

    // the next program load puts the graph back on the parameter
    rig.main->handleEvents ({ StateEvent::editBufferChanged });
    // The reload sets the graph from the stored 120, dropping its own 127.
    EXPECT_EQ (amplifier.getAttack(), 120.0f);
}

TEST (FrontPanelEnvelopes, KnobsProgramLoadsAndIncomingEditsMoveTheGraphs)
{
    PanelRig rig;
    auto& filter = rig.envelopes().getFilterGraph();
    auto& amplifier = rig.envelopes().getAmplifierGraph();

    // a program load moves both graphs, though the panel is hidden
    ASSERT_FALSE (rig.envelopes().isVisible());
    rig.loadEnvelopes ({ 10, 11, 20, 21, 30, 31, 40, 41 });
    EXPECT_EQ (filter.getRelease(), 40.0f);
    EXPECT_EQ (amplifier.getAttack(), 11.0f);

    // a knob turned on the panel
    auto& attack = rig.control (43);
    // One wheel notch on the filter attack knob raises it 10 → 11, and the graph follows.
    attack.mouseWheelMove (at (attack, 5, 5, {}), MouseEvents::wheel (1));
    EXPECT_EQ (filter.getAttack(), 11.0f);
    auto& sustain = rig.control (48);
    // 15 pixels up on the amplifier sustain knob is ten steps at 1.5 pixels each, 31 → 41.
    dragBy (sustain, 0, -15);
    EXPECT_EQ (amplifier.getSustain(), 41.0f);

    // an edit on the instrument: knob and graph follow and nothing is sent for the display
    ASSERT_TRUE (pumpUntil ([&] { return rig.instrument->getEditBuffer()[48] == 41; }));
    rig.settle();
    rig.instrument->clearLog();
    // A parameter change arriving as an event updates the knob and graph but must not be echoed
    // back to the instrument.
    rig.main->handleEvents ({ StateEvent::parameterChanged (47, 90) });
    EXPECT_EQ (rig.control (47).getDisplayText(), "90");
    EXPECT_EQ (filter.getSustain(), 90.0f);
    rig.settle();
    EXPECT_TRUE (rig.instrument->messages().empty());

    // the same from the instrument's own knob, end to end
    rig.instrument->turnKnob (49, 77);
    EXPECT_TRUE (pumpUntil ([&] { return rig.control (49).getDisplayText() == "77"; }));
    EXPECT_EQ (filter.getRelease(), 77.0f);
}

//==============================================================================
namespace
{
/** The panel at half size, however it got there: 882 × 165 with room for the scroller below. */
void expectHalfSize (EditorPanel& panel)
{
    // 882 × 165 is the full 1764 × 330 panel at half scale; the extra 14 pixels of height are the
    // row holding the scroller and zoom handle.
    EXPECT_EQ (panel.getSurface().getBounds(), juce::Rectangle<int> (0, 0, 882, 165));
    EXPECT_EQ (panel.getHeight(), 179);
    EXPECT_EQ (panel.getZoomHandle().getPercent(), 50);
}
}

TEST (FrontPanelLayout, HalfZoomMakesThePanel882By165AndHidesTheScrollerInAWiderWindow)
{
    ProcessorRig rig;
    // The setting holds the zoom in thousandths, so 500 is half size.
    rig.engine().getSettings().setInt (SettingsBlock::editorScaleOffset, 500);
    std::unique_ptr<juce::AudioProcessorEditor> editor (rig.processor->createEditor());
    editor->setSize (1000, 600);
    auto& panel = dynamic_cast<MorvexAudioProcessorEditor&> (*editor).getMainComp()->getEditorPanel();
    panel.layoutPanel(); // what the resize's short delay leads to

    expectHalfSize (panel);
    // At 1000 pixels wide the 882-pixel panel fits, so no scroller is shown.
    EXPECT_FALSE (panel.getScroller().isVisible());
    // The zoom handle sits in the 14-pixel row at the right edge, 1000 - 50 = 950.
    EXPECT_EQ (panel.getZoomHandle().getBounds(), juce::Rectangle<int> (950, 165, 50, 14));
    // every control at half its panel rectangle
    const auto& cutoff = *panel.getSurface().getControl (17);
    EXPECT_EQ (cutoff.getBounds(), juce::Rectangle<int> (536, 21, 33, 30)); // (993 + 79, 26 + 16) / 2
    EXPECT_EQ (panel.getSurface().getProgramDisplay().getBounds(), juce::Rectangle<int> (419, 121, 40, 20));
}

TEST (FrontPanelLayout, SectionKeysScrollANarrowerWindowAtEitherZoom)
{
    struct Case
    {
        int zoomPermille, width, key, position, surfaceX;
    };
    // Positions are in full-size panel units and the surface moves by minus the position times the
    // zoom: 351 × 0.5 = 175.5 shows as -176. The last sections clamp at the travel available: 1764
    // - 1000 = 764 at full size.
    const Case cases[] = {
        { 1000, 1000, MainComp::keyF1 + 2, 711, -711 }, { 1000, 1000, MainComp::keyF1 + 1, 351, -351 },
        { 1000, 1000, MainComp::keyF1 + 3, 764, -764 }, { 1000, 1000, MainComp::keyF1, 0, 0 },
        // at half size the panel needs 1764 - 600 / 0.5 = 564 units of travel
        { 500, 600, MainComp::keyF1 + 1, 351, -176 },   { 500, 600, MainComp::keyF1 + 3, 564, -282 },
        // the whole panel in view: nothing to scroll
        { 500, 1000, MainComp::keyF1 + 2, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.zoomPermille << " " << c.width << " " << c.key);
        ProcessorRig rig;
        rig.engine().getSettings().setInt (SettingsBlock::editorScaleOffset, c.zoomPermille);
        std::unique_ptr<juce::AudioProcessorEditor> editor (rig.processor->createEditor());
        auto* main = dynamic_cast<MorvexAudioProcessorEditor&> (*editor).getMainComp();
        // The about overlay is open in a new editor; this toggle closes it so the key reaches the
        // panel, and the toggle further down opens it again.
        main->getOverlays().toggle (OverlayHost::about);
        editor->setSize (c.width, 600);
        auto& panel = main->getEditorPanel();
        panel.layoutPanel();
        // keyPlayed reports the key as taken; F1 plus n scrolls to a section, with F1 at the
        // start.
        EXPECT_TRUE (main->keyPlayed (MainComp::frontPanel, c.key, false, false, false));
        EXPECT_EQ (panel.getScroller().getPosition(), c.position);
        EXPECT_EQ (panel.getSurface().getX(), c.surfaceX);

        // with an overlay on top the keys are taken but the panel stays
        main->getOverlays().toggle (OverlayHost::about);
        // With the overlay open the key is still taken by the active panel, yet the scroll
        // position does not change.
        EXPECT_TRUE (main->keyPlayed (main->getActivePanel(), MainComp::keyF1, false, false, false));
        EXPECT_EQ (panel.getScroller().getPosition(), c.position);
    }
}

TEST (FrontPanelLayout, TheZoomHandleDraggedUpHalvesThePanelAndAClickChangesNothing)
{
    EditorRig rig;
    rig.main->getOverlays().toggle (OverlayHost::about);
    rig.editor->setSize (800, 640);
    auto& panel = rig.main->getEditorPanel();
    panel.layoutPanel();
    auto& handle = panel.getZoomHandle();
    // Section 4 scrolls to 711, the same position keyF1 + 2 reaches at full size.
    rig.main->scrollToSection (4);
    // 344 is the full-size panel, 330 plus the 14-pixel row.
    ASSERT_EQ (panel.getHeight(), 344);

    // a click on the grip: no new zoom, the panel stays where it was scrolled
    handle.mouseDown (at (handle, 45, 7));
    handle.mouseUp (at (handle, 45, 7));
    EXPECT_EQ (rig.engine().getSettings().getInt (SettingsBlock::editorScaleOffset), 1000);
    EXPECT_EQ (panel.getScroller().getPosition(), 711);

    // dragged 165 pixels up: a panel of 179 pixels, zoom 0.5, scrolled back to the left
    handle.mouseDown (at (handle, 45, 7));
    // Pulling the grip up 165 pixels takes the panel from 344 to 179, which is half size; at 800
    // wide the 882-pixel panel still needs the scroller.
    handle.mouseDrag (drag (handle, 45, 7, 45, 7 - 165));
    handle.mouseUp (at (handle, 45, 7 - 165));
    panel.layoutPanel();
    EXPECT_EQ (rig.engine().getSettings().getInt (SettingsBlock::editorScaleOffset), 500);
    expectHalfSize (panel);
    EXPECT_TRUE (panel.getScroller().isVisible());
    EXPECT_EQ (panel.getScroller().getPosition(), 0);
}

TEST (FrontPanelScroller, AHeldArrowStepsAVisibleAmountAndSpeedsUpUntilTheEnd)
{
    EditorRig rig;
    rig.engine().getSettings().setInt (SettingsBlock::editorScaleOffset, 1000);
    rig.editor->setSize (1000, 600);
    auto& panel = rig.main->getEditorPanel();
    panel.layoutPanel();
    auto& bar = panel.getScroller();
    ASSERT_TRUE (bar.isVisible());

    // one press moves a part of the panel the eye sees move: a tenth of the 1,000 units in view
    bar.mouseDown (at (bar, (float) bar.getWidth() - 5.0f, 7.0f));
    EXPECT_GE (bar.getPosition(), 100);
    EXPECT_EQ (panel.getSurface().getX(), -bar.getPosition());

    // held, it steps again sooner each time and crosses the panel within two seconds
    const auto firstInterval = bar.getTimerInterval();
    int elapsed = 0, ticks = 0, previous = firstInterval;
    while (bar.getPosition() < bar.getMaximum() && ticks++ < 100)
    {
        elapsed += bar.getTimerInterval();
        bar.timerCallback();
        EXPECT_LE (bar.getTimerInterval(), previous);
        previous = bar.getTimerInterval();
    }
    EXPECT_EQ (bar.getPosition(), bar.getMaximum());
    EXPECT_LT (elapsed, 2000);
    EXPECT_LT (previous, firstInterval) << "it speeds up";
    EXPECT_EQ (panel.getSurface().getX(), -bar.getMaximum());

    bar.mouseUp (at (bar, (float) bar.getWidth() - 5.0f, 7.0f));
    // Releasing the arrow must stop the repeat timer.
    EXPECT_FALSE (bar.isTimerRunning());

    // the left arrow comes back the same way
    bar.mouseDown (at (bar, 5.0f, 7.0f));
    // From the right end, one press of the left arrow comes back at least 100 units.
    EXPECT_LE (bar.getPosition(), bar.getMaximum() - 100);
    bar.mouseUp (at (bar, 5.0f, 7.0f));
}

TEST (FrontPanelScroller, TheThumbShowsTheVisiblePartAndDraggingItMovesThePanelInProportion)
{
    // Every case leaves the panel wider than the window: 1764 at full size and 1323 at 0.75 exceed
    // 1000, 882 exceeds 700, and 1764 exceeds 1600.
    const struct { int width, zoomPermille; } cases[] = { { 1000, 1000 }, { 1000, 750 }, { 700, 500 }, { 1600, 1000 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.width << " at " << c.zoomPermille);
        EditorRig rig;
        rig.main->setZoom ((float) c.zoomPermille / 1000.0f);
        rig.editor->setSize (c.width, 600);
        auto& panel = rig.main->getEditorPanel();
        panel.layoutPanel();
        auto& bar = panel.getScroller();
        ASSERT_TRUE (bar.isVisible());

        // the thumb is to the track what the window is to the panel
        const auto zoom = (float) c.zoomPermille / 1000.0f;
        const auto track = bar.getWidth() - 2 * ScrollTrack::arrowLength;
        // The track excludes both arrows; with 1000 pixels at full zoom the thumb is 1000 / 1764
        // of it, within a pixel.
        EXPECT_NEAR (bar.getThumbLength(), (float) track * (float) c.width / (1764.0f * zoom), 1.0f);

        // taken anywhere along it, the thumb moves with the pointer: half its travel is half the
        // panel's, the whole of it brings the panel's right end to the window's
        const auto thumb = bar.getThumbBounds();
        const auto travel = track - thumb.getWidth();
        // Grabbing at 80% of the thumb's width, not its middle, checks that the press does not
        // move the thumb to the pointer.
        const auto grab = (float) thumb.getX() + (float) thumb.getWidth() * 0.8f;
        bar.mouseDown (at (bar, grab, 7));
        EXPECT_EQ (bar.getPosition(), 0) << "taking the thumb does not move it";
        bar.mouseDrag (drag (bar, grab, 7, grab + (float) travel / 2.0f, 7));
        // Drags are measured from the press, so a drag of half the travel gives half the maximum,
        // within rounding.
        EXPECT_NEAR (bar.getPosition(), bar.getMaximum() / 2, 2);
        bar.mouseDrag (drag (bar, grab, 7, grab + (float) travel, 7));
        EXPECT_EQ (bar.getPosition(), bar.getMaximum());
        bar.mouseUp (at (bar, grab + (float) travel, 7));
        // The surface's right edge lands on the window's edge, off by at most the zoom plus a
        // pixel of rounding, and never short of it.
        EXPECT_NEAR (panel.getSurface().getRight(), c.width, zoom + 1.0f);
        EXPECT_GE (panel.getSurface().getRight(), c.width) << "no gap at the panel's end";
    }
}

TEST (FrontPanelScroller, TheMouseWheelOverThePanelScrollsItSideways)
{
    EditorRig rig;
    rig.editor->setSize (1000, 600);
    auto& panel = rig.main->getEditorPanel();
    panel.layoutPanel();
    auto& bar = panel.getScroller();
    auto& surface = panel.getSurface();

    // over the printing between the controls (the panel's top-left corner)
    const auto e = at (surface, 4, 4);
    // A wheel notch downwards (negative) moves the panel right; a large count clamps at the
    // maximum and the opposite one at 0.
    surface.mouseWheelMove (e, MouseEvents::wheel (-1));
    const auto oneNotch = bar.getPosition();
    EXPECT_GE (oneNotch, 50) << "a notch down moves right by a visible amount";
    EXPECT_EQ (surface.getX(), -oneNotch);
    surface.mouseWheelMove (e, MouseEvents::wheel (-100));
    EXPECT_EQ (bar.getPosition(), bar.getMaximum());
    surface.mouseWheelMove (e, MouseEvents::wheel (100));
    EXPECT_EQ (bar.getPosition(), 0);

    // with the whole panel in view the wheel has nothing to move
    rig.main->setZoom (0.5f);
    panel.layoutPanel();
    surface.mouseWheelMove (e, MouseEvents::wheel (-1));
    EXPECT_EQ (surface.getX(), 0);
}

TEST (FrontPanelLayout, TheZoomPercentageOffersHalfThreeQuartersFullAndFit)
{
    EditorRig rig;
    rig.editor->setSize (1000, 600);
    auto& handle = rig.main->getEditorPanel().getZoomHandle();
    // rig.pick is the menu item the rig answers when the handle's menu opens, and shownItems
    // records the items offered; a pick of 0 selects nothing and the zoom stays at the previous
    // case's Fit value.
    const struct { int pick; float zoom; } cases[] = {
        { EditorCommands::zoom50, 0.5f }, { EditorCommands::zoom75, 0.75f }, { EditorCommands::zoom100, 1.0f },
        // the panel's 1,764 units across 1,000 pixels
        { EditorCommands::zoomToFit, 0.566f },
        { 0, 0.566f },
    };
    for (const auto& c : cases)
    {
        rig.pick = c.pick;
        handle.mouseDown (at (handle, 10, 7));
        handle.mouseUp (at (handle, 10, 7));
        EXPECT_EQ (rig.shownItems, juce::StringArray ({ "50 %", "75 %", "100 %", "Fit" }));
        EXPECT_FLOAT_EQ (rig.main->getZoom(), c.zoom) << c.pick;
        // The panel bounds are the zoomed 330-pixel height, truncated, plus 14: 0.75 gives 247 +
        // 14 = 261.
        EXPECT_EQ (rig.main->getEditorPanelBounds().getHeight(), (int) (c.zoom * 330.0f) + 14) << c.pick;
        EXPECT_EQ (rig.engine().getSettings().getInt (SettingsBlock::editorScaleOffset), (int) (c.zoom * 1000.0f)) << c.pick;
    }
    EXPECT_LE (std::ceil (1764.0f * rig.main->getZoom()), 1000.0f) << "Fit shows the whole panel";
}

TEST (FrontPanelRoundTrip, AProgramFromTheInstrumentShowsEveryPanelValue)
{
    EditorRig rig;
    // A fixed seed makes the random program the same on every run.
    juce::Random random (1723);
    auto& table = rig.engine().getParTable();
    auto record = rig.instrument->getEditBuffer();
    // Each of the first 100 bytes is drawn from its parameter's own range, minimum to maximum
    // inclusive.
    for (int p = 0; p < 100; ++p)
        record[(size_t) p] = (uint8_t) (table.getMinimum (p) + random.nextInt ((int) table.getMaximum (p) - table.getMinimum (p) + 1));
    rig.instrument->setEditBuffer (record);

    // The command asks the instrument for its program; the dump arrives through the message loop,
    // hence the waiting and pumping before checking.
    rig.main->getCommands().invoke (EditorCommands::receiveProgram);
    ASSERT_TRUE (pumpUntil ([&] { return rig.engine().getEditBuffer()[17] == record[17]; }));
    rig.settle(); // the dump has been taken in
    rig.engine().dispatchPendingNotifications();
    pumpPending();

    const auto& controls = rig.main->getEditorPanel().getSurface().getControls();
    EXPECT_EQ (controls.size(), 57); // every parameter of sections 1..15
    for (auto* control : controls)
    {
        const auto p = control->getParameter();
        EXPECT_EQ (control->getDisplayText(), ValueFormat::formatValue (table.getDisplayFormat (p), record[(size_t) p])) << p;
        if (control->getKind() == ParTable::knob)
        {
            // Knob frames run 0 to 60 in proportion to the value over the maximum, rounded: value
            // 70 of 120 is frame 35.
            EXPECT_EQ (control->getFrame(), juce::roundToInt (60.0f * record[(size_t) p] / table.getMaximum (p))) << p;
        }
    }
}

TEST (FrontPanelProgram, TheDisplayShowsGroupBankAndProgramAndEnvelopesToggleBesideTheLogo)
{
    EditorRig rig;
    auto& display = rig.main->getEditorPanel().getSurface().getProgramDisplay();
    // program number: user group 2 index 13, then factory group 1 index 3
    const std::pair<int, std::array<int, 3>> programs[] = { { 53, { 2, 2, 6 } }, { 203, { 1, 1, 4 } } };
    // Programs are numbered 40 to a group: 53 is group 1, index 13, shown as digits 2, 2, 6 (group
    // + 1, index / 8 + 1, index % 8 + 1); 203 is group 5, index 3, and the group digit wraps to 1.
    for (const auto& [number, digits] : programs)
    {
        rig.engine().selectProgram (number, false, false);
        rig.main->handleEvents ({ StateEvent::editBufferChanged });
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (display.getDigit (i), digits[(size_t) i]) << number;
    }

    auto& bar = rig.main->getEditBar();
    rig.editor->setSize (1000, 640);
    auto& button = bar.getEnvelopesButton();
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (100, 80, 86, 16));
    // Without the envelope panel the logo sits at 680.
    EXPECT_EQ (bar.getLogoBounds().getX(), 680);

    // The button toggles the envelope panel; the logo moves to 720, just right of the panel's 220
    // + 500 end, and back to 680 when it hides.
    rig.main->stsButtonClicked (&button, EditBar::envelopesId);
    EXPECT_TRUE (bar.getEnvPanel().isVisible());
    EXPECT_EQ (bar.getEnvPanel().getBounds(), juce::Rectangle<int> (220, 4, 500, 100));
    EXPECT_EQ (bar.getLogoBounds().getX(), 720); // never under the graphs

    rig.main->stsButtonClicked (&button, EditBar::envelopesId);
    EXPECT_FALSE (bar.getEnvPanel().isVisible());
    EXPECT_EQ (bar.getLogoBounds().getX(), 680);
}

namespace
{
void pressProgrammerKey (MainComp& main, int k)
{
    auto& key = main.getEditorPanel().getSurface().getProgrammerKey (k);
    key.mouseDown (at (key, 5, 5));
    key.mouseUp (at (key, 5, 5));
}
}

TEST (FrontPanelProgrammer, ProgramKeySequencesSelectSendAndShowTheStoredProgram)
{
    constexpr int G = 4, B = 5, n1 = 6; // PanelLegend's order: number key n is n1 + n - 1
    struct Case
    {
        const char* what;
        std::vector<int> keys;
        int group, index;
    };
    // Indexes follow bank × 8 + program from zero: bank 4, program 1 is 3 × 8 + 0 = 24; group 3,
    // bank 2, program 7 is group 2, 1 × 8 + 6 = 14; a number key alone picks program 5 of the
    // first bank, index 4.
    const Case cases[] = {
        { "a number alone", { n1 + 4 }, 0, 4 },
        { "bank select, bank 4, program 1", { B, n1 + 3, n1 }, 0, 24 },
        { "group select, group 3, bank 2, program 7", { G, n1 + 2, n1 + 1, n1 + 6 }, 2, 14 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EditorRig rig;
        // a group received before: the selection asks nothing back (its own test is the group manager's)
        rig.engine().getGroupKnowledge().mark (c.group, GroupKnowledge::Known::received, juce::Time::currentTimeMillis());
        auto& display = rig.main->getEditorPanel().getSurface().getProgramDisplay();
        for (const auto k : c.keys)
            pressProgrammerKey (*rig.main, k);
        rig.engine().dispatchPendingNotifications();
        pumpPending();

        // bank select with the group, then the program change, as the instrument's own keys ask
        const auto channel = (uint8_t) (rig.engine().getMidiChannel() - 1);
        EXPECT_EQ (heard (rig), (std::vector<Bytes> { { (uint8_t) (0xB0 | channel), 32, (uint8_t) c.group },
                                                      { (uint8_t) (0xC0 | channel), (uint8_t) c.index } }));
        EXPECT_EQ (rig.engine().getCurrentBank(), c.group);
        EXPECT_EQ (rig.engine().getCurrentProgram(), c.index);
        EXPECT_EQ (rig.engine().getEditBuffer(), rig.engine().getInstrumentBank (c.group).programRecord (c.index));
        // The display shows group % 5 + 1, so factory groups from 5 up show as 1 onward; no digit
        // blinks once the entry is complete, and the program's number key stays lit.
        EXPECT_EQ (display.getDigit (0), c.group % 5 + 1);
        EXPECT_EQ (display.getDigit (1), c.index / 8 + 1);
        EXPECT_EQ (display.getDigit (2), c.index % 8 + 1);
        EXPECT_EQ (display.getBlinking(), -1);
        EXPECT_TRUE (rig.main->getEditorPanel().getSurface().getProgrammerKey (n1 + c.index % 8).isLit());
    }
}

TEST (FrontPanelProgrammer, AnEntryPartWayBlinksTheDigitItWaitsForAndSendsNothing)
{
    EditorRig rig;
    auto& surface = rig.main->getEditorPanel().getSurface();
    auto& display = surface.getProgramDisplay();
    // GROUP SELECT starts an entry: digit 0 blinks and the key lights.
    pressProgrammerKey (*rig.main, 4); // GROUP SELECT
    EXPECT_EQ (display.getBlinking(), 0);
    EXPECT_TRUE (surface.getProgrammerKey (4).isLit());
    pressProgrammerKey (*rig.main, 6 + 3); // group 4
    EXPECT_EQ (display.getDigit (0), 4);
    EXPECT_EQ (display.getBlinking(), 1);
    // After the group, the entry waits for a bank, so digit 1 blinks and BANK SELECT (key 5)
    // lights.
    EXPECT_TRUE (surface.getProgrammerKey (5).isLit());
    pressProgrammerKey (*rig.main, 6 + 1); // bank 2
    EXPECT_EQ (display.getBlinking(), 2);
    EXPECT_EQ (display.getDigit (2), -1) << "the program digit waits dark";
    EXPECT_TRUE (heard (rig).empty());

    // GROUP SELECT again starts over; a program chosen elsewhere ends the entry
    pressProgrammerKey (*rig.main, 4);
    // 7 × 40 + 9 is group 7, index 9, shown with the group digit 7 % 5 + 1 = 3; selecting it ends
    // the pending entry, so nothing blinks.
    rig.engine().selectProgram (7 * 40 + 9, false, false);
    rig.engine().dispatchPendingNotifications();
    pumpPending();
    EXPECT_EQ (display.getBlinking(), -1);
    EXPECT_EQ (display.getDigit (0), 3);
    EXPECT_TRUE (surface.getProgrammerKey (2).isLit()) << "FACTORY lights for a factory program";
}

TEST (FrontPanelProgrammer, PresetRecordFactoryAndGlobalsOpenTheirPanels)
{
    EditorRig rig;
    // The about overlay is closed first so only the panels these keys open are checked.
    if (rig.main->getOverlays().isOpen (OverlayHost::about))
        rig.main->getOverlays().toggle (OverlayHost::about);

    // PRESET (key 0) toggles the group manager: a second press closes it.
    pressProgrammerKey (*rig.main, 0);
    EXPECT_TRUE (rig.main->getOverlays().isOpen (OverlayHost::groupManager)) << "PRESET";
    pressProgrammerKey (*rig.main, 0);
    EXPECT_FALSE (rig.main->getOverlays().isOpen (OverlayHost::groupManager));

    // RECORD (key 1) creates the write panel; toggling closes it before the next key.
    pressProgrammerKey (*rig.main, 1);
    EXPECT_NE (rig.main->getOverlays().getWritePanel(), nullptr) << "RECORD";
    rig.main->getOverlays().toggle (OverlayHost::writePanel);

    // A program from group 2 is selected first; FACTORY then opens the group manager at group 7,
    // five on.
    rig.engine().selectProgram (2 * 40, false, false);
    rig.engine().dispatchPendingNotifications();
    pumpPending();
    pressProgrammerKey (*rig.main, 2);
    ASSERT_TRUE (rig.main->getOverlays().isOpen (OverlayHost::groupManager)) << "FACTORY";
    EXPECT_EQ (rig.main->getGroupManager().getGrid().getGroup(), 7) << "the factory group of the same number";
    rig.main->getOverlays().toggle (OverlayHost::groupManager);

    // GLOBALS (key 3) opens the MIDI setup with its globals part present.
    pressProgrammerKey (*rig.main, 3);
    ASSERT_NE (rig.main->getOverlays().getMidiSetup(), nullptr) << "GLOBALS";
    EXPECT_NE (rig.main->getOverlays().getMidiSetup()->getGlobals(), nullptr);
    pumpPending();
}
