/*
 * Lays out and reads back the host's two state chunks. A bank chunk holds its key, every preset
 * record, the edited sound's record and one current-preset byte. A program chunk holds its key and
 * then one record. The readers take what the given size fully covers and leave the rest of the
 * target as it was, so a truncated chunk restores only the records it holds whole.
 */
#include "store/PluginChunks.h"

#include <cstring>

namespace PluginChunks
{
namespace
{
const char bankKey[] = "Ph_5MorvexBankVersion100";
const char programKey[] = "Ph_5MorvexSettingsVersion100";
constexpr auto recordSize = Bank_Program::recordSize;

ProgramSysex::Record recordAt (const uint8_t* bytes)
{
    ProgramSysex::Record record {};
    // The caller must make sure bytes holds at least a whole record.
    std::memcpy (record.data(), bytes, record.size());
    return record;
}
}

juce::MemoryBlock makeBank (const Bank_Program& presets, const ProgramSysex::Record& sound, int currentPreset)
{
    juce::MemoryBlock chunk;
    juce::MemoryOutputStream out (chunk, false);
    out.write (bankKey, bankKeySize);
    for (int i = 0; i < numPrograms; ++i)
        out.write (presets.programRecord (i).data(), recordSize);
    out.write (sound.data(), recordSize);
    // Any number outside 0 to numPrograms - 1, such as -1, is written as noPreset.
    out.writeByte ((char) (juce::isPositiveAndBelow (currentPreset, numPrograms) ? currentPreset : noPreset));
    out.flush();
    return chunk;
}

int restorePresets (const void* data, size_t size, Bank_Program& bank)
{
    if (data == nullptr)
        return 0;

    const auto* bytes = static_cast<const uint8_t*> (data);
    int restored = 0;
    for (; restored < numPrograms; ++restored)
    {
        const auto offset = (size_t) (bankKeySize + recordSize * restored);
        // A chunk that covers three whole records restores presets 0 to 2 and returns 3, leaving
        // the later presets unchanged.
        if (offset + (size_t) recordSize > size)
            break;
        bank.storeProgram (restored, bytes + offset, (size_t) recordSize);
    }
    return restored;
}

bool restorePresetBankFile (const void* data, size_t size, Bank_Program& bank)
{
    if (data == nullptr || size < (size_t) editBufferOffset)
        return false;
    // A file is accepted only if every preset was restored; a shorter one may still have
    // overwritten the presets it held.
    return restorePresets (data, size, bank) == numPrograms;
}

Recall restoreBank (const void* data, size_t size, Bank_Program& bank)
{
    Recall recall;
    recall.presetsRestored = restorePresets (data, size, bank);
    // With no data the rest of the recall keeps its defaults.
    if (data == nullptr)
        return recall;

    const auto* bytes = static_cast<const uint8_t*> (data);
    if (size >= (size_t) (editBufferOffset + recordSize))
        recall.editBuffer = recordAt (bytes + editBufferOffset);

    // Any byte but a preset's number (255, or a value no version wrote) means none is current.
    if (size >= (size_t) bankChunkSize)
        recall.currentPreset = bytes[currentPresetOffset] < numPrograms ? (int) bytes[currentPresetOffset] : -1;

    return recall;
}

juce::MemoryBlock programChunk (const ProgramSysex::Record& record)
{
    juce::MemoryBlock chunk (programKey, (size_t) programKeySize);
    chunk.append (record.data(), record.size());
    return chunk;
}

std::optional<ProgramSysex::Record> programOf (const void* data, size_t size)
{
    if (data == nullptr || size < (size_t) programChunkSize)
        return std::nullopt;

    // The key bytes are not compared here; only the size is checked.
    return recordAt (static_cast<const uint8_t*> (data) + programKeySize);
}

bool isBank (const void* data, size_t size)
{
    // Only the key at the start is compared, not the chunk's length.
    return data != nullptr && size >= (size_t) bankKeySize && std::memcmp (data, bankKey, (size_t) bankKeySize) == 0;
}
}
