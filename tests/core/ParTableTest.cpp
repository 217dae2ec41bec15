/*
 * Checks ParTable's fixed tables against known values: the map between host parameter indices and
 * parameter rows, the host ids, the NRPN numbers, per-row names, sections, ranges and display
 * formats, and the control and section geometry that buildLayout and buildSections fill in. Every
 * lookup outside the table is expected to read zero or an empty string. Value limiting and the
 * initial record with its out-of-range correction are checked case by case.
 */
#include "model/ParTable.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

TEST (ParTable, HostMapIsABijectionOnItsFiftyNineEntries)
{
    const ParTable table;
    std::set<int> params;

    // Each host index maps to a distinct parameter, and that parameter maps back to the same host.
    // insert returning false marks a repeat.
    for (int h = 0; h < ParTable::numHostParameters; ++h)
    {
        const auto p = table.getParamOfHost (h);
        EXPECT_TRUE (params.insert (p).second) << "host " << h << " maps to parameter " << p << " twice";
        EXPECT_EQ (table.getHostOfParam (p), h) << "parameter " << p;
        EXPECT_FALSE (table.getHostName (h).isEmpty()) << "host " << h;
    }

    EXPECT_EQ (table.getParamOfHost (0), 100);
    EXPECT_EQ (table.getHostName (0), "PROGRAM");
    EXPECT_EQ (table.getHostName (21), "FILTER FLT KEYBOARD");
    EXPECT_EQ (table.getHostName (58), "UNISON ASSIGN");

    // Parameters 0 to 54 take hosts 2 to 56. Parameter 19, for example, is host 21, "FILTER FLT
    // KEYBOARD".
    for (int p = 0; p <= 54; ++p)
        EXPECT_EQ (table.getHostOfParam (p), p + 2) << "parameter " << p;

    // Parameters without a host parameter read 0, like the program selector.
    for (int p : { 55, 62, 63, 65, 85, 88, 90, 93, 127, 200, -1 })
        EXPECT_EQ (table.getHostOfParam (p), 0) << "parameter " << p;

    // Host 0 maps to parameter 100, and getHostOfParam (100) returning 0 reads the same as "no
    // host". So only 58 of the 59 host parameters are counted here.
    int mapped = 0;
    for (int p = 0; p < 256; ++p)
        mapped += table.getHostOfParam (p) != 0 ? 1 : 0;
    EXPECT_EQ (mapped, 58);
}

// Hosts store these in their projects (LV2 as symbols): the list is fixed from here on.
TEST (ParTable, HostIdsAreStableSymbolsMadeFromTheNames)
{
    // Each id is its host name in lower case with spaces turned into underscores, for example
    // "FILTER FLT KEYBOARD" becomes "filter_flt_keyboard".
    const char* const expected[] = {
        "program", "volume", "osc_a_freq", "osc_b_freq", "osc_b_fine", "osc_a_sh_saw", "osc_a_sh_pulse",
        "osc_b_sh_saw", "osc_b_sh_trian", "osc_b_sh_pulse", "osc_a_pulse_wth", "osc_b_pulse_wth", "osc_sync",
        "osc_b_low_freq", "osc_b_keyboard", "glide_rate", "osc_a_mix", "osc_b_mix", "noise", "filter_cutoff",
        "filter_resonance", "filter_flt_keyboard", "filter_rev", "lfo_frequency", "lfo_init_amnt", "lfo_shape_saw",
        "lfo_shape_tri", "lfo_shape_sqr", "wheel_src_mix", "wheel_freq_a", "wheel_freq_b", "wheel_pw_a",
        "wheel_pw_b", "wheel_filter", "poly_filt_amt", "poly_osc_b", "poly_freq_a", "poly_pw_a", "poly_filter",
        "vintage", "aftch_filter", "aftch_lfo", "filter_env_amnt", "velocity_filter", "velocity_amp",
        "filter_attack", "amp_attack", "filter_decay", "amp_decay", "filter_sustain", "amp_sustain",
        "filter_release", "amp_release", "release_sw", "unison", "voice_count", "detune", "p_b_range", "unison_assign"
    };
    // Ties the length of this list to numHostParameters at compile time, so a host added or
    // removed fails the build until the list matches.
    static_assert (std::size (expected) == ParTable::numHostParameters);

    const ParTable table;
    for (int h = 0; h < ParTable::numHostParameters; ++h)
        EXPECT_EQ (table.getHostId (h), expected[h]) << table.getHostName (h);
    // Index 59 is one past the last host, so its id is empty.
    EXPECT_EQ (table.getHostId (59), juce::String());
}

TEST (ParTable, NrpnNumbersAreParameterIndicesBelowOneHundred)
{
    const ParTable table;
    for (int i = 0; i < 100; ++i)
    {
        EXPECT_EQ (table.getNrpnOfParam (i), i);
        EXPECT_EQ (table.getParamOfNrpn (i), i);
    }

    // NRPN numbers from 100 up, and negative ones, all read as parameter 0.
    for (int n : { 100, 127, 1024, 16383, -5 })
        EXPECT_EQ (table.getParamOfNrpn (n), 0) << "NRPN " << n;
}

TEST (ParTable, LookupsBeyondTheTableReadZero)
{
    const ParTable table;
    // Row 100, the program selector, allows up to 399, more than any byte can hold.
    EXPECT_EQ (table.getMaximum (100), 399.0f);
    EXPECT_EQ (table.getMaximum (63), 0.0f);
    EXPECT_EQ (table.getMaximum (127), 0.0f);
    EXPECT_EQ (table.getMaximum (130), 0.0f);
    EXPECT_EQ (table.getMaximum (-1), 0.0f);

    for (int p : { 128, 255, 256, 100000, -1 })
    {
        EXPECT_EQ (table.getName (p), juce::String()) << p;
        EXPECT_EQ (table.getSection (p), 0) << p;
        EXPECT_EQ (table.getDisplayFormat (p), 0) << p;
        EXPECT_EQ (table.getMinimum (p), 0) << p;
        EXPECT_EQ (table.getHostName (p), juce::String()) << p;
        EXPECT_EQ (table.getParamOfHost (p), 0) << p;
    }
}

TEST (ParTable, RowsThatAreEasyToGetWrong)
{
    const ParTable table;
    EXPECT_EQ (table.getSection (85), 0);          // Q COMP: a switch layout, but not on the panel
    EXPECT_EQ (table.getName (93), "LINKED PROG L"); // the category byte, named like row 91
    EXPECT_EQ (table.getName (91), "LINKED PROG L");
    EXPECT_EQ (table.getMinimum (65), 20);
    EXPECT_EQ (table.getMaximum (89), 127.0f);
    EXPECT_EQ (table.getDisplayFormat (0), 13);
    EXPECT_EQ (table.getDisplayFormat (2), 21);
    EXPECT_EQ (table.getDisplayFormat (19), 70);
    EXPECT_EQ (table.getDisplayFormat (53), 20);
    EXPECT_EQ (table.getSection (55), 18);
    EXPECT_EQ (table.getSection (86), 17);
    EXPECT_EQ (table.getSection (87), 9);

    // Section membership, as the panel builds its controls from it.
    const std::map<int, std::vector<int>> sections = {
        { 1, { 0, 3, 4, 8, 10 } },   { 2, { 1, 2, 5, 6, 7, 9, 11, 12 } }, { 3, { 44, 46, 48, 50 } },
        { 4, { 14, 15, 16 } },       { 5, { 32, 33, 34, 35, 36 } },      { 6, { 26, 27, 28, 29, 30, 31 } },
        { 7, { 21, 22, 23, 24, 25 } }, { 8, { 13 } },                    { 9, { 52, 53, 54, 87 } },
        { 10, { 37 } },              { 11, { 17, 18, 19, 20, 40 } },     { 12, { 43, 45, 47, 49 } },
        { 13, { 51, 89 } },          { 14, { 38, 39, 41, 42 } },         { 17, { 86, 90, 91, 92, 93 } },
        { 18, { 55, 56, 57, 58, 59, 60, 61, 62 } } };

    // Rows are visited in ascending order and pushed in that order, so comparing the maps checks
    // both which rows each section holds and their order. Sections 15 and 16 have no rows.
    std::map<int, std::vector<int>> found;
    for (int p = 0; p < ParTable::numRows; ++p)
        if (table.getSection (p) != 0)
            found[table.getSection (p)].push_back (p);
    EXPECT_EQ (found, sections);
}

TEST (ParTable, EditsAreLimitedToTheRowsRange)
{
    const ParTable table;
    const struct { int parameter, asked, result; } cases[] = {
        { 65, 10, 20 }, { 53, 9, 6 }, { 19, 3, 2 }, { 17, 121, 120 }, { 17, -4, 0 }, { 17, 64, 64 },
        { 100, 400, 399 }, { 63, 5, 0 }, { 3, 1, 1 },
    };

    // Values are clamped to the row's minimum and maximum: row 65 lifts 10 to 20, row 17 keeps 64
    // and clamps 121 to 120 and -4 to 0, and row 63, which has no range, gives 0.
    for (const auto& c : cases)
        EXPECT_EQ (table.limitValue (c.parameter, c.asked), c.result) << "parameter " << c.parameter << " to " << c.asked;
}

TEST (ParTable, LayoutAndSectionsAppearWhenBuiltAndRebuildIdentically)
{
    ParTable table;
    // Before buildLayout, control kinds and section positions read 0.
    EXPECT_EQ (table.getControlKind (0), 0);
    EXPECT_EQ (table.getSectionX (1), 0);

    // Building twice must give the same result as building once.
    table.buildLayout();
    table.buildLayout();
    EXPECT_EQ (table.getControlKind (0), ParTable::knob);
    EXPECT_EQ (table.getControlKind (53), ParTable::noControl);
    EXPECT_EQ (table.getControlKind (85), ParTable::pushSwitch);
    EXPECT_EQ (table.getControlKind (128), 0);
    // getY returns an unsigned 16-bit value, so 65504 is -32 (65536 - 32) when read as int16_t,
    // and 65520 is -16.
    EXPECT_EQ (table.getY (53), 65504);
    EXPECT_EQ (table.getY (63), 65520);
    EXPECT_EQ ((int16_t) table.getY (53), -32);

    const struct { int p, kind, x, y, w, h; } rows[] = {
        { 2, 3, 110, 12, 66, 60 },     { 19, 111, 338, 29, 26, 35 }, { 20, 110, 26, 29, 26, 35 },
        { 38, 102, 104, 29, 13, 35 },  { 42, 104, 36, 29, 13, 35 },  { 89, 3, 160, 12, 66, 60 },
        { 86, 65535, 0, 65504, 36, 36 }, { 100, 65535, 0, 65520, 0, 0 },
    };
    for (const auto& r : rows)
    {
        EXPECT_EQ (table.getControlKind (r.p), r.kind) << r.p;
        EXPECT_EQ (table.getX (r.p), r.x) << r.p;
        EXPECT_EQ (table.getY (r.p), r.y) << r.p;
        EXPECT_EQ (table.getWidth (r.p), r.w) << r.p;
        EXPECT_EQ (table.getHeight (r.p), r.h) << r.p;
    }

    // As with the layout, building sections twice must equal building once. Sections 17, 29 and 30
    // end up with zero width, and section 16 sits at a negative x.
    table.buildSections();
    table.buildSections();
    EXPECT_EQ (table.getSectionX (1), 351);
    EXPECT_EQ (table.getSectionY (3), 122);
    EXPECT_EQ (table.getSectionWidth (15), 856);
    EXPECT_EQ (table.getSectionHeight (8), 96);
    EXPECT_EQ (table.getSectionX (16), -1375);
    EXPECT_EQ (table.getSectionWidth (17), 0);
    EXPECT_EQ (table.getSectionWidth (29), 0);
    EXPECT_EQ (table.getSectionWidth (30), 0);
}

TEST (ParTable, InitialRecordHoldsTheBasicProgram)
{
    const auto& record = ParTable::initialRecord();
    // Bytes 65 to 84 hold the 20-character name, padded with spaces.
    const std::string name (record.begin() + 65, record.begin() + 85);
    EXPECT_EQ (name, "Basic Program       ");

    const struct { int p, v; } bytes[] = {
        { 0, 48 }, { 2, 0 }, { 3, 1 }, { 8, 63 }, { 14, 127 }, { 17, 127 }, { 20, 1 }, { 21, 86 }, { 24, 1 },
        { 27, 1 }, { 45, 29 }, { 47, 100 }, { 49, 16 }, { 51, 1 }, { 55, 127 }, { 62, 127 }, { 63, 127 },
        { 64, 127 }, { 86, 6 }, { 88, 127 }, { 89, 0 }, { 93, 0 }, { 94, 0 }, { 127, 0 },
    };
    for (const auto& b : bytes)
        EXPECT_EQ (record[(size_t) b.p], b.v) << "byte " << b.p;
}

TEST (ParTable, BytesNoParameterHoldsAreSetToTheMaximumAndTheRestKept)
{
    const struct { const char* what; int p, byte, kept; int corrected; } cases[] = {
        { "a knob above 127", 17, 250, 120, 1 },
        { "a knob at 127, as the instrument's own programs hold", 17, 127, 127, 0 },
        { "a switch", 51, 128, 1, 1 },
        { "a name character", 65, 200, 127, 1 },
        { "a byte no parameter uses", 63, 200, 200, 0 },
    };
    // correctOutOfRange returns how many bytes it changed. In these cases only bytes above 127 at
    // places a parameter or name uses are changed, and each is set to that row's maximum: 250 on
    // row 17 becomes 120, 128 on switch row 51 becomes 1, and 200 on name byte 65 becomes 127. Row
    // 17 at 127 is above its maximum of 120 but is kept, and byte 63 belongs to no parameter, so
    // it keeps 200.
    for (const auto& c : cases)
    {
        auto record = ParTable::initialRecord();
        record[(size_t) c.p] = (uint8_t) c.byte;
        EXPECT_EQ (ParTable::correctOutOfRange (record), c.corrected) << c.what;
        EXPECT_EQ (record[(size_t) c.p], c.kept) << c.what;
    }
}
