/*
 * Supplies the defaults that protocol managers inherit: a push is passed on as XML, a failure is
 * ignored, and a deletion is filtered by type name before the subclass sees it.
 */
#include "core/NxBaseMgr.h"

#include <algorithm>

namespace {
// Each thread has its own value, so a dispatch on one leaves the others at -1.
thread_local int t_answeredCSeq = -1;
}

NxBaseMgr::NxBaseMgr() = default;

int NxBaseMgr::answeredCSeq()
{
    return t_answeredCSeq;
}

void NxBaseMgr::setAnsweredCSeq(int cseq)
{
    t_answeredCSeq = cseq;
}

NxBaseMgr::~NxBaseMgr() = default;

bool NxBaseMgr::onPush(const std::string &key, const std::string &body)
{
    (void)key;
    return onXmlPush(body);
}

int NxBaseMgr::onFailure(int code, const std::string &body)
{
    (void)code;
    (void)body;
    return 0;
}

void NxBaseMgr::onDelete(const std::string &typeName, int id)
{
    if (typeName != m_typeName)
        return;
    onRemoved(id);
    if (m_deleteCallback)
        m_deleteCallback(id);
}

int NxBaseMgr::handlesCode(int code) const
{
    return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end() ? 0 : -1;
}

void NxBaseMgr::setDeleteCallback(const NxDeleteCallback &callback)
{
    if (callback)
        m_deleteCallback = callback;
}
