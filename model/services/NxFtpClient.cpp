/*
 * Turns file requests from the screens into tasks for TcpSocketClient and hands finished listings
 * back to the registered views. Requests go from NxFtpManage to its one NxCFtpClient, which
 * converts the paths and queues the work, so a result of 0 or true means queued, not finished.
 * Listings come back through static callbacks that find the client through theClient.
 * mediaListLock() guards the lists and mViewMutex the view pointers; where both are held, the view
 * lock is taken first. Register a view before starting its listing: a listing that ends with no
 * view is stored but announced to nobody.
 */
#include "model/services/NxFtpClient.h"

#include "model/services/TcpSocketClient.h"

#include <QDebug>
#include <QMutexLocker>

#include <exception>

namespace {
// One list serves the whole process. A client holds just a pointer to it, so names noted through
// one client show up in another, and destroying a client empties the list for the others too.
std::list<NxFile> uploadedFiles;
// The static callbacks receive nothing but a list, so they reach the client object through this
// pointer. The most recently constructed client holds the place.
NxCFtpClient *theClient = nullptr;

QString q(const std::string &s)
{
    return QString::fromStdString(s);
}

// Takes what follows the last slash: "/media/a.png" gives "a.png". Without a slash lastIndexOf()
// is -1, so mid(0) returns the whole text; a path ending in a slash gives an empty name.
QString nameOfPath(const std::string &path)
{
    const QString p = q(path);
    return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
}
} // namespace

NxFtpClient::NxFtpClient()
    : mUploadedList(&uploadedFiles)
{
}

NxFtpClient::~NxFtpClient()
{
    mUploadedList->clear();
}

NxCFtpClient::NxCFtpClient()
{
    theClient = this;
}

NxCFtpClient::~NxCFtpClient()
{
    // A client constructed later may already have taken the place; clearing it then would cut that
    // client off from its listings.
    if (theClient == this)
        theClient = nullptr;
}

void NxCFtpClient::setConnectInfo(std::string host, int port, std::string user, std::string password)
{
    mHost = host;
    mPort = port;
    mUser = user;
    mPassword = password;
}

int NxCFtpClient::uploadedCount()
{
    return int(mUploadedList->size());
}

// Returns as soon as the task is queued, so true says nothing about the transfer itself. The job
// id travels with the task to tell its progress apart from that of other jobs.
bool NxCFtpClient::download(std::string remotePath, std::string localPath, int jobId)
{
    TcpSocketClient::instance()->addDownloadTask(q(remotePath), q(localPath), jobId);
    return true;
}

bool NxCFtpClient::rename(std::string oldPath, std::string newPath, int isDir)
{
    TcpSocketClient::instance()->addRenameTask(q(oldPath), q(newPath), isDir);
    return true;
}

bool NxCFtpClient::reserved15(std::string)
{
    mFlag = false;
    return true;
}

// Gives out the live shared list, not a copy, and ignores the argument. The caller must not delete
// it and will see names added or cleared later.
std::list<NxFile> *NxCFtpClient::uploadedList(std::string)
{
    return mUploadedList;
}

bool NxCFtpClient::deleteFile(QString path)
{
    // Files and directories share one delete task; the second argument tells them apart, 0 here
    // and 1 in deleteDir().
    TcpSocketClient::instance()->addDeleteTask(path, 0);
    return true;
}

void NxCFtpClient::listDir(QString path)
{
    {
        // The old entries go before the request does, so mediaList() is empty until the new
        // listing arrives. The block releases the lock before the worker is called.
        QMutexLocker lock(&mediaListLock());
        mMediaList.clear();
    }
    // The callback is set before the task is queued; otherwise a quick listing could end with
    // nobody to receive it.
    TcpSocketClient::instance()->setMediaListCallback(&NxCFtpClient::onMediaListDone);
    TcpSocketClient::instance()->addListTask(path);
}

bool NxCFtpClient::deleteDir(QString path)
{
    TcpSocketClient::instance()->addDeleteTask(path, 1);
    return true;
}

bool NxCFtpClient::makeDir(QString path)
{
    TcpSocketClient::instance()->addMakeDirTask(path);
    return true;
}

bool NxCFtpClient::upload(std::string localPath, std::string remotePath, int jobId)
{
    TcpSocketClient::instance()->addUploadTask(q(localPath), q(remotePath), jobId);
    return true;
}

void NxCFtpClient::listTaskDir(QString path)
{
    {
        QMutexLocker lock(&mediaListLock());
        mTaskMediaList.clear();
    }
    TcpSocketClient::instance()->setTaskListCallback(&NxCFtpClient::onTaskListDone);
    TcpSocketClient::instance()->listDirAsync(path);
}

void NxCFtpClient::addUploadedName(std::string remotePath, int isDir)
{
    // Notes just the last part of the path, and does not look for an existing entry, so uploading
    // the same file twice lists it twice.
    NxFile f;
    f.isDir = isDir;
    f.name = nameOfPath(remotePath).toStdString();
    mUploadedList->push_back(f);
}

void NxCFtpClient::setMediaView(NxMediaListView *view)
{
    QMutexLocker lock(&mViewMutex);
    mMediaView = view;
}

void NxCFtpClient::setTaskMediaView(NxMediaListView *view)
{
    QMutexLocker lock(&mViewMutex);
    mTaskMediaView = view;
}

NxMediaListView *NxCFtpClient::mediaView() const
{
    QMutexLocker lock(&mViewMutex);
    return mMediaView;
}

NxMediaListView *NxCFtpClient::taskMediaView() const
{
    QMutexLocker lock(&mViewMutex);
    return mTaskMediaView;
}

// Static, so a view can call it without knowing whether a client still exists. Both places are
// checked because one view may be registered in both. Taking the view lock makes the caller wait
// for a hand-over in progress, after which no callback can find the view here.
void NxCFtpClient::forgetView(NxMediaListView *view)
{
    if (!theClient)
        return;
    QMutexLocker lock(&theClient->mViewMutex);
    if (theClient->mMediaView == view)
        theClient->mMediaView = nullptr;
    if (theClient->mTaskMediaView == view)
        theClient->mTaskMediaView = nullptr;
}

void NxCFtpClient::setTransferView(QObject *view)
{
    QMutexLocker lock(&mViewMutex);
    mTransferView = view;
}

QObject *NxCFtpClient::transferView() const
{
    QMutexLocker lock(&mViewMutex);
    // The QPointer turns null when its object is destroyed, so this view needs no counterpart of
    // forgetView().
    return mTransferView.data();
}

QList<NxMediaFile_t> NxCFtpClient::mediaList() const
{
    QMutexLocker lock(&mediaListLock());
    // The copy is made while the lock is held, so the caller can go through it while a new listing
    // replaces the member.
    return mMediaList;
}

QList<NxMediaFile_t> NxCFtpClient::taskMediaList() const
{
    QMutexLocker lock(&mediaListLock());
    return mTaskMediaList;
}

void NxCFtpClient::onMediaListDone(QList<NxMediaFile_t> *list)
{
    NxCFtpClient *c = theClient;
    if (!c || !list)
        return;
    {
        // This lock ends with the block, before the view lock is taken. Waiting for the view lock
        // while still holding the list lock could deadlock with onTaskListDone(), which takes the
        // two in the opposite order.
        QMutexLocker lock(&mediaListLock());
        c->mMediaList = *list;
    }
    QMutexLocker lock(&c->mViewMutex);
    if (c->mMediaView)
        c->mMediaView->emitDirListFinished(&c->mMediaList);
}

void NxCFtpClient::onTaskListDone(QList<NxMediaFile_t> *list)
{
    NxCFtpClient *c = theClient;
    if (!c || !list)
        return;
    // On the listing's own thread, as the media page's hand-over: the browser copies the list
    // and queues it to the GUI thread, and an editor closing meanwhile waits for that to end.
    // Listings run side by side, so the list is stored and handed over under one hold of the
    // list lock (taken after the view lock, in the media page's order): each browser gets the
    // entries of the folder its listing names.
    QMutexLocker views(&c->mViewMutex);
    QMutexLocker lists(&mediaListLock());
    c->mTaskMediaList = *list;
    if (c->mTaskMediaView)
        c->mTaskMediaView->emitDirListFinished(&c->mTaskMediaList);
}

NxFtpManage::NxFtpManage()
    : mClient(new NxCFtpClient)
{
}

NxFtpManage *NxFtpManage::instance()
{
    // Created on the first call, which C++ makes thread-safe for a local static, and not deleted,
    // so the front and its client stay usable while other objects are destroyed at exit.
    static NxFtpManage *front = new NxFtpManage;
    return front;
}

NxCFtpClient *NxFtpManage::getClient()
{
    return mClient;
}

// Runs one client operation; an exception inside it counts as failure.
template <typename F>
static int guarded(int *state, F f)
{
    try {
        // A plain false gives -1 and leaves the state alone; an exception gives -1 as well but
        // also sets the state to 3.
        return f() ? 0 : -1;
    } catch (const std::exception &e) {
        qWarning() << "file client operation failed:" << e.what();
    } catch (...) {
        qWarning() << "file client operation failed";
    }
    *state = 3;
    return -1;
}

int NxFtpManage::downloadFile(std::string remotePath, std::string localPath, int jobId)
{
    if (!mClient)
        return -1;
    return guarded(&mState, [&] { return mClient->isConnected() && mClient->download(remotePath, localPath, jobId); });
}

int NxFtpManage::uploadFile(std::string localPath, std::string remotePath, int jobId)
{
    if (!mClient)
        return -1;
    return guarded(&mState, [&] {
        if (!mClient->upload(localPath, remotePath, jobId))
            return false;
        // Noted only after upload() has accepted the task, so a refused upload leaves no name
        // behind. The transfer may still be running at this point.
        mClient->addUploadedName(remotePath, 0);
        return true;
    });
}

int NxFtpManage::deleteFile(QString path)
{
    if (!mClient)
        return -1;
    return guarded(&mState, [&] { return mClient->deleteFile(path); });
}

int NxFtpManage::deleteDir(QString path)
{
    if (!mClient)
        return -1;
    return guarded(&mState, [&] { return mClient->isConnected() && mClient->deleteDir(path); });
}

int NxFtpManage::makeDir(QString path)
{
    if (!mClient)
        return -1;
    return guarded(&mState, [&] { return mClient->makeDir(path); });
}

int NxFtpManage::rename(std::string oldPath, std::string newPath, int isDir)
{
    if (!mClient)
        return -1;
    return guarded(&mState, [&] { return mClient->rename(oldPath, newPath, isDir); });
}

void NxFtpManage::listMediaDir(QString path)
{
    if (mClient)
        mClient->listDir(path);
}

void NxFtpManage::listTaskMediaDir(QString path)
{
    if (mClient)
        mClient->listTaskDir(path);
}

void NxFtpManage::changeDir(std::string path)
{
    if (mClient)
        mClient->changeDir(path);
}

int NxFtpManage::stopTransfer(int jobId)
{
    return mClient ? mClient->stopTransfer(jobId) : -1;
}
