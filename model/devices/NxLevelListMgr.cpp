#include "model/devices/NxLevelListMgr.h"

#include <QMutexLocker>

#include <algorithm>

NxLevelListMgr* NxLevelListMgr::instance()
{
    static NxLevelListMgr holder;
    return &holder;
}

void NxLevelListMgr::registerCallbacks(NxManageCenter* centre)
{
    Q_UNUSED(centre);
}

int NxLevelListMgr::findLevelByType(NxLevel& out, int type)
{
    QMutexLocker lock(&m_mutex);
    if (!m_list)
        return -1;
    for (const NxLevel& level : *m_list) {
        if (level.type == type) {
            out.id = level.id;
            out.name = level.name;
            out.level = level.level;
            out.type = level.type;
            return 0;
        }
    }
    return -1;
}

int NxLevelListMgr::onLevelList(QList<NxLevel>* list)
{
    return instance()->setLevelList(list) < 0 ? -1 : 0;
}

int NxLevelListMgr::setLevelList(const QList<NxLevel>* list)
{
    if (!list)
        return -1;
    QMutexLocker lock(&m_mutex);
    if (!m_list)
        m_list = new QList<NxLevel>;
    *m_list = *list;
    std::stable_sort(m_list->begin(), m_list->end(),
                     [](const NxLevel& a, const NxLevel& b) { return a.id > b.id; });
    return 0;
}
