#include "HostedPluginChecks.h"

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <algorithm>
#include <dlfcn.h>
#include <limits>

namespace
{
class Vst2Plugin : public HostedPluginTest
{
protected:
    std::unique_ptr<juce::AudioPluginFormat> makeFormat() const override { return std::make_unique<juce::VSTPluginFormat>(); }
    juce::String pluginPath() const override { return MORVEX_VST2_PLUGIN; }
};

/** The plug-in's own interface behind the host's wrapper. */
AEffect* effectOf (juce::AudioPluginInstance& instance)
{
    struct Effect final : juce::ExtensionsVisitor
    {
        void visitVSTClient (const VSTClient& client) override { effect = static_cast<AEffect*> (client.getAEffectPtr()); }
        AEffect* effect = nullptr;
    } visitor;
    instance.getExtensions (visitor);
    return visitor.effect;
}

/** A list of events as a host hands it over: the count, a word, then the pointers. */
struct EventList
{
    VstInt32 numEvents = 0;
    VstIntPtr reserved = 0;
    std::array<VstEvent*, 32> events {};
};
}

TEST_F (Vst2Plugin, ShowsItsIdentityToTheHost)    { checkIdentity(); }
TEST_F (Vst2Plugin, OutputsSilenceWhateverComesIn) { checkNoiseInSilenceOut(); }
TEST_F (Vst2Plugin, EditorOpensAndCloses)          { checkEditorOpensAndCloses(); }
TEST_F (Vst2Plugin, ParametersAndPrograms)         { checkParametersAndPrograms(); }
TEST_F (Vst2Plugin, StateSurvivesTheProject)       { checkStateRoundTrip(); }
TEST_F (Vst2Plugin, AutomationReachesTheInstrument) { checkAutomationReachesTheInstrument(); }
TEST_F (Vst2Plugin, TheInstrumentsNotesReachTheHost) { checkTheInstrumentsNotesReachTheHost(); }

TEST (Vst2Module, ExportsTheEntryPointHostsLookFor)
{
    auto* module = dlopen (MORVEX_VST2_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (module, nullptr) << dlerror();
    EXPECT_NE (dlsym (module, "VSTPluginMain"), nullptr);
    dlclose (module);
}
TEST_F (Vst2Plugin, EveryParameterSurvivesTheProject) { checkEveryParameterSurvivesTheProject(); }
TEST_F (Vst2Plugin, APresetShowsItsValues)            { checkAPresetShowsItsValues(); }

// A host built on the original interface reads the pins' flags: one active stereo pair out.
TEST_F (Vst2Plugin, ReportsOneActiveStereoOutputPair)
{
    auto* effect = effectOf (*hosted.instance);
    ASSERT_NE (effect, nullptr);
    EXPECT_EQ (effect->numOutputs, 2);

    // Active both; the left one says it begins a stereo pair.
    const int expected[] = { kVstPinIsActive | kVstPinIsStereo, kVstPinIsActive };
    for (int pin = 0; pin < 2; ++pin)
    {
        VstPinProperties properties {};
        ASSERT_EQ (effect->dispatcher (effect, effGetOutputProperties, pin, 0, &properties, 0.0f), 1) << pin;
        EXPECT_EQ (properties.flags & (kVstPinIsActive | kVstPinIsStereo), expected[pin]) << pin;
    }
    EXPECT_EQ ((int) kVstPinIsActive, 1);
    EXPECT_EQ ((int) kVstPinIsStereo, 2);
    EXPECT_EQ ((int) kVstPinUseSpeaker, 4);
}

// A host that hands the plug-in whatever it likes, straight through the interface: events of no
// bytes and no data, SysEx of negative length, cut short or never ended, MIDI with wild bytes;
// impossible parameter values and indexes, program numbers out of range, damaged chunks. The
// plug-in holds, and what it gives back is still a state any host can save and restore.
TEST_F (Vst2Plugin, HoldsAgainstAHostileHost)
{
    auto* effect = effectOf (*hosted.instance);
    ASSERT_NE (effect, nullptr);
    const auto dispatch = [effect] (int opcode, int index, VstIntPtr value, void* ptr, float opt)
    {
        return effect->dispatcher (effect, opcode, index, value, ptr, opt);
    };
    dispatch (effSetSampleRate, 0, 0, nullptr, 48000.0f);
    dispatch (effSetBlockSize, 0, 512, nullptr, 0.0f);
    dispatch (effMainsChanged, 0, 1, nullptr, 0.0f);

    char request[] = { (char) 0xF0, 0x01, 0x32, 0x06, (char) 0xF7 };
    char cut[] = { (char) 0xF0, 0x01, 0x32 };
    char wild[] = { (char) 0xF7, (char) 0xFF, (char) 0xF0, 0x7F, (char) 0x80 };
    const struct { VstIntPtr length; char* data; } sysex[] = {
        { 0, nullptr }, { 0, request }, { -5, request }, { -1, nullptr }, { 3, cut }, { 5, wild }, { 5, request } };
    const unsigned char midi[][4] = { { 0x90, 60, 100, 0 }, { 0xF7, 0xF0, 0xFF, 0xFF }, { 0xB0, 0xFF, 0x80, 0x7F },
                                      { 0x00, 0x00, 0x00, 0x00 }, { 0xFF, 0x00, 0x00, 0x00 }, { 0x80, 60, 0, 0 } };

    std::vector<VstMidiSysexEvent> sysexEvents (std::size (sysex));
    std::vector<VstMidiEvent> midiEvents (std::size (midi));
    EventList list;
    for (size_t i = 0; i < std::size (sysex); ++i)
    {
        auto& e = sysexEvents[i];
        e.type = kVstSysExType;
        e.byteSize = sizeof (VstMidiSysexEvent);
        e.deltaFrames = (VstInt32) (i * 60);
        e.dumpBytes = sysex[i].length;
        e.sysexDump = sysex[i].data;
        list.events[(size_t) list.numEvents++] = reinterpret_cast<VstEvent*> (&e);
    }
    for (size_t i = 0; i < std::size (midi); ++i)
    {
        auto& e = midiEvents[i];
        e.type = kVstMidiType;
        e.byteSize = sizeof (VstMidiEvent);
        e.deltaFrames = i == 0 ? -100 : (VstInt32) (i * 1000); // before the block, and far past it
        std::copy_n (midi[i], 4, e.midiData);
        list.events[(size_t) list.numEvents++] = reinterpret_cast<VstEvent*> (&e);
    }

    std::vector<float> left (512), right (512);
    float* outputs[] = { left.data(), right.data() };
    const auto processBlock = [&]
    {
        std::fill (left.begin(), left.end(), 0.5f);
        effect->processReplacing (effect, nullptr, outputs, 512);
    };

    dispatch (effProcessEvents, 0, 0, &list, 0.0f);
    processBlock();

    const float values[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), -1.0e9f, 1.0e9f, -0.0f, 1.0000001f };
    for (const int index : { -1, 0, 19, 58, 59, 1000 })
        for (const auto value : values)
            effect->setParameter (effect, index, value);
    for (const int program : { -1, 40, 1 << 30 })
        dispatch (effSetProgram, 0, program, nullptr, 0.0f);
    for (const int index : { -1, 40, 1 << 30 })
    {
        char name[64] = "Hostile";
        dispatch (effSetProgramName, index, 0, name, 0.0f);
        dispatch (effGetProgramNameIndexed, index, 0, name, 0.0f);
    }

    // chunks: none, empty, a few bytes, the key alone, random bytes of a bank's length, a bank cut
    std::vector<char> bank (5273);
    juce::Random random (7);
    for (auto& b : bank)
        b = (char) random.nextInt (256);
    const juce::String key ("Ph_5MorvexBankVersion100");
    for (const bool isPreset : { false, true })
        for (const auto size : { 0, 1, 24, 156, 5000, 5273 })
        {
            auto copy = bank;
            if (size >= 24)
                std::memcpy (copy.data(), key.toRawUTF8(), 24);
            dispatch (effSetChunk, isPreset ? 1 : 0, size, size == 0 ? nullptr : copy.data(), 0.0f);
        }

    dispatch (effProcessEvents, 0, 0, &list, 0.0f);
    processBlock();

    // what the host sees now: values in range, silence, and a state of the documented length
    for (int h = 0; h < 59; ++h)
    {
        const auto v = effect->getParameter (effect, h);
        EXPECT_TRUE (v >= 0.0f && v <= 1.0f) << h << ": " << v;
    }
    EXPECT_EQ (*std::max_element (left.begin(), left.end()), 0.0f);
    void* chunk = nullptr;
    const auto size = dispatch (effGetChunk, 0, 0, &chunk, 0.0f);
    ASSERT_EQ (size, 5273);
    ASSERT_NE (chunk, nullptr);
    EXPECT_EQ (std::string (static_cast<const char*> (chunk), 24), "Ph_5MorvexBankVersion100");
    const auto program = dispatch (effGetProgram, 0, 0, nullptr, 0.0f);
    EXPECT_TRUE (program >= 0 && program < 40) << program;
    dispatch (effMainsChanged, 0, 0, nullptr, 0.0f);
}
