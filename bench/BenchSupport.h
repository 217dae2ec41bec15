#pragma once

#include "librarian/LibraryModel.h"
#include "midi/MidiDevices.h"
#include "support/FaultyProphet.h"
#include "plugin/MorvexAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

/** A processor wired to the simulated instrument, in a settings folder of its own. */
struct BenchRig
{
    BenchRig()
    {
        devices->addVirtualDevice (instrument);
        instrument->setLogging (false);
        processor = std::make_unique<MorvexAudioProcessor> (devices, folder);
        processor->getEngine().selectOutputPort (1);
        processor->getEngine().selectInputPort (1);
    }

    ~BenchRig()
    {
        processor.reset();
        folder.deleteRecursively();
    }

    MidiCntrState& engine() { return processor->getEngine(); }

    juce::File folder = juce::File::createTempFile ("morvex-bench");
    std::shared_ptr<FaultyProphet> instrument = std::make_shared<FaultyProphet>();
    std::shared_ptr<MidiDevices> devices = std::make_shared<MidiDevices> (false);
    std::unique_ptr<MorvexAudioProcessor> processor;
};

/** `count` records no two alike, named "Program n" and spread over the 20 named categories, as a
    library a musician gathered over years might hold. */
inline std::vector<ProgramSysex::Record> distinctRecords (int count)
{
    std::vector<ProgramSysex::Record> records ((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        auto& r = records[(size_t) i];
        for (size_t b = 0; b < r.size(); ++b)
            r[b] = (uint8_t) ((b * 11 + (size_t) i) & 0x7F);
        char name[17];
        std::snprintf (name, sizeof name, "Program %-8d", i);
        std::memcpy (r.data() + LibraryModel::nameOffset, name, (size_t) LibraryModel::nameLength);
        std::memcpy (r.data() + 100, &i, sizeof (i)); // past the name and the category
        r[LibraryModel::categoryOffset] = (uint8_t) (i % 20);
    }
    return records;
}
