/*
 * Holds the settings as 400 per-byte atomics; fromFileBytes copies a file's bytes over the
 * constructor's defaults and then applies the read rules, and getInt and setInt pack big-endian
 * 32-bit fields.
 */
#include "store/SettingsBlock.h"

SettingsBlock::SettingsBlock()
{
    // Every byte is zeroed before the defaults are set, so a block made only by the constructor
    // keeps channel 0 and no latency marker until the read rules run.
    for (auto& byte : data)
        byte.store (0, std::memory_order_relaxed);

    put (0, 255);
    put (1, 255);
    put (2, 255);
    put (3, 100);
    setInt (editorScaleOffset, 1000);
    setInt (keyboardScaleOffset, 1);
    put (keyBaseNoteOffset, firstBaseNote);
    put (keyVelocityOffset, 100);
}

SettingsBlock& SettingsBlock::operator= (const SettingsBlock& other) noexcept
{
    // The copy is made byte by byte, so a reader on another thread may see some bytes old and some
    // new.
    for (int i = 0; i < size; ++i)
        put (i, other.at (i));
    return *this;
}

std::array<uint8_t, SettingsBlock::size> SettingsBlock::bytes() const noexcept
{
    std::array<uint8_t, size> copy {};
    for (int i = 0; i < size; ++i)
        copy[(size_t) i] = at (i);
    return copy;
}

SettingsBlock SettingsBlock::fromFileBytes (const void* fileData, size_t numBytes)
{
    SettingsBlock block;

    // A null or short file leaves the defaults; bytes past the first 400 are ignored.
    if (fileData != nullptr && numBytes >= (size_t) size)
    {
        const auto* bytes = static_cast<const uint8_t*> (fileData);
        for (int i = 0; i < size; ++i)
            block.put (i, bytes[i]);

        if (block.at (keyVelocityOffset) < 20)
            block.put (keyVelocityOffset, 100);
    }

    block.applyReadRules();
    return block;
}

void SettingsBlock::applyReadRules() noexcept
{
    const auto channel = at (midiChannelOffset);
    if (channel < 1 || channel > 16)
        put (midiChannelOffset, 1);

    // Without the marker, the six delays, the mode and the seventh delay are reset together and
    // the marker is written, so a block saved afterwards keeps its values.
    if (getInt (latencyMarkerOffset) != latencyMarker)
    {
        setInt (latencyMarkerOffset, latencyMarker);
        for (int i = 0; i < 6; ++i)
            setInt (delaysOffset + 4 * i, 0);
        setInt (latencyModeOffset, defaultLatencyMode);
        setInt (seventhDelayOffset, 0);
    }
}

uint8_t SettingsBlock::getByte (int offset) const noexcept
{
    return juce::isPositiveAndBelow (offset, size) ? at (offset) : 0;
}

void SettingsBlock::setByte (int offset, uint8_t value) noexcept
{
    if (juce::isPositiveAndBelow (offset, size))
        put (offset, value);
}

int32_t SettingsBlock::getInt (int offset) const noexcept
{
    // Offset 397 is refused because its four bytes would end at 401.
    if (offset < 0 || offset + 4 > size)
        return 0;

    // For example, bytes 00 00 01 4D read as 333.
    return (int32_t) (((uint32_t) at (offset) << 24) | ((uint32_t) at (offset + 1) << 16)
                      | ((uint32_t) at (offset + 2) << 8) | (uint32_t) at (offset + 3));
}

void SettingsBlock::setInt (int offset, int32_t value) noexcept
{
    if (offset < 0 || offset + 4 > size)
        return;

    const auto v = (uint32_t) value;
    put (offset, (uint8_t) (v >> 24));
    put (offset + 1, (uint8_t) (v >> 16));
    put (offset + 2, (uint8_t) (v >> 8));
    put (offset + 3, (uint8_t) v);
}
