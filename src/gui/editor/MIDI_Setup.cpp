/*
 * Draws a MIDI setup overlay on a dimmed editor: port boxes with menus, eight option toggles, a
 * SysEx buffer size choice, and either manual instructions with a computer-key map or an embedded
 * Global_Container. Choices go out to listeners through tell as a code and a value, except the
 * computer-key toggle and the SysEx size, which write to the engine directly. The owner pushes
 * state in through setPortNames, showInput, showOutput, setToggles and showHostOptions. Menus open
 * through MenuChoice with onMenuClosed, and the globals panel is closed from a timer so that it is
 * not destroyed inside its own handler.
 */
#include "gui/editor/MIDI_Setup.h"
#include "keyboard/PianoKey.h"
#include "midi/MidiCntrState.h"
#include "widgets/Artwork.h"
#include "widgets/Palette.h"

namespace
{
// These tables run in step with the toggles: index t is the same option in each, in the order that
// setToggles takes its arguments.
const char* const toggleCaptions[] = { "Clock ON/OFF", "Control Program Change with Automation",
                                       "THRU: Host -> MIDI Out Port", "THRU: MIDI In Port -> Host",
                                       "Send Program on Project Load", "Send Program Changes",
                                       "Play Notes Using Computer Keys", "Back up programs before overwriting" };

// A null entry means that toggle gets no tooltip here.
const char* const toggleTips[] = { nullptr, nullptr, nullptr, nullptr,
                                   "When the host opens a project, its sound goes to the instrument",
                                   "When a preset, a pasted or a loaded program replaces the sound, it goes to the instrument",
                                   nullptr,
                                   "Before WRITE or a transmission replaces programs on the instrument, they are received and kept in the history" };

// what each reported toggle tells the listeners; the computer-key toggle is the window's own
constexpr int toggleCodes[] = { MIDI_SetupListener::clockToggled, MIDI_SetupListener::automationToggled,
                                MIDI_SetupListener::hostThruToggled, MIDI_SetupListener::inThruToggled,
                                MIDI_SetupListener::sendOnLoadToggled, MIDI_SetupListener::sendChangesToggled, 0,
                                MIDI_SetupListener::backupToggled };

// the options' column, and the latency below it
constexpr int toggleTop = 48, togglePitch = 17, separatorY = 190;

const juce::Colour text (0xffdddddd), dimText (0xff8c8c8c), accent (0xff457089);
}

MIDI_Setup::MIDI_Setup (MidiCntrState& e) : engine (e)
{
    setOpaque (false);
    for (size_t t = 0; t < toggles.size(); ++t)
    {
        // Each toggle sits 17 px below the one before: the first at y 48, the eighth at 48 + 7 ×
        // 17 = 167, above the separator at 190.
        toggles[t] = std::make_unique<Check_But> (toggleCaptions[t]);
        toggles[t]->setBounds (370, toggleTop + togglePitch * (int) t, 330, 15);
        if (toggleTips[t] != nullptr)
            toggles[t]->setTooltip (toggleTips[t]);
        toggles[t]->addChangeListener (this);
        addAndMakeVisible (*toggles[t]);
    }

    sysexLabel.setBounds (190, 158, 100, 20);
    sysexLabel.setFontSize (13.0f);
    sysexLabel.setJustification (juce::Justification::centred);
    sysexLabel.setTooltip ("The SysEx buffer size");
    // The label starts from the choice the ports already hold, so reopening shows the current
    // size.
    sysexLabel.setText (sysexText (engine.getPorts().getSysexSizeChoice()));
    // A change from this label is taken as a click and opens the size menu in
    // changeListenerCallback.
    sysexLabel.addChangeListener (this);
    addAndMakeVisible (sysexLabel);

    status.setBounds (40, 212, 300, 18);
    status.setFontSize (12.0f);
    status.setTextColour (juce::Colour (0xff9fd0a0));
    addAndMakeVisible (status);

    globalsButton.place (40, 240, 90, 20);
    globalsButton.setTooltip ("The instrument's own global settings");
    globalsButton.addListener (this);
    addAndMakeVisible (globalsButton);
    okButton.place (680, 240, 60, 20);
    okButton.addListener (this);
    addAndMakeVisible (okButton);

    manualLabel.setText (manualText(), juce::dontSendNotification);
    manualLabel.setFont (Artwork::arial (14.0f));
    manualLabel.setColour (juce::Label::textColourId, text);
    manualLabel.setJustificationType (juce::Justification::topLeft);
    manualLabel.setBounds (30, 286, 380, 150);
    addAndMakeVisible (manualLabel);

    // One pixel below the separator, in the frame's corner drawn in paint.
    sync.setTopLeftPosition (370, separatorY + 1);
    addAndMakeVisible (sync);

    // Takes the editor's full area; paint dims everything outside the frame.
    setSize (800, 600);
}

void MIDI_Setup::showHostOptions (bool inHost)
{
    // Kept for paint, which writes "in a host only" beside the host-only options while this is
    // false.
    hostOptions = inHost;
    const auto dim = [inHost] (juce::Component& c)
    {
        c.setEnabled (inHost);
        // Outside a host these controls are disabled and drawn at 35% opacity rather than hidden,
        // so the layout stays the same.
        c.setAlpha (inHost ? 1.0f : 0.35f);
    };
    for (size_t t = 0; t < toggles.size(); ++t)
        if (isHostOnly ((Toggle) t))
        {
            dim (*toggles[t]);
            // Inside a host the tooltip is set to an empty string; outside one it says why the
            // option is unavailable.
            toggles[t]->setTooltip (inHost ? juce::String() : juce::String ("Only a host has this to give"));
        }
    dim (sync);
    repaint();
}

MIDI_Setup::~MIDI_Setup()
{
    // Stopped first so that a pending close cannot fire on a destroyed window; the listener is
    // removed before the panel goes with its unique_ptr.
    stopTimer();
    if (globals != nullptr)
        globals->removeListener (this);
}

juce::String MIDI_Setup::manualText()
{
    return "Prophet~5/10 Global Settings should be set manually as follows:\n\n"
           "MIDI Channel = ALL\n"
           "Param Xmit = NRPN\n"
           "Param Rcv = NRPN\n"
           "MIDI Control = ON\n"
           "MIDI SysEx = USB or MIDI depending on connection\n"
           "MIDI Out = USB or MIDI depending on connection";
}

//==============================================================================
void MIDI_Setup::setPortNames (const juce::StringArray& inputDevices, const juce::StringArray& outputDevices)
{
    // "NONE" takes entry 0, so device i becomes entry i + 1; the entries given to showInput and
    // showOutput and told to listeners count the same way.
    inputNames = juce::StringArray ("NONE");
    inputNames.addArray (inputDevices);
    outputNames = juce::StringArray ("NONE");
    outputNames.addArray (outputDevices);
    repaint();
}

void MIDI_Setup::showInput (int entry, bool open)
{
    inputEntry = entry;
    inputOpen = open;
    // Only the box and a 2 px margin for its outline are repainted.
    repaint (inputBox().expanded (2));
}

void MIDI_Setup::showOutput (int entry, bool open)
{
    outputEntry = entry;
    outputOpen = open;
    repaint (outputBox().expanded (2));
}

void MIDI_Setup::setToggles (bool clock, bool automation, bool hostThru, bool inThru, bool sendOnLoad,
                             bool sendChanges, bool computerKeys, bool backup)
{
    // One state per toggle, in the toggles' order; setChecked is expected not to report these back
    // as user changes.
    const bool states[] = { clock, automation, hostThru, inThru, sendOnLoad, sendChanges, computerKeys, backup };
    for (size_t t = 0; t < toggles.size(); ++t)
        toggles[t]->setChecked (states[t]);
}

void MIDI_Setup::globalsChanged()
{
    // Each control repaints to show values that changed elsewhere.
    if (globals != nullptr)
        for (auto* control : globals->getControls())
            control->repaint();
}

void MIDI_Setup::tell (int code, int value)
{
    // callLastFirst calls the most recently added listener first.
    listeners.callLastFirst ([code, value] (MIDI_SetupListener& l) { l.midiSetupAction (code, value); });
}

//==============================================================================
void MIDI_Setup::mouseDown (const juce::MouseEvent& e)
{
    // A click outside both port boxes does nothing here; the toggles and buttons handle their own
    // clicks.
    if (inputBox().contains (e.getPosition()))
        showPortMenu (true);
    else if (outputBox().contains (e.getPosition()))
        showPortMenu (false);
}

void MIDI_Setup::showPortMenu (bool input)
{
    const auto& names = input ? inputNames : outputNames;
    // "NONE" alone is no choice: without a device there is nothing to offer
    if (names.size() < 2)
        return;

    const auto current = input ? inputEntry : outputEntry;
    juce::PopupMenu menu;
    for (int i = 0; i < names.size(); ++i)
        menu.addItem (i + 1, names[i], true, i == current);

    MenuChoice::show (menu, nullptr, *this, chooseFromMenu, [this, input] (int id)
    {
        if (input)
            inputEntry = id - 1;
        else
            outputEntry = id - 1;
        repaint();
        // The window updates its own entry first, then tells the listeners, which open the port
        // and confirm through showInput or showOutput.
        tell (input ? MIDI_SetupListener::inputChosen : MIDI_SetupListener::outputChosen, id - 1);
    }, onMenuClosed);
}

void MIDI_Setup::showSysexMenu()
{
    juce::PopupMenu menu;
    // Two choices: 0 ticks the first, and any other stored value ticks the second.
    const auto choice = engine.getPorts().getSysexSizeChoice();
    menu.addItem (1, sysexText (0), true, choice == 0);
    menu.addItem (2, sysexText (1), true, choice != 0);
    MenuChoice::show (menu, &sysexLabel, *this, chooseFromMenu, [this] (int id)
    {
        // The new size goes straight to the ports; no listener is told.
        engine.getPorts().setSysexSizeChoice (id - 1);
        sysexLabel.setText (sysexText (id - 1));
    }, onMenuClosed);
}

void MIDI_Setup::toggleGlobals()
{
    // Closing: the timer is stopped, the panel is unhooked and destroyed, and the manual text
    // returns in its place.
    if (globals != nullptr)
    {
        stopTimer();
        globals->removeListener (this);
        globals.reset();
        manualLabel.setVisible (true);
        // The owner is told that the window's content changed, both on closing and on opening.
        if (onContentChanged != nullptr)
            onContentChanged();
        return;
    }

    manualLabel.setVisible (false);
    // A fresh panel is built on each opening, reading the engine's current globals.
    globals = std::make_unique<Global_Container> (engine);
    globals->addListener (this);
    // the globals' value menus give the keys back as the setup's own menus do
    for (auto* control : globals->getControls())
        control->onMenuClosed = [this] { if (onMenuClosed != nullptr) onMenuClosed(); };
    // Sizes the new panel before it is shown.
    resized();
    addAndMakeVisible (*globals);
    if (onContentChanged != nullptr)
        onContentChanged();
}

// Any code other than closeCode is ignored here; a close waits closeGlobalsDelayMs.
void MIDI_Setup::globalPanelAction (int code)
{
    // closed a moment later: the panel is still inside its own mouse handler now
    if (code == Global_Listener::closeCode)
        startTimer (closeGlobalsDelayMs);
}

void MIDI_Setup::timerCallback()
{
    // The timer is one-shot: stopped as soon as it fires.
    stopTimer();
    // The panel may already be closed by the globals button, and toggleGlobals would then reopen
    // it, so it is checked first.
    if (globals != nullptr)
        toggleGlobals();
}

void MIDI_Setup::stsButtonClicked (StsBut* button, int)
{
    if (button == &okButton)
        tell (MIDI_SetupListener::okPressed, 0);
    else if (button == &globalsButton)
        toggleGlobals();
}

void MIDI_Setup::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &sysexLabel)
    {
        // The label's change means it was clicked: the size menu opens, and the toggles are not
        // examined.
        showSysexMenu();
        return;
    }

    for (size_t t = 0; t < toggles.size(); ++t)
    {
        if (source != toggles[t].get())
            continue;

        const auto on = toggles[t]->isChecked();
        // The computer-key toggle writes its setting byte, 1 or 0, directly; its toggleCodes entry
        // of 0 is never sent.
        if (t == computerKeysToggle)
            engine.getSettings().setByte (SettingsBlock::keyPlayOffset, on ? 1 : 0);
        else
            tell (toggleCodes[t], on ? 1 : 0);
    }
}

//==============================================================================
void MIDI_Setup::resized()
{
    // 400 high where the window has the room; a short window keeps at least every control in view
    if (globals != nullptr)
        globals->setBounds (frame().getX(), frame().getBottom(), frame().getWidth(),
                            juce::jlimit (360, 400, getHeight() - frame().getBottom() - 4));
}

void MIDI_Setup::paint (juce::Graphics& g)
{
    // the editor dimmed behind the window
    g.fillAll (juce::Colour (0xe0000000));

    const auto f = frame().toFloat();
    // The frame is filled, then outlined 1 px inside its edge so that the 2 px line stays within
    // the frame.
    g.setColour (juce::Colour (0xff17191b));
    g.fillRoundedRectangle (f, 8.0f);
    g.setColour (accent);
    g.drawRoundedRectangle (f.reduced (1.0f), 8.0f, 2.0f);

    g.setColour (text);
    g.setFont (Artwork::arial (15.0f, true));
    g.drawText ("MIDI SETUP", frame().getX() + 4, 6, 300, 20, juce::Justification::centredLeft, false);

    // An entry outside the names draws an empty name, because StringArray's [] gives an empty
    // string out of range.
    paintPortBox (g, "MIDI In Port", inputBox(), inputNames[inputEntry], inputOpen);
    paintPortBox (g, "MIDI Out Port", outputBox(), outputNames[outputEntry], outputOpen);

    g.setColour (text);
    g.setFont (Artwork::arial (13.0f));
    g.drawText ("SysEx Buffer Size:", 40, 158, 150, 20, juce::Justification::centredLeft, false);
    g.setColour (dimText);
    g.setFont (Artwork::arial (11.0f));
    g.drawText ("Change only if receiving causes an error (Receiving SysEx).", 40, 180, 320, 16,
                juce::Justification::centredLeft, false);

    // the options' and the latency's corner of the frame
    g.setColour (accent.withAlpha (0.6f));
    // The lines frame the options' column on the left and, at separatorY - 2, divide the options
    // from the latency row below.
    g.drawVerticalLine (352, 48.0f, 262.0f);
    g.drawHorizontalLine (separatorY - 2, 362.0f, 748.0f);

    // Outside a host, each host-only toggle gets a note at its right, and so does the sync row
    // below the separator.
    if (! hostOptions)
    {
        g.setColour (dimText);
        g.setFont (Artwork::arial (11.0f, false));
        for (size_t t = 0; t < toggles.size(); ++t)
            if (isHostOnly ((Toggle) t))
                g.drawText ("in a host only", toggles[t]->getBounds().withLeft (640).withRight (748), juce::Justification::centredRight, false);
        g.drawText ("in a host only", 640, separatorY + 2, 108, 16, juce::Justification::centredRight, false);
    }

    if (globals == nullptr)
        paintKeyAssignment (g, { 420, 286, 340, 130 });
}

void MIDI_Setup::paintPortBox (juce::Graphics& g, const juce::String& caption, juce::Rectangle<int> box,
                               const juce::String& name, bool open) const
{
    g.setColour (text);
    g.setFont (Artwork::arial (13.0f, true));
    g.drawText (caption, box.getX(), box.getY() - 18, box.getWidth(), 16, juce::Justification::centredLeft, false);

    g.setColour (Palette::well);
    g.fillRoundedRectangle (box.toFloat(), 3.0f);
    g.setColour (juce::Colour (0xff6f6f6f));
    g.drawRoundedRectangle (box.toFloat().reduced (0.5f), 3.0f, 1.0f);
    g.setColour (text);
    g.setFont (Artwork::arial (13.0f));
    // The name is trimmed 24 px on the right to leave room for the state square, and is cut with
    // an ellipsis when too long.
    g.drawText (name, box.reduced (8, 0).withTrimmedRight (24), juce::Justification::centredLeft, true);

    // the port's state: lit while it is open
    const auto square = juce::Rectangle<float> (10.0f, 10.0f).withCentre ({ (float) box.getRight() - 14.0f, (float) box.getCentreY() });
    g.setColour (open ? juce::Colour (0xff49d65a) : juce::Colour (0xff2a2a2a));
    g.fillRect (square);
    g.setColour (juce::Colour (0xff8a8a8a));
    g.drawRect (square, 1.0f);
}

std::array<MIDI_Setup::KeyLabel, 12> MIDI_Setup::keyAssignment()
{
    std::array<KeyLabel, 12> keys;
    for (int offset = 0; offset < 12; ++offset)
    {
        // Each semitone offset gives the key's letter, upper-cased, and its note name with any
        // trailing octave digits removed.
        const auto letter = (juce::juce_wchar) MidiCntrState::noteLetters[offset];
        keys[(size_t) offset] = { juce::String::charToString (juce::CharacterFunctions::toUpperCase (letter)),
                                  MidiCntrState::noteName (offset).trimCharactersAtEnd ("0123456789"),
                                  PianoKey::typeOf (offset) == PianoKey::black };
    }
    return keys;
}

void MIDI_Setup::paintKeyAssignment (juce::Graphics& g, juce::Rectangle<int> area) const
{
    g.setColour (text);
    g.setFont (Artwork::arial (13.0f, true));
    g.drawText ("Computer Key Assignment (Shift+):", area.removeFromTop (20), juce::Justification::centredLeft, false);

    // one octave: every key, white or black, with its letter and the note it plays
    const auto x0 = (float) area.getX(), y0 = (float) area.getY() + 4.0f;
    constexpr float keyWidth = 26.0f, keyHeight = 84.0f, blackWidth = 18.0f, blackHeight = 44.0f;
    const auto keys = keyAssignment();
    // whitesBefore counts the white keys laid so far, which sets the x of the next one.
    int whitesBefore = 0;
    for (const auto& key : keys)
    {
        if (key.black)
            continue;
        // White keys sit 26 px apart and are 25 px wide, leaving a 1 px gap; the letter goes 38 px
        // above the bottom and the note in the last 18 px.
        const juce::Rectangle<float> cap (x0 + keyWidth * (float) whitesBefore++, y0, keyWidth - 1.0f, keyHeight);
        g.setColour (juce::Colour (0xffe8e6df));
        g.fillRoundedRectangle (cap, 2.0f);
        g.setColour (juce::Colour (0xff222222));
        g.setFont (Artwork::arial (12.0f, true));
        g.drawText (key.letter, cap.withTrimmedTop (keyHeight - 38.0f).withHeight (16.0f), juce::Justification::centred, false);
        g.setFont (Artwork::arial (10.0f));
        g.drawText (key.note, cap.withTrimmedTop (keyHeight - 18.0f), juce::Justification::centred, false);
    }

    // the black keys over the gaps, the note above the letter
    whitesBefore = 0;
    for (const auto& key : keys)
    {
        if (! key.black)
        {
            ++whitesBefore;
            continue;
        }
        // A black key is centred on the line after the white keys before it: after one white key
        // it spans x0 + 16.5 to x0 + 34.5, across the line at x0 + 26.
        const juce::Rectangle<float> cap (x0 + keyWidth * (float) whitesBefore - blackWidth * 0.5f - 0.5f, y0, blackWidth, blackHeight);
        g.setColour (juce::Colour (0xff141414));
        g.fillRoundedRectangle (cap, 2.0f);
        g.setColour (juce::Colour (0xffb8b8b8));
        g.setFont (Artwork::arial (9.0f));
        g.drawText (key.note, cap.withTrimmedTop (blackHeight - 32.0f).withHeight (12.0f), juce::Justification::centred, false);
        g.setColour (juce::Colours::white);
        g.setFont (Artwork::arial (11.0f, true));
        g.drawText (key.letter, cap.withTrimmedTop (blackHeight - 18.0f), juce::Justification::centred, false);
    }

    // the four keys that set how the notes play
    const std::pair<const char*, const char*> settings[] = { { "U", "Vel-" }, { "I", "Vel+" }, { "O", "Oct-" }, { "P", "Oct+" } };
    // The setting keys start 18 px past seven key widths, at x0 + 200.
    auto x = x0 + keyWidth * 7.0f + 18.0f;
    for (const auto& [letter, meaning] : settings)
    {
        const juce::Rectangle<float> cap (x, y0 + 8.0f, 28.0f, 24.0f);
        g.setColour (juce::Colour (0xff3a3d40));
        g.fillRoundedRectangle (cap, 3.0f);
        g.setColour (text);
        g.setFont (Artwork::arial (12.0f, true));
        g.drawText (letter, cap, juce::Justification::centred, false);
        g.setColour (dimText);
        g.setFont (Artwork::arial (11.0f));
        g.drawText (meaning, cap.translated (0.0f, 28.0f).expanded (4.0f, 0.0f), juce::Justification::centred, false);
        // Each cap is 28 px wide, so a 34 px step leaves a 6 px gap; the meaning sits 28 px below
        // its cap.
        x += 34.0f;
    }
}
