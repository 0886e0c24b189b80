#pragma once

#include "model/services/NxFtpTask.h"
#include "model/services/NxMediaFile.h"

#include <QAtomicInt>
#include <QList>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QThreadPool>

class QTcpSocket;

// Time limits of the exchanges, in milliseconds. Tests shorten them.
struct NxFtpTimeLimits
{
    int connect = 3000;         // root, upload, delete, rename, make directory
    int connectList = 5000;     // listing and directory probe
    int connectDownload = 10000;
    int answer = 5000;          // whole answer of the single-answer kinds
    int answerWait = 30000;     // each wait of a listing or a download
    int writeStall = 30000;     // an upload whose peer takes no bytes for this long fails
};

// What a listing callback is handed besides the list: the folder the listing
// asked for, and whether its answer held a usable list (when not, the list is
// the previous content again and tells nothing about the folder).
struct NxListingInfo
{
    QString dir;
    bool fresh = false;
};

// The client of the file service: a worker thread that runs queued requests
// one after the other, each over a TCP connection of its own.
class TcpSocketClient : public QThread
{
    Q_OBJECT

public:
    TcpSocketClient();
    ~TcpSocketClient() override;

    // The process-wide worker, created on first use and never destroyed.
    static TcpSocketClient *instance();

    void requestFileRoot();
    void addListTask(const QString &dir);
    void addDownloadTask(const QString &remotePath, const QString &localPath, int jobId);
    void addUploadTask(const QString &localPath, const QString &remotePath, int jobId);
    void addDeleteTask(const QString &path, int isDir);
    void addRenameTask(const QString &oldPath, const QString &newPath, int isDir);
    void addMakeDirTask(const QString &path);

    // Port of the file service on the central server, where the media page aims the client.
    static const int kMediaPort = 8906;
    // The media page's port: kMediaPort unless a test pointed it at its own file service.
    static int mediaPort();
    static void setMediaPort(int port);

    void setServer(const QString &host, int port);
    void setRecordServer(const QString &host, int port);
    QString getMediaRoot() const;

    void setMediaListCallback(NxMediaListCallback callback);
    void setTaskListCallback(NxMediaListCallback callback);
    void setTimeLimits(const NxFtpTimeLimits &limits);

    // Lists a directory for the task editors on the calling thread; returns
    // when the listing and its callback are done. The whole answer must come
    // within one answer wait (after the connect limit), however the service
    // paces its bytes; a listing that fails still reaches the callback, as one
    // that is not fresh.
    void listDirNow(const QString &dir);
    // The same on a thread of a small pool beside the worker, so neither the
    // GUI thread nor the worker's queue (a transfer) waits for it; the
    // callback runs on that thread.
    void listDirAsync(const QString &dir);
    // Listings of listDirAsync started and not yet ended.
    int runningListings() const;

    // 1 when the directory holds a subdirectory, 0 when not, -1 when no usable
    // answer came.
    int hasSubDir(const QString &dir);

    // The listing whose callback runs on the calling thread; an empty folder
    // outside a listing callback.
    static NxListingInfo deliveredListing();

    // Number of requests waiting in the queue.
    int pendingCount() const;

signals:
    void socketConnected(bool flag);
    void socketUpdateMedia();
    void socketUploadFinished();
    void getPathListFinish(QList<NxMediaFile_t> *list);
    void updateProgressIndicator(int id, qint64 size, int status);
    // The length the service announced for the download of a transfer job, before its bytes.
    void updateTransferLength(int id, qint64 length);
    // Why the transfer of a job failed, sent just before its progress report with status -1: the
    // file service's refusal text, or empty when the network failed (closed early, no answer to a
    // download). unanswered: an upload sent to its last byte whose answer did not come within the
    // answer limit, and whose folder, listed again at once, does not show the file stored: the
    // service may still have it.
    void updateTransferError(int id, QString reason, bool unanswered = false);
    void updateRecordDownloadMsgTip(QString filename, int percent, int status);
    void socketGetMediaPath(QString path);
    // A failed request of the media page (code, the name it concerned, a status). reason: the file
    // service's refusal text of a rename or a new folder (bounded, see refusalReason); empty when
    // the network failed or the service gave none. unanswered: a delete, rename or new folder was
    // sent and its answer did not come within the answer limit, on a connection that stayed
    // open; the service may have carried it out.
    void ftpError(int code, QString path, int status, QString reason = QString(), bool unanswered = false);
    // The end of a rename, with the paths it was queued with, as a request result (NxResult):
    // Done when the service took it, or when it said no while its folder, listed again at once,
    // shows the new name standing and the old one gone (an earlier unanswered send of the same
    // rename reached it late); Refused when it said no otherwise (or the paths were refused before
    // sending), NoAnswer when its answer did not come in time, Closed when the connection failed
    // or ended first. For all but Done ftpError (code 7) has said why, just before.
    void renameFinished(QString oldPath, QString newPath, int result);
    void startUploadFile();
    void startGetFileList();
    void startDoFtpWork();

public slots:
    void slot_getPathListFinish();

protected:
    void run() override;

private:
    struct Endpoint
    {
        QString host;
        int port = 0;
    };

    void enqueue(const NxFtpTask &task);
    void runTask(const NxFtpTask &task);
    int nextCSeq();
    Endpoint mediaEndpoint() const;
    NxFtpTimeLimits limits() const;

    // Results of exchange.
    enum Exchange {
        Answered = 0,       // the answer is in *json
        NoConnection = -1,  // no connection, or the peer closed it before any byte of an answer
        Broken = -2,        // the answer did not end properly (closed early or too large)
        TimedOut = -3,      // the wait ran out with the connection still open
    };
    // Connects, sends the request and reads the answer (at most cap bytes) up to
    // the terminator, each wait up to waitMs (perWait) or all of it within waitMs.
    int exchange(const Endpoint &ep, int connectMs, const QByteArray &request, int waitMs,
                 bool perWait, int cap, QByteArray *json);
    // exchange with the media service: a single-answer request within the
    // answer limit, or the listing of dir with the listing limits (perWait:
    // each wait up to the limit, else the whole answer within it).
    int exchangeAnswer(const QByteArray &request, QByteArray *json);
    int exchangeListing(const QString &dir, bool perWait, QByteArray *json);

    void doGetFileRoot(const NxFtpTask &task);
    // Returns whether the answer held a usable list (then in mMediaMgrInfoList for the media
    // page).
    bool doGetFileList(const NxFtpTask &task);
    // Lists a folder for the media page on the worker, as a queued listing of it would (the page
    // draws it when it shows that folder); true when the answer held a usable list.
    bool relistMediaDir(const QString &dir);
    // The listing entry of this name in the media page's last listing, or null.
    const NxMediaFile_t *listedEntry(const QString &name) const;
    void doGetFile(const NxFtpTask &task);
    void doPostFile(const NxFtpTask &task);
    void doDelete(const NxFtpTask &task);
    void doRename(const NxFtpTask &task);
    void doCreateDir(const NxFtpTask &task);

    QAtomicInt mCSeq{1};
    QString mHost;
    int mPort = 0;
    QString mRecordHost;
    int mRecordPort = 0;
    QString mMediaRoot;
    NxMediaListCallback mMediaListCallback = nullptr;
    NxMediaListCallback mTaskListCallback = nullptr;
    NxFtpTimeLimits mLimits;
    // Guards the queue, the endpoints, the media root, the callbacks and the
    // limits; never held during an exchange.
    mutable QMutex mMutex;
    QList<NxMediaFile_t> mMediaMgrInfoList;     // worker thread only
    QThreadPool mListingPool;
    QAtomicInt mRunningListings{0};
    QList<NxFtpTask *> mTaskList;
};
