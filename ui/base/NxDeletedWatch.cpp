/*
 * Tells an open dialog whether its record, or members it lists, were deleted on the server
 * meanwhile. A noted deletion counts only while the matching stands test does not find the id
 * again, so the answers can change between calls. checkMembersBack drops the notes of members that
 * returned and signals each one.
 */
#include "ui/base/NxDeletedWatch.h"

#include "ui/base/NxModal.h"

#include <QList>

NxDeletedWatch::NxDeletedWatch(QObject* parent, int id)
    : QObject(parent)
    , m_id(id)
{
}

bool NxDeletedWatch::deleted() const
{
    // Without a test the noted deletion alone decides.
    return m_deleted && !(m_recordStands && m_recordStands(m_id));
}

bool NxDeletedWatch::memberStands(int id, int source) const
{
    // An unset test answers false, so members of that source stay deleted.
    const Stands& stands = m_memberStands.at(source);
    return stands && stands(id);
}

bool NxDeletedWatch::isMemberDeleted(int id) const
{
    const auto it = m_deletedMembers.constFind(id);
    return it != m_deletedMembers.constEnd() && !memberStands(id, it.value());
}

QSet<int> NxDeletedWatch::deletedMembers() const
{
    QSet<int> out;
    for (auto it = m_deletedMembers.constBegin(); it != m_deletedMembers.constEnd(); ++it) {
        if (!memberStands(it.key(), it.value()))
            out.insert(it.key());
    }
    return out;
}

void NxDeletedWatch::checkMembersBack(int source)
{
    // Collected first, because removing entries inside the loop would invalidate its iterator, and
    // a slot of memberBack may use this object.
    QList<int> back;
    for (auto it = m_deletedMembers.constBegin(); it != m_deletedMembers.constEnd(); ++it) {
        if (it.value() == source && memberStands(it.key(), source))
            back << it.key();
    }
    // Each is told once; a later removal is heard again.
    for (int id : back) {
        // Removed before the signal, so a slot that asks isMemberDeleted already gets false.
        m_deletedMembers.remove(id);
        emit memberBack(id);
    }
}

bool NxDeletedWatch::refuseDeleted()
{
    // True means the operator was told and the caller must not send.
    if (!deleted())
        return false;
    NxModal::message(deletedText());
    return true;
}

QString NxDeletedWatch::deletedText()
{
    return tr("This record was deleted on the server meanwhile. Nothing was sent for it.");
}

QString NxDeletedWatch::memberDeletedText(const QString& name)
{
    return tr("%1 was deleted on the server meanwhile and is left out.").arg(name);
}
