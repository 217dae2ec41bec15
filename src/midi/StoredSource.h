#pragma once

/** Where the sound being edited came from: what COMPARE switches to and what the panel's marks
    measure edits against. Only a slot of the instrument's memory and a preset are stored
    somewhere; a sound from anywhere else (a library entry, a file, the instrument's edit buffer,
    a paste, an earlier version auditioned from the program history) is measured against itself as it arrived. */
struct StoredSource
{
    enum Kind { none, slot, preset, library, file, instrument, paste, keep, history };
    Kind kind = none;
    int group = -1, index = -1;

    static StoredSource inSlot (int group, int index) noexcept { return { slot, group, index }; }
    static StoredSource ofPreset (int index) noexcept          { return { preset, -1, index }; }
    static StoredSource from (Kind kind) noexcept              { return { kind, -1, -1 }; }
    /** The replacement is the same sound: the source stays what it was. */
    static StoredSource unchanged() noexcept                   { return { keep, -1, -1 }; }
    bool isStored() const noexcept { return kind == slot || kind == preset; }
    bool operator== (const StoredSource& o) const noexcept { return kind == o.kind && group == o.group && index == o.index; }
};
