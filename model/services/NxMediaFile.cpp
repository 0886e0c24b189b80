#include "model/services/NxMediaFile.h"

#include "model/services/NxFtpClient.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRecursiveMutex>

namespace {
QMutex rootMutex;
QByteArray rootPath("/");
} // namespace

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
