/*
 * Takes raw MIDI from the instrument's input and sorts it. When thru to the host is on, messages
 * that pass are forwarded and go no further. Otherwise note, controller, program change and pitch
 * wheel messages become engine events or host reports. SysEx bytes, which may arrive in pieces,
 * are gathered in sysexAssembly and copied whole into sysexDispatch. From there each dump type
 * goes to its own handler, which updates the banks, the current sound, the MIDI channel or the
 * on-line state.
 */
#include "midi/engine/InputDispatch.h"
#include "groups/ProgramLocation.h"
#include "midi/MidiCntrState.h"
#include "midi/StateEvent.h"
#include "model/DSI_Program.h"
#include "model/ProgramSysex.h"

InputDispatch::InputDispatch (MidiCntrState& e) : engine (e)
{
    // Reserving both buffers up front lets typical SysEx dumps be assembled and copied without
    // growing them.
    sysexAssembly.reserve (4096);
    sysexDispatch.reserve (4096);
}

void InputDispatch::bankSelect (int value) noexcept
{
    // Values that are not a group select leave the bank unchanged, so the next program change
    // still uses the last valid group.
    if (ProgramLocation::isGroupSelect (value))
        inputBank = value;
}

// The check is also where thru has side effects: a bank select is recorded and a program change is
// acted on, even though both are still passed to the host.
bool InputDispatch::passesInThru (const juce::MidiMessage& message)
{
    const auto* raw = message.getRawData();
    const auto status = raw[0];

    if (status == 0xF0 || status < 0x80) // a SysEx, or the rest of one arriving in pieces
        return false;

    if (message.isController())
    {
        switch (message.getControllerNumber())
        {
            case 6: case 7: case 38: case 98: case 99:
                return false;
            case 32:
                bankSelect (message.getControllerValue());
                return true;
            default:
                return true;
        }
    }

    if (message.isProgramChange())
        engine.programChangeIn (inputBank.load(), message.getProgramChangeNumber());

    return true;
}

void InputDispatch::handleMessage (const juce::MidiMessage& message)
{
    const auto* raw = message.getRawData();
    const auto size = message.getRawDataSize();
    if (size <= 0)
        return;

    // A channel message without all its data bytes is no message (and would be read past its end).
    if (raw[0] >= 0x80 && raw[0] < 0xF0 && size < juce::MidiMessage::getMessageLengthFromFirstByte (raw[0]))
        return;

    // A message that passes thru goes to the host only and is not handled below.
    if (engine.isInThruOn() && passesInThru (message))
    {
        engine.getHostBridge().passToHost (message);
        return;
    }

    const auto status = raw[0];
    const auto channel = (status & 0x0F) + 1;

    if (status >= 0xF8)
        return; // real-time bytes belong to no other message, not even a SysEx being assembled

    switch (status & 0xF0)
    {
        case 0x90:
            // A note on with velocity 0 is treated as a note off.
            engine.postEvent (raw[2] > 0 ? StateEvent::noteOn (channel, raw[1], raw[2]) : StateEvent::noteOff (channel, raw[1]));
            return;

        case 0x80:
            engine.postEvent (StateEvent::noteOff (channel, raw[1]));
            return;

        case 0xB0:
            handleController (channel, raw[1], raw[2]);
            return;

        case 0xC0:
            // The program number is taken within the group last chosen by controller 32.
            engine.programChangeIn (inputBank.load(), raw[1]);
            return;

        case 0xE0:
            // The pitch wheel event takes the MSB (raw[2]) before the LSB (raw[1]).
            engine.postEvent (StateEvent::pitchWheel (channel, raw[2], raw[1]));
            return;

        case 0xA0:
        case 0xD0:
            return; // pressure: nothing to act on, and never part of a SysEx

        default:
            break;
    }

    // Only 0xF0 starts a new assembly; other bytes, such as continuation pieces or 0xF7, are added
    // only while one is in progress.
    if (status == 0xF0)
        sysexAssembly.clear();
    else if (sysexAssembly.empty())
        return;

    appendToSysex (raw, size);
}

void InputDispatch::handlePartialSysex()
{
    // Whatever has been gathered is dispatched, even without a closing 0xF7.
    if (sysexAssembly.empty())
        return;

    // Assembly is cleared before dispatch, so the handlers read a separate copy while new input
    // starts fresh.
    sysexDispatch.assign (sysexAssembly.begin(), sysexAssembly.end());
    sysexAssembly.clear();
    dispatchSysex (sysexDispatch);
}

void InputDispatch::appendToSysex (const juce::uint8* data, int size)
{
    if (sysexAssembly.size() + (size_t) size > maximumSysexSize)
    {
        sysexAssembly.clear(); // a SysEx that never ends is no message of the instrument's
        return;
    }

    sysexAssembly.insert (sysexAssembly.end(), data, data + size);

    // A message is complete once it starts with 0xF0 and ends with 0xF7, however many pieces it
    // took.
    if (sysexAssembly.front() == 0xF0 && sysexAssembly.back() == 0xF7)
    {
        sysexDispatch.assign (sysexAssembly.begin(), sysexAssembly.end());
        sysexAssembly.clear();
        dispatchSysex (sysexDispatch);
    }
}

// An NRPN arrives as controller 99 (MSB), 98 (LSB) and 6 (data MSB); controller 38 then completes
// it using the values stored earlier.
void InputDispatch::handleController (int channel, int controller, int value)
{
    switch (controller)
    {
        case 1:  engine.postEvent (StateEvent::controller (channel, controller, value)); break;
        case 6:  incomingDataMsb = (uint8_t) value; break;
        case 7:  engine.reportToHost (89, value); break;
        case 32: bankSelect (value); break;
        case 98: incomingNrpnLsb = (uint8_t) value; break;
        case 99: incomingNrpnMsb = (uint8_t) value; break;

        case 38:
        {
            // For example, NRPN MSB 1 and LSB 5 give number 133, and data MSB 2 with value 10
            // gives 266.
            const auto number = incomingNrpnMsb * 128 + incomingNrpnLsb;
            const auto parameter = engine.getParTable().getParamOfNrpn (number);
            // A number mapped to no parameter, or mapped beyond the program selector, is not
            // reported; number 0 is allowed to map to 0.
            if ((parameter == 0 && number != 0) || parameter > ParTable::programSelector)
                return;
            engine.reportToHost (parameter, incomingDataMsb * 128 + value);
            break;
        }

        default:
            break;
    }
}

void InputDispatch::dispatchSysex (const std::vector<uint8_t>& m)
{
    const auto n = m.size();
    if (n >= 4 && m[3] == 0x06 && m[1] == 0x7E)
        return; // a universal identity reply

    // Byte 2 must be this instrument's device id, and a message shorter than 4 bytes has no
    // command byte.
    if (n < 4 || m[2] != ProgramSysex::deviceId)
        return;

    switch (m[3])
    {
        case ProgramSysex::programDumpCommand:         handleProgramDump (m); break;
        case ProgramSysex::editBufferDumpCommand:      handleEditBufferDump (m); break;
        case ProgramSysex::globalParameterDumpCommand: handleGlobalDump (m); break;
        default: break;
    }
}

void InputDispatch::handleProgramDump (const std::vector<uint8_t>& m)
{
    // A dump too short to hold the packed program is ignored before unpacking reads past its end.
    if (m.size() < (size_t) ProgramSysex::programDumpSize)
        return;

    DSI_Program program;
    program.unpack (m.data() + ProgramSysex::programDumpPayload, (size_t) ProgramSysex::packedSize);
    const auto record = program.getData();
    // Byte 4 holds the group and byte 5 the slot within it.
    const int group = m[4], index = m[5];

    // Only slots the instrument has are stored; a dump naming another is not the instrument's.
    if (! ProgramLocation::isValid (group, index))
        return;

    // During a transfer, and for answers to it that come late, the dump only fills the mirror.
    if (engine.getGroupTransfer().dumpArrived (group, index, record, engine.transferNow()))
        return;

    // the answer for a selection: the message thread weighs it against what changed meanwhile
    if (engine.getSelectionCheck().takeAnswer (ProgramLocation::programNumber (group, index), record))
        return;

    // Only a dump that neither a transfer nor a selection check claimed reaches this point, where
    // it is recorded as received, made current, stored and loaded.
    engine.noteInHistory (group, index, record, ProgramHistory::Origin::received);
    engine.makeCurrent (group, index);
    engine.getInstrumentBank (group).storeProgram (index, record);
    engine.postEvent (StateEvent::mirrorChanged);
    engine.getCurrentSound().replace (record, InstrumentSync::Origin::instrument, StoredSource::inSlot (group, index));
}

void InputDispatch::handleEditBufferDump (const std::vector<uint8_t>& m)
{
    if (m.size() < (size_t) ProgramSysex::editBufferDumpSize)
        return;

    DSI_Program program;
    program.unpack (m.data() + ProgramSysex::editBufferDumpPayload, (size_t) ProgramSysex::packedSize);
    engine.getCurrentSound().replace (program.getData(), InstrumentSync::Origin::instrument,
                                      StoredSource::from (StoredSource::instrument));
    engine.postEvent (StateEvent::editBufferReceived);
}

void InputDispatch::handleGlobalDump (const std::vector<uint8_t>& m)
{
    // The globals start zeroed, since a short dump fills only part of them.
    GlobalSettings::Buffer globals {};
    const auto received = engine.globalDumpArrived (m.data(), m.size(), globals);

    // A dump cut short before the channel tells nothing about it: the channel stays.
    if (received > GlobalSettings::midiChannelGlobal)
    {
        const auto channel = GlobalSettings::channelFromGlobals (globals, engine.getMidiChannel());
        if (channel != engine.getMidiChannel())
        {
            engine.setMidiChannel (channel);
            engine.postEvent (StateEvent::channelChanged);
        }
    }

    // Any global dump, however short, marks the instrument on-line and answers the sync's query.
    engine.postEvent (StateEvent::instrumentOnline);
    engine.getInstrumentSync().instrumentAnswered();
}
