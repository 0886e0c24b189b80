#include "model/services/NxDownAndUploadViewCtr.h"

#include "model/services/NxFileProtocol.h"
#include "model/services/NxFtpClient.h"
#include "model/services/NxTranscodeProcess.h"
#include "model/services/NxTransferTableView.h"
#include "model/services/TcpSocketClient.h"

#include "core/NxClock.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QTimerEvent>

#include <cstring>

namespace {

const char kFailText[] = "网络传输错误！";
const char kFailColour[] = "#fdf6ec";

QString local(const char *text)
{
    return QString::fromLocal8Bit(text);
}

// File name of a local path: the part after the last separator.
QString fileNameOf(const char *path)
{
    const QString p = QDir::fromNativeSeparators(local(path));
    return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
}

// The first job of the list with the id, or null.
template <typename Jobs>
auto jobWithId(Jobs &jobs, int id) -> decltype(&jobs.front())
{
    for (auto &j : jobs) {
        if (j.id == id)
            return &j;
    }
    return nullptr;
}

} // namespace

NxTransferTableView::~NxTransferTableView() = default;

QString NxDownAndUploadViewCtr::tempFolder()
{
    return QStringLiteral("./temp_mp3/");
}

QString NxDownAndUploadViewCtr::noteFileName()
{
    return QStringLiteral("UploadAndDownloadNote");
}

NxDownAndUploadViewCtr::NxDownAndUploadViewCtr(NxTransferTableView *table, int tickMs)
    : mTable(table)
    , mNote(new NxFileNote("UploadAndDownloadNote"))
{
    mNote->open("rb");
    // Each upload encodes into a folder of its own below the temporary folder.
    QDir temp(tempFolder());
    if (temp.exists()) {
        for (const QFileInfo &fi : temp.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            if (fi.isDir() && !fi.isSymLink())
                QDir(fi.filePath()).removeRecursively();
            else
                QFile::remove(fi.filePath());
        }
    }
    QDir().mkpath(tempFolder());
    if (tickMs > 0)
        mTimer = startTimer(tickMs);
    NxFtpManage::instance()->getClient()->setTransferView(this);
    // The length a download announces comes from the worker that runs it, whoever connected
    // the progress reports.
    connect(TcpSocketClient::instance(), &TcpSocketClient::updateTransferLength, this,
            &NxDownAndUploadViewCtr::slot_transferLength);
    connect(TcpSocketClient::instance(), &TcpSocketClient::updateTransferError, this,
            &NxDownAndUploadViewCtr::slot_transferError);
}

NxDownAndUploadViewCtr::~NxDownAndUploadViewCtr()
{
    mNote->close();
    if (mNote->open("w+b") == 0) {
        QMutexLocker lock(&mJobMutex);
        for (const NxTransferJob &job : mJobList) {
            const QByteArray data = NxFileNote::jobData(job);
            mNote->write(data.constData(), unsigned(data.size()));
        }
    }
    delete mNote;
    {
        QMutexLocker lock(&mJobMutex);
        mJobList.clear();
    }
    mTranscodeList.clear();
}

std::list<NxTransferJob> NxDownAndUploadViewCtr::jobs() const
{
    QMutexLocker lock(&mJobMutex);
    return mJobList;
}

void NxDownAndUploadViewCtr::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == mTimer)
        refresh();
}

// A job whose name hashes to an id already in use takes the next free one, so
// progress and removal always reach the right job.
int NxDownAndUploadViewCtr::freeId(int id) const
{
    QMutexLocker lock(&mJobMutex);
    auto used = [this](int candidate) {
        return jobWithId(mJobList, candidate) || jobWithId(mTranscodeList, candidate);
    };
    while (used(id))
        id = (id + 1) & 0x7fffffff;
    return id;
}

bool NxDownAndUploadViewCtr::findJob(int id, NxTransferJob *job) const
{
    QMutexLocker lock(&mJobMutex);
    const NxTransferJob *j = jobWithId(mJobList, id);
    if (!j)
        return false;
    *job = *j;
    return true;
}

QString NxDownAndUploadViewCtr::uploadedName(const QString &localFileName)
{
    if (localFileName.endsWith(QLatin1String(".wav")))
        return localFileName.left(localFileName.size() - 4) + QLatin1String(".mp3");
    return localFileName;
}

QString NxDownAndUploadViewCtr::encodeFailedText()
{
    return tr("Encoding failed!");
}

QString NxDownAndUploadViewCtr::unansweredUploadText()
{
    return tr("No answer came in time: whether the file was stored is not known.");
}

QString NxDownAndUploadViewCtr::tempPathOf(const NxTransferJob &job)
{
    return tempFolder() + QString::number(job.id) + QLatin1Char('/') + uploadedName(fileNameOf(job.srcPath));
}

QString NxDownAndUploadViewCtr::uploadTarget(const NxTransferJob &job)
{
    // The service is sent the remote path's folder and the source's own name, which is the
    // encoded file's once the encode ran.
    const QString folder = NxFileProtocol::parentPath(QDir::fromNativeSeparators(local(job.dstPath)));
    return QDir::cleanPath(folder + QLatin1Char('/') + uploadedName(fileNameOf(job.srcPath)));
}

bool NxDownAndUploadViewCtr::hasEnded(const NxTransferJob &job)
{
    return job.state == NxTransferJob::Failed || (job.lengthKnown && job.doneBytes == job.totalBytes);
}

bool NxDownAndUploadViewCtr::uploadQueuedTo(const QString &serverPath) const
{
    const QString target = QDir::cleanPath(serverPath);
    QMutexLocker lock(&mJobMutex);
    for (const NxTransferJob &j : mJobList) {
        if (j.upload && !hasEnded(j) && uploadTarget(j) == target)
            return true;
    }
    return false;
}

int NxDownAndUploadViewCtr::addDownloadJob(const char *name, const char *remotePath, const char *localPath,
                                           qint64 size)
{
    if (!name || !remotePath || !localPath)
        return -1;
    failuresSeen();
    NxTransferJob job;
    job.id = freeId(NxTransferJob::idOfName(name));
    job.state = NxTransferJob::Downloading;
    job.setName(name);
    if (!NxTransferJob::setField(job.srcPath, sizeof(job.srcPath), remotePath)
        || !NxTransferJob::setField(job.dstPath, sizeof(job.dstPath), localPath))
        return -1;
    job.totalBytes = size;
    job.lengthKnown = false;
    if (startDownload(job) != 0)
        return -1;
    addJob(job);
    return 0;
}

int NxDownAndUploadViewCtr::addUploadJob(const char *name, const char *localPath, const char *remotePath, qint64 size)
{
    if (!name || !localPath || !remotePath)
        return -1;
    failuresSeen();
    NxTransferJob job;
    job.id = freeId(NxTransferJob::idOfName(name));
    job.state = NxTransferJob::WaitingEncode;
    job.upload = true;
    job.setName(name);
    if (!NxTransferJob::setField(job.srcPath, sizeof(job.srcPath), localPath)
        || !NxTransferJob::setField(job.dstPath, sizeof(job.dstPath), remotePath)
        || tempPathOf(job).toLocal8Bit().size() >= int(sizeof(job.srcPath)))
        return -1;
    job.totalBytes = size;
    // The encode writes below the temporary folder: without it the upload cannot start.
    if (!QDir().mkpath(tempFolder()))
        return -1;
    if (mTranscodeList.empty())
        job.state = NxTransferJob::Encoding;
    mTranscodeList.push_back(job);
    if (job.state == NxTransferJob::Encoding) {
        startTranscode(job);
        mTranscodeList.back().transcoder = job.transcoder;
    }
    addJob(job);
    return 0;
}

void NxDownAndUploadViewCtr::startTranscode(NxTransferJob &job)
{
    auto *t = new NxTranscodeProcess(this);
    job.transcoder = t;
    const QString out = tempPathOf(job);
    QDir().mkpath(QFileInfo(out).path());
    connect(t, &NxTranscodeProcess::transcode_finished, this, &NxDownAndUploadViewCtr::transcode_finished);
    t->start(job.srcPath, out.toLocal8Bit().constData());
}

void NxDownAndUploadViewCtr::transcode_finished(bool ret, QString fname)
{
    if (auto *t = qobject_cast<NxTranscodeProcess *>(sender()))
        t->deleteLater();
    if (mTranscodeList.empty())
        return;
    NxTransferJob head = mTranscodeList.front();
    head.transcoder = nullptr;
    if (ret) {
        const int deleted = NxTranscodeProcess::runTagger({QStringLiteral("-d"), fname});
        const int tagged = NxTranscodeProcess::runTagger({QStringLiteral("-l"), QStringLiteral("Orvo System"), fname});
        if (deleted != 0 || tagged != 0)
            qDebug() << NxTranscodeProcess::taggerProgram() << "exit codes" << deleted << tagged;
        NxTransferJob::setField(head.srcPath, sizeof(head.srcPath), fname.toLocal8Bit().constData());
        head.totalBytes = QFileInfo(fname).size();
        head.state = NxTransferJob::Uploading;
        NxFtpManage::instance()->uploadFile(head.srcPath, head.dstPath, head.id);
        const int row = findRowById(head.id);
        if (row >= 0)
            redrawRow(row, head);
        {
            QMutexLocker lock(&mJobMutex);
            if (NxTransferJob *j = jobWithId(mJobList, head.id))
                *j = head;
        }
        mTranscodeList.pop_front();
    } else {
        // The encoder refused the file: the job fails with that reason, and its row shows it as a
        // failed transfer's does. Nothing is sent, so its encode folder goes at once (also for a
        // job whose row a tick already ended: an empty source counts as over).
        removeEncodeFolder(head.id);
        mTranscodeList.pop_front();
        QMutexLocker lock(&mJobMutex);
        if (NxTransferJob *j = jobWithId(mJobList, head.id)) {
            j->state = NxTransferJob::Failed;
            j->failReason = encodeFailedText();
            j->transcoder = nullptr;
        }
    }
    if (!mTranscodeList.empty()) {
        NxTransferJob &next = mTranscodeList.front();
        next.state = NxTransferJob::Encoding;
        startTranscode(next);
        const int row = findRowById(next.id);
        if (row >= 0)
            redrawRow(row, next);
    }
}

void NxDownAndUploadViewCtr::slot_progressIndicator(int id, qint64 size, int status)
{
    QMutexLocker lock(&mJobMutex);
    if (NxTransferJob *j = jobWithId(mJobList, id)) {
        j->doneBytes = size;
        if (status == -1)
            j->state = NxTransferJob::Failed;
    }
}

void NxDownAndUploadViewCtr::slot_transferError(int id, QString reason, bool unanswered)
{
    QMutexLocker lock(&mJobMutex);
    if (NxTransferJob *j = jobWithId(mJobList, id)) {
        j->unanswered = unanswered;
        j->failReason = unanswered ? unansweredUploadText() : reason;
    }
}

void NxDownAndUploadViewCtr::failuresSeen()
{
    QMutexLocker lock(&mJobMutex);
    for (NxTransferJob &j : mJobList) {
        if (j.state == NxTransferJob::Failed && j.errorTicks > 0)
            j.failSeen = true;
    }
}

void NxDownAndUploadViewCtr::slot_transferLength(int id, qint64 length)
{
    NxTransferJob job;
    {
        QMutexLocker lock(&mJobMutex);
        NxTransferJob *j = jobWithId(mJobList, id);
        if (!j)
            return;
        j->totalBytes = length;
        j->lengthKnown = true;
        job = *j;
    }
    const int row = findRowById(id);
    if (row >= 0)
        redrawRow(row, job);
}

void NxDownAndUploadViewCtr::refresh()
{
    for (int row = mTable->rowCount() - 1; row >= 0; --row) {
        const int id = mTable->itemId(row, 0);
        NxTransferJob job;
        job.totalBytes = 0;
        job.doneBytes = 0;
        findJob(id, &job);
        // A failure is shown before the byte counts are compared: an upload
        // that wrote every byte but got no answer reports all bytes and -1.
        if (hasEnded(job) && job.state != NxTransferJob::Failed) {
            mTable->removeRow(row);
            removeJob(id);
            return;
        }
        // A failed row shows why until it has been up for failShownMs and the operator has acted
        // on the queue since; meanwhile the rows above it go on being refreshed.
        if (job.state == NxTransferJob::Failed) {
            QMutexLocker lock(&mJobMutex);
            NxTransferJob *j = jobWithId(mJobList, id);
            if (!j)
                continue;
            const qint64 now = NxClock::nowMilliseconds();
            if (j->errorTicks == 0) {
                mTable->removeProgressBar(row, 2);
                mTable->setItem(row, 2, j->failReason.isEmpty() ? QString::fromUtf8(kFailText) : j->failReason, id);
                mTable->setItem(row, 0, j->rowStateText(), id);
                for (int col = 0; col < 4; ++col)
                    mTable->setBackground(row, col, QLatin1String(kFailColour));
                j->errorTicks = 1;
                j->failShownAtMs = now;
                continue;
            }
            if (j->errorTicks < 1000000)
                ++j->errorTicks;
            if (!j->failSeen || now - j->failShownAtMs < failShownMs)
                continue;
            lock.unlock();
            mTable->removeRow(row);
            removeJob(id);
            continue;
        }
        {
            QMutexLocker lock(&mJobMutex);
            if (NxTransferJob *k = jobWithId(mJobList, id))
                k->shownBytes = k->doneBytes;
        }
        // The job's own 64-bit total: the cell keeps only its low 32 bits.
        if (job.totalBytes > 0)
            mTable->setProgressValue(row, 2, int(job.doneBytes * 100 / job.totalBytes));
    }
}

void NxDownAndUploadViewCtr::addJob(const NxTransferJob &job)
{
    {
        QMutexLocker lock(&mJobMutex);
        mJobList.push_back(job);
    }
    addRow(job);
}

int NxDownAndUploadViewCtr::removeJob(int id)
{
    QMutexLocker lock(&mJobMutex);
    for (auto it = mJobList.begin(); it != mJobList.end(); ++it) {
        if (it->id != id)
            continue;
        // Only an upload has an encode folder, named by its id; it goes also when
        // the upload failed and the job is no longer in an upload state.
        removeEncodeFolder(id);
        mJobList.erase(it);
        return 0;
    }
    return -1;
}

void NxDownAndUploadViewCtr::removeEncodeFolder(int id)
{
    QDir(tempFolder() + QString::number(id)).removeRecursively();
}

int NxDownAndUploadViewCtr::findRowById(int id) const
{
    for (int row = 0; row < mTable->rowCount(); ++row)
        if (mTable->itemId(row, 0) == id)
            return row;
    return -1;
}

void NxDownAndUploadViewCtr::addRow(const NxTransferJob &job)
{
    const int row = mTable->rowCount();
    mTable->insertRow(row);
    redrawRow(row, job);
    mTable->setProgressBar(row, 2, job.totalBytes > 0 ? int(job.shownBytes * 100 / job.totalBytes) : 0);
}

void NxDownAndUploadViewCtr::redrawRow(int row, const NxTransferJob &job)
{
    mTable->setItem(row, 0, job.rowStateText(), job.id);
    mTable->setItem(row, 1, local(job.name), int(quint32(quint64(job.totalBytes) & 0xffffffffu)));
    mTable->setItem(row, 3, nxSizeText(job.totalBytes), 0);
}

bool NxDownAndUploadViewCtr::isBusy(const NxTransferJob &job)
{
    return job.id > 0 && (job.state == NxTransferJob::Downloading || job.state == NxTransferJob::Uploading);
}

void NxDownAndUploadViewCtr::updateMenu(const NxTransferJob &job)
{
    const bool busy = isBusy(job);
    mTable->setActionsEnabled(!busy, !busy, true, !busy);
}

bool NxDownAndUploadViewCtr::currentJob(int *row, NxTransferJob *job) const
{
    *row = mTable->currentRow();
    if (*row < 0 || !mTable->hasItem(*row, 0))
        return false;
    return findJob(mTable->itemId(*row, 0), job) && job->name[0] != '\0';
}

// The job replaces its stored copy at the end of the list; its row keeps its place.
void NxDownAndUploadViewCtr::putBack(int row, const NxTransferJob &job)
{
    removeJob(job.id);
    {
        QMutexLocker lock(&mJobMutex);
        mJobList.push_back(job);
    }
    redrawRow(row, job);
    updateMenu(job);
}

int NxDownAndUploadViewCtr::startDownload(const NxTransferJob &job)
{
    if (job.state != NxTransferJob::Downloading)
        return -1;
    return NxFtpManage::instance()->downloadFile(job.srcPath, job.dstPath, job.id);
}

int NxDownAndUploadViewCtr::startUpload(const NxTransferJob &job)
{
    if (job.state != NxTransferJob::Uploading)
        return -1;
    return NxFtpManage::instance()->uploadFile(job.srcPath, job.dstPath, job.id);
}

// The menu acts on the job as it is when an entry is chosen, not as it was when its row was
// selected: an encode that finished in between has already started the upload, and starting it
// again would send the file twice and remove the encoded file under the running upload.
void NxDownAndUploadViewCtr::downloadAction()
{
    failuresSeen();
    int row = -1;
    NxTransferJob job;
    if (!currentJob(&row, &job) || isBusy(job) || startDownload(job) != 0)
        return;
    putBack(row, job);
}

void NxDownAndUploadViewCtr::uploadAction()
{
    failuresSeen();
    int row = -1;
    NxTransferJob job;
    if (!currentJob(&row, &job) || isBusy(job) || startUpload(job) != 0)
        return;
    putBack(row, job);
}

void NxDownAndUploadViewCtr::pauseAction()
{
    failuresSeen();
    int row = -1;
    NxTransferJob job;
    if (!currentJob(&row, &job) || NxFtpManage::instance()->stopTransfer(job.handle) != 0)
        return;
    job.state = NxTransferJob::Paused;
    putBack(row, job);
}

void NxDownAndUploadViewCtr::deleteAction()
{
    failuresSeen();
}

void NxDownAndUploadViewCtr::tableWidgetClick()
{
    const int row = mTable->currentRow();
    NxTransferJob job;
    if (row >= 0 && findJob(mTable->itemId(row, 0), &job))
        updateMenu(job);
}
