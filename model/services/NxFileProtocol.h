#pragma once

#include "model/services/NxMediaFile.h"

#include <QByteArray>
#include <QString>

// Request texts, answer parsing and path rules of the file-transfer protocol.
// Pure functions, so tests and fuzz targets can reach every parser directly.
namespace NxFileProtocol {

extern const QByteArray terminator;     // CR LF CR LF closes every request and answer

// Escapes a text for the inside of a JSON string (quote, backslash, controls).
QByteArray jsonEscape(const QString &text);

// Request texts, each followed by the terminator. Every text value is escaped.
QByteArray getFileRoot(int cseq);
QByteArray getFileList(const QString &dir, int cseq);
QByteArray getFile(int cseq, const QString &dir, const QString &name);
QByteArray postFile(const QString &dir, int cseq, const QString &name, qint64 length);
QByteArray delFile(const QString &dir, const QString &name, int cseq);
QByteArray deleteDir(const QString &relativeDir, int cseq);
QByteArray renameFile(int cseq, const QString &dir, const QString &oldName, const QString &newName);
QByteArray renameDir(int cseq, const QString &oldDir, const QString &newDir);
QByteArray createDir(const QString &relativeDir, int cseq);

// A media root the client can list below: an absolute path without "." or
// ".." components or control characters ("/media//Mp3Root/" is one).
bool isUsableRoot(const QString &root);

// Text before the last "/"; empty when there is none.
QString parentPath(const QString &path);
// Text after the last "/"; empty when there is none.
QString leafName(const QString &path);

// The path below the media root: strips root + "/" when the path starts with
// it, compared as text. False (and nothing stored) for any other path.
bool rootRelative(const QString &path, const QString &root, QString *relative);

// Directory part of a rename, below the reported media root: the new path up
// to its last "/", without the root and without that trailing "/"; empty at
// the root. False when the directory is longer than the root but not below it.
bool renameDirPart(const QString &newPath, const QString &mediaRoot, QString *dir);

// Reads a listing answer (the JSON before the terminator). False when it is
// not an object with a "FileList" array; the list is then left unchanged.
// Every object element that has a string "FileName" gives one entry; other
// elements are skipped. Directories come first, each group in list order.
bool parseListing(const QByteArray &json, QList<NxMediaFile_t> *list);

// Sorts directories first, then files, each by name with the Chinese collation,
// keeping the order of entries that compare equal.
void sortListing(QList<NxMediaFile_t> *list);

// Directory probe of a listing answer: 1 when a "FileList" object element has
// Size "-1", 0 when none has, -1 when the answer is not a usable listing.
int listingHasSubDir(const QByteArray &json);

// Reads the download header: true with the length when it is a JSON object
// whose "FileLen" is a text of decimal digits.
bool parseFileLen(const QByteArray &json, qint64 *length);

// The most characters of a refusal text the console keeps.
const int kReasonLimit = 120;

// The "Reason" of an answer whose "Command" is "Error", as the console may show it: control and
// direction-changing characters dropped (so it shows in the order received), cut to
// kReasonLimit characters. Empty for any other answer or without a text reason.
QString refusalReason(const QByteArray &json);

// Last component of a server-supplied name, split at "/" and "\\"; empty when
// that is "", "." or "..", so it can never leave a local folder.
QString safeLeafName(const QString &serverName);

// The local path folder/leaf for a server-supplied name; empty when refused.
QString safeLocalPath(const QString &folder, const QString &serverName);

// True when a local target path has a usable file name and no "." or ".."
// component, so writing it cannot climb out of the folder it names.
bool isSafeLocalPath(const QString &path);

} // namespace NxFileProtocol
