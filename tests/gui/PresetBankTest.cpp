/*
 * Drives the preset bank panel with a processor underneath it: storing the current sound,
 * renaming, loading and saving preset, bank and group files, loading groups of the instrument's
 * memory, moving with the keys, and undo. BankRig fills the 40 plug-in presets with named records,
 * answers every file dialog with `answer` and every menu with the item whose text is `pickText`,
 * or with the id in `pick` when that text is empty. Tests press buttons by id through click or
 * choose, then read back preset names, records, the current preset and the status line.
 */
#include "MouseEvents.h"
#include "ProcessorRig.h"
#include "groups/Bank_Program.h"
#include "gui/librarian/Plugin_Bank.h"
#include "librarian/ProgramFile.h"
#include "model/DSI_Program.h"
#include "store/PluginChunks.h"

#include <gtest/gtest.h>

namespace
{
/** The panel over a processor, its file dialogs answered with `answer` and its menus with `pick`. */
struct BankRig : ProcessorRig
{
    // No ports are selected, since these tests work only on stored presets.
    BankRig() : ProcessorRig (false)
    {
        // Presets are named "Preset 1" to "Preset 40" and cycle through categories 0 to 4; for
        // example index 7 becomes "Preset 8" in category 2.
        for (int k = 0; k < 40; ++k)
            engine().getPluginBank().storeProgram (k, namedRecord ("Preset " + juce::String (k + 1), k % 5));
        // Records the request so its title can be checked, then answers at once, so a load or save
        // finishes before click returns.
        bank = std::make_unique<Plugin_Bank> (*processor, [this] (const FileMan::Request& r, std::function<void (const juce::File&)> done)
        {
            request = r;
            done (answer);
        });
        bank->chooseFromMenu = [this] (const juce::PopupMenu& menu)
        {
            // Menus opened by a mouse press on a box, where no text is set, get the fixed id in
            // `pick`.
            if (pickText.isEmpty())
                return pick;
            // The iterator's true argument makes it search submenus as well.
            for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
                if (it.getItem().text == pickText)
                    return it.getItem().itemID;
            // A missing item fails the test and answers 0, the id a JUCE menu returns when nothing
            // is chosen.
            ADD_FAILURE() << "no item \"" << pickText << "\" in the menu";
            return 0;
        };
        // Gives the panel a size so its boxes and buttons get bounds the tests can click into.
        bank->setSize (880, 528);
    }

    juce::String presetName (int k) { return engine().getPluginBank().programName (k); }
    // Calls the button handler directly, bypassing any real mouse input.
    void click (int id) { bank->libButClicked (&bank->getButton (id), id); }

    /** Picks the item of this text from the menu the button opens, the file dialog answering
        with `file`. */
    void choose (int button, const juce::String& item, const juce::File& file = {})
    {
        // The text is cleared again afterwards so later menus fall back to `pick`, and the request
        // is reset so a title left from an earlier dialog is never mistaken for this one.
        pickText = item;
        answer = file;
        request = {};
        click (button);
        pickText = {};
    }

    std::unique_ptr<Plugin_Bank> bank;
    juce::File answer;
    FileMan::Request request;
    int pick = 0;
    juce::String pickText;
};
}

TEST (PresetBank, SetCurrentStoresTheSoundUnderTheNameTypedAndMakesThePresetCurrent)
{
    // A name beginning with dashes, and an empty one, are both offered as "Untitled".
    const struct { const char* editName; const char* offered; } cases[] = {
        { "Solo Lead", "Solo Lead" },
        { "---Init Program", "Untitled" },
        { "", "Untitled" },
    };
    for (const auto& c : cases)
    {
        BankRig rig;
        // preset 7, edited into another sound
        rig.processor->setCurrentProgram (6);
        auto sound = namedRecord (c.editName);
        // A byte changed to 77 tells the stored sound apart from the initial record every preset
        // starts from.
        sound[17] = 77;
        rig.engine().getCurrentSound().replace (sound, InstrumentSync::Origin::sentByCaller, StoredSource::unchanged());

        rig.click (Plugin_Bank::setCurrentId);
        auto* box = rig.bank->getSetCurrentBox();
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getText(), c.offered) << c.editName;
        EXPECT_EQ (box->getTargetText(), "7    Preset 7") << c.editName;

        // another target from the box's menu, then OK
        rig.pick = 12;
        // A press at the centre of the target box opens its menu, which the rig answers with
        // `pick`.
        box->mouseDown (MouseEvents::at (*box, (float) box->getBoxBounds().getCentreX(), (float) box->getBoxBounds().getCentreY()));
        box->libButClicked (&box->getOkButton(), TextSetCurCont::okId);
        EXPECT_EQ (rig.presetName (11), c.offered) << c.editName;
        EXPECT_EQ (rig.engine().getPluginBank().programRecord (11)[17], 77) << c.editName;
        EXPECT_EQ (rig.engine().getCurrentSound().presetIndex(), 11) << c.editName;
        EXPECT_FALSE (box->isVisible());
    }
}

TEST (PresetBank, RenameLoadSaveAndKeys)
{
    BankRig rig;
    auto& list = rig.bank->getList();

    // an empty name changes only the category
    list.selectByKey (3);
    rig.click (Plugin_Bank::renameId);
    auto* rename = rig.bank->getRenameBox();
    ASSERT_NE (rename, nullptr);
    EXPECT_EQ (rename->getPrompt(), "Rename Preset 4:");
    rename->getField().setText ({});
    // As the check below shows, menu id 10 gives category 9.
    rig.pick = 10; // category 9
    rename->mouseDown (MouseEvents::at (*rename, (float) rename->getCategoryBounds().getCentreX(), (float) rename->getCategoryBounds().getCentreY()));
    rename->libButClicked (&rename->getOkButton(), TextInputCont::okId);
    EXPECT_EQ (rig.presetName (3), "Preset 4");
    EXPECT_EQ (rig.engine().getPluginBank().programRecord (3)[DSI_Program::categoryOffset], 9);

    // a group file of three programs replaces presets 1 to 3 and no more
    rig.folder.write ("Three.p5_b", ProgramFile::writeGroup (0, { namedRecord ("One"), namedRecord ("Two"), namedRecord ("Three") }));
    rig.answer = rig.folder.file ("Three.p5_b");
    // Calls the load handler directly with the group item, skipping the menu; the dialog answers
    // with Three.p5_b.
    rig.bank->loadMenuChosen (Plugin_Bank::loadGroupFile);
    EXPECT_EQ (rig.presetName (0), "One");
    EXPECT_EQ (rig.presetName (2), "Three");
    EXPECT_EQ (rig.presetName (3), "Preset 4");

    // a preset saved while none is current: the file holds the sound, and no preset changes
    const auto sound = namedRecord ("Being Edited");
    // Puts this sound in the edit buffer with no preset current, as the check after the save
    // shows.
    rig.engine().storeProgram (false, 0, 0, sound, InstrumentSync::Origin::sentByCaller);
    const auto presetOne = rig.engine().getPluginBank().programRecord (0);
    // The save menu item names the sound being edited instead of a preset, since none is current.
    rig.choose (Plugin_Bank::saveId, "Save Being Edited as Preset file (.fxp)", rig.folder.file ("Saved.fxp"));
    EXPECT_EQ (rig.engine().getCurrentSound().presetIndex(), CurrentSound::noPreset);
    EXPECT_EQ (rig.engine().getPluginBank().programRecord (0), presetOne);
    const auto saved = rig.folder.read ("Saved.fxp");
    EXPECT_EQ (PluginChunks::programOf (saved.data(), saved.size()), sound);
    EXPECT_TRUE (rig.bank->getStatus().startsWith ("Saved"));

    // Down from row 15 makes row 16 current; the list stays where it is
    list.selectByKey (14);
    const auto first = list.getFirstVisibleRow();
    // Moves one row down; the visible first row is checked to show the list does not scroll.
    rig.bank->moveSelection (1);
    EXPECT_EQ (list.getSelectedRow(), 15);
    EXPECT_EQ (rig.engine().getCurrentSound().presetIndex(), 15);
    EXPECT_EQ (list.getFirstVisibleRow(), first);
    // Row 15 plus 30 would pass row 39, so the selection stays put.
    rig.bank->moveSelection (30);
    EXPECT_EQ (list.getSelectedRow(), 15) << "past the end does nothing";
}

TEST (PresetBank, EachLoadAndSaveItemReadsAndWritesTheKindItNames)
{
    BankRig rig;
    auto& presets = rig.engine().getPluginBank();
    rig.processor->setCurrentProgram (4);
    // Taken after preset 5 is made current, this is the sound a save of the current preset should
    // write.
    const auto fifth = rig.engine().getEditBuffer(); // what saving the current preset stores

    // SAVE: the current preset as a preset file, the whole bank as a bank file
    rig.choose (Plugin_Bank::saveId, "Save Preset 5 as Preset file (.fxp)", rig.folder.file ("Five.fxp"));
    EXPECT_EQ (rig.request.title, "Save Preset file (.fxp)");
    const auto preset = rig.folder.read ("Five.fxp");
    // The file must have the exact size of a single program chunk.
    ASSERT_EQ ((int) preset.size(), PluginChunks::programChunkSize);
    EXPECT_EQ (PluginChunks::programOf (preset.data(), preset.size()), fifth);

    rig.choose (Plugin_Bank::saveId, "Save all as Preset bank file (.fxb)", rig.folder.file ("All.fxb"));
    EXPECT_EQ (rig.request.title, "Save Preset bank file (.fxb)");
    const auto saved = rig.folder.read ("All.fxb");
    ASSERT_EQ ((int) saved.size(), PluginChunks::bankChunkSize);

    // LOAD: each file through its own item; a file of the other kind is refused and changes nothing
    juce::StringArray names;
    for (int k = 0; k < 40; ++k)
        names.add (rig.presetName (k));
    for (int k = 0; k < 40; ++k)
        presets.storeProgram (k, namedRecord ("Changed " + juce::String (k)));
    // A preset file given to the bank loader is refused, and the "Changed" names show nothing was
    // replaced.
    rig.choose (Plugin_Bank::loadId, "Load Preset bank file (.fxb)", rig.folder.file ("Five.fxp"));
    EXPECT_EQ (rig.request.title, "Load Preset bank file (.fxb)");
    EXPECT_TRUE (rig.bank->getStatus().startsWith ("NOT LOADED")) << rig.bank->getStatus();
    EXPECT_EQ (rig.presetName (0), "Changed 0");

    rig.choose (Plugin_Bank::loadId, "Load Preset bank file (.fxb)", rig.folder.file ("All.fxb"));
    EXPECT_EQ (rig.bank->getStatus(), juce::String ("40 presets replaced from All.fxb ") + juce::String::charToString (0x2014) + " Ctrl+Z to undo");
    // The bank file restores every name as it was before the presets were overwritten.
    for (int k = 0; k < 40; ++k)
        ASSERT_EQ (rig.presetName (k), names[k]);

    rig.processor->setCurrentProgram (8);
    rig.choose (Plugin_Bank::loadId, "Load Preset file (.fxp)", rig.folder.file ("All.fxb"));
    EXPECT_EQ (rig.request.title, "Load Preset file (.fxp)");
    EXPECT_TRUE (rig.bank->getStatus().startsWith ("NOT LOADED")) << rig.bank->getStatus();
    rig.choose (Plugin_Bank::loadId, "Load Preset file (.fxp)", rig.folder.file ("Five.fxp"));
    EXPECT_EQ (presets.programRecord (8), fifth) << "the current preset takes the file's sound";
    EXPECT_EQ (rig.engine().getEditBuffer(), fifth);

    // "Load From" a group of the instrument's memory: that group's 40 programs, the first, a
    // middle and the last of the ten
    for (int g = 0; g < 10; ++g)
        for (int k = 0; k < 40; ++k)
            rig.engine().getInstrumentBank (g).storeProgram (k, namedRecord ("G" + juce::String (g) + " P" + juce::String (k)));
    // Groups 0 to 4 of the instrument appear as User Groups 1 to 5, and 5 to 9 as Factory Groups 1
    // to 5.
    const std::pair<int, const char*> groups[] = {
        { 0, "Load From User Group 1" }, { 4, "Load From User Group 5" }, { 5, "Load From Factory Group 1" }, { 9, "Load From Factory Group 5" } };
    for (const auto& [g, item] : groups)
    {
        rig.choose (Plugin_Bank::loadId, item);
        for (int k = 0; k < 40; ++k)
            ASSERT_EQ (rig.presetName (k), "G" + juce::String (g) + " P" + juce::String (k)) << item << ", preset " << k + 1;
    }
}

TEST (PresetBank, ABankReplacedAsAWholeIsOneStepThatUndoPutsBack)
{
    const auto dash = juce::String (" ") + juce::String::charToString (0x2014) + " Ctrl+Z to undo";
    const struct
    {
        const char* item;
        const char* file;
        juce::String status;
    } cases[] = {
        { "Load From User Group 2", nullptr, "40 presets replaced from User Group 2" + dash },
        { "Load Program Group from File", "Group.p5_g", "40 presets replaced from Group.p5_g" + dash },
        { "Load Preset bank file (.fxb)", "Bank.fxb", "40 presets replaced from Bank.fxb" + dash },
    };
    for (const auto& c : cases)
    {
        BankRig rig;
        auto& presets = rig.engine().getPluginBank();
        // Forty records in category 3, written into instrument group 1, a group file and a bank
        // file, so every case loads the same sounds.
        std::vector<ProgramSysex::Record> others;
        for (int k = 0; k < 40; ++k)
            others.push_back (namedRecord ("Other " + juce::String (k), 3));
        for (int k = 0; k < 40; ++k)
            rig.engine().getInstrumentBank (1).storeProgram (k, others[(size_t) k]);
        const auto group = ProgramFile::writeGroup (1, others);
        rig.folder.file ("Group.p5_g").replaceWithData (group.data(), group.size());
        {
            // The bank file is built from its own Bank_Program so that the plug-in's presets are
            // untouched until the load.
            Bank_Program bank ("Program Group");
            for (int k = 0; k < 40; ++k)
                bank.storeProgram (k, others[(size_t) k]);
            const auto chunk = PluginChunks::makeBank (bank, others[0], 0);
            rig.folder.file ("Bank.fxb").replaceWithData (chunk.getData(), chunk.getSize());
        }

        const auto before = presets.getGroupData();
        // The history step count is read before the load so the check can prove all 40
        // replacements make exactly one step.
        const auto steps = rig.processor->getSoundHistory().getNumSteps();
        rig.choose (Plugin_Bank::loadId, c.item, c.file != nullptr ? rig.folder.file (c.file) : juce::File());
        EXPECT_EQ (rig.bank->getStatus(), c.status) << c.item;
        EXPECT_EQ (rig.presetName (39), "Other 39") << c.item;
        const auto after = presets.getGroupData();
        EXPECT_EQ (rig.processor->getSoundHistory().getNumSteps(), steps + 1) << c.item;

        // false undoes and true redoes, each restoring the whole group in a single step.
        rig.bank->undoOrRedo (false);
        EXPECT_EQ (presets.getGroupData(), before) << c.item;
        EXPECT_TRUE (rig.bank->getStatus().startsWith ("Undone: ")) << c.item;
        rig.bank->undoOrRedo (true);
        EXPECT_EQ (presets.getGroupData(), after) << c.item;

        // a preset stored since is kept by the undo, the others go back
        rig.engine().getCurrentSound().storeAsPreset (11, "Kept Here");
        rig.bank->undoOrRedo (false);
        EXPECT_EQ (rig.presetName (11), "Kept Here") << c.item;
        EXPECT_EQ (rig.presetName (12), "Preset 13") << c.item;
    }
}
