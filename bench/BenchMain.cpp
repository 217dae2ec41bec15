// Runs the whole set of benchmarks several times over, then prints every figure as a ratio against
// its limit. Both sides of a ratio are measured in each pass, close together in time, so a pass
// gives one paired ratio; the figure is the median of those, with their spread beside it. On a
// shared machine one pass can swing a ratio by a third; the median of paired passes holds still
// enough that "MISSED" means missed. The figures are for reading, not for failing a build.
#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
struct Figure
{
    double nanoseconds = 0.0;
    std::map<std::string, double> counters;
};

class RecordingReporter final : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);
        for (const auto& run : runs)
        {
            // "BM_Name/iterations:1" and the like are filed under their plain name.
            const auto name = run.benchmark_name();
            auto& figure = figures[name.substr (0, name.find ('/'))];
            figure.nanoseconds = run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier (benchmark::kNanosecond)
                                 / benchmark::GetTimeUnitMultiplier (run.time_unit);
            for (const auto& [name, counter] : run.counters)
                figure.counters[name] = counter.value;
        }
    }

    std::map<std::string, Figure> figures;
};

using Figures = std::map<std::string, Figure>;

// One figure of one pass: a value against its limit, and whether the pass's own conditions held
// (a group receive that stored every program, say).
struct Measure
{
    double value = 0.0, limit = 0.0;
    bool complete = true;
};

// A line of the report: how to read it from one pass's figures, and its goal for the ratio.
struct Line
{
    std::string what;
    const char* unit;
    enum class Goal { atMost, atLeast, report } goal;
    double bound;
    std::function<bool (const Figures&, Measure&)> measure; // false when the pass lacks the figure
};

double timeOf (const Figures& f, const std::string& name)
{
    auto it = f.find (name);
    return it == f.end() ? 0.0 : it->second.nanoseconds;
}

double counterOf (const Figures& f, const std::string& name, const char* c)
{
    auto it = f.find (name);
    if (it == f.end())
        return 0.0;
    auto ct = it->second.counters.find (c);
    return ct == it->second.counters.end() ? 0.0 : ct->second;
}

// A line comparing two benchmarks' times, in the given unit (nanoseconds divided by scale).
Line timeRatio (std::string what, std::string name, std::string against, Line::Goal goal, double bound,
                const char* unit = "ns", double scale = 1.0)
{
    return { std::move (what), unit, goal, bound, [=] (const Figures& f, Measure& m)
             {
                 m.value = timeOf (f, name) / scale;
                 m.limit = timeOf (f, against) / scale;
                 return m.value > 0.0 && m.limit > 0.0;
             } };
}

std::vector<Line> reportLines()
{
    using G = Line::Goal;
    std::vector<Line> lines;

    // Each case against the bare processor (which only clears its buffer) for reading, and the
    // MIDI cases against the bare thru processor doing the same MIDI work, which is the goal.
    lines.push_back (timeRatio ("processBlock Idle / bare", "BM_ProcessBlock_Idle", "BM_ProcessBlock_Baseline", G::atMost, 2.0));
    for (const char* label : { "ClockWhilePlaying", "HostThru32", "InstrumentToHost32" })
    {
        const std::string name = std::string ("BM_ProcessBlock_") + label;
        lines.push_back (timeRatio ("processBlock " + std::string (label) + " / bare", name, "BM_ProcessBlock_Baseline",
                                    G::report, 0.0));
        lines.push_back (timeRatio ("processBlock " + std::string (label) + " / bare thru", name,
                                    std::string ("BM_Yardstick_") + label, G::atMost, 2.0));
    }

    // A full-speed USB MIDI link carries about 1 MB/s: 159-byte dumps at about 6,289 a second.
    lines.push_back ({ "program dumps per second (10x USB MIDI)", "1/s", G::atLeast, 1.0, [] (const Figures& f, Measure& m)
                       {
                           m.value = counterOf (f, "BM_SysexDispatch", "items_per_second");
                           m.limit = 10.0 * 1.0e6 / 159.0;
                           return m.value > 0.0;
                       } });

    lines.push_back ({ "knob sweep 0..120 bytes on the wire", "bytes", G::atMost, 1.05, [] (const Figures& f, Measure& m)
                       {
                           m.value = counterOf (f, "BM_KnobSweepWireBytes", "bytes");
                           m.limit = counterOf (f, "BM_KnobSweepWireBytes", "minimum");
                           return m.value > 0.0 && m.limit > 0.0;
                       } });

    // Group receive against the instrument's own answer times (and one timeout per lost answer).
    for (const bool dropped : { false, true })
    {
        const std::string name = dropped ? "BM_GroupReceive_Dropped" : "BM_GroupReceive_WirePace";
        lines.push_back ({ dropped ? "group receive lossy / answers+timeouts" : "group receive / instrument answer time", "ms",
                           G::atMost, dropped ? 1.05 : 1.02, [name] (const Figures& f, Measure& m)
                           {
                               m.value = counterOf (f, name, "wall_ms");
                               m.limit = counterOf (f, name, "instrument_ms");
                               m.complete = counterOf (f, name, "stored") == counterOf (f, name, "expected");
                               return m.value > 0.0 && m.limit > 0.0;
                           } });
    }

    lines.push_back (timeRatio ("scan of the VST 2 module", "BM_Scan_Morvex", "BM_Scan_Bare", G::atMost, 1.1, "ms", 1.0e6));
    lines.push_back (timeRatio ("editor open and first paint", "BM_EditorOpen_Morvex", "BM_EditorOpen_Generic", G::atMost, 1.5,
                                "ms", 1.0e6));

    // The library's import against reading the same records without looking for duplicates, and
    // its rebuild at ten times the size, which a linear rebuild meets with room for the caches.
    lines.push_back (timeRatio ("library import 10,000 / plain read", "BM_LibraryImport_10000", "BM_LibraryReadOnly_10000",
                                G::atMost, 3.0, "us", 1.0e3));
    lines.push_back (timeRatio ("library import 100,000 / plain read", "BM_LibraryImport_100000", "BM_LibraryReadOnly_100000",
                                G::atMost, 3.0, "us", 1.0e3));
    lines.push_back (timeRatio ("library name keystroke 100,000 / plain name scan", "BM_LibraryFilterKeystroke", "BM_LibraryNameScan",
                                G::atMost, 3.0, "us", 1.0e3));
    lines.push_back (timeRatio ("library window open 100,000 / 1,000 records", "BM_LibraryOpen_100000", "BM_LibraryOpen_1000",
                                G::atMost, 2.0, "ms", 1.0e6));
    lines.push_back (timeRatio ("library rebuild 10,000 / 1,000 records", "BM_LibraryRebuild_10000", "BM_LibraryRebuild_1000",
                                G::atMost, 12.0, "us", 1.0e3));

    // The program history: a version kept against writing its frame's bytes to a file, and a
    // store of 100,000 versions opened with one slot listed against reading the file.
    lines.push_back (timeRatio ("history append / plain append", "BM_HistoryAppend", "BM_HistoryPlainAppend", G::atMost, 2.0,
                                "us", 1.0e3));
    lines.push_back (timeRatio ("history open 100,000 / plain read", "BM_HistoryOpen", "BM_HistoryPlainRead", G::atMost, 3.0,
                                "ms", 1.0e6));
    return lines;
}

double median (std::vector<double> v)
{
    std::sort (v.begin(), v.end());
    const auto n = v.size();
    return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}
}

int main (int argc, char** argv)
{
    // Plug-in instances write their machine-wide files: give them a home of their own.
    char home[] = "/tmp/morvex-bench-home-XXXXXX";
    if (mkdtemp (home) != nullptr)
    {
        setenv ("HOME", home, 1);
        setenv ("XDG_CONFIG_HOME", (std::string (home) + "/.config").c_str(), 1);
    }

    juce::ScopedJuceInitialiser_GUI framework;

    // Passes over the whole set: enough for a median that one disturbed pass cannot move.
    int passes = std::getenv ("MORVEX_BENCH_QUICK") != nullptr ? 3 : 5;
    if (const char* asked = std::getenv ("MORVEX_BENCH_PASSES"))
        passes = std::max (1, std::atoi (asked));

    benchmark::Initialize (&argc, argv);
    std::vector<Figures> runs;
    for (int pass = 0; pass < passes; ++pass)
    {
        std::printf ("\npass %d of %d\n", pass + 1, passes);
        RecordingReporter reporter;
        benchmark::RunSpecifiedBenchmarks (&reporter);
        runs.push_back (reporter.figures);
    }
    benchmark::Shutdown();

    std::printf ("\n%-44s %12s %12s %-6s %8s %17s  %-8s %s\n", "figure (medians of paired passes)", "value", "limit", "unit",
                 "ratio", "ratio spread", "goal", "");
    int met = 0, missed = 0;
    for (const auto& line : reportLines())
    {
        std::vector<double> values, limits, ratios;
        bool complete = true;
        for (const auto& figures : runs)
        {
            Measure m;
            if (! line.measure (figures, m))
                continue;
            values.push_back (m.value);
            limits.push_back (m.limit);
            ratios.push_back (m.value / m.limit);
            complete = complete && m.complete;
        }
        if (ratios.empty())
            continue;

        const auto ratio = median (ratios);
        const auto [lowest, highest] = std::minmax_element (ratios.begin(), ratios.end());
        char goal[16] = "report";
        bool good = true;
        if (line.goal != Line::Goal::report)
        {
            std::snprintf (goal, sizeof goal, "%s %g", line.goal == Line::Goal::atMost ? "<=" : ">=", line.bound);
            good = complete && (line.goal == Line::Goal::atMost ? ratio <= line.bound : ratio >= line.bound);
            ++(good ? met : missed);
        }
        char spread[32];
        std::snprintf (spread, sizeof spread, "%.3f..%.3f", *lowest, *highest);
        std::printf ("%-44s %12.3f %12.3f %-6s %8.3f %17s  %-8s %s\n", line.what.c_str(), median (values), median (limits),
                     line.unit, ratio, spread, goal,
                     line.goal == Line::Goal::report ? "" : good ? "met" : complete ? "MISSED" : "MISSED (a pass was incomplete)");
    }
    std::printf ("\ngoals: %d met, %d missed (medians of %d paired passes)\n", met, missed, passes);

    juce::File (home).deleteRecursively();
    return 0;
}
