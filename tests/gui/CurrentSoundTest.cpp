/*
 * Tests that the editor's current sound stays consistent. Every action that takes the sound takes
 * it with its edits. Browsing stores no preset, undo and rename keep the preset and the sound
 * together, and loaded values above their range are clamped. The program display and the WRITE
 * panel agree on where the sound lives. Each case builds a fresh SoundRig, which fills the 40
 * presets with records that differ from each other and answers every file dialog and menu with
 * fixed values. The case then drives the GUI through its click handlers and commands, and checks
 * engine buffers, banks and the processor's saved state.
 */
#include "EditorRig.h"
#include "MouseEvents.h"
#include "gui/librarian/LibClass.h"
#include "gui/librarian/Plugin_Bank.h"
#include "librarian/ProgramFile.h"
#include "store/PluginChunks.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using Record = ProgramSysex::Record;

/** Whether two records are the same sound: every byte but the name and the category, which a
    store may give anew. */
bool sameSound (const Record& a, const Record& b)
{
    // Compares byte by byte, skipping the nameLength bytes from nameOffset and the one byte at
    // categoryOffset. Any other difference, such as the cutoff an edit changed, makes the records
    // different sounds.
    for (size_t i = 0; i < a.size(); ++i)
    {
        const auto label = (i >= (size_t) DSI_Program::nameOffset && i < (size_t) (DSI_Program::nameOffset + DSI_Program::nameLength))
                        || i == (size_t) DSI_Program::categoryOffset;
        if (! label && a[i] != b[i])
            return false;
    }
    // Records that differ only in their label count as the same sound. For example, a library
    // entry stored as "Kept" by ADD CURRENT still matches the preset it came from.
    return true;
}

/** An editor whose 40 presets are named and told apart by their cutoffIndex, with the preset bank and
    the library panels over the same processor, and file dialogs answered with `answer`. */
struct SoundRig : EditorRig
{
    SoundRig()
    {
        // Closes the about overlay if the editor opened with it, so only the overlays a test opens
        // are showing.
        if (main->getOverlays().isOpen (OverlayHost::about))
            main->getOverlays().toggle (OverlayHost::about);
        for (int k = 0; k < 40; ++k)
        {
            // Preset k is named "Preset k+1" and gets cutoff 40 + k. Presets 0 to 39 therefore
            // hold cutoffs 40 to 79, and sameSound tells any two of them apart. For example,
            // preset 2 has cutoff 42 and preset 5 has cutoff 45.
            auto record = namedRecord ("Preset " + juce::String (k + 1), k % 5);
            record[cutoffIndex] = (uint8_t) (40 + k);
            engine().getPluginBank().storeProgram (k, record);
        }
        // Every file chooser (the main commands, the preset bank and the library) replies at once
        // with whatever `answer` holds at the moment it is asked. A test therefore sets `answer`
        // before it invokes a load or save.
        const auto answering = [this] (const FileMan::Request&, std::function<void (const juce::File&)> done) { done (answer); };
        main->getFileCommands().chooseFile = answering;
        bank = std::make_unique<Plugin_Bank> (*processor, answering);
        // Menus in the preset bank and the library always return 0, the dismissed answer.
        bank->chooseFromMenu = [] (const juce::PopupMenu&) { return 0; };
        bank->setSize (880, 528);
        library = std::make_unique<LibClass> (*processor, answering);
        library->chooseFromMenu = [] (const juce::PopupMenu&) { return 0; };
        library->setSize (1000, 528);
        // User group 1 is chosen into the default library. The expectation of more than 2 records
        // gives the library browses, which select keys 0 and 1 and move down twice, entries to
        // land on.
        library->loadDefaultLibrary();
        library->loadMenuChosen (LibClass::fromGroupBase); // user group 1 into the library
        EXPECT_GT (library->getModel().size(), 2);
    }

    // Resets the library before the preset bank, both while the processor that EditorRig owns
    // still exists.
    ~SoundRig() { library.reset(); bank.reset(); }

    /** The 40 presets as a saved project holds them, and the current preset's byte. */
    juce::MemoryBlock presetsInState()
    {
        juce::MemoryBlock state;
        processor->getStateInformation (state);
        // Keeps only the bytes before editBufferOffset, which is the presets part of the state.
        // Copying it makes a snapshot that can be compared with a later one.
        return { state.getData(), (size_t) PluginChunks::editBufferOffset };
    }

    int currentPresetInState()
    {
        juce::MemoryBlock state;
        processor->getStateInformation (state);
        // Reads the single byte at currentPresetOffset. A browse must leave it at
        // PluginChunks::noPreset.
        return static_cast<const uint8_t*> (state.getData())[PluginChunks::currentPresetOffset];
    }

    std::unique_ptr<Plugin_Bank> bank;
    std::unique_ptr<LibClass> library;
    // The file that every dialog wired in the constructor reports as chosen.
    juce::File answer;
};

// The four situations each action is tried in, each built on the one before by enter(). Preset
// index 2 is current, then its cutoff is edited, then COMPARE is lit, then the host picks preset
// index 5.
enum class State { plain, edited, comparing, afterHostPick };

/** Puts the rig in the state and returns the sound with its edits it must then hold. */
Record enter (SoundRig& rig, State state)
{
    // Makes preset index 2 (cutoff 42) current. Its stored record is the expected sound in the
    // plain state.
    rig.processor->setCurrentProgram (2);
    auto sound = rig.engine().getPluginBank().programRecord (2);
    if (state == State::plain)
        return sound;

    // The edit sets cutoff 10, outside the 40 to 79 range the presets hold. An action that returns
    // the stored version instead of the edited one therefore shows a different cutoff.
    rig.engine().restoreParameter (cutoffIndex, 10);
    sound[cutoffIndex] = 10;
    if (state == State::edited)
        return sound;

    // COMPARE plays the stored preset, but the expected result stays the edited sound, because
    // actions must take the edits and not what COMPARE plays.
    rig.main->toggleCompare();
    EXPECT_TRUE (rig.engine().getCurrentSound().isComparing());
    EXPECT_NE (rig.engine().getEditBuffer()[cutoffIndex], 10) << "COMPARE plays the stored version";
    if (state == State::comparing)
        return sound;

    // the host picks another preset while COMPARE is lit, and asks for its state at once
    rig.processor->setCurrentProgram (5);
    // After the host pick, the expected sound is preset index 5's stored record (cutoff 45), not
    // preset 2 with its edit.
    return rig.engine().getPluginBank().programRecord (5);
}

// Gives the SCOPED_TRACE label. The empty string after the switch is reached only for a value
// outside the enum.
const char* nameOf (State s)
{
    switch (s)
    {
        case State::plain:         return "plain";
        case State::edited:        return "edited";
        case State::comparing:     return "comparing";
        case State::afterHostPick: return "after a host preset pick";
    }
    return "";
}

/** One way of taking the current sound; returns what it wrote, stored or sent. */
struct Action
{
    const char* what;
    std::function<Record (SoundRig&)> take;
};

// Seven ways the current sound is taken. Each returns where its copy ended up: an instrument slot,
// a library entry, a preset, a saved file, the edit buffer after a paste, or the processor's state
// chunks.
const Action actions[] = {
    { "WRITE", [] (SoundRig& rig)
      {
          // Opens the write panel, chooses group button 3 and row 12, and writes. If the slot is
          // occupied, a progress question appears, and its retry button is the "Replace" answer.
          rig.main->getOverlays().toggle (OverlayHost::writePanel);
          auto& panel = *rig.main->getOverlays().getWritePanel();
          panel.stsButtonClicked (&panel.getGroupButton (3), 0);
          panel.getGrid().selectRow (12);
          rig.main->stsButtonClicked (&panel.getWriteButton(), WriteSnd::writeId);
          if (auto* question = rig.main->getOverlays().getProgress())
              rig.main->stsButtonClicked (&question->getRetryButton(), ProgBar::retryId); // "Replace"
          // written once what the slot held is backed up (the line said so from the click on)
          EXPECT_TRUE (pumpUntil ([&] { return ! rig.engine().isBusy() && ! rig.main->getKeyboard().getStatus().startsWith ("BACKING UP"); }));
          // The written record is read back from instrument bank 3, slot 12, only after the engine
          // is idle and the status line no longer reads BACKING UP.
          return rig.engine().getInstrumentBank (3).programRecord (12);
      } },
    { "ADD CURRENT", [] (SoundRig& rig)
      {
          // ADD CURRENT prompts for a name and stores the entry as "Kept", a difference sameSound
          // ignores. The model's selected record is then taken as the one just added.
          rig.library->libButClicked (&rig.library->getButton (LibClass::addCurrentId), LibClass::addCurrentId);
          auto* prompt = rig.library->getPrompt();
          prompt->getField().setText ("Kept");
          prompt->libButClicked (&prompt->getOkButton(), prompt->getOkButton().getId());
          const auto& model = rig.library->getModel();
          return model.records()[(size_t) model.selectedRecord()];
      } },
    { "SET CURRENT", [] (SoundRig& rig)
      {
          // The SET CURRENT box proposes a target preset. The target is read before OK is clicked,
          // so the record stored there can be fetched afterwards.
          rig.bank->libButClicked (&rig.bank->getButton (Plugin_Bank::setCurrentId), Plugin_Bank::setCurrentId);
          auto* box = rig.bank->getSetCurrentBox();
          const auto target = box->getTarget();
          box->libButClicked (&box->getOkButton(), TextSetCurCont::okId);
          return rig.engine().getPluginBank().programRecord (target);
      } },
    { "FILE > Save", [] (SoundRig& rig)
      {
          // The save dialog answers with Saved.p5_p in the rig's folder. The file is read back and
          // parsed as a single program of the own form. If parsing fails, a default-constructed
          // Record is returned instead.
          rig.answer = rig.folder.file ("Saved.p5_p");
          rig.main->getCommands().invoke (EditorCommands::saveProgram);
          const auto bytes = rig.folder.read ("Saved.p5_p");
          const auto single = ProgramFile::readSingle (bytes.data(), bytes.size(), ProgramFile::Form::own);
          return single.has_value() ? single->record : Record {};
      } },
    { "Copy then Paste", [] (SoundRig& rig)
      {
          // The copied sound is pasted straight back, and the edit buffer it lands in is returned.
          rig.main->getCommands().invoke (EditorCommands::copyProgram);
          rig.main->getCommands().invoke (EditorCommands::pasteProgram);
          return rig.engine().getEditBuffer();
      } },
    { "host bank chunk", [] (SoundRig& rig)
      {
          juce::MemoryBlock state;
          rig.processor->getStateInformation (state);
          // The host's full state: the record is copied from editBufferOffset, the part after the
          // presets that presetsInState leaves out.
          Record record {};
          std::memcpy (record.data(), static_cast<const uint8_t*> (state.getData()) + PluginChunks::editBufferOffset, record.size());
          return record;
      } },
    { "host program chunk", [] (SoundRig& rig)
      {
          juce::MemoryBlock chunk;
          rig.processor->getCurrentProgramStateInformation (chunk);
          // The host's per-program chunk. programOf gives an optional, and a chunk it cannot read
          // yields a default-constructed Record.
          return PluginChunks::programOf (chunk.getData(), chunk.getSize()).value_or (Record {});
      } },
};
}

// Whatever takes "the current sound" takes it with its edits: never the stored version COMPARE
// plays, never one a replacement has just set aside.
TEST (CurrentSound, EveryActionThatTakesTheSoundTakesItWithItsEdits)
{
    // Every action is tried in each of the four states, 7 × 4 = 28 cases. Each case uses a fresh
    // rig, so no case sees what an earlier one left behind.
    for (const auto& action : actions)
        for (const auto state : { State::plain, State::edited, State::comparing, State::afterHostPick })
        {
            SCOPED_TRACE (juce::String (action.what) + ", " + nameOf (state));
            SoundRig rig;
            const auto sound = enter (rig, state);
            const auto taken = action.take (rig);
            // A failure prints both cutoffs, the byte that the presets and the edit tell apart.
            // For example, 42 against 10 means the stored preset 2 was taken without its edit.
            EXPECT_TRUE (sameSound (taken, sound)) << "cutoff " << (int) taken[cutoffIndex] << ", the sound's " << (int) sound[cutoffIndex];
        }
}

// Browsing plays a sound and stores it nowhere: no preset is current afterwards, so neither a
// saved project nor a saved preset can write it over one.
TEST (CurrentSound, BrowsingNeverStoresAPreset)
{
    const struct
    {
        const char* what;
        std::function<void (SoundRig&)> browse;
    } ways[] = {
        { "library click", [] (SoundRig& rig) { rig.library->getList().selectByKey (1); } },
        { "library Up and Down", [] (SoundRig& rig)
          {
              // Selects the first library entry, then moves the selection down twice.
              rig.library->getList().selectByKey (0);
              rig.library->moveSelection (1);
              rig.library->moveSelection (1);
          } },
        { "group manager selection", [] (SoundRig& rig)
          {
              rig.main->getOverlays().toggle (OverlayHost::groupManager);
              // Shows instrument bank 2 in the group manager and selects its row 7.
              rig.main->getGroupManager().getGrid().loadProgramMode (2);
              rig.main->getGroupManager().getGrid().selectRow (7);
          } },
        { "finder", [] (SoundRig& rig)
          {
              // Names slot 5 of bank 3 so that typing qzx with Alt in the finder matches it and
              // Return loads it.
              rig.engine().getInstrumentBank (3).setProgramName (5, "Qzx Lead");
              rig.main->getOverlays().open (OverlayHost::finder);
              auto* finder = rig.main->getOverlays().getFinder();
              for (auto c : juce::String ("qzx"))
                  finder->keyPressed (juce::KeyPress ((int) c, juce::ModifierKeys::altModifier, c));
              finder->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
          } },
        { "programmer keys", [] (SoundRig& rig)
          {
              auto& key = rig.main->getEditorPanel().getSurface().getProgrammerKey (6 + 4);
              key.mouseDown (MouseEvents::at (key, 5, 5));
              key.mouseUp (MouseEvents::at (key, 5, 5));
          } },
        { "FILE > Load", [] (SoundRig& rig)
          {
              // Writes a single-program file, then loads it through the FILE command, whose dialog
              // answers with that file.
              rig.folder.write ("Loaded.p5_p", ProgramFile::writeSingle (namedRecord ("From A File")));
              rig.answer = rig.folder.file ("Loaded.p5_p");
              rig.main->getCommands().invoke (EditorCommands::loadProgram);
          } },
    };

    for (const auto& way : ways)
    {
        SCOPED_TRACE (way.what);
        SoundRig rig;
        // preset 6, edited: the store a browse must not make would show
        rig.processor->setCurrentProgram (5);
        rig.engine().restoreParameter (cutoffIndex, 10);
        const auto presets = rig.presetsInState();
        const auto before = rig.engine().getEditBuffer();

        way.browse (rig);
        // Pending engine notifications and queued messages are delivered before checking, so any
        // store they would make has already happened.
        rig.engine().dispatchPendingNotifications();
        pumpPending();
        // Confirms the browse really changed the sound. Without this, the checks below would also
        // pass for a browse that did nothing.
        EXPECT_NE (rig.engine().getEditBuffer(), before) << "the browse played another sound";

        // After the browse no preset is current, both in the saved state and in CurrentSound. The
        // preset file is just programChunkSize bytes, and the presets part is unchanged.
        EXPECT_EQ (rig.currentPresetInState(), PluginChunks::noPreset);
        EXPECT_EQ (rig.engine().getCurrentSound().presetIndex(), CurrentSound::noPreset);
        EXPECT_EQ (rig.processor->presetFile().getSize(), (size_t) PluginChunks::programChunkSize);
        EXPECT_EQ (rig.presetsInState(), presets) << "a saved preset stored the browsed sound";
    }
}

// An undo puts back the preset with the sound; a rename of the current preset renames the sound.
TEST (CurrentSound, UndoRestoresThePresetAndARenameReachesTheSavedPreset)
{
    SoundRig rig;
    auto& history = rig.processor->getSoundHistory();

    // preset 5, then preset 7, then undo: preset 5 is current again, and saving changes nothing
    rig.processor->setCurrentProgram (4);
    history.soundReplaced();
    rig.processor->setCurrentProgram (6);
    history.soundReplaced();
    const auto presets = rig.presetsInState();
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (rig.engine().getCurrentSound().presetIndex(), 4);
    EXPECT_EQ (rig.processor->getCurrentProgram(), 4);
    // Asks for the preset file and discards it. Any store that this request makes for the current
    // preset would then show in the state compared next.
    rig.processor->presetFile();
    EXPECT_EQ (rig.presetsInState(), presets) << "the undone pick saved preset 5's sound over another";

    // RENAME in the preset bank, then "Save … Preset as": the file and the preset hold the new name
    rig.bank->selectCurrentPreset();
    rig.bank->libButClicked (&rig.bank->getButton (Plugin_Bank::renameId), Plugin_Bank::renameId);
    auto* rename = rig.bank->getRenameBox();
    ASSERT_NE (rename, nullptr);
    rename->getField().setText ("Renamed");
    rename->libButClicked (&rename->getOkButton(), TextInputCont::okId);
    // The new name reaches the current sound's edited record. It is trimmed before comparing.
    EXPECT_EQ (Bank_Program::nameFrom (rig.engine().getCurrentSound().withEdits()).trim(), "Renamed");

    rig.answer = rig.folder.file ("Renamed.fxp");
    // "Save … Preset as" writes Renamed.fxp. The program read back from the file and the bank's
    // name for index 4 must both carry the new name.
    rig.bank->saveMenuChosen (Plugin_Bank::savePreset);
    const auto file = rig.folder.read ("Renamed.fxp");
    const auto saved = PluginChunks::programOf (file.data(), file.size());
    ASSERT_TRUE (saved.has_value());
    EXPECT_EQ (Bank_Program::nameFrom (*saved).trim(), "Renamed");
    EXPECT_EQ (rig.engine().getPluginBank().programName (4), "Renamed");

    // the host's rename of the current preset, too, while COMPARE is lit: the edits keep it
    rig.engine().restoreParameter (cutoffIndex, 10);
    rig.main->toggleCompare();
    rig.processor->changeProgramName (4, "By The Host");
    EXPECT_FALSE (rig.engine().getCurrentSound().isComparing());
    EXPECT_EQ (rig.engine().getEditBuffer()[cutoffIndex], 10);
    juce::MemoryBlock chunk;
    rig.processor->getCurrentProgramStateInformation (chunk);
    EXPECT_EQ (Bank_Program::nameFrom (*PluginChunks::programOf (chunk.getData(), chunk.getSize())).trim(), "By The Host");
    EXPECT_EQ (rig.engine().getPluginBank().programRecord (4)[cutoffIndex], 10);
}

TEST (CurrentSound, AFileValueAboveItsRangeIsCorrectedAsTheFileIsLoaded)
{
    SoundRig rig;
    auto record = namedRecord ("Too Hot");
    // A file with cutoff 250 and byte 51 at 130 must load as 120 and 1 in the edit buffer. The
    // status line must count those 2 clamped values.
    record[cutoffIndex] = 250;
    record[51] = 130;
    rig.folder.write ("Hot.p5_p", ProgramFile::writeSingle (record));
    rig.answer = rig.folder.file ("Hot.p5_p");
    rig.main->getCommands().invoke (EditorCommands::loadProgram);

    EXPECT_EQ (rig.engine().getEditBuffer()[cutoffIndex], 120) << "what the panel shows is what goes to the instrument";
    EXPECT_EQ (rig.engine().getEditBuffer()[51], 1);
    EXPECT_EQ (rig.main->getKeyboard().getStatus(), "LOADED Hot.p5_p: 2 values above their range set to the maximum");
}

// The program display names a slot only while the sound is that slot's program, and WRITE opens
// on that slot, else on the last one written.
TEST (CurrentSound, TheDisplaySaysWhereTheSoundLivesAndWriteOpensThere)
{
    // Each case puts the sound somewhere. It gives the text the program display should then show,
    // and the group and program the WRITE panel should open on.
    const struct
    {
        const char* what;
        std::function<void (SoundRig&)> take;
        const char* place;
        int writeGroup, writeProgram;
    } cases[] = {
        { "a slot chosen", [] (SoundRig& r) { r.engine().selectProgram (45, true, false); }, "U: 2  1  6", 1, 5 },
        { "that slot, edited", [] (SoundRig& r)
          {
              // Program 45 is 1 × 40 + 5, which the WRITE panel opens on as group 1, program 5.
              r.engine().selectProgram (45, true, false);
              // An edit adds the trailing asterisk to the display, but WRITE still opens on the
              // same slot.
              r.engine().restoreParameter (cutoffIndex, 3);
          }, "U: 2  1  6 *", 1, 5 },
        { "a preset, after a write elsewhere", [] (SoundRig& r)
          {
              // Writes to group 3, slot 12, then picks preset index 6. The display reads PRESET 7,
              // and WRITE opens on the slot just written.
              r.engine().writeProgram (3, 12, r.engine().getEditBuffer());
              r.processor->setCurrentProgram (6);
          }, "PRESET 7", 3, 12 },
        { "a library entry", [] (SoundRig& r)
          {
              r.engine().selectProgram (45, true, false);
              // A library entry replaces slot 45's sound. The display reads LIBRARY, while WRITE
              // stays on group 1, program 5.
              r.library->getList().selectByKey (1);
          }, "LIBRARY", 1, 5 },
        { "a file", [] (SoundRig& r)
          {
              r.folder.write ("Loaded.p5_p", ProgramFile::writeSingle (namedRecord ("From A File")));
              r.answer = r.folder.file ("Loaded.p5_p");
              r.main->getCommands().invoke (EditorCommands::loadProgram);
          }, "FILE", 0, 0 },
        { "the instrument's own sound", [] (SoundRig& r)
          {
              // A program stored with the instrument as both origin and source shows INSTRUMENT.
              r.engine().storeProgram (false, 0, 0, namedRecord ("Played"), InstrumentSync::Origin::instrument,
                                       StoredSource::from (StoredSource::instrument));
          }, "INSTRUMENT", 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SoundRig rig;
        // Every case starts from program 0, the slot on which the file and instrument cases expect
        // WRITE to open.
        rig.engine().selectProgram (0, false, false);
        c.take (rig);
        rig.engine().dispatchPendingNotifications();
        pumpPending();
        EXPECT_EQ (rig.main->getEditBar().getLcd().getLocationText(), c.place);

        // The write panel is opened only to read its chosen slot, then toggled shut again before
        // the next case.
        rig.main->getOverlays().toggle (OverlayHost::writePanel);
        auto* panel = rig.main->getOverlays().getWritePanel();
        ASSERT_NE (panel, nullptr);
        EXPECT_EQ (panel->getChosenGroup(), c.writeGroup);
        EXPECT_EQ (panel->getChosenProgram(), c.writeProgram);
        rig.main->getOverlays().toggle (OverlayHost::writePanel);
    }
}
