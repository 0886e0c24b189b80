/*
 * Checks local paths for screens that write or choose files: mayReplace asks the operator only
 * when something is at the path, and folderToOpen turns a remembered place into a folder that
 * exists.
 */
#include "ui/system/NxLocalTarget.h"

#include "ui/base/NxModal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace NxLocalTarget {

bool mayReplace(const QString& path)
{
    const QFileInfo target(path);
    // exists() follows links and is false for a broken one, so the link itself is tested too.
    if (!target.exists() && !target.isSymLink())
        return true;
    return askReplace(QDir::toNativeSeparators(path));
}

bool askReplace(const QString& shownName)
{
    const QString question =
        QCoreApplication::translate("NxLocalTarget", "%1 already exists.\nReplace it?").arg(shownName);
    return NxModal::message(question, 3) == 1;
}

QString folderToOpen(const QString& remembered)
{
    if (!remembered.isEmpty()) {
        const QFileInfo place(remembered);
        if (place.isDir())
            return place.absoluteFilePath();
        if (place.exists() && place.dir().exists())
            return place.absolutePath();
    }
    return QDir::homePath();
}

} // namespace NxLocalTarget
