// Renders the editor to a PNG, as it looks for a processor in a given state:
//   morvex_snapshot OUTPUT.png [--size WIDTHxHEIGHT] [--program N] [--zoom Z] [--scroll X]
//                              [--envelopes on] [--connect on] [--overlay NAME] [--find TEXT]
//                              [--edits on|compare] [--standalone on]
// N selects program N (0..399) of the instrument mirror first. Without --size and --zoom the editor
// opens as it does the first time on the display's screen. Z is the front panel's zoom (0.5 to
// 1), X the panel unit scrolled to the left edge; --envelopes on shows the envelope graphs;
// --connect on opens the simulated instrument's ports and waits until it answers. NAME opens an
// overlay over the
// editor: "about", "progress" (a group receive part way), "report" (a receive that ended with
// slots unanswered), "send-report" (a group sent, of which the instrument lost one program and got
// another cut short), "write" (the write panel), "presets", "library" or
// "prompt" (the library window on its preset bank, its library, with TEXT typed into its name
// field when --find is given, or its library renaming a program; the picture is the window's), "midi" (the MIDI setup window),
// "globals" (that window with its GLOBALS panel), "banks" (the group manager listing the current
// group), "banks-category" (the group manager listing a category) or "finder" (the program finder
// with TEXT typed into it, "s" unless told, and its selection three rows down); without it none is
// open, not even the About panel a first editor shows. --edits on turns a few of the panel's
// controls away from the stored program, so they wear their marks; --edits compare then presses
// COMPARE. --standalone on makes the processor the standalone app's, which greys what only a host
// gives a meaning to. The processor runs in a home of its own, with the simulated instrument as its only device.
#include "gui/editor/MainComp.h"
#include "gui/librarian/BankComp.h"
#include "gui/librarian/ContainerClass.h"
#include "librarian/ProgramFile.h"
#include "midi/MidiDevices.h"
#include "model/DSI_Program.h"
#include "model/ParTable.h"
#include "support/FaultyProphet.h"
#include "plugin/MorvexAudioProcessor.h"
#include "plugin/MorvexAudioProcessorEditor.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace juce
{
// The framework's own step of its message loop, available whatever its build options.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s OUTPUT.png [--size WIDTHxHEIGHT] [--program N] [--zoom Z] [--scroll X] "
                              "[--envelopes on] [--connect on] "
                              "[--overlay about|progress|report|send-report|write|write-question|send-question|history|history-restore|backup-question|presets|library|prompt|midi|globals|banks|banks-category|finder|drop-group] [--find TEXT] [--edits on|compare] [--standalone on]\n", argv[0]);
        return 2;
    }

    // As a desktop application, so the framework installs its X error handlers: the library
    // window is a window of its own, and a property naming an atom only a window manager defines
    // (the snapshot's display has none) would otherwise abort the process.
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
    juce::ScopedJuceInitialiser_GUI framework;

    const auto output = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    int width = 0, height = 0, program = -1, scroll = 0;
    float zoom = 1.0f;
    bool zoomGiven = false;
    bool envelopes = false, connect = false, standalone = false;
    juce::String overlay, find ("s"), edits;
    bool findGiven = false;
    for (int i = 2; i + 1 < argc; i += 2)
    {
        const juce::String option (argv[i]), value (argv[i + 1]);
        if (option == "--size")
        {
            width = value.upToFirstOccurrenceOf ("x", false, false).getIntValue();
            height = value.fromFirstOccurrenceOf ("x", false, false).getIntValue();
        }
        else if (option == "--program")
        {
            program = value.getIntValue();
        }
        else if (option == "--zoom")
        {
            zoom = juce::jlimit (0.5f, 1.0f, value.getFloatValue());
            zoomGiven = true;
        }
        else if (option == "--scroll")
        {
            scroll = value.getIntValue();
        }
        else if (option == "--envelopes")
        {
            envelopes = value == "on";
        }
        else if (option == "--connect")
        {
            connect = value == "on";
        }
        else if (option == "--overlay")
        {
            overlay = value;
        }
        else if (option == "--find")
        {
            find = value;
            findGiven = true;
        }
        else if (option == "--edits")
        {
            edits = value;
        }
        else if (option == "--standalone")
        {
            standalone = value == "on";
        }
    }

    const auto home = juce::File::createTempFile ("morvex-snapshot");
    int result = 1;
    {
        auto devices = std::make_shared<MidiDevices> (false);
        auto instrument = std::make_shared<FaultyProphet>();
        devices->addVirtualDevice (instrument);
        if (standalone)
            juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
        MorvexAudioProcessor processor (devices, home);
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        if (program >= 0)
            processor.getEngine().selectProgram (program, false, false);

        // a first opening: the size and zoom the editor picks for the display, unless told
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        auto* main = dynamic_cast<MorvexAudioProcessorEditor&> (*editor).getMainComp();
        if (zoomGiven)
            main->setZoom (zoom);
        if (width > 0 && height > 0)
            editor->setSize (width, height);

        if (main->getOverlays().isOpen (OverlayHost::about) != (overlay == "about"))
            main->getOverlays().toggle (OverlayHost::about);
        if (envelopes)
            main->getEditBar().toggleEnvelopes();
        // the panel lays itself out a moment after a resize: now, for the picture
        main->getEditorPanel().layoutPanel();
        main->getEditorPanel().scrollTo (scroll);
        // a closed overlay is deleted by the message loop
        for (int i = 0; i < 100 && juce::dispatchNextMessageOnSystemQueue (true); ++i) {}
        if (connect)
        {
            // the setup's picture is of the setup, not of the first connection's offer
            if (overlay == "midi" || overlay == "globals")
                processor.getEngine().fullReceiveOfferAnswered();
            processor.getEngine().selectOutputPort (1);
            processor.getEngine().selectInputPort (1);
            processor.getEngine().requestGlobals();
            const auto end = juce::Time::getMillisecondCounter() + 2000;
            while (! processor.getEngine().isOnline() && juce::Time::getMillisecondCounter() < end)
                juce::Thread::sleep (5);
            processor.getEngine().dispatchPendingNotifications();
            for (int i = 0; i < 100 && juce::dispatchNextMessageOnSystemQueue (true); ++i) {}
        }
        if (edits.isNotEmpty())
        {
            auto& surface = main->getEditorPanel().getSurface();
            for (const auto& [parameter, step] : { std::pair { 17, 24 }, { 18, 40 }, { 19, -30 }, { 45, 25 } })
                if (auto* control = surface.getControl (parameter))
                    control->applyValue (control->getValue() + step);
            for (auto* control : surface.getControls())
                if (control->getKind() == ParTable::pushSwitch && control->getParameter() > 20)
                {
                    control->applyValue (control->getValue() == 0 ? 1 : 0);
                    break;
                }
            if (edits == "compare")
                main->toggleCompare();
            processor.getEngine().dispatchPendingNotifications();
            for (int i = 0; i < 100 && juce::dispatchNextMessageOnSystemQueue (true); ++i) {}
        }
        if (overlay == "midi" || overlay == "globals")
        {
            main->getOverlays().toggle (OverlayHost::midiSetup);
            if (overlay == "globals")
                main->getOverlays().getMidiSetup()->toggleGlobals();
            // the window asks the instrument again: its answer puts the status on line
            const auto end = juce::Time::getMillisecondCounter() + 500;
            while (juce::Time::getMillisecondCounter() < end)
                if (! juce::dispatchNextMessageOnSystemQueue (true))
                    juce::Thread::sleep (5);
        }
        const auto pumpFor = [] (int ms)
        {
            const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;
            while (juce::Time::getMillisecondCounter() < end)
                if (! juce::dispatchNextMessageOnSystemQueue (true))
                    juce::Thread::sleep (5);
        };

        if (overlay == "progress" || overlay == "report")
        {
            // a receive from the simulated instrument at a cable's pace, part way; for the report
            // two slots never answer, and the transfer gives up on them quickly
            processor.getEngine().selectOutputPort (1);
            processor.getEngine().selectInputPort (1);
            instrument->setWirePace (1.0);
            if (overlay == "report")
            {
                instrument->setUnanswered (2, 9, true);
                instrument->setUnanswered (2, 30, true);
                processor.getEngine().getGroupTransfer().setAnswerTimeout (120.0);
            }
            main->getTransfers().startTransfer (MidiCntrState::receiveOneGroup, 2);
            const auto end = juce::Time::getMillisecondCounter() + 5000;
            while (juce::Time::getMillisecondCounter() < end
                   && (overlay == "progress" ? processor.getEngine().getTransferStatus().settled < 17 : processor.getEngine().isBusy()))
                juce::Thread::sleep (2);
            processor.getEngine().dispatchPendingNotifications();
            pumpFor (300);
        }

        if (overlay == "send-report")
        {
            processor.getEngine().selectOutputPort (1);
            processor.getEngine().selectInputPort (1);
            instrument->setWirePace (1.0);
            instrument->ignoreProgramDumps (1);
            main->getTransfers().startTransfer (MidiCntrState::transmitOneGroup, 2);
            main->stsButtonClicked (&main->getOverlays().getProgress()->getRetryButton(), ProgBar::retryId); // "Transmit"
            // the dump after the lost one breaks off on the cable
            const auto end = juce::Time::getMillisecondCounter() + 20000;
            bool cut = false;
            while (juce::Time::getMillisecondCounter() < end && processor.getEngine().isBusy())
            {
                if (! cut && processor.getEngine().getTransferStatus().settled >= 1)
                {
                    instrument->cutProgramDumps (1);
                    cut = true;
                }
                juce::Thread::sleep (2);
            }
            processor.getEngine().dispatchPendingNotifications();
            pumpFor (300);
        }

        if (overlay == "send-question")
        {
            processor.getEngine().selectOutputPort (1);
            main->getTransfers().startTransfer (MidiCntrState::transmitUserGroups, 0);
            pumpFor (100);
        }

        if (overlay == "write" || overlay == "write-question")
        {
            main->getOverlays().toggle (OverlayHost::writePanel);
            auto& panel = *main->getOverlays().getWritePanel();
            panel.stsButtonClicked (&panel.getGroupButton (1), 0);
            panel.getGrid().selectRow (3);
            // WRITE over another program: the question it asks first
            if (overlay == "write-question")
            {
                processor.getEngine().selectOutputPort (1);
                main->stsButtonClicked (&panel.getWriteButton(), WriteSnd::writeId);
            }
            pumpFor (100);
        }

        // a slot with a past: written over, backed up, restored; the second version compared
        if (overlay == "history" || overlay == "history-restore")
        {
            auto& engine = processor.getEngine();
            const auto slot = ProgramLocation::programNumber (0, 3);
            const auto now = juce::Time::getCurrentTime().toMilliseconds();
            constexpr juce::int64 day = 24 * 3600 * 1000;
            auto record = engine.getInstrumentBank (0).programRecord (3);
            auto& history = engine.getProgramHistory();
            const auto seen = [&] (ProgramSysex::Record r, ProgramHistory::Origin origin, juce::int64 when)
            {
                history.record ({ { slot, r } }, origin, when);
            };
            seen (record, ProgramHistory::Origin::received, now - 200 * day);
            auto brighter = record;
            brighter[17] = (uint8_t) juce::jmin (120, record[17] + 30);
            brighter[18] = (uint8_t) juce::jmin (120, record[18] + 12);
            brighter[45] = 20;
            seen (brighter, ProgramHistory::Origin::written, now - 120 * day - 3600 * 1000);
            auto other = engine.getInstrumentBank (6).programRecord (11);
            seen (other, ProgramHistory::Origin::transmitted, now - 40 * day);
            seen (brighter, ProgramHistory::Origin::backedUp, now - 2 * day);
            seen (record, ProgramHistory::Origin::restored, now - 2 * day + 60000);
            // the whole instrument as two complete receives found it: long ago, and two days ago
            std::vector<ProgramSysex::Record> whole;
            for (int g = 0; g < 10; ++g)
                for (int p = 0; p < 40; ++p)
                    whole.push_back (engine.getInstrumentBank (g).programRecord (p));
            auto then = whole;
            then[(size_t) slot] = brighter;
            then[17] = other;
            history.snapshot (then, now - 150 * day);
            history.pin (history.getSnapshots().back().id, true);
            history.snapshot (whole, now - 2 * day + 120000);
            for (int g = 0; g < 10; ++g)
                engine.getGroupKnowledge().mark (g, GroupKnowledge::Known::received, now - 2 * day + 120000);
            main->getOverlays().toggle (OverlayHost::groupManager);
            main->getOverlays().openHistory (slot);
            auto& panel = *main->getOverlays().getHistory();
            panel.selectRow (1);
            panel.compare();
            panel.selectSnapshot (1);
            // its question, with the slots it would send back
            if (overlay == "history-restore")
            {
                engine.selectOutputPort (1);
                panel.stsButtonClicked (&panel.getButton (HistoryPanel::restoreWholeId), HistoryPanel::restoreWholeId);
            }
            pumpFor (100);
        }

        // a WRITE whose slot gives no backup: the question before writing anyway
        if (overlay == "backup-question")
        {
            auto& engine = processor.getEngine();
            engine.selectOutputPort (1);
            engine.selectInputPort (1);
            engine.getGroupTransfer().setAnswerTimeout (20);
            instrument->setUnanswered (1, 3, true);
            const auto end = juce::Time::getMillisecondCounter() + 3000;
            main->getTransfers().restoreFromHistory ({ 1, 3 }, engine.getCurrentSound().withEdits());
            while (juce::Time::getMillisecondCounter() < end)
            {
                if (auto* shown = main->getOverlays().getProgress())
                {
                    if (shown->getOverallText() == "No backup taken")
                        break;
                    if (shown->getOverallText() == "Replace a program?")
                        main->stsButtonClicked (&shown->getRetryButton(), ProgBar::retryId);
                }
                engine.dispatchPendingNotifications();
                pumpFor (20);
            }
            pumpFor (100);
        }

        if (overlay.startsWith ("banks"))
        {
            main->getOverlays().toggle (OverlayHost::groupManager);
            if (overlay == "banks-category")
            {
                // the most common category among the user programs, so the list is full
                std::array<int, 32> counts {};
                for (int g = 0; g < 5; ++g)
                    for (int i = 0; i < 40; ++i)
                        ++counts[(size_t) (processor.getEngine().getInstrumentBank (g).programRecord (i)[93] & 31)];
                const auto busiest = (int) std::distance (counts.begin(), std::max_element (counts.begin() + 1, counts.end()));
                auto& banks = main->getGroupManager();
                banks.stsButtonClicked (&banks.getCategoryButton (busiest), 0);
                banks.getGrid().selectRow (2);
            }
            pumpFor (100);
        }

        // as the editor opens it: over everything, on top
        if (overlay == "finder")
        {
            main->getOverlays().open (OverlayHost::finder);
            auto* finder = main->getOverlays().getFinder();
            for (auto c : find)
                finder->keyPressed (juce::KeyPress ((int) c, juce::ModifierKeys::altModifier, c));
            for (int i = 0; i < 3; ++i)
                finder->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
            pumpFor (100);
        }

        // a group file dropped on the editor: User Group 3 chosen from the menu, the group manager
        // showing what came in and the line under the keyboard saying so
        if (overlay == "drop-group")
        {
            std::vector<ProgramSysex::Record> records;
            for (const auto* name : { "Dropped Brass", "Dropped Strings", "Dropped Bass", "Dropped Pad" })
            {
                DSI_Program dropped;
                const auto initial = ParTable::initialRecord();
                dropped.setRaw (initial.data());
                dropped.setName (name);
                records.push_back (dropped.getData());
            }
            const auto file = home.getChildFile ("Downloaded Sounds.syx");
            const auto bytes = ProgramFile::writeGroup (0, records);
            file.replaceWithData (bytes.data(), bytes.size());
            main->chooseFromMenu = [] (const juce::PopupMenu&) { return 3; };
            main->getOverlays().toggle (OverlayHost::groupManager);
            main->filesDropped ({ file.getFullPathName() }, 200, 200);
            main->getGroupManager().getGrid().loadProgramMode (2);
            main->getGroupManager().refresh();
            main->chooseFromMenu = nullptr;
            pumpFor (100);
        }

        // the library window is a window of its own: its picture is its content's
        juce::Component* shown = editor.get();
        if (overlay == "presets" || overlay == "library" || overlay == "prompt")
        {
            main->getOverlays().open (OverlayHost::library);
            auto& content = main->getOverlays().getLibraryWindow()->getContent();
            if (overlay != "presets")
                content.libButClicked (&content.getTab (Lib_Manager_Comp::libraryTabId), Lib_Manager_Comp::libraryTabId);
            if (overlay != "presets")
            {
                // a library to look at: the first user group, with a program chosen
                auto& library = *content.getLibrary();
                library.loadMenuChosen (LibClass::fromGroupBase);
                if (auto* prompt = library.getPrompt(); prompt != nullptr && prompt->isVisible())
                    prompt->libButClicked (&prompt->getOkButton(), TextInputCont::okId);
                library.getList().selectByKey (2);
                if (findGiven)
                    library.getNameField().setText (find, true);
            }
            if (overlay == "prompt")
                content.getLibrary()->libButClicked (&content.getLibrary()->getButton (LibClass::renameId), LibClass::renameId);
            pumpFor (100);
            shown = &content;
        }

        const auto image = shown->createComponentSnapshot (shown->getLocalBounds());
        output.deleteFile();
        juce::FileOutputStream stream (output);
        juce::PNGImageFormat png;
        if (stream.openedOk() && png.writeImageToStream (image, stream))
        {
            std::printf ("%s: %dx%d\n", output.getFullPathName().toRawUTF8(), image.getWidth(), image.getHeight());
            result = 0;
        }
    }

    home.deleteRecursively();
    return result;
}
