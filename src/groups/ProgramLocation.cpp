/*
 * Formats a group and an index as text in the styles the header lists; each splits the index into
 * bank and program the same way, through bankOf and programInBankOf.
 */
#include "groups/ProgramLocation.h"

namespace ProgramLocation
{
juce::String locationText (int group, int index)
{
    // Group 5 is factory group 1, hence group - 4; index 13 shows as Bn 2 Prg 6.
    const auto groupText = group < numUserGroups ? "User: Gr " + juce::String (group + 1)
                                                 : "Factory: Gr " + juce::String (group - 4);
    return groupText + " Bn " + juce::String (bankOf (index)) + " Prg " + juce::String (programInBankOf (index));
}

juce::String gridLocationText (int group, int index)
{
    const auto groupText = group < numUserGroups ? "U: " + juce::String (group + 1)
                                                 : "F:" + juce::String (group - 4);
    return groupText + "  " + juce::String (bankOf (index)) + "  " + juce::String (programInBankOf (index));
}

juce::String slotText (int group, int index)
{
    return (group < numUserGroups ? "U:" + juce::String (group + 1) : "F:" + juce::String (group - numUserGroups + 1))
           + " " + juce::String (bankOf (index)) + " " + juce::String (programInBankOf (index));
}
juce::String groupName (int group)
{
    // The modulo maps groups 0..4 and 5..9 alike onto 1..5.
    return (group < numUserGroups ? "User Group " : "Factory Group ") + juce::String (group % numUserGroups + 1);
}

juce::String groupShortName (int group)
{
    return (group < numUserGroups ? "U" : "F") + juce::String (group % numUserGroups + 1);
}
}
