#pragma once

#include "core/NxBaseMgr.h"
#include "model/devices/NxJsonRows.h"
#include "model/devices/NxKindManage.h"

#include <string>

// The answer to one commit of a named terminal set, reported to the kind's callback under the
// commit's request code, for a prompt answer and for one that comes after its wait ran out.
struct NxGroupCommitAnswer
{
    int cseq = -1;   // the CSeq the commit went under
    bool ok = false; // "200 OK"; false for "400 FAILED"
};

// What the managers of named terminal sets (call groups, broadcast regions) share besides
// NxKindManage: the commit request, one POST whose body names the action, the member ids sent
// as one text, and the answers: a list answer reported as the kind's list, a commit answer as
// (commitCode, NxGroupCommitAnswer*). The other answers carry nothing to read.
template <typename Record, typename RecordIdOf>
class NxGroupManageBase : public NxKindManage<Record, RecordIdOf>
{
public:
    void onResponse(int code, const std::string &body) override
    {
        if (code == m_listCode && !this->reportList(body))
            reportIfEmpty(body);
        else if (code == m_commitCode)
            reportCommit(true);
    }

    int onFailure(int code, const std::string &body) override
    {
        (void)body;
        if (code == m_commitCode)
            reportCommit(false);
        return 0;
    }

protected:
    using typename NxKindManage<Record, RecordIdOf>::Kind;

    NxGroupManageBase(const Kind &kind, int commitCode)
        : NxKindManage<Record, RecordIdOf>(kind)
        , m_listCode(kind.listCode)
        , m_commitCode(commitCode)
    {
    }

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
    // An empty array is the server saying it holds no such set: reported as an empty list, which
    // the cache does not take for its records but a read again takes for a deletion. Anything
    // else unread (no array, rows without ids) reports nothing.
    void reportIfEmpty(const std::string &body)
    {
        Json::Value rows;
        if (!NxJson::parseArray(body, rows) || rows.size() != 0)
            return;
        std::vector<Record> none;
        this->m_callback.report(static_cast<unsigned>(m_listCode), &none);
    }

    void reportCommit(bool ok)
    {
        NxGroupCommitAnswer answer;
        answer.cseq = NxBaseMgr::answeredCSeq();
        answer.ok = ok;
        this->m_callback.report(static_cast<unsigned>(m_commitCode), &answer);
    }

    static const char *actionName(int action)
    {
        switch (action) {
        case 4: return "Add";
        case 5: return "Mod";
        case 6: return "Del";
        default: return "";
        }
    }

    const int m_listCode;
    const int m_commitCode;
};
