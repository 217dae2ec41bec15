// The program history: keeping a version must cost little more than writing its bytes, and a
// store of 100,000 versions must open and list a slot about as fast as its file can be read.
#include "librarian/ProgramHistory.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int storeSize = 100000;

ProgramSysex::Record recordNumbered (int n)
{
    ProgramSysex::Record r {};
    for (size_t b = 0; b < r.size(); ++b)
        r[b] = (uint8_t) ((b * 13 + (size_t) n) & 0x7F);
    r[100] = (uint8_t) (n & 0x7F);
    r[101] = (uint8_t) ((n >> 7) & 0x7F);
    r[102] = (uint8_t) ((n >> 14) & 0x7F);
    return r;
}

juce::File benchFile (const char* name)
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (juce::String ("morvex-bench-") + name);
}

/** A store of 100,000 versions over the 400 slots, written once for the whole run. */
const juce::File& bigStore()
{
    static const auto file = []
    {
        const auto f = benchFile ("history-100000.dat");
        auto bytes = ProgramHistory::header();
        for (int i = 0; i < storeSize; ++i)
        {
            const auto r = recordNumbered (i);
            ProgramHistory::Entry e;
            e.id = (uint32_t) i + 1;
            e.slot = i % ProgramHistory::numSlots;
            e.time = 1765600000000 + i;
            e.record = r.data();
            ProgramHistory::frame (e, bytes);
        }
        f.replaceWithData (bytes.getData(), bytes.getSize());
        return f;
    }();
    return file;
}

void BM_HistoryAppend (benchmark::State& state)
{
    const auto file = benchFile ("history-append.dat");
    file.deleteFile();
    ProgramHistory history (file);
    history.refresh();
    int n = 0;
    for (auto _ : state)
    {
        if (history.record ({ { n % ProgramHistory::numSlots, recordNumbered (n) } }, ProgramHistory::Origin::received, n).size() != 1)
        {
            state.SkipWithError ("a version was not kept");
            break;
        }
        ++n;
    }
    file.deleteFile();
}
BENCHMARK (BM_HistoryAppend)->Unit (benchmark::kMicrosecond);

// The yardstick: the same frame's bytes appended to a file, opened and closed each time.
void BM_HistoryPlainAppend (benchmark::State& state)
{
    const auto file = benchFile ("plain-append.dat");
    file.deleteFile();
    int n = 0;
    for (auto _ : state)
    {
        const auto r = recordNumbered (n);
        ProgramHistory::Entry e;
        e.id = (uint32_t) ++n;
        e.record = r.data();
        juce::MemoryBlock bytes;
        ProgramHistory::frame (e, bytes);
        juce::FileOutputStream out (file);
        out.write (bytes.getData(), bytes.getSize());
        out.flush();
    }
    file.deleteFile();
}
BENCHMARK (BM_HistoryPlainAppend)->Unit (benchmark::kMicrosecond);

void BM_HistoryOpen (benchmark::State& state)
{
    const auto& file = bigStore();
    for (auto _ : state)
    {
        ProgramHistory history (file);
        if (! history.refresh() || history.numVersions() != (size_t) storeSize)
        {
            state.SkipWithError ("the store did not read whole");
            break;
        }
        const auto slot = history.historyOf (7);
        benchmark::DoNotOptimize (slot.data());
    }
}
BENCHMARK (BM_HistoryOpen)->Unit (benchmark::kMillisecond);

// The yardstick: the same file read into memory.
void BM_HistoryPlainRead (benchmark::State& state)
{
    const auto& file = bigStore();
    for (auto _ : state)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        benchmark::DoNotOptimize (bytes.getData());
    }
}
BENCHMARK (BM_HistoryPlainRead)->Unit (benchmark::kMillisecond);
}
