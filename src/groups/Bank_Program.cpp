/*
 * Keeps a group of program records as one flat byte vector, plus a separate single-program record,
 * all behind one spin lock. Reads copy bytes out under the lock and writes copy them in. Anything
 * that may allocate, such as growing, replacing or copying out the whole group, is prepared before
 * the lock is taken or freed after it is dropped. The atomic capacity lets a writer judge, without
 * locking, whether it must allocate first. Whole groups come from factory data, initial records or
 * runs of program dumps.
 */
#include "groups/Bank_Program.h"
#include "groups/FactoryData.h"
#include "model/DSI_Program.h"
#include "model/ParTable.h"

#include <cstring>

Bank_Program::Bank_Program (const juce::String& bankName) : name (bankName)
{
    // Room for the largest group a file brings (99 records), so storing never grows it.
    groupData.reserve ((size_t) maximumRecords * recordSize);
    // The reserve may give more than was asked, so capacity records what was actually got: at
    // least 99 × 128 = 12,672 bytes.
    capacity = groupData.capacity();
}

juce::String Bank_Program::nameFrom (const ProgramSysex::Record& record)
{
    juce::String text;
    // One character per byte, each byte taken as a character code with no decoding.
    for (int k = 0; k < DSI_Program::nameLength; ++k)
        text << juce::String::charToString ((juce::juce_wchar) record[(size_t) (DSI_Program::nameOffset + k)]);
    return text;
}

juce::String Bank_Program::programName (int i) const
{
    return nameFrom (programRecord (i)).trimEnd();
}

void Bank_Program::setProgramName (int i, const juce::String& text)
{
    // Record i must already exist, so renaming never extends the group.
    if (i < 0 || i >= numRecords())
        return;

    // The name is set on a full copy of the record so that DSI_Program does the encoding; only the
    // name bytes of the result are used below.
    DSI_Program program;
    const auto before = programRecord (i);
    program.setRaw (before.data());
    program.setName (text);
    const auto record = program.getData();

    // Only the name bytes change, so a concurrent store of other bytes is not undone.
    const Lock sl (lock);
    const auto start = (size_t) i * recordSize + DSI_Program::nameOffset;
    // Checked again under the lock, because the group may have been replaced by a shorter one
    // after the count above was taken.
    if (start + DSI_Program::nameLength <= groupData.size())
        std::copy_n (record.begin() + DSI_Program::nameOffset, DSI_Program::nameLength, groupData.begin() + (std::ptrdiff_t) start);
}

void Bank_Program::storeProgram (int i, const void* record, size_t size)
{
    if (i < 0 || record == nullptr)
        return;

    // Growing the storage allocates: done before taking the lock, never under it, so a thread
    // that reads a record (the audio thread too) only ever waits for a copy.
    const auto needed = (size_t) i * recordSize + size;
    std::vector<uint8_t> grown;
    // Example: record 99 of 128 bytes needs 99 × 128 + 128 = 12,800 bytes, more than the 12,672
    // reserved, so a larger buffer is reserved here, unlocked.
    if (needed > capacity.load())
        grown.reserve (needed);

    const Lock sl (lock);
    // Another writer may have grown the storage meanwhile, so the new buffer is swapped in only if
    // it is still larger. The old storage ends up in grown, which is destroyed after the lock is
    // released because it was declared first.
    if (grown.capacity() > groupData.capacity())
    {
        grown.assign (groupData.begin(), groupData.end());
        groupData.swap (grown);
        capacity = groupData.capacity();
    }
    storeLocked (i, static_cast<const uint8_t*> (record), size);
}

bool Bank_Program::replaceProgram (int i, const ProgramSysex::Record& expected, const ProgramSysex::Record& record)
{
    const Lock sl (lock);
    const auto at = (size_t) i * recordSize;
    // Fails without writing when i is negative, when the record lies past the data, or when any of
    // its 128 bytes differ from expected.
    if (i < 0 || at + recordSize > groupData.size() || std::memcmp (groupData.data() + at, expected.data(), recordSize) != 0)
        return false;
    std::memcpy (groupData.data() + at, record.data(), recordSize);
    return true;
}

void Bank_Program::storeLocked (int i, const uint8_t* bytes, size_t size)
{
    for (size_t k = 0; k < size; ++k)
    {
        // Bytes inside the data are overwritten and the rest are pushed on in order. A record
        // stored exactly at the end extends the group by one record; one stored further on lands
        // straight after the existing data.
        const auto position = (size_t) i * recordSize + k;
        if (position < groupData.size())
            groupData[position] = bytes[k];
        else
            groupData.push_back (bytes[k]);
    }
}

ProgramSysex::Record Bank_Program::programRecord (int i) const noexcept
{
    ProgramSysex::Record record {};
    // A negative slot reads as an all-zero record without taking the lock.
    if (i < 0)
        return record;

    const Lock sl (lock);
    for (size_t k = 0; k < record.size(); ++k)
    {
        const auto position = (size_t) i * recordSize + k;
        // A slot past the end reads all zero, and a partial last record is zero-filled.
        record[k] = position < groupData.size() ? groupData[position] : 0;
    }
    return record;
}

void Bank_Program::setSingle (const void* record, size_t size)
{
    // The copy is built before locking: at most recordSize bytes are taken, a shorter source
    // leaves the tail 0, and a null source gives an all-zero record.
    ProgramSysex::Record copy {};
    if (record != nullptr)
        std::copy_n (static_cast<const uint8_t*> (record), std::min (size, (size_t) recordSize), copy.begin());

    const Lock sl (lock);
    singleProgram = copy;
}

ProgramSysex::Record Bank_Program::single() const noexcept
{
    const Lock sl (lock);
    return singleProgram;
}

uint8_t Bank_Program::singleByte (int index) const noexcept
{
    const Lock sl (lock);
    return juce::isPositiveAndBelow (index, recordSize) ? singleProgram[(size_t) index] : 0;
}

void Bank_Program::setSingleByte (int index, uint8_t value) noexcept
{
    const Lock sl (lock);
    if (juce::isPositiveAndBelow (index, recordSize))
        singleProgram[(size_t) index] = value;
}

juce::String Bank_Program::singleName() const
{
    return nameFrom (single());
}

ProgramSysex::Record Bank_Program::copySingleTo (int i)
{
    // Reading the single program and storing it are separately locked, but the returned record is
    // the very copy that was stored.
    const auto record = single();
    storeProgram (i, record);
    return record;
}

void Bank_Program::storeProgramAndSingle (int i, const ProgramSysex::Record& record)
{
    // Two locked steps: a reader between them can see the slot updated while the single program is
    // not yet.
    storeProgram (i, record);
    setSingle (record);
}

void Bank_Program::loadFactoryGroup (int f)
{
    // An f outside the factory range gives null, and the group is left as it was.
    if (const auto* group = FactoryData::group (f))
        setGroupData (group, (size_t) groupSize);
}

void Bank_Program::initialise (bool withFactory)
{
    const auto& initial = ParTable::initialRecord();
    setSingle (initial);

    if (withFactory)
    {
        loadFactoryGroup (0);
        return;
    }

    std::vector<uint8_t> group;
    // 40 × 128 = 5,120 bytes are reserved so the fill below does not reallocate.
    group.reserve ((size_t) groupSize);
    for (int i = 0; i < recordsPerGroup; ++i)
        group.insert (group.end(), initial.begin(), initial.end());
    setGroupData (group.data(), group.size());
}

void Bank_Program::loadDumps (const void* bytes, size_t size)
{
    if (bytes == nullptr)
        return;

    const auto* message = static_cast<const uint8_t*> (bytes);
    // Whole dumps only: 500 bytes give 3 dumps of 159 (477 bytes), and the last 23 bytes are
    // ignored.
    const auto count = size / (size_t) ProgramSysex::programDumpSize;

    // A whole-memory file of 99 dumps replaces the group outright.
    if (count == 99)
    {
        // Clearing keeps the vector's storage, so the 99 stores that follow append records 0..98
        // into the 12,672 reserved bytes.
        const Lock sl (lock);
        groupData.clear();
    }

    for (size_t k = 0; k < count; ++k)
    {
        DSI_Program program;
        program.load (message + k * (size_t) ProgramSysex::programDumpSize, (size_t) ProgramSysex::programDumpSize);
        storeProgram ((int) k, program.getData());
    }
}

ProgramSysex::Message Bank_Program::programDump (int i) const
{
    return ProgramSysex::editBufferDump (programRecord (i));
}

void Bank_Program::setGroupData (const void* bytes, size_t size)
{
    const auto* begin = static_cast<const uint8_t*> (bytes);
    // A null source is treated as an empty group.
    if (begin == nullptr)
        size = 0;

    std::vector<uint8_t> replacement;
    // Built outside the lock only when the known capacity is too small; otherwise replacement
    // stays empty.
    if (size > capacity.load())
        replacement.assign (begin, begin + size);

    {
        const Lock sl (lock);
        // Checked again under the lock against the real capacity; when the data fits, assign
        // copies it in without allocating.
        if (size <= groupData.capacity())
        {
            groupData.assign (begin, begin + size);
            return;
        }
        // The swapped-out storage ends up in replacement, which is destroyed at return, after the
        // lock's scope has closed.
        groupData.swap (replacement);
        capacity = groupData.capacity();
    }
    // the old storage is freed here, outside the lock
}

std::vector<uint8_t> Bank_Program::getGroupData() const
{
    // The copy's memory is taken outside the lock; should the size change meanwhile, again.
    for (;;)
    {
        // numBytes takes and drops the lock itself, so this allocation happens unlocked; the size
        // check under the lock catches a change in between and loops.
        std::vector<uint8_t> copy (numBytes());
        const Lock sl (lock);
        if (copy.size() == groupData.size())
        {
            std::copy (groupData.begin(), groupData.end(), copy.begin());
            return copy;
        }
    }
}

size_t Bank_Program::numBytes() const noexcept
{
    const Lock sl (lock);
    return groupData.size();
}

int Bank_Program::numRecords() const noexcept
{
    // Integer division drops a trailing partial record: 5,200 bytes give 40.
    return (int) numBytes() / recordSize;
}
