#include "midi/engine/TransferTarget.h"
#include "groups/ProgramLocation.h"
#include "midi/MidiCntrState.h"
#include "midi/StateEvent.h"

void TransferTarget::requestProgram (int group, int program)
{
    engine.sendRequest (MidiCntrState::programRequest, group, program);
}

void TransferTarget::sendProgram (int group, int program, const ProgramSysex::Record& record)
{
    engine.sendProgramDump (group, program, record);
    // a restore's programs become the editor's copy as they go, as a WRITE's does
    const auto restoring = engine.getTransferKind() == GroupTransfer::transmitSlots;
    if (restoring && ProgramLocation::isValid (group, program))
        engine.getInstrumentBank (group).storeProgram (program, record);
    engine.noteInHistory (group, program, record, restoring ? ProgramHistory::Origin::restored : ProgramHistory::Origin::transmitted);
}

ProgramSysex::Record TransferTarget::storedProgram (int group, int program)
{
    return engine.getInstrumentBank (group).programRecord (program);
}

void TransferTarget::storeProgram (int group, int program, const ProgramSysex::Record& record)
{
    engine.noteInHistory (group, program, record, ProgramHistory::Origin::received);
    engine.getInstrumentBank (group).storeProgram (program, record);
}

void TransferTarget::groupsComplete (bool received, const std::vector<int>& groups)
{
    const auto now = juce::Time::currentTimeMillis();
    for (const auto group : groups)
        engine.getGroupKnowledge().mark (group, received ? GroupKnowledge::Known::received : GroupKnowledge::Known::sent, now);
    // the whole instrument as it was: a snapshot
    if (received && groups.size() == (size_t) ProgramLocation::numGroups)
        engine.getHistoryKeeper().snapshotWanted();
}

void TransferTarget::backedUp (int group, int program, const ProgramSysex::Record& record)
{
    engine.noteInHistory (group, program, record, ProgramHistory::Origin::backedUp);
}

void TransferTarget::post (int32_t event)
{
    // A finished transfer may have fetched hundreds of programs: they go to disk now, with or
    // without an editor, not only when the plug-in closes.
    if (event == StateEvent::transferFinished)
        triggerAsyncUpdate();
    engine.postEvent (event);
}

void TransferTarget::handleAsyncUpdate()
{
    engine.getSharedFiles().syncGroups();
}
