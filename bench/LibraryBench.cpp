// The program library at sizes far beyond a hand-kept collection: an import must stay close to the
// cost of merely reading the file, rebuilding the list must grow with the library, no faster, and
// a keystroke in the name field must cost little more than looking at every name once.
#include "BenchSupport.h"
#include "librarian/LibraryFile.h"
#include "librarian/LibraryModel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string>

namespace
{
const juce::MemoryBlock& importFile (int size)
{
    static std::map<int, juce::MemoryBlock> files;
    auto& file = files[size];
    if (file.isEmpty())
        file = LibraryFile::write (distinctRecords (size));
    return file;
}

// No default file is read, so none is written when the model goes.
juce::File nowhere() { return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("morvex-bench-unused.p5_l"); }

void BM_LibraryImport (benchmark::State& state)
{
    const auto size = (int) state.range (0);
    const auto& file = importFile (size);
    for (auto _ : state)
    {
        LibraryModel model (nowhere());
        if (model.loadLibraryFile (file.getData(), file.getSize(), ProgramFile::Form::own) != LibraryModel::Merge::replaced
            || model.size() != size)
        {
            state.SkipWithError ("the import lost records");
            return;
        }
        benchmark::DoNotOptimize (model.records().data());
    }
}
BENCHMARK (BM_LibraryImport)->Name ("BM_LibraryImport_10000")->Arg (10000)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_LibraryImport)->Name ("BM_LibraryImport_100000")->Arg (100000)->Unit (benchmark::kMicrosecond);

// The yardstick: the same file's records read as they are, no duplicates looked for.
void BM_LibraryReadOnly (benchmark::State& state)
{
    const auto& file = importFile ((int) state.range (0));
    for (auto _ : state)
    {
        auto records = LibraryFile::read (file.getData(), file.getSize());
        benchmark::DoNotOptimize (records.data());
    }
}
BENCHMARK (BM_LibraryReadOnly)->Name ("BM_LibraryReadOnly_10000")->Arg (10000)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_LibraryReadOnly)->Name ("BM_LibraryReadOnly_100000")->Arg (100000)->Unit (benchmark::kMicrosecond);

// Two texts typed in turn, neither holding the other, so each keystroke looks at every name again:
// the worst a keystroke in the name field costs.
constexpr int filterSize = 100000;
const char* const filterTexts[] = { "ram 4", "RAM 7" };

void BM_LibraryFilterKeystroke (benchmark::State& state)
{
    LibraryModel model (nowhere());
    model.loadGroupFile (distinctRecords (filterSize));
    size_t k = 0;
    for (auto _ : state)
    {
        model.setNameFilter (filterTexts[k++ % 2]);
        benchmark::DoNotOptimize (model.view().data());
    }
}
BENCHMARK (BM_LibraryFilterKeystroke)->Unit (benchmark::kMicrosecond);

// The yardstick: the same names read from the records and searched for the same text in any case.
void BM_LibraryNameScan (benchmark::State& state)
{
    const auto records = distinctRecords (filterSize);
    size_t k = 0;
    for (auto _ : state)
    {
        const std::string text = juce::String (filterTexts[k++ % 2]).toLowerCase().toStdString();
        const auto same = [] (char a, char b) { return std::tolower ((unsigned char) a) == b; };
        int found = 0;
        for (const auto& r : records)
        {
            const auto* name = reinterpret_cast<const char*> (r.data()) + LibraryModel::nameOffset;
            found += std::search (name, name + LibraryModel::nameLength, text.begin(), text.end(), same) != name + LibraryModel::nameLength ? 1 : 0;
        }
        benchmark::DoNotOptimize (found);
    }
}
BENCHMARK (BM_LibraryNameScan)->Unit (benchmark::kMicrosecond);

// Choosing a category rebuilds the rows (one category shown) and every count.
void BM_LibraryRebuild (benchmark::State& state)
{
    LibraryModel model (nowhere());
    model.loadGroupFile (distinctRecords ((int) state.range (0)));
    int cell = 0;
    for (auto _ : state)
    {
        model.chooseCell (cell);
        cell = (cell + 1) % LibraryModel::chooserCategories;
        benchmark::DoNotOptimize (model.view().data());
    }
}
BENCHMARK (BM_LibraryRebuild)->Name ("BM_LibraryRebuild_1000")->Arg (1000)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_LibraryRebuild)->Name ("BM_LibraryRebuild_10000")->Arg (10000)->Unit (benchmark::kMicrosecond);
}
