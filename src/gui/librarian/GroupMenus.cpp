/*
 * Builds the librarian's popup menus and maps their item ids back to choices. Each menu has its
 * own id scheme: file items are loadBase or saveBase plus a group, transfer items are fixed ids
 * for whole sets or a base plus one group, and category items come from categoryId. The encoders
 * (fileId, transferId) and decoders (fileFor, transferFor, categoryFor) must agree with the
 * builders. The same numbers appear in different menus, so each decoder is applied only to its own
 * menu's result. Decoders return no value outside their ranges, which makes a dismissed menu's 0 a
 * no-op.
 */
#include "gui/librarian/GroupMenus.h"
#include "groups/ProgramLocation.h"
#include "midi/MidiCntrState.h"
#include "model/ValueFormat.h"

namespace
{
constexpr int numGroups = ProgramLocation::numGroups, numUser = ProgramLocation::numUserGroups;

// the file menu's own short captions, each led by a blank as the entries always read
juce::String fileCaption (int group)
{
    // group % numUser + 1 numbers the factory groups from 1 again, so group numUser reads "
    // Factory 1".
    return (group < numUser ? " User " : " Factory ") + juce::String (group % numUser + 1);
}

constexpr int receiveAllId = 600, receiveUserId = 200, receiveFactoryId = 400;
constexpr int transmitUserId = 300, transmitFactoryId = 500;
// Receive-one item g is 1 + g and transmit-one item g is 101 + g, which keeps the two single-group
// submenus apart.
constexpr int receiveOneBase = 1, transmitOneBase = 101;
constexpr int loadBase = 100, saveBase = 200;
}

void GroupMenus::addLoadFromGroupItems (juce::PopupMenu& menu, int firstId)
{
    for (int g = 0; g < numGroups; ++g)
    {
        // A separator is placed before each run of numUser groups, including the first run, so
        // user and factory groups sit in separate blocks.
        if (g % numUser == 0)
            menu.addSeparator();
        menu.addItem (firstId + g, "Load From " + ProgramLocation::groupName (g));
    }
}

juce::PopupMenu GroupMenus::makeFileMenu()
{
    juce::PopupMenu load, save;
    for (int g = 0; g < numGroups; ++g)
    {
        load.addItem (loadBase + g, fileCaption (g));
        save.addItem (saveBase + g, fileCaption (g));
    }

    juce::PopupMenu menu;
    menu.addSubMenu ("Load Program Group To ", load);
    menu.addSeparator();
    menu.addSubMenu ("Save Program Group ", save);
    return menu;
}

int GroupMenus::fileId (bool save, int group)
{
    return (save ? saveBase : loadBase) + group;
}

std::optional<GroupMenus::FileChoice> GroupMenus::fileFor (int id)
{
    // For example, loadBase + 3 decodes to loading group 3, and saveBase + 3 to saving group 3.
    if (id >= loadBase && id < loadBase + numGroups)
        return FileChoice { false, id - loadBase };
    if (id >= saveBase && id < saveBase + numGroups)
        return FileChoice { true, id - saveBase };
    return std::nullopt;
}

juce::PopupMenu GroupMenus::makeTransferMenu (int currentGroup)
{
    juce::PopupMenu receiveOne, transmitOne;
    for (int g = 0; g < numGroups; ++g)
    {
        receiveOne.addItem (receiveOneBase + g, ProgramLocation::groupName (g));
        transmitOne.addItem (transmitOneBase + g, ProgramLocation::groupName (g));
    }

    juce::PopupMenu menu;
    menu.addItem (receiveAllId, "Receive All Groups");
    menu.addSubMenu ("Receive Program Group ", receiveOne);
    menu.addItem (receiveUserId, "Receive User Groups");
    menu.addItem (receiveFactoryId, "Receive Factory Groups");
    menu.addSeparator();
    // currentGroup only labels the transmit submenu; the item ids carry the target group.
    menu.addSubMenu ("Transmit " + ProgramLocation::groupName (currentGroup) + " to:", transmitOne);
    menu.addItem (transmitUserId, "Transmit User Groups");
    menu.addItem (transmitFactoryId, "Transmit Factory Groups");
    return menu;
}

int GroupMenus::transferId (int kind, int group)
{
    switch (kind)
    {
        case MidiCntrState::receiveAllGroups:      return receiveAllId;
        case MidiCntrState::receiveUserGroups:     return receiveUserId;
        case MidiCntrState::receiveFactoryGroups:  return receiveFactoryId;
        case MidiCntrState::transmitUserGroups:    return transmitUserId;
        case MidiCntrState::transmitFactoryGroups: return transmitFactoryId;
        case MidiCntrState::receiveOneGroup:       return receiveOneBase + group;
        case MidiCntrState::transmitOneGroup:      return transmitOneBase + group;
        // Kinds with no menu item give 0, the id JUCE reports for a dismissed menu.
        default:                                   return 0;
    }
}

std::optional<GroupMenus::TransferChoice> GroupMenus::transferFor (int id)
{
    switch (id)
    {
        case receiveAllId:      return TransferChoice { MidiCntrState::receiveAllGroups, 0 };
        case receiveUserId:     return TransferChoice { MidiCntrState::receiveUserGroups, 0 };
        // A whole-set choice carries the first group of its set: 0 for the user groups and numUser
        // for the factory groups.
        case receiveFactoryId:  return TransferChoice { MidiCntrState::receiveFactoryGroups, numUser };
        case transmitUserId:    return TransferChoice { MidiCntrState::transmitUserGroups, 0 };
        case transmitFactoryId: return TransferChoice { MidiCntrState::transmitFactoryGroups, numUser };
        default: break;
    }
    if (id >= receiveOneBase && id < receiveOneBase + numGroups)
        return TransferChoice { MidiCntrState::receiveOneGroup, id - receiveOneBase };
    if (id >= transmitOneBase && id < transmitOneBase + numGroups)
        return TransferChoice { MidiCntrState::transmitOneGroup, id - transmitOneBase };
    return std::nullopt;
}

juce::PopupMenu GroupMenus::makePresetMenu (int currentGroup)
{
    juce::PopupMenu blocks;
    for (int n = 0; n < numUser; ++n)
        blocks.addItem (firstFactoryBlockId + n, ProgramLocation::groupName (n));

    juce::PopupMenu menu;
    menu.addSubMenu ("Load Factory Presets from", blocks);
    // the factory groups keep what the factory put there
    if (currentGroup >= 0 && currentGroup < numUser)
    {
        menu.addSeparator();
        // The group is shown counted from 1, so group 0 reads "Initialize User Program Group 1".
        menu.addItem (initialiseGroupId, "Initialize User Program Group " + juce::String (currentGroup + 1));
    }
    return menu;
}

juce::PopupMenu GroupMenus::makeContextMenu (const juce::String& programName, const juce::String& clipboardName)
{
    juce::PopupMenu menu;
    menu.addItem (copyProgram, "Copy Program: " + programName);
    menu.addItem (pasteProgram, "Paste " + clipboardName);
    // U+2026 is the ellipsis, marking the items that lead on to a further step.
    menu.addItem (renameProgram, "Rename " + programName + juce::String::charToString (0x2026));
    menu.addSeparator();
    menu.addItem (saveProgram, "Save " + programName);
    menu.addItem (loadProgram, "Load Program ");
    menu.addSeparator();
    menu.addItem (programHistory, "History" + juce::String::charToString (0x2026));
    return menu;
}

juce::PopupMenu GroupMenus::makeCategoryMenu()
{
    juce::PopupMenu menu;
    for (int category = 0; category < ValueFormat::numCategories; ++category)
        menu.addItem (categoryId (category), ValueFormat::categoryName (category));
    return menu;
}

std::optional<int> GroupMenus::categoryFor (int id)
{
    // Ids 1 to numCategories map to category id - 1, so id 1 is category 0. Ids out of that range,
    // including 0, give no category.
    if (id >= 1 && id <= ValueFormat::numCategories)
        return id - 1;
    return std::nullopt;
}
