/*
 * Turns an XML body into a table position and back: elementIndex takes the root name from tagName
 * and scans the table for an exact, case-sensitive match, while elementName reads the table by
 * position. The constant table is all they share, so no call depends on an earlier one.
 */
#include "core/NxMsgCheck.h"

namespace {
// A name's position is its index, so inserting one in the middle renumbers those after it. Keep
// ElementCount equal to the number of names: a missing one leaves a null pointer that the string
// comparison cannot take.
const char *const kElements[NxMsgCheck::ElementCount] = {
    "BroadcastList", "Broadcast", "CapList", "Cap", "FireList", "Fire", "MicList", "Mic",
    "SpchkTermList", "SpchkTerm", "TaskList", "Task", "AmpTaskList", "AmpTask", "PowerTaskList",
    "PowerTask", "VolumeTaskList", "VolumeTask", "BroadcastRegions", "Region", "SchemeList",
    "Scheme", "AmpSchemeList", "AmpScheme", "PowerSchemeList", "PowerScheme", "VolumeSchemeList",
    "VolumeScheme", "SwitchPowerList", "SwitchPower", "TerminalList", "UserList", "User",
    "DeletePlayTask", "DeleteAmpTask", "DeletePowerTask", "DeleteVolumeTask", "LevelList", "Level",
    "Login", "ServiceLogList", "Server", "ServerList", "TalkbackList", "Talkback", "TtsList",
    "TtsInfo", "PlanTaskList", "PlanTask", "DeletePlanTask", "MicGroupList", "MicGroup"};
}

std::string NxMsgCheck::tagName(const std::string &body)
{
    const std::size_t first = body.find('<');
    if (first == std::string::npos)
        return std::string();
    const std::size_t second = body.find('<', first + 1);
    if (second == std::string::npos)
        return std::string();
    const std::size_t start = second + 1;
    // For "<?xml?><Task/>" the slash ends the name "Task"; with no terminator the rest of the body
    // is taken.
    const std::size_t end = body.find_first_of(" />", start);
    return body.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

int NxMsgCheck::elementIndex(const std::string &body)
{
    if (body.empty())
        return ElementCount;
    const std::string name = tagName(body);
    if (name.empty())
        return ElementCount;
    for (int i = 0; i < ElementCount; ++i) {
        if (name == kElements[i])
            return i;
    }
    return ElementCount;
}

std::string NxMsgCheck::elementName(int index)
{
    if (index < 0 || index >= ElementCount)
        return std::string();
    return kElements[index];
}
