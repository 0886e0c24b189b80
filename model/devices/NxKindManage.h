#pragma once

#include "core/NxBaseMgr.h"
#include "core/NxRequestCodes.h"
#include "model/devices/NxResultSlot.h"
#include "model/devices/NxListCache.h"
#include "model/devices/NxTermBaseManage.h"

#include <string>
#include <vector>

// Base of the device managers that report one kind's records to one result callback: its list
// answer, the rows the server pushes under the kind's SqlConfig key and the kind's DELETE
// notice. XML pushes are never theirs. Each kind keeps its own requests, codes and type name
// (the DELETE notice is matched against the literal given here, not against typeName()); IdOf
// reads a record's id.
template <typename Record, typename IdOf = NxTerminalIdOf>
class NxKindManage : public NxTermBaseManage, public NxBaseMgr
{
public:
    // False when the body is not a JSON array.
    using ListParser = bool (*)(const std::string &body, std::vector<Record> &out);

    struct Kind
    {
        ListParser parse;
        int listCode;            // a list answer is reported as (listCode, std::vector<Record>*)
        int deletedCode;         // a DELETE notice as (deletedCode, int*)
        const char *deleteType;  // type name of the kind's DELETE notices
        // Key of pushed rows, null when no push is the kind's. The rows of one push are
        // reported together as (NxCode::PushedRows, std::vector<Record>*).
        const char *pushKey;
        // Where the kind's cache puts a changed record, which decides which of the rows of one
        // id in a push is reported (nxLastRowOfEachId).
        NxChangePlace pushPlace = NxChangePlace::InPlace;
    };

    // A null callback leaves the stored one.
    void setCallback(const NxResultCallback &callback) { m_callback.set(callback); }

    // Taken when the key is the kind's, even when the body is unreadable.
    bool onPush(const std::string &key, const std::string &body) override
    {
        if (!m_kind.pushKey || key != m_kind.pushKey)
            return false;
        reportRows(body);
        return true;
    }

    bool onXmlPush(const std::string &body) override
    {
        (void)body;
        return false;
    }

    void onDelete(const std::string &typeName, int id) override
    {
        if (typeName == m_kind.deleteType)
            m_callback.report(m_kind.deletedCode, &id);
    }

    void onRemoved(int id) override { (void)id; }

    int onFailure(int code, const std::string &body) override
    {
        (void)body;
        reportChangeAnswer(code, false);
        return 0;
    }

protected:
    explicit NxKindManage(const Kind &kind) : m_kind(kind) {}

    // Reports a list answer that holds rows; an unreadable or empty one is dropped, so the
    // cache keeps the records it holds. True when it was reported.
    bool reportList(const std::string &body)
    {
        std::vector<Record> list;
        if (!m_kind.parse(body, list) || list.empty())
            return false;
        m_callback.report(m_kind.listCode, &list);
        return true;
    }

    // Reports the rows of a pushed body together, one row per id (nxLastRowOfEachId), so that
    // the cache applies them in one pass; the number of rows reported, -1 when the body is
    // unreadable.
    int reportRows(const std::string &body)
    {
        std::vector<Record> list;
        if (!m_kind.parse(body, list))
            return -1;
        nxLastRowOfEachId(list, IdOf(), m_kind.pushPlace,
                          m_kind.pushKey ? m_kind.pushKey : "push");
        const int rows = static_cast<int>(list.size());
        if (rows > 0)
            m_callback.report(NxCode::PushedRows, &list);
        return rows;
    }

    NxResultSlot m_callback;

private:
    const Kind m_kind;
};
