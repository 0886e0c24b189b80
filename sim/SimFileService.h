#ifndef SIMFILESERVICE_H
#define SIMFILESERVICE_H

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>

class SimFileWorker;
class QThread;

// The simulated file service: speaks the JSON file protocol from the service's
// side over a real folder on disk, on a thread of its own. The folder is the
// service's "/"; the media library is the folder mediaRoot() below it and talk
// recordings live in /media/talk_record_file. No request can reach outside
// the folder. Every public function may be called from any thread.
class SimFileService
{
public:
    SimFileService();
    ~SimFileService();
    SimFileService(const SimFileService &) = delete;
    SimFileService &operator=(const SimFileService &) = delete;

    // Serves `folder` on address:port (0: a free port); false when it cannot
    // listen or the folder does not exist. Creates the media root folder.
    bool start(const QString &folder, quint16 port = 0,
               const QHostAddress &address = QHostAddress::LocalHost);
    // Why the last start failed (the port is taken, the folder is missing).
    QString errorString() const;
    void stop();
    quint16 port() const;
    QString folder() const;

    // Server path of the media library ("FileRoot" of the root answer).
    void setMediaRoot(const QString &serverPath);
    QString mediaRoot() const;
    // Disk path of a server path below the folder; empty when it would leave it.
    QString diskPath(const QString &serverPath) const;

    // Fault modes.
    void setReplyDelayMs(int ms);               // slow: every answer waits this long
    // Answers to requests of this command wait ms more (0 off); the request is carried out at
    // once, as by a service that is slow to answer but not to act.
    void setCommandDelayMs(const QString &command, int ms);
    void setSplitReplies(int pieceBytes);       // answers go out in pieces of this size, 0 off
    int splitPieces() const;                    // pieces written so far while split, a count
    // Answers go out one byte every intervalMs (0 off); with stopAfterBytes >= 0 nothing more
    // follows that many bytes, the connection left open (a service that stops answering).
    void setTrickleReplies(int intervalMs, int stopAfterBytes = -1);
    void setTruncateDownloads(qint64 bytes);    // downloads stop after this many bytes and close, -1 off
    void setRefusedCommands(const QStringList &commands);  // closed without answer ("*": all)
    void setHostileListing(bool on);            // listings add entries with hostile names
    // Downloads of files with these names send their answer and half their bytes, then nothing
    // more, the connection left open (a recording server that hangs).
    void setStalledDownloads(const QStringList &fileNames);
    // Every download sends its answer and this many bytes, then nothing more, the connection left
    // open (-1 off).
    void setStallDownloadsAfter(qint64 bytes);
    // Uploads are read to their last byte and then never confirmed: no answer, nothing stored,
    // the connection left open.
    void setUnconfirmedUploads(bool on);
    // Requests of this change command (DelFile, DeleteDIR, RenameFile, RenameDIR, CreatDIR) are
    // received but neither carried out nor answered until releaseHeld(): a request that reaches
    // the service only after its client gave up waiting.
    void holdCommand(const QString &command);
    // Listings of the folder at serverPath are answered only at releaseHeld(), each with the
    // folder as it was when the listing was asked for: a listing asked for first answers after
    // any asked for later.
    void holdListing(const QString &serverPath);
    // Held requests not yet released.
    int heldCount() const;
    // Ends every hold: carries out the held requests in their order and answers each whose
    // connection is still open. Returns how many there were. clearFaults() ends the holds without
    // carrying anything out (the requests are dropped with their connections).
    int releaseHeld();
    // Sends these bytes as they are instead of the answer to `command`.
    void setScriptedReply(const QString &command, const QByteArray &bytes);
    void clearFaults();
    // Listings give this "Size" text for the entry at serverPath instead of its real size (a
    // 3 GiB file without the disk space, a size that is not a number); empty text: the real one.
    void setReportedSize(const QString &serverPath, const QString &sizeText);

    // Every request header received (up to and with its terminator), in order.
    QList<QByteArray> requests() const;
    void clearRequests();
    int connectionCount() const;

    // Fills `folder` with a small library: folders, a few short MP3 files
    // (sox tone encoded by lame) and three talk recordings (rec_0001.mp3 to rec_0003.mp3 in
    // /media/talk_record_file/2026-12-15). False with a reason
    // when a tool is missing or fails.
    static bool createDemoLibrary(const QString &folder, QString *error = nullptr);

private:
    SimFileWorker *m_worker;
    QThread *m_thread;
};

#endif // SIMFILESERVICE_H
