#include "ui/base/NxDeletedWatch.h"

#include "ui/base/NxModal.h"

NxDeletedWatch::NxDeletedWatch(QObject* parent, int id)
    : QObject(parent)
    , m_id(id)
{
}

bool NxDeletedWatch::refuseDeleted()
{
    if (!m_deleted)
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
