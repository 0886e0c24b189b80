#include "model/services/TcpSocketClient.h"

#include "model/devices/NxListCache.h"
#include "model/services/NxFileProtocol.h"
#include "model/services/NxReplacingFile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QTcpSocket>

#include <atomic>
#include <cstdio>
#include <functional>

using namespace NxFileProtocol;

namespace {

// Caps on buffered answer bytes: a peer that never sends the terminator
// cannot make the client hold more than this.
const int kListingCap = 32 * 1024 * 1024;
const int kAnswerCap = 1024 * 1024;
const int kHeaderCap = 64 * 1024;
const int kUploadBlock = 8192;
// An upload keeps at most this much unsent in the socket before it waits.
const qint64 kUploadInFlight = 256 * 1024;

// Set when the application ends: a read that waits gives up within one slice.
std::atomic<bool> clientStopping{false};
const int kStopSliceMs = 100;

// Reads until the terminator. With perWait each wait may last waitMs,
// otherwise the whole answer must arrive within waitMs. On success *end is
// the terminator's position; bytes behind it stay in *buf. *timedOut (when
// given) tells a wait that ran out on an open connection from a peer that
// closed it, an answer over the cap and the end of the application.
bool readToTerminator(QTcpSocket &s, int waitMs, bool perWait, int cap, QByteArray *buf, int *end,
                      bool *timedOut = nullptr)
{
    if (timedOut)
        *timedOut = false;
    QElapsedTimer timer;
    timer.start();
    QElapsedTimer sinceBytes;
    sinceBytes.start();
    for (;;) {
        const int pos = buf->indexOf(terminator);
        if (pos >= 0) {
            *end = pos;
            return true;
        }
        if (buf->size() > cap || clientStopping.load())
            return false;
        const qint64 left = perWait ? waitMs - sinceBytes.elapsed() : waitMs - timer.elapsed();
        if (left <= 0) {
            if (timedOut)
                *timedOut = true;
            return false;
        }
        if (s.bytesAvailable() == 0) {
            if (!s.waitForReadyRead(int(qMin<qint64>(left, kStopSliceMs)))) {
                if (s.state() != QAbstractSocket::ConnectedState)
                    return false;
                continue;
            }
        }
        buf->append(s.readAll());
        sinceBytes.restart();
    }
}

// The answer as a JSON object, its command and number logged; false when it is not one.
bool readAnswer(const QByteArray &json, QJsonObject *answer)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    *answer = doc.object();
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    qDebug() << "Command : " << answer->value(QLatin1String("Command")).toString()
             << "CSeq : " << answer->value(QLatin1String("CSeq")).toString();
    return true;
}

std::atomic<int> mediaPortInUse{TcpSocketClient::kMediaPort};

// An answer by which the service refuses a delete or a rename.
bool isRefusal(const QJsonObject &answer)
{
    return answer.value(QLatin1String("Command")).toString() == QLatin1String("Error");
}

// Set around each listing callback, on the thread that runs it.
thread_local NxListingInfo currentListing;

// A task for the queue; the flag keeps the record's default unless the caller sets it.
NxFtpTask fileTask(int kind, const QString &firstPath, const QString &secondPath, int jobId = 0)
{
    NxFtpTask t;
    t.kind = kind;
    t.jobId = jobId;
    t.firstPath = firstPath;
    t.secondPath = secondPath;
    return t;
}

} // namespace

TcpSocketClient::TcpSocketClient()
{
    // A few listings may wait on a slow service at once; more wait for a free thread.
    mListingPool.setMaxThreadCount(4);
    qRegisterMetaType<QList<NxMediaFile_t> *>("QList<NxMediaFile_t>*");
    qRegisterMetaType<qint64>("qint64");
}

TcpSocketClient::~TcpSocketClient()
{
    requestInterruption();
    wait();
    mListingPool.waitForDone();
    qDeleteAll(mTaskList);
}

namespace {
TcpSocketClient *processClient = nullptr;

// At the end of the application the worker and the task listings end their
// current exchange (for a few seconds at most) before Qt's own process-wide
// state goes away under them.
void stopProcessClient()
{
    if (!processClient)
        return;
    clientStopping.store(true);
    if (processClient->isRunning()) {
        processClient->requestInterruption();
        processClient->wait(3000);
    }
    QElapsedTimer t;
    t.start();
    while (processClient->runningListings() > 0 && t.elapsed() < 3000)
        QThread::msleep(10);
}
} // namespace

TcpSocketClient *TcpSocketClient::instance()
{
    static TcpSocketClient *client = [] {
        processClient = new TcpSocketClient;
        qAddPostRoutine(&stopProcessClient);
        return processClient;
    }();
    return client;
}

void TcpSocketClient::enqueue(const NxFtpTask &task)
{
    QMutexLocker lock(&mMutex);
    mTaskList.append(new NxFtpTask(task));
}

void TcpSocketClient::requestFileRoot()
{
    enqueue(fileTask(NxFtpTask::MediaRoot, QString(), QString()));
}

void TcpSocketClient::addListTask(const QString &dir)
{
    NxFtpTask t = fileTask(NxFtpTask::ListDir, QString(), dir);
    t.flag = 0;
    enqueue(t);
}

void TcpSocketClient::addDownloadTask(const QString &remotePath, const QString &localPath, int jobId)
{
    enqueue(fileTask(NxFtpTask::Download, remotePath, localPath, jobId));
}

void TcpSocketClient::addUploadTask(const QString &localPath, const QString &remotePath, int jobId)
{
    // The worker lists the target folder once the service confirmed the file (doPostFile).
    enqueue(fileTask(NxFtpTask::Upload, localPath, remotePath, jobId));
}

void TcpSocketClient::addDeleteTask(const QString &path, int isDir)
{
    NxFtpTask t = fileTask(NxFtpTask::Delete, QString(), path);
    t.flag = isDir;
    enqueue(t);
}

void TcpSocketClient::addRenameTask(const QString &oldPath, const QString &newPath, int isDir)
{
    NxFtpTask t = fileTask(NxFtpTask::Rename, oldPath, newPath);
    t.flag = isDir;
    enqueue(t);
}

void TcpSocketClient::addMakeDirTask(const QString &path)
{
    enqueue(fileTask(NxFtpTask::MakeDir, QString(), path));
}

int TcpSocketClient::mediaPort()
{
    return mediaPortInUse.load();
}

void TcpSocketClient::setMediaPort(int port)
{
    mediaPortInUse.store(port);
}

void TcpSocketClient::setServer(const QString &host, int port)
{
    QMutexLocker lock(&mMutex);
    mHost = host;
    mPort = port;
}

void TcpSocketClient::setRecordServer(const QString &host, int port)
{
    QMutexLocker lock(&mMutex);
    mRecordHost = host;
    mRecordPort = port;
}

QString TcpSocketClient::getMediaRoot() const
{
    QMutexLocker lock(&mMutex);
    return mMediaRoot;
}

void TcpSocketClient::setMediaListCallback(NxMediaListCallback callback)
{
    QMutexLocker lock(&mMutex);
    mMediaListCallback = callback;
}

void TcpSocketClient::setTaskListCallback(NxMediaListCallback callback)
{
    QMutexLocker lock(&mMutex);
    mTaskListCallback = callback;
}

void TcpSocketClient::setTimeLimits(const NxFtpTimeLimits &limits)
{
    QMutexLocker lock(&mMutex);
    mLimits = limits;
}

NxFtpTimeLimits TcpSocketClient::limits() const
{
    QMutexLocker lock(&mMutex);
    return mLimits;
}

int TcpSocketClient::pendingCount() const
{
    QMutexLocker lock(&mMutex);
    return mTaskList.size();
}

TcpSocketClient::Endpoint TcpSocketClient::mediaEndpoint() const
{
    QMutexLocker lock(&mMutex);
    return Endpoint{mHost, mPort};
}

int TcpSocketClient::nextCSeq()
{
    return mCSeq.fetchAndAddOrdered(1);
}

void TcpSocketClient::slot_getPathListFinish()
{
}

void TcpSocketClient::run()
{
    qDebug() << "当前线程对像地址：" << this;
    while (!isInterruptionRequested()) {
        NxFtpTask *task = nullptr;
        {
            QMutexLocker lock(&mMutex);
            if (!mTaskList.isEmpty())
                task = mTaskList.takeFirst();
        }
        if (!task) {
            msleep(20);
            continue;
        }
        runTask(*task);
        delete task;
    }
}

void TcpSocketClient::runTask(const NxFtpTask &task)
{
    switch (task.kind) {
    case NxFtpTask::MediaRoot: doGetFileRoot(task); break;
    case NxFtpTask::ListDir: doGetFileList(task); break;
    case NxFtpTask::Download: doGetFile(task); break;
    case NxFtpTask::Upload: doPostFile(task); break;
    case NxFtpTask::Delete: doDelete(task); break;
    case NxFtpTask::Rename: doRename(task); break;
    case NxFtpTask::MakeDir: doCreateDir(task); break;
    default: break;
    }
}

int TcpSocketClient::exchange(const Endpoint &ep, int connectMs, const QByteArray &request,
                              int waitMs, bool perWait, int cap, QByteArray *json)
{
    QTcpSocket s;
    s.connectToHost(ep.host, quint16(ep.port));
    if (!s.waitForConnected(connectMs))
        return -1;
    s.write(request);
    s.flush();
    QByteArray buf;
    int end = 0;
    bool timedOut = false;
    const bool ok = readToTerminator(s, waitMs, perWait, cap, &buf, &end, &timedOut);
    s.abort();
    if (!ok) {
        if (timedOut)
            return TimedOut;
        return buf.isEmpty() ? NoConnection : Broken;
    }
    *json = buf.left(end);
    return Answered;
}

int TcpSocketClient::exchangeAnswer(const QByteArray &request, QByteArray *json)
{
    const NxFtpTimeLimits lim = limits();
    return exchange(mediaEndpoint(), lim.connect, request, lim.answer, false, kAnswerCap, json);
}

int TcpSocketClient::exchangeListing(const QString &dir, bool perWait, QByteArray *json)
{
    const NxFtpTimeLimits lim = limits();
    return exchange(mediaEndpoint(), lim.connectList, getFileList(dir, nextCSeq()), lim.answerWait, perWait,
                    kListingCap, json);
}

void TcpSocketClient::doGetFileRoot(const NxFtpTask &)
{
    QByteArray json;
    if (exchangeAnswer(getFileRoot(nextCSeq()), &json) != 0)
        return;
    QJsonObject o;
    if (!readAnswer(json, &o))
        return;
    if (o.value(QLatin1String("Command")).toString() != QLatin1String("PostFileRoot"))
        return;
    QString root;
    {
        QMutexLocker lock(&mMutex);
        const QJsonValue v = o.value(QLatin1String("FileRoot"));
        if (v.isString())
            mMediaRoot = v.toString();
        // A root that names no folder to list below ("", ".", a relative path) is not kept:
        // nothing would be listed but the service's own idea of ".".
        if (!isUsableRoot(mMediaRoot)) {
            qWarning() << "file service: unusable media root of" << mMediaRoot.size() << "characters";
            mMediaRoot.clear();
        }
        root = mMediaRoot;
    }
    qDebug() << "MediaRoot : " << root;
    if (root.isEmpty()) {
        emit ftpError(1, QString(), -1);
        return;
    }
    emit socketGetMediaPath(root);
}

bool TcpSocketClient::doGetFileList(const NxFtpTask &task)
{
    const bool forTask = task.flag == 1;
    // Task listings may run side by side, each on its own thread with a list of its own.
    QList<NxMediaFile_t> taskList;
    QList<NxMediaFile_t> &target = forTask ? taskList : mMediaMgrInfoList;
    NxMediaListCallback callback;
    {
        QMutexLocker lock(&mMutex);
        callback = forTask ? mTaskListCallback : mMediaListCallback;
    }
    QByteArray json;
    // A task editor waits for its listing: a service that trickles its answer must not restart
    // the wait with every byte.
    const bool answered = exchangeListing(task.secondPath, !forTask, &json) == 0;
    if (!answered && !forTask) {
        emit ftpError(1, leafName(task.secondPath), -1);
        return false;
    }
    // An answer without a usable list delivers the previous content again. A task listing that
    // failed goes back to the editor's browser only (as not fresh): it shows the error while it
    // still waits for that folder, and a closed editor hears nothing.
    const bool fresh = answered && parseListing(json, &target);
    if (fresh) {
        for (const NxMediaFile_t &f : qAsConst(target))
            qDebug() << "FileName : " << f.fileName << "Size : " << f.size << "CreatDate : " << f.createDate;
    }
    std::printf(forTask ? "\r\nmTaskMediaInfoList size: %d\r\n" : "\r\nmMediaMgrInfoList size: %d\r\n",
                int(target.size()));
    std::fflush(stdout);
    sortListing(&target);
    if (callback) {
        currentListing = NxListingInfo{task.secondPath, fresh};
        callback(&target);
        currentListing = NxListingInfo();
    }
    return fresh;
}

bool TcpSocketClient::relistMediaDir(const QString &dir)
{
    NxFtpTask list = fileTask(NxFtpTask::ListDir, QString(), dir);
    list.flag = 0;
    return doGetFileList(list);
}

const NxMediaFile_t *TcpSocketClient::listedEntry(const QString &name) const
{
    for (const NxMediaFile_t &f : mMediaMgrInfoList) {
        if (f.name == name)
            return &f;
    }
    return nullptr;
}

NxListingInfo TcpSocketClient::deliveredListing()
{
    return currentListing;
}

void TcpSocketClient::listDirNow(const QString &dir)
{
    NxFtpTask t;
    t.kind = NxFtpTask::ListDir;
    t.flag = 1;
    t.secondPath = dir;
    doGetFileList(t);
}

void TcpSocketClient::listDirAsync(const QString &dir)
{
    mRunningListings.ref();
    mListingPool.start([this, dir] {
        listDirNow(dir);
        mRunningListings.deref();
    });
}

int TcpSocketClient::runningListings() const
{
    return mRunningListings.loadAcquire();
}

int TcpSocketClient::hasSubDir(const QString &dir)
{
    QByteArray json;
    if (exchangeListing(dir, true, &json) != 0)
        return -1;
    return listingHasSubDir(json);
}

void TcpSocketClient::doGetFile(const NxFtpTask &task)
{
    const QString remote = task.firstPath;
    const QString local = task.secondPath;
    const QString leaf = leafName(remote);
    const bool record = remote.contains(QLatin1String("media/talk_record_file/"))
        || remote.contains(QLatin1String("TalkServerData/record"));
    Endpoint ep = mediaEndpoint();
    if (record) {
        QMutexLocker lock(&mMutex);
        if (!mRecordHost.isEmpty() && mRecordHost != mHost && mRecordHost != QLatin1String("127.0.0.1"))
            ep = Endpoint{mRecordHost, mRecordPort};
    }
    const NxFtpTimeLimits lim = limits();

    int lastPercent = 0;
    qint64 done = 0;
    auto fail = [&](const QString &reason = QString()) {
        if (record) {
            emit updateRecordDownloadMsgTip(leaf, lastPercent, -1);
        } else {
            emit updateTransferError(task.jobId, reason);
            emit updateProgressIndicator(task.jobId, done, -1);
        }
    };

    if (!isSafeLocalPath(local)) {
        qWarning() << "download refused, unusable local path" << local;
        fail();
        return;
    }

    QTcpSocket s;
    s.connectToHost(ep.host, quint16(ep.port));
    const bool connected = s.waitForConnected(lim.connectDownload);
    // Every request takes its number, also one whose connection failed.
    const int cseq = nextCSeq();
    if (!connected) {
        fail();
        return;
    }
    const QByteArray request = getFile(cseq, parentPath(remote), leaf);
    qDebug() << "GetFile request" << request.trimmed();
    s.write(request);
    s.flush();

    QByteArray buf;
    int end = 0;
    if (!readToTerminator(s, lim.answerWait, true, kHeaderCap, &buf, &end)) {
        fail();
        return;
    }
    const QByteArray header = buf.left(end);
    qDebug() << "GetFile header" << header;
    qint64 length = 0;
    if (!parseFileLen(header, &length)) {
        fail(refusalReason(header));
        return;
    }
    if (!record)
        emit updateTransferLength(task.jobId, length);

    // Written aside and put in place on completion, so a failed download never replaces an
    // existing file; written in place only in a folder where no file can be made beside it but
    // the file itself may be replaced, and then the file is opened only with the first bytes.
    NxReplacingFile out(local);
    if (!out.open(QIODevice::WriteOnly)) {
        fail();
        return;
    }
    const QByteArray first = buf.mid(end + terminator.size(), int(qMin<qint64>(length, buf.size())));
    if (!out.write(first)) {
        out.cancel();
        fail();
        return;
    }
    qint64 remaining = length - first.size();
    done = first.size();
    if (length > 0)
        lastPercent = int((length - remaining) * 100 / length);
    while (remaining > 0) {
        if (s.bytesAvailable() == 0 && !s.waitForReadyRead(lim.answerWait)) {
            out.cancel();
            fail();
            return;
        }
        const QByteArray chunk = s.read(qMin(remaining, s.bytesAvailable()));
        if (!out.write(chunk)) {
            out.cancel();
            fail();
            return;
        }
        remaining -= chunk.size();
        done += chunk.size();
        const int percent = int(done * 100 / length);
        // The whole length is reported only after the file is committed in place, so no
        // listener takes the download as finished while the file is still the old one.
        if (percent > lastPercent && done < length) {
            lastPercent = percent;
            if (record)
                emit updateRecordDownloadMsgTip(leaf, percent, 0);
            else
                emit updateProgressIndicator(task.jobId, done, 0);
        }
    }
    s.abort();
    if (!out.commit()) {
        fail();
        return;
    }
    if (record)
        emit updateRecordDownloadMsgTip(leaf, 100, 1);
    else
        emit updateProgressIndicator(task.jobId, length, 0);
}

void TcpSocketClient::doPostFile(const NxFtpTask &task)
{
    const QString local = task.firstPath;
    const QString remote = task.secondPath;
    const NxFtpTimeLimits lim = limits();
    qint64 done = 0;
    auto fail = [&](const QString &reason = QString()) {
        emit updateTransferError(task.jobId, reason);
        emit updateProgressIndicator(task.jobId, done, -1);
    };

    // Every request takes its number, also one that fails before it is sent.
    const int cseq = nextCSeq();
    QFile file(local);
    if (!file.open(QIODevice::ReadOnly)) {
        fail();
        return;
    }
    const qint64 length = file.size();
    const Endpoint ep = mediaEndpoint();
    QTcpSocket s;
    s.connectToHost(ep.host, quint16(ep.port));
    if (!s.waitForConnected(lim.connect)) {
        fail();
        return;
    }
    s.write(postFile(parentPath(remote), cseq, leafName(local), length));
    // Waits until at most unsent bytes wait in the socket; false when the peer
    // took none for the stall limit.
    auto drainTo = [&](qint64 unsent) {
        while (s.bytesToWrite() > unsent) {
            if (!s.waitForBytesWritten(lim.writeStall))
                return false;
        }
        return true;
    };
    // Blocks of 8192 bytes, one progress report each; the pace is set by how
    // fast the peer takes the bytes. The report of the last block waits for
    // the service's answer, so a job is complete only when the service has it.
    QByteArray block(kUploadBlock, Qt::Uninitialized);
    while (done < length) {
        const qint64 n = file.read(block.data(), kUploadBlock);
        if (n <= 0)
            break;
        if (s.write(block.constData(), n) != n) {
            fail();
            return;
        }
        if (!drainTo(kUploadInFlight)) {
            fail();
            return;
        }
        done += n;
        if (done < length)
            emit updateProgressIndicator(task.jobId, done, 0);
    }
    if (!drainTo(0)) {
        fail();
        return;
    }
    if (done != length) {   // the file shrank or could not be read to its end
        fail();
        return;
    }
    // The target folder is listed again after the answer, so the media page shows what the
    // service holds; a folder below the root only (a path whose one "/" comes first lists
    // nothing).
    const int slash = remote.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? remote : remote.left(slash);
    QByteArray buf;
    int end = 0;
    bool timedOut = false;
    if (!readToTerminator(s, lim.answer, false, kAnswerCap, &buf, &end, &timedOut)) {
        s.abort();
        if (!timedOut) {
            fail();
            return;
        }
        // Every byte went out and the answer did not come in time: no refusal, as the service may
        // have stored the file. The folder listed now tells: the file there with every byte sent
        // is the upload done (a file of that name and size the service held before is the same
        // encode of the same name, as the operator agreed to replace it); otherwise it is not
        // known.
        const QString name = leafName(local);
        const NxMediaFile_t *stored = slash != 0 && relistMediaDir(folder) ? listedEntry(name) : nullptr;
        if (stored && !stored->isDir && stored->size == QString::number(length)) {
            emit updateProgressIndicator(task.jobId, done, 0);
            return;
        }
        emit updateTransferError(task.jobId, QString(), true);
        emit updateProgressIndicator(task.jobId, done, -1);
        return;
    }
    s.abort();
    QJsonObject o;
    if (readAnswer(buf.left(end), &o) && isRefusal(o)) {
        fail(refusalReason(buf.left(end)));
        return;
    }
    emit updateProgressIndicator(task.jobId, done, 0);
    if (slash != 0)
        relistMediaDir(folder);
}

void TcpSocketClient::doDelete(const NxFtpTask &task)
{
    const QString path = task.secondPath;
    const QString leaf = leafName(path);
    QByteArray json;
    if (task.flag != 1) {
        const int got = exchangeAnswer(delFile(parentPath(path), leaf, nextCSeq()), &json);
        if (got != Answered) {
            emit ftpError(2, leaf, -1, QString(), got == TimedOut);
            return;
        }
    } else {
        QString relative;
        if (!rootRelative(path, QString::fromUtf8(mediaRootPath()), &relative)) {
            qWarning() << "directory delete refused, path not below the media root" << path;
            emit ftpError(3, leaf, -1);
            return;
        }
        const int sub = hasSubDir(path);
        if (sub != 0) {
            emit ftpError(3, leaf, sub == 1 ? 1 : -1);
            return;
        }
        const int got = exchangeAnswer(deleteDir(relative, nextCSeq()), &json);
        if (got != Answered) {
            emit ftpError(3, leaf, -1, QString(), got == TimedOut);
            return;
        }
    }
    QJsonObject o;
    if (readAnswer(json, &o) && isRefusal(o))
        emit ftpError(task.flag != 1 ? 2 : 3, leaf, -1);
}

void TcpSocketClient::doRename(const NxFtpTask &task)
{
    const bool isDir = task.flag == 1;
    const QString oldLeaf = leafName(task.firstPath);
    const QString newLeaf = leafName(task.secondPath);
    QString dir;
    if (!renameDirPart(task.secondPath, getMediaRoot(), &dir)) {
        qWarning() << "rename refused, path not below the media root" << task.secondPath;
        emit ftpError(7, oldLeaf, isDir ? 1 : 0);
        emit renameFinished(task.firstPath, task.secondPath, NxResult::Refused);
        return;
    }
    const int cseq = nextCSeq();
    const QByteArray request = isDir
        ? renameDir(cseq, dir + QLatin1Char('/') + oldLeaf, dir + QLatin1Char('/') + newLeaf)
        : renameFile(cseq, dir, oldLeaf, newLeaf);
    QByteArray json;
    QJsonObject o;
    int result = NxResult::Done;
    const int got = exchangeAnswer(request, &json);
    if (got == TimedOut) {
        result = NxResult::NoAnswer;
        emit ftpError(7, oldLeaf, isDir ? 1 : 0, QString(), true);
    } else if (got != Answered) {
        result = NxResult::Closed;
        emit ftpError(7, oldLeaf, isDir ? 1 : 0);
    } else if (readAnswer(json, &o) && isRefusal(o)) {
        // The folder listed again shows what the refusal left; the page draws it. An earlier send
        // of this rename whose answer did not come may have reached the service after the
        // console gave up, so that the old name is gone: the new name standing there is the
        // rename done.
        const bool made = relistMediaDir(parentPath(task.firstPath)) && !listedEntry(oldLeaf) && listedEntry(newLeaf);
        if (!made) {
            result = NxResult::Refused;
            emit ftpError(7, oldLeaf, isDir ? 1 : 0, refusalReason(json));
        }
    }
    emit renameFinished(task.firstPath, task.secondPath, result);
}

void TcpSocketClient::doCreateDir(const NxFtpTask &task)
{
    const QString path = task.secondPath;
    QString relative;
    if (!rootRelative(path, QString::fromUtf8(mediaRootPath()), &relative)) {
        qWarning() << "make directory refused, path not below the media root" << path;
        emit ftpError(6, leafName(path), -1);
        return;
    }
    QByteArray json;
    const int got = exchangeAnswer(createDir(relative, nextCSeq()), &json);
    if (got != Answered) {
        emit ftpError(6, leafName(path), -1, QString(), got == TimedOut);
        return;
    }
    // Only the service's confirmation counts; any other answer is a folder not made.
    QJsonObject o;
    if (readAnswer(json, &o) && o.value(QLatin1String("Command")).toString() == QLatin1String("CreatDIR"))
        emit socketUpdateMedia();
    else
        emit ftpError(6, leafName(path), -1, refusalReason(json));
}
