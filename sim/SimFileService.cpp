/*
 * Answers JSON file requests over TCP from a folder on disk, and can delay, split, cut short, hold
 * or replace its answers for tests. SimFileWorker accepts connections on a thread of its own; a
 * SimFileSession per socket parses the request, works on the disk and streams the answer.
 * SimFileService is the caller's side: its setters write settings under the worker's mutex, while
 * calls that touch the server or held requests block until the worker thread has run them. A
 * session copies the fault settings when its connection is accepted, so set them before the client
 * connects.
 */
#include "sim/SimFileService.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QProcess>
#include <QSaveFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

namespace {

// Ends the request header and the JSON answers; the bytes of an uploaded or downloaded file follow
// it directly.
const QByteArray kTerminator("\r\n\r\n");
// A request that has passed 65536 bytes with no terminator in it is aborted, so buf does not grow
// without end.
const int kHeaderCap = 64 * 1024;
const qint64 kChunk = 1024 * 1024;
// The reason of a rename onto a name the folder already holds.
const QString kNameInUse = QStringLiteral("name already in use");

// Copied whole into each session and reset whole by clearFaults, so a new field needs a default
// that means no fault. For truncateAt, stallAfter and trickleStop that is -1, because 0 is a real
// setting: no file bytes, or no answer bytes.
struct Faults
{
    int delayMs = 0;
    int pieceBytes = 0;
    int trickleMs = 0;
    int trickleStop = -1;
    qint64 truncateAt = -1;
    // The entry "*" stands for every command.
    QStringList refused;
    bool hostile = false;
    QMap<QString, QByteArray> scripted;
    // Bare names compared with the request's FileName, so a name stalls in whatever folder it is
    // asked for.
    QStringList stalled;
    qint64 stallAfter = -1;
    bool unconfirmedUploads = false;
    QMap<QString, int> commandDelays;   // command -> ms its answers wait
    QStringList held;                   // change commands put off until the holds are released
    QStringList heldListings;           // disk paths of folders whose listings are put off too
};

// A plain file or folder name: no "/", not "", "." or "..". A backslash is an
// ordinary character here, as on the service's own disk.
bool isPlainName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

// JSON escapes line breaks inside strings and the compact form adds none, so the terminator can
// occur only at the very end.
QByteArray reply(QJsonObject o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + kTerminator;
}

QByteArray errorReply(const QString &cseq, const QString &reason)
{
    return reply(QJsonObject{{"Command", "Error"}, {"CSeq", cseq}, {"Reason", reason}});
}

QString str(const QJsonObject &req, const char *key)
{
    return req.value(QLatin1String(key)).toString();
}

} // namespace

// Declared ahead because Held points to a session while sessions call the worker; the worker
// methods that use a session are defined after both classes.
class SimFileSession;

class SimFileWorker : public QObject
{
    Q_OBJECT

public:
    // Not recursive: diskPath, mediaPath and currentFaults lock it themselves, so calling them
    // while holding it would deadlock.
    mutable QMutex mutex;       // guards everything below but the server
    QString folder;
    QString mediaRoot = QStringLiteral("/media/Mp3Root");
    Faults faults;
    QList<QByteArray> requests;
    QMap<QString, QString> reportedSizes;   // disk path -> "Size" text of listings
    QString listenError;                    // why the last listen failed
    int connections = 0;
    int pieces = 0;                         // answer pieces written while replies are split
    QTcpServer *server = nullptr;
    // Held requests in the order they came; worker thread only. A held listing carries its
    // answer, made when the request came; a change is carried out at its release.
    struct Held
    {
        // Turns null when the session is deleted with its socket, so a release can tell that the
        // client has gone.
        QPointer<SimFileSession> session;
        QString command;
        QJsonObject req;
        QByteArray answer;
    };
    QList<Held> heldRequests;

    Faults currentFaults() const
    {
        QMutexLocker lock(&mutex);
        return faults;
    }

    // Resolves a server path against the folder; empty when it would leave it
    // (by "..", by a link pointing out of it, or by a NUL byte).
    QString diskPath(const QString &serverPath) const
    {
        QString root;
        {
            // The root is copied out so that the lock is not held during the disk lookups below.
            QMutexLocker lock(&mutex);
            root = folder;
        }
        if (root.isEmpty() || serverPath.contains(QChar(0)))
            return QString();
        QStringList parts;
        // Dot segments are resolved on the text first: "/media/a/../b" leaves media and b, while
        // "/../x" is refused because there is nothing to step back from.
        for (const QString &part : serverPath.split(QLatin1Char('/'))) {
            if (part.isEmpty() || part == QLatin1String("."))
                continue;
            if (part == QLatin1String("..")) {
                if (parts.isEmpty())
                    return QString();
                parts.removeLast();
                continue;
            }
            parts.append(part);
        }
        const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
        QString disk = canonicalRoot;
        for (const QString &part : parts)
            disk += QLatin1Char('/') + part;
        // The deepest existing ancestor must resolve inside the folder.
        QString probe = disk;
        // A path that does not exist yet has no canonical form, so the walk goes up to the nearest
        // ancestor that does. For a new file in the folder news that is news itself, and if news
        // is a link its real place is what gets checked.
        while (!QFileInfo::exists(probe) && probe.size() > canonicalRoot.size())
            probe = QFileInfo(probe).path();
        const QString real = QFileInfo(probe).canonicalFilePath();
        // The added slash keeps siblings out: with the root "/srv/sim", the path "/srv/sim2"
        // starts with the same text but is not below it.
        if (real != canonicalRoot && !real.startsWith(canonicalRoot + QLatin1Char('/')))
            return QString();
        // Links in the path stay unresolved. Listings build their paths the same way, so the keys
        // of reportedSizes and heldListings match them.
        return disk;
    }

    // Takes a path relative to the media root, unlike the DirName of DelFile, GetFile, GetFileList
    // and PostFile, which is a full server path. An empty argument gives the media root itself,
    // which carryOut compares against so that this folder is not deleted or renamed.
    QString mediaPath(const QString &relative) const
    {
        QString root;
        {
            QMutexLocker lock(&mutex);
            root = mediaRoot;
        }
        return diskPath(root + QLatin1Char('/') + relative);
    }

    // The change commands the service carries out and answers in one step (a hold may put that
    // step off, see hold).
    static bool isChange(const QString &command)
    {
        static const QStringList changes = {"DelFile", "DeleteDIR", "RenameFile", "RenameDIR", "CreatDIR"};
        return changes.contains(command);
    }

    // Carries out a change request; returns its answer.
    QByteArray carryOut(const QString &command, const QJsonObject &req) const
    {
        const QString cseq = str(req, "CSeq");
        if (command == QLatin1String("DelFile")) {
            const QString path = diskPath(str(req, "DirName") + QLatin1Char('/') + str(req, "FileName"));
            // The tests run left to right with the removal last, so nothing is deleted unless
            // name, path and file type have passed.
            if (!isPlainName(str(req, "FileName")) || path.isEmpty() || !QFileInfo(path).isFile()
                || !QFile::remove(path))
                return errorReply(cseq, QStringLiteral("no such file"));
        } else if (command == QLatin1String("DeleteDIR")) {
            const QString path = mediaPath(str(req, "DirName"));
            if (path.isEmpty() || path == mediaPath(QString()) || !QFileInfo(path).isDir()
                || !QDir(path).removeRecursively())
                return errorReply(cseq, QStringLiteral("no such folder"));
        } else if (command == QLatin1String("RenameFile")) {
            const QString dir = str(req, "DirName");
            const QString from = mediaPath(dir + QLatin1Char('/') + str(req, "OldFileName"));
            const QString to = mediaPath(dir + QLatin1Char('/') + str(req, "NewFileName"));
            if (!isPlainName(str(req, "OldFileName")) || !isPlainName(str(req, "NewFileName")) || from.isEmpty()
                || to.isEmpty() || !QFileInfo(from).isFile())
                return errorReply(cseq, QStringLiteral("cannot rename"));
            // Tested apart from the rename so that the client gets this reason and not the general
            // one. A missing source has been answered with "cannot rename" by now, even if the
            // target exists.
            if (QFileInfo::exists(to))
                return errorReply(cseq, kNameInUse);
            if (!QFile::rename(from, to))
                return errorReply(cseq, QStringLiteral("cannot rename"));
        } else if (command == QLatin1String("RenameDIR")) {
            const QString from = mediaPath(str(req, "OldDirName"));
            const QString to = mediaPath(str(req, "NewDirName"));
            if (from.isEmpty() || to.isEmpty() || from == mediaPath(QString()) || !QFileInfo(from).isDir())
                return errorReply(cseq, QStringLiteral("cannot rename"));
            if (QFileInfo::exists(to))
                return errorReply(cseq, kNameInUse);
            if (!QDir().rename(from, to))
                return errorReply(cseq, QStringLiteral("cannot rename"));
        } else if (command == QLatin1String("CreatDIR")) {
            const QString path = mediaPath(str(req, "DirName"));
            // mkpath creates missing parents and also succeeds when the folder is already there,
            // so a repeated CreatDIR is acknowledged again.
            if (path.isEmpty() || !QDir().mkpath(path))
                return errorReply(cseq, QStringLiteral("cannot create"));
        } else {
            return errorReply(cseq, QStringLiteral("unknown command"));
        }
        // The failures have returned above, so reaching this line means the change was made.
        return reply(QJsonObject{{"Command", command}, {"CSeq", cseq}});
    }

    // A held change request: carried out and answered (when its connection is still open) only
    // when the test releases the holds.
    void hold(SimFileSession *session, const QString &command, const QJsonObject &req);
    // A held listing: its answer is sent when the test releases the holds.
    void holdAnswer(SimFileSession *session, const QString &command, const QByteArray &answer);

public slots:
    // Runs on the worker thread so that the server and its sockets belong to that thread. The
    // folder is stored first because mediaPath resolves against it.
    bool listen(const QString &dir, quint16 port, const QHostAddress &address)
    {
        {
            QMutexLocker lock(&mutex);
            folder = dir;
        }
        const QString media = mediaPath(QString());
        // The path is empty when the media root leads out of the folder. The media folder is
        // created here, so one chosen after the start has to exist already.
        if (media.isEmpty() || !QDir().mkpath(media)) {
            setListenError(QStringLiteral("cannot create the media folder below ") + dir);
            return false;
        }
        server = new QTcpServer(this);
        connect(server, &QTcpServer::newConnection, this, &SimFileWorker::onNewConnection);
        if (!server->listen(address, port)) {
            setListenError(server->errorString());
            return false;
        }
        return true;
    }

    // Takes the lock itself, as it is called both from listen on the worker thread and from
    // SimFileService::start on the caller's.
    void setListenError(const QString &text)
    {
        QMutexLocker lock(&mutex);
        listenError = text;
    }

    QString lastListenError()
    {
        QMutexLocker lock(&mutex);
        return listenError;
    }

    // Aborting drops unsent bytes. The sessions then delete their sockets later, not at once, so
    // the list being walked stays valid. Held requests are kept.
    void close()
    {
        if (server)
            server->close();
        for (QTcpSocket *s : findChildren<QTcpSocket *>())
            s->abort();
    }

    // Carries out the held requests in their order and answers those whose client still waits.
    // Returns how many there were.
    int releaseHeld();

    // A slot, so that SimFileService can call it by name on the worker thread, which owns
    // heldRequests.
    int heldCount() const
    {
        return heldRequests.size();
    }

    // The dropped requests are neither carried out nor answered; their connections stay open until
    // the client or close ends them.
    void dropHeld()
    {
        heldRequests.clear();
    }

    quint16 serverPort() const
    {
        return server ? server->serverPort() : 0;
    }

private slots:
    void onNewConnection();
};

// One connection: reads one request, answers it, closes.
class SimFileSession : public QObject
{
    Q_OBJECT

public:
    // The socket is the parent, so deleting it also deletes the session and the files it has open.
    // pump is tied to bytesWritten, which keeps the output going as the socket drains.
    SimFileSession(SimFileWorker *worker, QTcpSocket *socket)
        : QObject(socket), w(worker), s(socket), faults(worker->currentFaults())
    {
        connect(s, &QTcpSocket::readyRead, this, &SimFileSession::onRead);
        connect(s, &QTcpSocket::disconnected, this, &SimFileSession::onDisconnected);
        connect(s, &QTcpSocket::bytesWritten, this, &SimFileSession::pump);
    }

private:
    SimFileWorker *w;
    QTcpSocket *s;
    Faults faults;
    QByteArray buf;
    bool haveHeader = false;
    QJsonObject req;
    QString cseq;
    // Upload in progress.
    QSaveFile *upload = nullptr;
    qint64 uploadLeft = 0;
    // Output queue: whole answer bytes, then an optional file stream.
    QByteArray out;
    QFile *download = nullptr;
    qint64 downloadLeft = 0;
    bool stall = false;
    // pump does nothing until this is set, which is how a delay keeps a queued answer back.
    bool started = false;
    bool trickleWaiting = false;
    int trickled = 0;

    void onDisconnected()
    {
        if (upload)
            upload->cancelWriting();
        // The signal can arrive from inside a method of this session, which the socket owns, so
        // the deletion waits for the event loop.
        s->deleteLater();
    }

    void onRead()
    {
        // Data may arrive split at any point. It gathers in buf until the terminator is complete,
        // and what follows the header stays there as the first upload bytes.
        buf += s->readAll();
        if (!haveHeader) {
            const int end = buf.indexOf(kTerminator);
            if (end < 0) {
                if (buf.size() > kHeaderCap)
                    s->abort();
                return;
            }
            haveHeader = true;
            const QByteArray header = buf.left(end + kTerminator.size());
            buf.remove(0, header.size());
            {
                // Logged before the checks below, terminator included, so tests also see requests
                // that are turned away.
                QMutexLocker lock(&w->mutex);
                w->requests.append(header);
            }
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(header.left(end), &error);
            req = doc.object();
            cseq = req.value(QLatin1String("CSeq")).toString();
            const QString command = req.value(QLatin1String("Command")).toString();
            // The order decides: a refusal beats a parse error, and a scripted answer beats normal
            // handling, so a command that is both scripted and held is not held.
            if (faults.refused.contains(command) || faults.refused.contains(QLatin1String("*"))) {
                s->abort();
                return;
            }
            if (error.error != QJsonParseError::NoError || !doc.isObject()) {
                send(errorReply(cseq, QStringLiteral("not a JSON object")));
                return;
            }
            if (faults.scripted.contains(command)) {
                // A scripted upload first takes in the bytes the client announced; takeUploadBytes
                // sends the scripted answer after them.
                if (command == QLatin1String("PostFile"))
                    startUpload(true);
                else
                    send(faults.scripted.value(command));
                return;
            }
            handle(command);
        }
        if (upload)
            takeUploadBytes();
    }

    void handle(const QString &command)
    {
        if (command == QLatin1String("GetFileRoot")) {
            QString root;
            {
                QMutexLocker lock(&w->mutex);
                root = w->mediaRoot;
            }
            send(reply(QJsonObject{{"Command", "PostFileRoot"}, {"CSeq", cseq}, {"FileRoot", root}}));
        } else if (command == QLatin1String("GetFileList")) {
            list();
        } else if (command == QLatin1String("GetFile")) {
            get();
        } else if (command == QLatin1String("PostFile")) {
            startUpload(false);
        } else if (SimFileWorker::isChange(command)) {
            if (faults.held.contains(command))
                w->hold(this, command, req);
            else
                send(w->carryOut(command, req));
        } else {
            send(errorReply(cseq, QStringLiteral("unknown command")));
        }
    }

    // A value that is not a JSON string reads as empty, so FileLen has to arrive as text such as
    // "120"; a bare number makes an upload fail its length check.
    QString str(const char *key) const
    {
        return req.value(QLatin1String(key)).toString();
    }

    void list()
    {
        const QString path = w->diskPath(str("DirName"));
        if (path.isEmpty() || !QFileInfo(path).isDir()) {
            send(errorReply(cseq, QStringLiteral("no such folder")));
            return;
        }
        QJsonArray entries;
        const QFileInfoList infos = QDir(path).entryInfoList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        QMap<QString, QString> sizes;
        {
            // Unlike the fault settings, these are read when the listing is made and not when the
            // connection was accepted.
            QMutexLocker lock(&w->mutex);
            sizes = w->reportedSizes;
        }
        for (const QFileInfo &fi : infos) {
            // A folder has the Size "-1" and a file its length in bytes, unless setReportedSize
            // put another text in place of either.
            entries.append(QJsonObject{
                {"FileName", fi.fileName()},
                {"Size", sizes.value(fi.filePath(),
                                     fi.isDir() ? QStringLiteral("-1") : QString::number(fi.size()))},
                {"CreatDate", fi.lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))}});
        }
        // Adds names a client must not use as they stand in a local path: steps upward, an
        // absolute path, an empty name, quotes and line breaks. The last name does not end the
        // answer early, because JSON escapes its line breaks.
        if (faults.hostile) {
            const char *names[] = {"../../escape.mp3", "..", ".", "", "/etc/passwd",
                                   "..\\..\\windows.mp3", "quote\"back\\slash.mp3",
                                   "line\r\n\r\nbreak.mp3"};
            for (const char *n : names)
                entries.append(QJsonObject{{"FileName", QString::fromUtf8(n)}, {"Size", "5"},
                                           {"CreatDate", "2026-01-01 00:00:00"}});
            entries.append(QJsonObject{{"FileName", "../up"}, {"Size", "-1"}, {"CreatDate", ""}});
        }
        const QByteArray answer = reply(QJsonObject{{"Command", "PostFileList"}, {"CSeq", cseq}, {"FileList", entries}});
        // The finished answer is what gets held, so a file added or deleted before the release
        // does not change what the client sees.
        if (faults.heldListings.contains(path))
            w->holdAnswer(this, QStringLiteral("GetFileList"), answer);
        else
            send(answer);
    }

    void get()
    {
        const QString path = w->diskPath(str("DirName") + QLatin1Char('/') + str("FileName"));
        auto *f = new QFile(path, this);
        if (!isPlainName(str("FileName")) || path.isEmpty() || !QFileInfo(path).isFile()
            || !f->open(QIODevice::ReadOnly)) {
            delete f;
            send(errorReply(cseq, QStringLiteral("no such file")));
            return;
        }
        download = f;
        downloadLeft = f->size();
        // FileLen still announces the full size. For a file of 1000 bytes and truncateAt 400 the
        // client reads "1000", gets 400 bytes and then sees the connection close.
        if (faults.truncateAt >= 0)
            downloadLeft = qMin(downloadLeft, faults.truncateAt);
        stall = faults.stalled.contains(str("FileName"));
        // Half the file is sent, 500 bytes of 1001, and then nothing more on an open connection.
        if (stall)
            downloadLeft = f->size() / 2;
        // Applies to every file name and comes last, so it overrides both the truncation and the
        // half of a stalled name.
        if (faults.stallAfter >= 0) {
            stall = true;
            downloadLeft = qMin(f->size(), faults.stallAfter);
        }
        // send may run pump at once, and pump goes on to the file as soon as the answer is
        // written, so download, downloadLeft and stall must be set before this call.
        send(reply(QJsonObject{{"Command", "GetFile"}, {"CSeq", cseq},
                               {"FileLen", QString::number(f->size())}}));
    }

    // With scripted set, name and folder are not checked and no file is opened: the bytes are
    // counted and thrown away, and upload only marks that an upload is under way.
    void startUpload(bool scripted)
    {
        const QString dir = w->diskPath(str("DirName"));
        const QString name = str("FileName");
        bool ok = false;
        const qint64 length = str("FileLen").toLongLong(&ok);
        if (scripted) {
            uploadLeft = ok ? length : 0;
        } else if (!ok || length < 0 || !isPlainName(name) || dir.isEmpty() || !QFileInfo(dir).isDir()
                   || w->diskPath(str("DirName") + QLatin1Char('/') + name).isEmpty()) {
            // (the last check refuses a name that is a link leading out of the folder)
            // A refused upload is closed without an answer: that is what the client detects.
            s->abort();
            return;
        }
        // QSaveFile writes to a temporary file and puts it in place on commit, so an interrupted
        // upload leaves an existing target as it was.
        upload = new QSaveFile(scripted ? QString() : dir + QLatin1Char('/') + name, this);
        if (!scripted && !upload->open(QIODevice::WriteOnly)) {
            s->abort();
            return;
        }
        uploadLeft = length;
        // Takes the bytes that came together with the header. It also finishes a file of length 0,
        // for which no further data would arrive.
        takeUploadBytes();
    }

    void takeUploadBytes()
    {
        if (!buf.isEmpty()) {
            // Takes no more than was announced: with 5 bytes left and 8 in buf, 5 are written and
            // the clear below drops the other 3.
            const QByteArray part = buf.left(int(qMin<qint64>(uploadLeft, buf.size())));
            if (upload->isOpen())
                upload->write(part);
            uploadLeft -= part.size();
            buf.clear();
        }
        if (uploadLeft > 0)
            return;
        const QString command = QStringLiteral("PostFile");
        // The bytes were received, but the file is discarded and no answer is sent; the connection
        // stays open, so the client is left waiting for its confirmation.
        if (faults.unconfirmedUploads) {
            upload->cancelWriting();
        } else if (faults.scripted.contains(command)) {
            send(faults.scripted.value(command));
        } else if (!upload->commit()) {
            s->abort();
        } else {
            send(reply(QJsonObject{{"Command", "PostFile"}, {"CSeq", cseq}, {"Result", "OK"}}));
        }
        // Without a delay, send has already run pump, which does not close the connection while
        // upload is set. Once it is null, the bytesWritten signal of the answer leads to the
        // close.
        upload->deleteLater();
        upload = nullptr;
    }

public:
    // Queues an answer and starts sending after the configured delay.
    void send(const QByteArray &bytes, int extraDelayMs = 0)
    {
        out = bytes;
        // The delays add up: 100 ms for the service and 50 ms for the command make 150 ms. For a
        // held request they count from its release.
        const int delay = faults.delayMs + extraDelayMs
            + faults.commandDelays.value(req.value(QLatin1String("Command")).toString());
        if (delay > 0)
            QTimer::singleShot(delay, this, [this] { started = true; pump(); });
        else {
            started = true;
            pump();
        }
    }

private:
    // Entered from send, from timers and whenever the socket has written something. Each call
    // sends what it may and returns, relying on a later one to go on: first the answer, then the
    // download, then the close.
    void pump()
    {
        if (!started || s->state() != QAbstractSocket::ConnectedState)
            return;
        if (!out.isEmpty()) {
            if (faults.trickleMs > 0) {
                // Writing a byte brings pump back through bytesWritten at once, and the flag makes
                // the next byte wait for the timer. With trickleStop 10, ten bytes go out and the
                // connection then stays open and silent.
                if (trickleWaiting || (faults.trickleStop >= 0 && trickled >= faults.trickleStop))
                    return;
                s->write(out.left(1));
                out.remove(0, 1);
                ++trickled;
                trickleWaiting = true;
                QTimer::singleShot(faults.trickleMs, this, [this] {
                    trickleWaiting = false;
                    pump();
                });
                return;
            }
            if (faults.pieceBytes > 0) {
                // Waits until the previous piece has left the socket's buffer, so that pieces are
                // not joined there. An answer of 100 bytes with pieceBytes 40 goes out as 40, 40
                // and 20.
                if (s->bytesToWrite() > 0)
                    return;
                s->write(out.left(faults.pieceBytes));
                out.remove(0, faults.pieceBytes);
                s->flush();
                {
                    QMutexLocker lock(&w->mutex);
                    ++w->pieces;
                }
                // The next piece goes out a little later, in a segment of its own.
                QTimer::singleShot(3, this, &SimFileSession::pump);
                return;
            }
            s->write(out);
            out.clear();
        }
        if (download) {
            // Reading pauses while 4 MiB or more wait in the socket, which bounds the memory a
            // large file takes; bytesWritten brings control back here.
            while (downloadLeft > 0 && s->bytesToWrite() < 4 * kChunk) {
                const QByteArray chunk = download->read(qMin(kChunk, downloadLeft));
                if (chunk.isEmpty())
                    break;
                s->write(chunk);
                downloadLeft -= chunk.size();
            }
            if (downloadLeft > 0)
                return;
            download->close();
            // Only the pointer is dropped; the QFile is freed with the session, its parent.
            download = nullptr;
        }
        // A stalled download keeps the connection open without sending more.
        if (upload || stall)
            return;
        // Unlike abort, this lets bytes still waiting go out before the connection closes.
        s->disconnectFromHost();
    }
};

void SimFileWorker::hold(SimFileSession *session, const QString &command, const QJsonObject &req)
{
    // The empty answer marks an entry whose change is still to be carried out.
    heldRequests.append(Held{session, command, req, QByteArray()});
}

void SimFileWorker::holdAnswer(SimFileSession *session, const QString &command, const QByteArray &answer)
{
    heldRequests.append(Held{session, command, QJsonObject(), answer});
}

int SimFileWorker::releaseHeld()
{
    const QList<Held> held = heldRequests;
    heldRequests.clear();
    for (const Held &h : held) {
        // A held listing has at least the terminator in its answer, so empty means a change. The
        // change is made even if its client has gone; only the answer is then dropped.
        const QByteArray answer = h.answer.isEmpty() ? carryOut(h.command, h.req) : h.answer;
        if (h.session)
            h.session->send(answer);
    }
    return held.size();
}

void SimFileWorker::onNewConnection()
{
    // One signal can stand for several waiting connections, so the loop runs until none is left.
    while (QTcpSocket *s = server->nextPendingConnection()) {
        s->setParent(this);
        {
            QMutexLocker lock(&mutex);
            ++connections;
        }
        new SimFileSession(this, s);
        // Data that arrived before the session connected its slots may not be signalled again, so
        // the signal is repeated from the event loop. If it was not needed, onRead just finds no
        // new bytes.
        if (s->bytesAvailable() > 0)
            QMetaObject::invokeMethod(s, "readyRead", Qt::QueuedConnection);
    }
}

SimFileService::SimFileService()
    : m_worker(new SimFileWorker)
    , m_thread(new QThread)
{
    // The worker has no parent, which moveToThread requires. From here on its queued slots run on
    // m_thread.
    m_worker->moveToThread(m_thread);
    // The worker and its sockets go with the thread, on the thread.
    QObject::connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
}

SimFileService::~SimFileService()
{
    // This order is needed: stop relies on the worker's event loop still running, and a QThread
    // must have finished before it is deleted.
    stop();
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

bool SimFileService::start(const QString &folder, quint16 port, const QHostAddress &address)
{
    // diskPath builds on the folder's canonical path, which only an existing folder has.
    if (!QFileInfo(folder).isDir()) {
        m_worker->setListenError(folder + QStringLiteral(" is not a folder"));
        return false;
    }
    bool ok = false;
    // Blocks the caller until listen has returned on the worker thread, so the port or the error
    // text is settled afterwards. Called from the worker thread itself, it would deadlock.
    QMetaObject::invokeMethod(m_worker, "listen", Qt::BlockingQueuedConnection, Q_RETURN_ARG(bool, ok),
                              Q_ARG(QString, folder), Q_ARG(quint16, port), Q_ARG(QHostAddress, address));
    return ok;
}

QString SimFileService::errorString() const
{
    return m_worker->lastListenError();
}

void SimFileService::stop()
{
    // Before a start this finds no server and does nothing more than look for sockets. The folder
    // and the settings are kept.
    QMetaObject::invokeMethod(m_worker, "close", Qt::BlockingQueuedConnection);
}

// Gives the port the system chose when start was called with port 0, and 0 when nothing is
// listening.
quint16 SimFileService::port() const
{
    quint16 p = 0;
    QMetaObject::invokeMethod(m_worker, "serverPort", Qt::BlockingQueuedConnection, Q_RETURN_ARG(quint16, p));
    return p;
}

QString SimFileService::folder() const
{
    QMutexLocker lock(&m_worker->mutex);
    return m_worker->folder;
}

void SimFileService::setMediaRoot(const QString &serverPath)
{
    QMutexLocker lock(&m_worker->mutex);
    m_worker->mediaRoot = serverPath;
}

QString SimFileService::mediaRoot() const
{
    QMutexLocker lock(&m_worker->mutex);
    return m_worker->mediaRoot;
}

// Also empty as long as start has not stored a folder.
QString SimFileService::diskPath(const QString &serverPath) const
{
    return m_worker->diskPath(serverPath);
}

void SimFileService::setReplyDelayMs(int ms)
{
    QMutexLocker lock(&m_worker->mutex);
    m_worker->faults.delayMs = ms;
}

void SimFileService::setSplitReplies(int pieceBytes)
{
    QMutexLocker lock(&m_worker->mutex);
    m_worker->faults.pieceBytes = pieceBytes;
}

// An interval of 0 or less turns this off, and a negative stopAfterBytes lets the whole answer
// through. While on, it takes the place of split replies.
void SimFileService::setTrickleReplies(int intervalMs, int stopAfterBytes)
{
    QMutexLocker lock(&m_worker->mutex);
    m_worker->faults.trickleMs = intervalMs;
    m_worker->faults.trickleStop = stopAfterBytes;
}

void SimFileService::setCommandDelayMs(const QString &command, int ms)
{
    QMutexLocker lock(&m_worker->mutex);
    if (ms > 0)
        m_worker->faults.commandDelays.insert(command, ms);
    else
        m_worker->faults.commandDelays.remove(command);
}

// A negative value lifts the limit; 0 sends the answer and no file bytes.
void SimFileService::setTruncateDownloads(qint64 bytes)
{
    QMutexLocker lock(&m_worker->mutex);
    m_worker->faults.truncateAt = bytes;
}

void SimFileService::setRefusedCommands(const QStringList &commands)
{
    QMutexLocker lock(&m_worker->mutex);
    m_worker->faults.refused = commands;
}

void SimFileService::setHostileListing(bool on)
{
    QMutexLocker lock(&m_worker->mutex);
    m_worker->faults.hostile = on;
}

// The bytes go out as given, with no terminator added. A second call for the same command replaces
// them, and clearFaults removes them.
void SimFileService::setScriptedReply(const QString &command, const QByteArray &bytes)
{
    QMutexLocker lock(&m_worker->mutex);
    m_worker->faults.scripted.insert(command, bytes);
}

void SimFileService::setStalledDownloads(const QStringList &fileNames)
{
    QMutexLocker lock(&m_worker->mutex);
    m_worker->faults.stalled = fileNames;
}

void SimFileService::setStallDownloadsAfter(qint64 bytes)
{
    QMutexLocker lock(&m_worker->mutex);
    m_worker->faults.stallAfter = bytes;
}

void SimFileService::setUnconfirmedUploads(bool on)
{
    QMutexLocker lock(&m_worker->mutex);
    m_worker->faults.unconfirmedUploads = on;
}

// Has an effect for the commands named in isChange; other names are stored, but handle does not
// look them up.
void SimFileService::holdCommand(const QString &command)
{
    QMutexLocker lock(&m_worker->mutex);
    if (!m_worker->faults.held.contains(command))
        m_worker->faults.held.append(command);
}

void SimFileService::holdListing(const QString &serverPath)
{
    // Resolved before the lock is taken, since diskPath locks the same mutex. Without a stored
    // folder the path is empty and nothing is held.
    const QString disk = m_worker->diskPath(serverPath);
    QMutexLocker lock(&m_worker->mutex);
    if (!disk.isEmpty() && !m_worker->faults.heldListings.contains(disk))
        m_worker->faults.heldListings.append(disk);
}

int SimFileService::heldCount() const
{
    int n = 0;
    QMetaObject::invokeMethod(m_worker, "heldCount", Qt::BlockingQueuedConnection, Q_RETURN_ARG(int, n));
    return n;
}

int SimFileService::releaseHeld()
{
    {
        // The holds are lifted first, so connections accepted from now on are not held. One
        // accepted earlier has its own copy of the settings and can still add a held request.
        QMutexLocker lock(&m_worker->mutex);
        m_worker->faults.held.clear();
        m_worker->faults.heldListings.clear();
    }
    int n = 0;
    QMetaObject::invokeMethod(m_worker, "releaseHeld", Qt::BlockingQueuedConnection, Q_RETURN_ARG(int, n));
    return n;
}

void SimFileService::clearFaults()
{
    {
        QMutexLocker lock(&m_worker->mutex);
        // The request log, the counters, the reported sizes and the media root lie outside Faults
        // and keep their values.
        m_worker->faults = Faults();
    }
    QMetaObject::invokeMethod(m_worker, "dropHeld", Qt::BlockingQueuedConnection);
}

void SimFileService::setReportedSize(const QString &serverPath, const QString &sizeText)
{
    const QString disk = m_worker->diskPath(serverPath);
    QMutexLocker lock(&m_worker->mutex);
    // Paths that leave the folder are ignored, as is any path before start. An empty text brings
    // the real size back.
    if (disk.isEmpty())
        return;
    if (sizeText.isEmpty())
        m_worker->reportedSizes.remove(disk);
    else
        m_worker->reportedSizes.insert(disk, sizeText);
}

// clearRequests and clearFaults leave this count alone, so a test of one answer should compare it
// with an earlier value.
int SimFileService::splitPieces() const
{
    QMutexLocker lock(&m_worker->mutex);
    return m_worker->pieces;
}

QList<QByteArray> SimFileService::requests() const
{
    QMutexLocker lock(&m_worker->mutex);
    return m_worker->requests;
}

void SimFileService::clearRequests()
{
    QMutexLocker lock(&m_worker->mutex);
    m_worker->requests.clear();
}

int SimFileService::connectionCount() const
{
    QMutexLocker lock(&m_worker->mutex);
    return m_worker->connections;
}

namespace {

// Runs a tool with an argument list and a time limit; true on exit code 0.
bool runTool(const QString &program, const QStringList &args, QString *error)
{
    QProcess p;
    // Standard error is merged in so that the failure text below includes what the tool printed
    // there.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(5000)) {
        if (error)
            *error = program + QStringLiteral(" could not be started");
        return false;
    }
    if (!p.waitForFinished(30000)) {
        p.kill();
        // kill does not wait for the process to end, so it gets up to a second to do so.
        p.waitForFinished(1000);
        if (error)
            *error = program + QStringLiteral(" took too long");
        return false;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error)
            *error = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll());
        return false;
    }
    return true;
}

} // namespace

// Needs the tools sox and lame. It stops at the first failure and leaves the folders and files
// made so far in place.
bool SimFileService::createDemoLibrary(const QString &folder, QString *error)
{
    // The same server path as the worker's default mediaRoot; a service set to another media root
    // does not have these files below it.
    const QString media = folder + QStringLiteral("/media/Mp3Root");
    const QString records = folder + QStringLiteral("/media/talk_record_file/2026-12-15");
    // An empty folder as well, so the browser's view of a folder holding nothing (only "..") can
    // be seen.
    const QStringList dirs = {media + QStringLiteral("/news"), media + QStringLiteral("/music/classic"),
                              media + QStringLiteral("/通知"), media + QStringLiteral("/空目录"), records};
    for (const QString &d : dirs) {
        if (!QDir().mkpath(d)) {
            if (error)
                *error = QStringLiteral("cannot create ") + d;
            return false;
        }
    }
    // Removed with its content when the function returns, on failures too.
    QTemporaryDir work;
    if (!work.isValid()) {
        if (error)
            *error = QStringLiteral("no temporary folder");
        return false;
    }
    struct Tone
    {
        const char *target;
        int hertz;
    };
    // The folder of each target has to be among dirs above, because lame does not create it.
    const Tone tones[] = {
        {"/media/Mp3Root/bell.mp3", 880},
        {"/media/Mp3Root/news/morning.mp3", 440},
        {"/media/Mp3Root/music/classic/adagio.mp3", 330},
        {"/media/Mp3Root/通知/上课铃.mp3", 660},
        {"/media/talk_record_file/2026-12-15/rec_0001.mp3", 500},
        {"/media/talk_record_file/2026-12-15/rec_0002.mp3", 550},
        {"/media/talk_record_file/2026-12-15/rec_0003.mp3", 600},
    };
    for (const Tone &t : tones) {
        // The tones share one name: each run overwrites a WAV file that has already been encoded.
        const QString wav = work.filePath(QStringLiteral("tone.wav"));
        // Makes one second of a mono 16-bit sine wave at 44100 Hz; -n stands in for an input file.
        if (!runTool(QStringLiteral("sox"),
                     {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"), QStringLiteral("-c"),
                      QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16"), wav,
                      QStringLiteral("synth"), QStringLiteral("1"), QStringLiteral("sine"),
                      QString::number(t.hertz)},
                     error))
            return false;
        if (!runTool(QStringLiteral("lame"),
                     {QStringLiteral("--quiet"), QStringLiteral("-b"), QStringLiteral("64"), wav,
                      folder + QString::fromUtf8(t.target)},
                     error))
            return false;
    }
    return true;
}

#include "SimFileService.moc"
