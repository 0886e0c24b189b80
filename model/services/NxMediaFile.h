#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <string>

class QRecursiveMutex;

// One remote file or folder as the file service lists it.
struct NxMediaFile_t
{
    qint16 reserved = 0;
    int isDir = 0;          // 1 when the listed size is "-1"
    QString path;           // listed name up to and including its last "/"
    QString name;           // listed name after its last "/"
    QString fileName;       // "FileName" as received
    QString size;           // "Size" as received
    QString createDate;     // "CreatDate" as received
    std::string extra;
};

using NxMediaFileList = QList<NxMediaFile_t>;
Q_DECLARE_METATYPE(NxMediaFile_t)
Q_DECLARE_METATYPE(QList<NxMediaFile_t> *)

// The size of a listing entry in bytes: its "Size" text when that is a decimal number of 0 or
// more, else -1 (unknown).
qint64 nxListedBytes(const QString &sizeText);
// A size as the tables show it: "%0.2fMB" of the bytes, or "Unknown" for a negative size.
QString nxSizeText(qint64 bytes);

// Called when a listing is complete, on the thread that made the listing.
typedef void (*NxMediaListCallback)(QList<NxMediaFile_t> *list);

// Held while a listing is drawn or replaced, so a listing is never replaced
// while a browser draws it. Recursive: a drawing may trigger another drawing.
QRecursiveMutex &mediaListLock();

// The media root as the browser cleaned it (UTF-8), "/" at program start.
// Read by the worker thread, written by the GUI thread, hence the accessors.
QByteArray mediaRootPath();
void setMediaRootPath(const QByteArray &root);

// A browser that receives listings from the file client. The browser of the
// media page and that of the task editors implement it; the client keeps a
// plain pointer to the registered one, so the destructor of this base takes
// the view out of the client (a delivery in progress finishes first).
class NxMediaListView
{
public:
    virtual ~NxMediaListView();
    // Emits the view's listing signal with this pointer.
    virtual void emitDirListFinished(QList<NxMediaFile_t> *list) = 0;
};
