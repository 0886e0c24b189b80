#pragma once

#include "model/services/NxTransferJob.h"

#include <QObject>
#include <QRecursiveMutex>
#include <QString>

#include <list>

class NxTransferTableView;
class NxTranscodeProcess;

// The transfer queue of the media page: one job and one table row per
// download or upload. Uploads are encoded to MP3 and tagged first, one encode
// at a time, in the order they were added. Runs on the GUI thread.
class NxDownAndUploadViewCtr : public QObject
{
    Q_OBJECT

public:
    // tickMs is the refresh period (200); 0 starts no timer, for callers that
    // drive refresh() themselves.
    explicit NxDownAndUploadViewCtr(NxTransferTableView *table, int tickMs = 200);
    ~NxDownAndUploadViewCtr() override;

    // 0 when queued; -1 for a null or over-long text or when the download
    // cannot be queued.
    int addDownloadJob(const char *name, const char *remotePath, const char *localPath, qint64 size);
    // 0 when added; -1 for a null or over-long text, or when the temporary
    // folder the encode writes to cannot be made.
    int addUploadJob(const char *name, const char *localPath, const char *remotePath, qint64 size);

    // The server path an upload writes: the folder of its remote path and the name its encoded
    // file takes there.
    static QString uploadTarget(const NxTransferJob &job);
    // True while an upload of the queue that has not ended (waiting for its encode, encoding,
    // sending, paused) writes this server path; a done or failed one does not.
    bool uploadQueuedTo(const QString &serverPath) const;

    NxTransferTableView *tableWidget() const { return mTable; }
    std::list<NxTransferJob> jobs() const;
    int transcodeCount() const { return int(mTranscodeList.size()); }

    // One refresh of the table (the timer's work).
    void refresh();

    // A failed row stays at least this long, and then until the operator's next action on the
    // queue (a new transfer, a click or a menu entry in the table).
    static const int failShownMs = 10000;

    static QString tempFolder();        // "./temp_mp3/"
    // The name an upload of a local file has on the server: the name of its encoded file, the
    // local name with a final ".wav" (exact case) turned into ".mp3".
    static QString uploadedName(const QString &localFileName);
    // The reason a failed row shows when the encoder refused the file.
    static QString encodeFailedText();  // "Encoding failed!"
    // The reason a failed row shows for an upload whose answer did not come.
    static QString unansweredUploadText();
    static QString noteFileName();      // "UploadAndDownloadNote"

public slots:
    void downloadAction();
    void uploadAction();
    void pauseAction();
    void deleteAction();
    void tableWidgetClick();
    void transcode_finished(bool ret, QString fname);
    void slot_progressIndicator(int id, qint64 size, int status);
    // The download's own length: its progress and its end are counted against it.
    void slot_transferLength(int id, qint64 length);
    // Why a job's transfer failed, before its failure report; unanswered: an upload whose answer
    // did not come and whose file the folder listed again does not show.
    void slot_transferError(int id, QString reason, bool unanswered);
    // The operator acted on the queue (a click in its table, a menu entry, a new transfer):
    // failures shown so far may go once they were up long enough.
    void failuresSeen();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    // Done (every byte of a known length) or failed: the job's row goes at its next refresh.
    static bool hasEnded(const NxTransferJob &job);
    int freeId(int id) const;
    bool findJob(int id, NxTransferJob *job) const;
    void addJob(const NxTransferJob &job);
    int removeJob(int id);
    // Deletes the folder the upload of that id encodes into, with what it holds.
    static void removeEncodeFolder(int id);
    int findRowById(int id) const;
    void addRow(const NxTransferJob &job);
    void redrawRow(int row, const NxTransferJob &job);
    void updateMenu(const NxTransferJob &job);
    // A running transfer takes no download, upload or delete from the menu.
    static bool isBusy(const NxTransferJob &job);
    bool currentJob(int *row, NxTransferJob *job) const;
    void putBack(int row, const NxTransferJob &job);
    int startDownload(const NxTransferJob &job);
    int startUpload(const NxTransferJob &job);
    void startTranscode(NxTransferJob &job);
    static QString tempPathOf(const NxTransferJob &job);

    NxTransferTableView *mTable;
    std::list<NxTransferJob> mJobList;
    mutable QRecursiveMutex mJobMutex;      // guards mJobList
    NxFileNote *mNote;
    std::list<NxTransferJob> mTranscodeList;  // GUI thread only; first is being encoded
    int mTimer = 0;
};
