#pragma once

#include "model/devices/NxJsonRows.h"
#include "model/devices/NxKindManage.h"

#include <string>

// What the managers of named terminal sets (call groups, broadcast regions) share besides
// NxKindManage: the commit request, one POST whose body names the action, and the member
// ids sent as one text.
template <typename Record, typename RecordIdOf>
class NxGroupManageBase : public NxKindManage<Record, RecordIdOf>
{
protected:
    using typename NxKindManage<Record, RecordIdOf>::Kind;

    explicit NxGroupManageBase(const Kind &kind) : NxKindManage<Record, RecordIdOf>(kind) {}

    // body plus "Action" (4 "Add", 5 "Mod", 6 "Del", "" for any other action) as a POST.
    std::string buildActionCommit(int cseq, const std::string &packetType, Json::Value body, int action)
    {
        body["Action"] = actionName(action);
        return this->m_request.buildPost(cseq, packetType, NxJson::write(body));
    }

    // idOf(member) of each member in decimal, separated by single blanks.
    template <typename Members, typename IdOf>
    static std::string joinMemberIds(const Members &members, IdOf idOf)
    {
        std::string out;
        for (size_t i = 0; i < members.size(); ++i) {
            if (i > 0)
                out += ' ';
            out += intToString(idOf(members[i]));
        }
        return out;
    }

private:
    static const char *actionName(int action)
    {
        switch (action) {
        case 4: return "Add";
        case 5: return "Mod";
        case 6: return "Del";
        default: return "";
        }
    }
};
