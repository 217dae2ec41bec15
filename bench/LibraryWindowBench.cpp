// The library window opened on a library a hundred times larger must open about as fast: what it
// costs to open is the window and the rows in view, not the records behind them, which the
// instance read in the background when its editor opened.
#include "BenchSupport.h"
#include "gui/librarian/Lib_Manager_Comp.h"
#include "librarian/LibraryFile.h"
#include "store/SettingsFolder.h"

namespace
{
void BM_LibraryOpen (benchmark::State& state)
{
    BenchRig rig;
    const auto bytes = LibraryFile::write (distinctRecords ((int) state.range (0)));
    rig.engine().getSettingsFolder().getChildFile (SettingsFolder::libraryFileName).replaceWithData (bytes.getData(), bytes.getSize());
    juce::Component window; // what the content's header would move
    // read as the editor opened, in the background; the window opens on what is in memory
    rig.processor->getLibrary().preloadDefaultLibrary();

    const auto openOnce = [&]
    {
        Lib_Manager_Comp content (*rig.processor, window, {});
        content.showLibrary();
        auto image = content.createComponentSnapshot (content.getLocalBounds());
        benchmark::DoNotOptimize (image.getWidth());
    };
    openOnce(); // untimed: the process's first text loads the fonts
    for (auto _ : state)
        openOnce();
}
}

BENCHMARK (BM_LibraryOpen)->Name ("BM_LibraryOpen_1000")->Arg (1000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_LibraryOpen)->Name ("BM_LibraryOpen_100000")->Arg (100000)->Unit (benchmark::kMillisecond);
