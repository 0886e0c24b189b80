#include "ui/base/NxLateRemovals.h"

#include "model/devices/NxPlayTermListMgr.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxPeerText.h"

NxLateRemovals* NxLateRemovals::instance()
{
    // Lives as long as the process, as the cache it listens to.
    static NxLateRemovals* const removals = new NxLateRemovals;
    return removals;
}

NxLateRemovals::NxLateRemovals()
{
    connect(NxPlayTermListMgr::instance(), &NxPlayTermListMgr::delTermError, this, &NxLateRemovals::onRefused);
}

void NxLateRemovals::unanswered(int id, const QString& name)
{
    m_unanswered.insert(id, name);
}

void NxLateRemovals::sending(int id)
{
    m_unanswered.remove(id);
}

QString NxLateRemovals::refusedText(const QString& name)
{
    return tr("The server refused to delete %1.").arg(name);
}

void NxLateRemovals::onRefused()
{
    NxPlayTermListMgr* cache = NxPlayTermListMgr::instance();
    const QString text = QString::fromUtf8(cache->lastErrorText().c_str());
    const auto late = m_unanswered.find(cache->lastErrorId());
    if (late == m_unanswered.end()) {
        emit refused(text);
        return;
    }
    // The operator was told the removal may have been done: this names the terminal it was about.
    const QString named = refusedText(NxPeerText::cellText(late.value()));
    m_unanswered.erase(late);
    NxModal::message(text.isEmpty() ? named : named + '\n' + text, 1);
}
