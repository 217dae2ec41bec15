/*
 * Checks how the processor hands its state to a host and takes it back: the 40 host programs, the
 * 5273-byte bank chunk, the 156-byte program chunk, and the preset and bank files built from them.
 * As these tests read it, the bank chunk is a 24-byte header, then 40 records of 128 bytes from
 * offset 24, then the edit buffer at 5144 to 5272, then one last byte naming the current preset,
 * or 255 when none is. Each test builds its own ProcessorRig, and byte 13 of a record serves as a
 * marker that tells which record ended up where.
 */
#include "ProcessorRig.h"
#include "model/DSI_Program.h"
#include "store/PluginChunks.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations") // the legacy parameter interface

namespace
{
// A record carrying the given name with byte 13 set to mark, so named ("Seven", 7) is recognised
// later by record[13] == 7.
ProgramSysex::Record named (const char* name, uint8_t mark)
{
    DSI_Program program;
    program.setName (name);
    auto record = program.getData();
    record[13] = mark;
    return record;
}

// Copies the block's bytes into a Bytes, so tests can index a chunk and compare ranges of it.
Bytes toBytes (const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const uint8_t*> (block.getData());
    return Bytes (data, data + block.getSize());
}

Bytes recordBytes (const ProgramSysex::Record& record) { return Bytes (record.begin(), record.end()); }

// The whole state, as a host saving the project gets it.
juce::MemoryBlock stateOf (MorvexAudioProcessor& p)
{
    juce::MemoryBlock chunk;
    p.getStateInformation (chunk);
    return chunk;
}

void restore (MorvexAudioProcessor& p, const juce::MemoryBlock& chunk)
{
    p.setStateInformation (chunk.getData(), (int) chunk.getSize());
}

/** The host has finished restoring: the recall settles. */
void settle (ProcessorRig& rig)
{
    auto& sync = rig.engine().getInstrumentSync();
    const auto now = juce::Time::getMillisecondCounterHiRes();
    // Two polls, one now and one recallSettleMs later, let the sync see the settling time pass
    // without the test waiting for it.
    sync.poll (now);
    sync.poll (now + InstrumentSync::recallSettleMs);
}

/** A value for host parameter h that differs from its initial one and survives the rounding. */
float valueFor (MorvexAudioProcessor& p, int h, int seed)
{
    const auto maximum = p.getEngine().getParTable().getMaximum (p.getEngine().getParTable().getParamOfHost (h));
    const auto steps = (int) maximum;
    // Always a whole step, so it survives the rounding: with a maximum of 127, h = 2 and seed 3
    // give 17 / 127 and seed 4 gives 18 / 127, so the two seeds differ whenever there is more than
    // one step.
    return (float) ((h * 7 + seed) % (steps + 1)) / maximum;
}
}

TEST (HostPrograms, FortyProgramsFromThePresetBank)
{
    ProcessorRig rig;
    auto& p = *rig.processor;

    EXPECT_EQ (p.getNumPrograms(), 40);
    EXPECT_EQ (p.getProgramName (0), "Poly Brass");
    EXPECT_EQ (p.getCurrentProgram(), 0) << "none current reads as the first";
    EXPECT_EQ (rig.engine().getCurrentSound().presetIndex(), -1) << "asking makes no preset current";

    // The program is stored and the events it raised are taken before selecting, so the comparison
    // after the selection sees only what selecting caused.
    rig.engine().getPluginBank().storeProgram (7, named ("Seven", 7));
    rig.events();
    p.setCurrentProgram (7);
    EXPECT_EQ (p.getCurrentProgram(), 7);
    // Selecting copies the stored record into the edit buffer, so byte 13 is the 7 that named put
    // there.
    EXPECT_EQ (rig.engine().getEditBuffer()[13], 7);
    // The edit buffer changes first, and only then is the host told of the new program.
    EXPECT_EQ (rig.events(), (std::vector<int32_t> { StateEvent::editBufferChanged, StateEvent::hostProgramChanged }));

    // A program that does not exist changes nothing.
    for (int i : { -1, 40, 1000 })
        p.setCurrentProgram (i);
    // None of -1, 40 or 1000 is a program, so program 7 and its sound stay.
    EXPECT_EQ (p.getCurrentProgram(), 7);
    EXPECT_EQ (rig.engine().getEditBuffer()[13], 7);

    // Renaming the current program keeps what is being edited.
    rig.engine().getPluginBank().setSingleByte (13, 99);
    // Byte 13 of the edit buffer was just set to 99, so the checks below show that the rename left
    // that edit in place while the single sound's name followed.
    p.changeProgramName (7, "Renamed");
    EXPECT_EQ (p.getProgramName (7), "Renamed");
    EXPECT_EQ (rig.engine().getPluginBank().singleName().trimEnd(), "Renamed");
    EXPECT_EQ (rig.engine().getEditBuffer()[13], 99);

    // Program 8 is not current, so the name of the sound being edited stays "Renamed".
    p.changeProgramName (8, "Other");
    EXPECT_EQ (rig.engine().getPluginBank().singleName().trimEnd(), "Renamed");
}

TEST (StateChunks, TheBankChunkHoldsThePresetsAndTheSoundAsItIs)
{
    ProcessorRig rig;
    auto& p = *rig.processor;
    auto& bank = rig.engine().getPluginBank();
    // Taken before saving, to show that saving writes nothing into preset 1.
    const auto polyBrass = bank.programRecord (0);

    // None current: the edit buffer and 255; saving changes nothing, preset 1 above all.
    bank.setSingleByte (17, 90);
    auto bytes = toBytes (stateOf (p));
    // 24 header bytes, 40 × 128 = 5120 record bytes, 128 for the edit buffer and 1 for the current
    // preset: 24 + 5120 + 128 + 1 = 5273.
    ASSERT_EQ (bytes.size(), 5273u);
    EXPECT_EQ (std::string (bytes.begin(), bytes.begin() + 24), "Ph_5MorvexBankVersion100");
    EXPECT_EQ (Bytes (bytes.begin() + 24, bytes.begin() + 152), recordBytes (polyBrass));
    // The edit buffer, with the 90 just set at byte 17, follows the 40 records at 24 + 5120 =
    // 5144.
    EXPECT_EQ (Bytes (bytes.begin() + 5144, bytes.begin() + 5272), recordBytes (rig.engine().getEditBuffer()));
    EXPECT_EQ (bytes.back(), 255);
    EXPECT_EQ (bank.programRecord (0), polyBrass);
    EXPECT_EQ (rig.engine().getCurrentSound().presetIndex(), -1);

    // A preset current and edited: its number, and the edits beside the stored preset.
    bank.storeProgram (12, named ("Twelve", 12));
    p.setCurrentProgram (12);
    // An edit after the selection, so the edit buffer and preset 12 now differ at byte 13.
    bank.setSingleByte (13, 55);
    bytes = toBytes (stateOf (p));
    EXPECT_EQ (bytes.back(), 12);
    EXPECT_EQ (bytes[5144 + 13], 55);
    // Preset 12 starts at 24 + 12 × 128 = 1560 and still holds its own 12, while the 55 is only in
    // the edit buffer.
    EXPECT_EQ (bytes[24 + 12 * 128 + 13], 12);
    EXPECT_EQ (bank.programRecord (12)[13], 12) << "saving stores nothing into the preset";
}

TEST (StateChunks, EveryParameterComesBackWithAPresetCurrentAndWithNone)
{
    // -1 runs with no preset current; 5 runs with preset 5 selected first.
    for (const auto preset : { -1, 5 })
    {
        SCOPED_TRACE (preset);
        ProcessorRig rig;
        auto& p = *rig.processor;
        if (preset >= 0)
            p.setCurrentProgram (preset);

        std::array<float, 59> saved {};
        for (int h = 0; h < 59; ++h)
        {
            p.setParameter (h, valueFor (p, h, 3));
            // Read back after setting, so each saved value is the one the processor keeps after
            // rounding, and the comparisons can be exact.
            saved[(size_t) h] = p.getParameter (h);
        }
        const auto chunk = stateOf (p);

        // The user moves everything, then reopens the project.
        for (int h = 0; h < 59; ++h)
            p.setParameter (h, valueFor (p, h, 4));
        // Every value was moved to seed 4's step, one away from seed 3's, so a parameter the
        // restore missed would show.
        restore (p, chunk);

        for (int h = 0; h < 59; ++h)
            EXPECT_EQ (p.getParameter (h), saved[(size_t) h]) << p.getParameterName (h);
        // The restore also brings back whether a preset was current, and -1 stays none.
        EXPECT_EQ (rig.engine().getCurrentSound().presetIndex(), preset);

        // And into a new instance, as a host reopens a project.
        ProcessorRig other;
        restore (*other.processor, chunk);
        for (int h = 0; h < 59; ++h)
            EXPECT_EQ (other.processor->getParameter (h), saved[(size_t) h]) << p.getParameterName (h);
        EXPECT_EQ (other.engine().getCurrentSound().presetIndex(), preset);
    }
}

TEST (StateChunks, TheHostSelectingTheRestoredPresetKeepsTheRecalledSound)
{
    ProcessorRig source;
    // The chunk saved from here names program 3 as current, with an edit on top of it.
    source.processor->setCurrentProgram (3);
    source.engine().getPluginBank().setSingleByte (17, 77); // an edit not stored in preset 4
    const auto withPreset = stateOf (*source.processor);
    // The edit buffer at saving, with the 77, which each restore must bring back.
    const auto recalled = source.engine().getEditBuffer();

    ProcessorRig fresh;
    fresh.engine().getPluginBank().setSingleByte (17, 66);
    const auto withNone = stateOf (*fresh.processor);
    const auto recalledNone = fresh.engine().getEditBuffer();

    // Each case holds the order of the host's calls, the chunk restored, the program the host
    // selects, the edit buffer expected after both, and the preset then current.
    struct Case { const char* order; const juce::MemoryBlock* chunk; int select; ProgramSysex::Record expected; int current; };
    const Case cases[] = {
        { "select, then restore", &withPreset, 3, recalled, 3 },
        { "restore, then select", &withPreset, 3, recalled, 3 },
        { "restore, then select", &withNone, 0, recalledNone, -1 }, // the host saved the 0 it was told
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.order) + ", preset " + juce::String (c.select));
        ProcessorRig rig;
        auto& p = *rig.processor;
        // Whether the host selects before restoring, told by the start of the order text.
        const auto before = juce::String (c.order).startsWith ("select");
        if (before)
            p.setCurrentProgram (c.select);
        restore (p, *c.chunk);
        if (! before)
            p.setCurrentProgram (c.select);

        // In neither order does the host's selection replace the recalled sound with the stored
        // preset.
        EXPECT_EQ (rig.engine().getEditBuffer(), c.expected);
        // In the third case the host selects 0, but the chunk had none current, so -1 stays.
        EXPECT_EQ (rig.engine().getCurrentSound().presetIndex(), c.current);

        // Later, the user's own pick of that preset loads it as stored.
        settle (rig);
        // Once the recall has settled, selecting the same program again loads its stored record.
        p.setCurrentProgram (c.select);
        EXPECT_EQ (rig.engine().getEditBuffer(), rig.engine().getPluginBank().programRecord (c.select));
    }

    // Another preset chosen while the host is still restoring is the user's choice.
    ProcessorRig rig;
    restore (*rig.processor, withPreset);
    // Program 9 differs from the restored 3, so even before settling it is loaded as stored.
    rig.processor->setCurrentProgram (9);
    EXPECT_EQ (rig.engine().getEditBuffer(), rig.engine().getPluginBank().programRecord (9));
}

TEST (StateChunks, AChunkOfAnEarlierVersionRecallsItsStoredPreset)
{
    ProcessorRig source;
    auto& bank = source.engine().getPluginBank();
    bank.storeProgram (12, named ("Twelve", 12));

    // Earlier versions wrote the current preset's stored record where the edit buffer now goes.
    auto bytes = toBytes (stateOf (*source.processor));
    const auto stored = bank.programRecord (12);
    // 5144 = 24 + 40 × 128, the start of the edit-buffer slot; the last byte then names preset 12.
    std::copy (stored.begin(), stored.end(), bytes.begin() + 5144);
    bytes.back() = 12;

    ProcessorRig rig;
    rig.processor->setStateInformation (bytes.data(), (int) bytes.size());
    // Such a chunk recalls preset 12 with its stored record as the sound, and the preset keeps its
    // name.
    EXPECT_EQ (rig.engine().getEditBuffer(), stored);
    EXPECT_EQ (rig.engine().getCurrentSound().presetIndex(), 12);
    EXPECT_EQ (rig.processor->getProgramName (12), "Twelve");
}

TEST (StateChunks, APresetBankFileReplacesThePresetsOnly)
{
    ProcessorRig source (false);
    source.engine().getPluginBank().storeProgram (11, named ("From File", 11));
    source.processor->setCurrentProgram (6);
    source.engine().getPluginBank().setSingleByte (13, 88);
    // The file is the whole state chunk: the presets, the edit buffer with the 88, and preset 6
    // current.
    const auto file = stateOf (*source.processor);

    ProcessorRig rig (false);
    rig.processor->setCurrentProgram (2);
    rig.engine().getPluginBank().setSingleByte (13, 44);
    // Counted before loading, to show that loading the file replaces no sound.
    const auto replaced = rig.engine().getInstrumentSync().replacementCount();
    // The events so far are taken, so the check after loading sees only what loading raised.
    rig.events();

    EXPECT_TRUE (rig.processor->loadPresetBank (file.getData(), file.getSize()).wasOk());
    EXPECT_EQ (rig.processor->getProgramName (11), "From File");
    // The file's 88 and its preset 6 are ignored; only the 40 presets are taken.
    EXPECT_EQ (rig.engine().getEditBuffer()[13], 44) << "the sound being edited stays";
    EXPECT_EQ (rig.engine().getCurrentSound().presetIndex(), 2);
    EXPECT_EQ (rig.engine().getInstrumentSync().replacementCount(), replaced);
    EXPECT_EQ (rig.events(), (std::vector<int32_t> { StateEvent::hostProgramChanged }));

    // A file too short for the 40 presets changes none of them, and says why.
    for (const size_t size : { (size_t) 0, (size_t) 100, (size_t) 5143 })
    {
        const auto refused = rig.processor->loadPresetBank (file.getData(), size);
        EXPECT_TRUE (refused.failed()) << size;
        EXPECT_TRUE (refused.getErrorMessage().contains (juce::String ((int) size) + " bytes")) << refused.getErrorMessage();
    }
    // 5143 bytes hold 39 whole records (24 + 39 × 128 = 5016), yet none of them is taken, so
    // preset 1 keeps "Kept".
    rig.engine().getPluginBank().storeProgram (0, named ("Kept", 1));
    EXPECT_TRUE (rig.processor->loadPresetBank (file.getData(), 5143).failed());
    EXPECT_EQ (rig.processor->getProgramName (0), "Kept");
}

TEST (StateChunks, ShortChunksRestoreWholeRecordsOnly)
{
    ProcessorRig source;
    // Each preset i of the source is marked 100 + i, so a restored one can be told from the
    // factory one.
    for (int i = 0; i < 40; ++i)
        source.engine().getPluginBank().storeProgram (i, named ("Mine", (uint8_t) (100 + i)));
    source.processor->setCurrentProgram (6);
    source.engine().getPluginBank().setSingleByte (13, 99);
    const auto chunk = stateOf (*source.processor);

    ProcessorRig rig;
    // The factory bank and the initial sound are put back before every length, so each restore
    // starts alike.
    const auto factory = rig.engine().getPluginBank().getGroupData();
    const auto initial = rig.engine().getEditBuffer();

    // Every length from 0 up to the whole 5273 bytes, including cuts inside a record.
    for (int size = 0; size <= (int) chunk.getSize(); ++size)
    {
        rig.engine().getPluginBank().setGroupData (factory.data(), factory.size());
        rig.engine().getCurrentSound().replace (initial, InstrumentSync::Origin::sentByCaller, StoredSource {});
        rig.processor->setStateInformation (chunk.getData(), size);

        // The number of records the length covers whole: 279 bytes give (279 - 24) / 128 = 1, so
        // only preset 1; anything under 24 gives 0, and the count stops at 40.
        const auto whole = size < 24 ? 0 : juce::jmin (40, (size - 24) / 128);
        // The first and last records restored and the first and last not, where a partial record
        // could slip in.
        for (int i : { 0, whole - 1, whole, 39 })
        {
            // whole - 1 is -1 when nothing was restored, and whole is 40 when everything was;
            // neither is a record.
            if (i < 0 || i > 39)
                continue;
            const auto restored = rig.engine().getPluginBank().programRecord (i)[13] == 100 + i;
            ASSERT_EQ (restored, i < whole) << "size " << size << " record " << i;
        }
        // The edit buffer comes back only once its last byte, at 5271, is there.
        ASSERT_EQ (rig.engine().getEditBuffer()[13] == 99, size >= 5272) << "size " << size;
        // The current preset comes back only with the final byte, the 5273rd.
        ASSERT_EQ (rig.engine().getCurrentSound().presetIndex(), size >= 5273 ? 6 : -1) << "size " << size;
    }

    // And the program chunk, every length: only the whole one changes the sound.
    juce::MemoryBlock program;
    source.processor->getCurrentProgramStateInformation (program);
    // Reset once: short chunks must leave it alone, and only the last length, the whole one, puts
    // the 99 back.
    rig.engine().getCurrentSound().replace (initial, InstrumentSync::Origin::sentByCaller, StoredSource {});
    for (int size = 0; size <= (int) program.getSize(); ++size)
    {
        rig.processor->setCurrentProgramStateInformation (program.getData(), size);
        ASSERT_EQ (rig.engine().getEditBuffer()[13] == 99, size == (int) program.getSize()) << "size " << size;
    }
    const auto whole = rig.engine().getEditBuffer();
    // Null pointers with sizes that would otherwise count as data: 100, and 156, the whole program
    // chunk.
    rig.processor->setStateInformation (nullptr, 100);
    rig.processor->setCurrentProgramStateInformation (nullptr, 156);
    EXPECT_EQ (rig.engine().getEditBuffer(), whole) << "no data, no change";
}

TEST (StateChunks, TheProgramChunk)
{
    ProcessorRig rig;
    auto& p = *rig.processor;
    p.setCurrentProgram (3);
    rig.engine().getPluginBank().setSingleByte (13, 42);

    juce::MemoryBlock chunk;
    p.getCurrentProgramStateInformation (chunk);
    const auto bytes = toBytes (chunk);
    // 28 header bytes and one 128-byte record: 28 + 128 = 156.
    ASSERT_EQ (bytes.size(), 156u);
    EXPECT_EQ (std::string (bytes.begin(), bytes.begin() + 28), "Ph_5MorvexSettingsVersion100");
    EXPECT_EQ (bytes[28 + 13], 42);
    EXPECT_EQ (rig.engine().getPluginBank().programRecord (3)[13], 42) << "making it stores the edit buffer";

    ProcessorRig other;
    other.processor->setCurrentProgram (5);
    // The events so far are taken, so only those from loading show below.
    other.events();
    other.processor->setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_EQ (other.engine().getEditBuffer()[13], 42);
    // The loaded 42 is also stored into program 5, the one current here.
    EXPECT_EQ (other.engine().getPluginBank().programRecord (5)[13], 42);
    EXPECT_EQ (other.events(), (std::vector<int32_t> { StateEvent::editBufferChanged }));

    // With no preset current, making or loading one touches no preset: preset 1 stays itself.
    ProcessorRig none;
    // Preset 1 as it was, to show below that neither making nor loading the chunk touches it.
    const auto polyBrass = none.engine().getPluginBank().programRecord (0);
    none.engine().getPluginBank().setSingleByte (13, 17);
    none.processor->getCurrentProgramStateInformation (chunk);
    EXPECT_EQ (toBytes (chunk)[28 + 13], 17);
    // The first rig's chunk, with its 42, loaded where no preset is current.
    none.processor->setCurrentProgramStateInformation (bytes.data(), (int) bytes.size());
    EXPECT_EQ (none.engine().getEditBuffer()[13], 42);
    EXPECT_EQ (none.engine().getPluginBank().programRecord (0), polyBrass);
    EXPECT_EQ (none.engine().getCurrentSound().presetIndex(), -1);
}

TEST (StateChunks, PresetFilesAreTheChunksAndShortOnesAreRefused)
{
    ProcessorRig source (false);
    source.engine().getPluginBank().storeProgram (4, named ("Four", 4));
    source.processor->setCurrentProgram (4);
    // The preset file and the program chunk are the same bytes.
    EXPECT_EQ (toBytes (source.processor->presetFile()), toBytes ([&] { juce::MemoryBlock c; source.processor->getCurrentProgramStateInformation (c); return c; }()));
    EXPECT_EQ (source.processor->presetBankFile().getSize(), 5273u);
    const auto preset = source.processor->presetFile();
    ASSERT_EQ (preset.getSize(), 156u);

    ProcessorRig rig (false);
    const auto before = rig.engine().getEditBuffer();
    // 28 is the header alone and 155 is one byte short of 156; each is refused with its size in
    // the message.
    for (const size_t size : { (size_t) 0, (size_t) 28, (size_t) 155 })
    {
        const auto refused = rig.processor->loadPresetFile (preset.getData(), size);
        EXPECT_TRUE (refused.failed()) << size;
        EXPECT_TRUE (refused.getErrorMessage().contains (juce::String ((int) size) + " bytes")) << refused.getErrorMessage();
    }
    EXPECT_EQ (rig.engine().getEditBuffer(), before);

    // Anything after the preset's 156 bytes is not read.
    auto longer = preset;
    longer.append ("trailing", 8);
    EXPECT_TRUE (rig.processor->loadPresetFile (longer.getData(), longer.getSize()).wasOk());
    // The 156 bytes hold preset 4 as stored, which named ("Four", 4) rebuilds.
    EXPECT_EQ (rig.engine().getEditBuffer(), named ("Four", 4));
}
