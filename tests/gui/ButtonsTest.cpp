/*
 * Tests the mouse handling of the small widgets. A single ClickLog implements every listener
 * interface involved and appends "name:detail" strings to one shared vector, so a single log shows
 * which listener heard which event and in what order. Presses and releases are fed straight to
 * mouseDown and mouseUp, using events built by MouseEvents::at at chosen points.
 */
#include "MouseEvents.h"
#include "gui/frontpanel/LCD_Comp.h"
#include "support/EngineTestSupport.h"
#include "widgets/Check_But.h"
#include "widgets/StBut.h"
#include "widgets/StsBut.h"
#include "widgets/StsLabel.h"
#include "widgets/SwitchLED.h"
#include "widgets/WinMovCan.h"

#include <gtest/gtest.h>

namespace
{
struct ClickLog : stsbutListener, StButListener, winToolListener, juce::ChangeListener
{
    // entries refers to the caller's vector, which must outlive this listener.
    explicit ClickLog (std::vector<std::string>& log, std::string n) : entries (log), name (std::move (n)) {}

    void stsButtonClicked (StsBut*, int id) override               { entries.push_back (name + ":" + std::to_string (id)); }
    void stButtonEvent (StBut*, int code, int id) override         { entries.push_back (name + ":" + std::to_string (code) + "/" + std::to_string (id)); }
    void windowTool (juce::Component*, int tool) override          { entries.push_back (name + ":" + std::to_string (tool)); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { entries.push_back (name + ":change"); }

    std::vector<std::string>& entries;
    std::string name;
};

using Log = std::vector<std::string>;
}

TEST (StsBut, ClicksReachTheLastRegisteredListenerFirstAndOnlyForAReleaseInside)
{
    StsBut button ("SEND", 701, 2);
    button.place (0, 0, 50, 16);
    Log log;
    ClickLog a (log, "a"), b (log, "b"), c (log, "c");
    button.addListener (&a);
    button.addListener (&b);
    button.addListener (&c);
    // Adding a listener a second time has no effect: a still appears once, and the most recently
    // added listener hears the click first.
    button.addListener (&a); // at most once

    const struct { int upX, upY; Log expected; } cases[] = {
        { 10, 8, { "c:701", "b:701", "a:701" } },
        { 50, 16, { "c:701", "b:701", "a:701" } }, // the edge counts as inside
        { 51, 8, {} },
        { 10, -1, {} },
    };

    for (const auto& k : cases)
    {
        log.clear();
        // Each case presses inside at (10, 8), so only the release point decides whether a click
        // is reported.
        button.mouseDown (MouseEvents::at (button, 10, 8));
        button.mouseUp (MouseEvents::at (button, k.upX, k.upY));
        EXPECT_EQ (log, k.expected) << k.upX << "," << k.upY;
    }

    // a release without a press reports nothing
    log.clear();
    button.mouseUp (MouseEvents::at (button, 10, 8));
    EXPECT_TRUE (log.empty());

    button.removeListener (&b);
    button.mouseDown (MouseEvents::at (button, 10, 8));
    // After b is removed, the remaining listeners are called in the same order, c before a.
    button.mouseUp (MouseEvents::at (button, 10, 8));
    EXPECT_EQ (log, (Log { "c:701", "a:701" }));
}

TEST (StBut, ReportsThePressAndThenTheClickAfterItsChangeMessage)
{
    StBut button ("Bass", 7, 2);
    button.place (0, 0, 60, 18);
    Log log;
    ClickLog listener (log, "l");
    button.addListener (&listener);
    button.addChangeListener (&listener);

    button.mouseDown (MouseEvents::at (button, 5, 5));
    button.mouseUp (MouseEvents::at (button, 5, 5));
    // The press is reported with code 1215 as soon as it happens; the click, code 1216, follows
    // the change message, and both carry id 7.
    EXPECT_EQ (log, (Log { "l:1215/7", "l:change", "l:1216/7" }));

    log.clear();
    button.mouseDown (MouseEvents::at (button, 5, 5));
    button.mouseUp (MouseEvents::at (button, 70, 5));
    EXPECT_EQ (log, (Log { "l:1215/7" })) << "released outside: pressed, never clicked";
}

TEST (LCD_Comp, PressesInAreaModeNameTheirArea)
{
    const struct { float x, y; int area; } cases[] = {
        { 50, 34, LCD_Comp::nameArea }, { 181, 39, LCD_Comp::nameArea }, { 50, 28, LCD_Comp::noArea },
        { 100, 10, LCD_Comp::categoryArea }, { 127, 19, LCD_Comp::categoryArea },
        { 15, 10, LCD_Comp::locationArea }, { 15, 20, LCD_Comp::locationArea }, { 150, 10, LCD_Comp::noArea },
        { 5, 5, LCD_Comp::noArea },
    };
    for (const auto& c : cases)
        EXPECT_EQ (LCD_Comp::areaAt (c.x, c.y), c.area) << c.x << "," << c.y;

    EngineRig rig;
    auto& engine = rig.start();
    LCD_Comp lcd (engine.getEvents(), LCD_Comp::areaMode);
    lcd.setScale (2.0f);
    Log log;
    ClickLog listener (log, "l");
    lcd.addChangeListener (&listener);
    // At scale 2 the point (100, 68) maps to (50, 34), inside the name area. The press at (2, 2)
    // maps to (1, 1), which is in no area, so it adds no second change message.
    lcd.mouseDown (MouseEvents::at (lcd, 100, 68)); // the name, at twice the size
    EXPECT_EQ (lcd.getClickedArea(), LCD_Comp::nameArea);
    lcd.mouseDown (MouseEvents::at (lcd, 2, 2));
    EXPECT_EQ (log, (Log { "l:change" }));

    // In finder mode any press asks the engine for the program finder.
    LCD_Comp finder (engine.getEvents(), LCD_Comp::finderMode);
    finder.mouseDown (MouseEvents::at (finder, 2, 2));
    std::vector<int32_t> events;
    // Draining collects the events queued for the engine; the finder request is the last of them.
    engine.drainEvents (events);
    EXPECT_EQ (events.back(), StateEvent::openProgramFinder);
}

TEST (WinMovCan, AToolActsOnlyWhenReleasedOnTheZoneThatWasPressed)
{
    juce::Component window;
    WinMovCan tools (window, false);
    Log log;
    ClickLog listener (log, "w");
    tools.addListener (&listener);

    // The three zones report tools 120, 121 and 122. A press and release in different zones, such
    // as 5 to 20, report nothing.
    const struct { int downX, upX; Log expected; } cases[] = {
        { 5, 5, { "w:120" } }, { 20, 30, { "w:121" } }, { 50, 40, { "w:122" } },
        { 5, 20, {} }, { 50, 60, {} },
    };
    for (const auto& c : cases)
    {
        log.clear();
        tools.mouseDown (MouseEvents::at (tools, c.downX, 7));
        tools.mouseUp (MouseEvents::at (tools, c.upX, 7));
        EXPECT_EQ (log, c.expected) << c.downX << " -> " << c.upX;
    }

    WinMovCan closeOnly (window, true);
    // The close-only strip is 17 pixels wide, and its single zone is the close tool.
    EXPECT_EQ (closeOnly.getWidth(), 17);
    EXPECT_EQ (closeOnly.toolAt (1), winToolListener::close);
}

TEST (Toggles, SwitchCheckAndLabelNotifyOnTheirOwnPress)
{
    Log log;
    ClickLog listener (log, "t");

    SwitchLED led ("Use Loaded Data");
    led.setSize (160, 18);
    led.addChangeListener (&listener);
    // the LED and its caption take the press, the space after the caption does not
    const struct { float x; bool on; } presses[] = { { 5, true }, { 25, false }, { 90, true }, { 150, true } };
    for (const auto& p : presses)
    {
        led.mouseDown (MouseEvents::at (led, p.x, 5));
        EXPECT_EQ (led.isOn(), p.on) << p.x;
    }

    Check_But check ("THRU");
    check.addChangeListener (&listener);
    check.mouseDown (MouseEvents::at (check, 5, 5));
    check.mouseUp (MouseEvents::at (check, 5, 5));
    EXPECT_TRUE (check.isChecked());

    StsLabel label ("Channel: 1", 2);
    label.setSize (70, 16);
    label.addChangeListener (&listener);
    label.mouseDown (MouseEvents::at (label, 3, 3));
    // Five change messages: three from the LED presses that toggled it, one from the check box and
    // one from the label.
    EXPECT_EQ (log, (Log { "t:change", "t:change", "t:change", "t:change", "t:change" }));
}
