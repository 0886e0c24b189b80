#include "model/services/NxMediaFile.h"

#include "model/services/NxFtpClient.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QRecursiveMutex>

namespace {
QMutex rootMutex;
QByteArray rootPath("/");
} // namespace

qint64 nxListedBytes(const QString &sizeText)
{
    bool ok = false;
    const qint64 bytes = sizeText.toLongLong(&ok);
    return ok && bytes >= 0 ? bytes : -1;
}

QString nxSizeText(qint64 bytes)
{
    if (bytes < 0)
        return QCoreApplication::translate("NxMediaFile", "Unknown");
    return QString::asprintf("%0.2fMB", double(bytes) / 1048576.0);
}

QRecursiveMutex &mediaListLock()
{
    static QRecursiveMutex lock;
    return lock;
}

QByteArray mediaRootPath()
{
    QMutexLocker lock(&rootMutex);
    return rootPath;
}

void setMediaRootPath(const QByteArray &root)
{
    QMutexLocker lock(&rootMutex);
    rootPath = root;
}

NxMediaListView::~NxMediaListView()
{
    NxCFtpClient::forgetView(this);
}
