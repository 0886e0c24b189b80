/*
 * Builds the JSON requests of the file protocol, reads its answers, and checks the names and paths
 * on both sides. Each request goes through jsonEscape for its texts and num for its numbers, then
 * gets the terminator. Listing answers pass through fileListOf, which repairs badly encoded texts
 * before parsing, and entryOf turns each accepted element into a media file entry. The functions
 * keep no state between calls; those with an output pointer and a bool result write the output
 * only on success, so callers must test the result first.
 */
#include "model/services/NxFileProtocol.h"

#include <QCollator>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>

namespace NxFileProtocol {

// Built at program start, so a static initialiser in another source file must not rely on it.
// Since jsonEscape turns CR and LF into escapes, a name or folder can never put this sequence
// inside a request.
const QByteArray terminator("\r\n\r\n");

// Works on the UTF-8 bytes. Every byte of a multi-byte character is 0x80 or above, so none matches
// a case below and such characters pass through unchanged.
QByteArray jsonEscape(const QString &text)
{
    const QByteArray in = text.toUtf8();
    QByteArray out;
    out.reserve(in.size());
    for (char c : in) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the "below 0x20"
        // test; the unsigned copy keeps them out of it.
        const unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (u < 0x20)
                out += QByteArray("\\u00") + QByteArray::number(u, 16).rightJustified(2, '0');
            else
                out += c;
        }
    }
    return out;
}

// Callers put the digits between quotes, so numbers travel as JSON texts; parseFileLen expects the
// same form in an answer.
static QByteArray num(qint64 n)
{
    return QByteArray::number(n);
}

QByteArray getFileRoot(int cseq)
{
    return "{\"Command\":\"GetFileRoot\",\"CSeq\":\"" + num(cseq) + "\"}" + terminator;
}

QByteArray getFileList(const QString &dir, int cseq)
{
    return "{\"Command\":\"GetFileList\",\"DirName\":\"" + jsonEscape(dir) + "\",\"CSeq\":\""
        + num(cseq) + "\"}" + terminator;
}

QByteArray getFile(int cseq, const QString &dir, const QString &name)
{
    return "{\"Command\": \"GetFile\", \"CSeq\": \"" + num(cseq) + "\", \"DirName\": \""
        + jsonEscape(dir) + "\", \"FileName\": \"" + jsonEscape(name) + "\"}" + terminator;
}

QByteArray postFile(const QString &dir, int cseq, const QString &name, qint64 length)
{
    return "{\"Command\":\"PostFile\",\"DirName\":\"" + jsonEscape(dir) + "\",\"CSeq\":\"" + num(cseq)
        + "\",\"FileName\":\"" + jsonEscape(name) + "\", \"FileLen\":\"" + num(length) + "\"}"
        + terminator;
}

QByteArray delFile(const QString &dir, const QString &name, int cseq)
{
    return "{\"Command\":\"DelFile\",\"DirName\":\"" + jsonEscape(dir) + "\",\"FileName\":\""
        + jsonEscape(name) + "\",\"CSeq\":\"" + num(cseq) + "\"}" + terminator;
}

// Sends the directory as given and strips no root, so the caller passes a path already relative,
// as rootRelative yields.
QByteArray deleteDir(const QString &relativeDir, int cseq)
{
    return "{\"Command\":\"DeleteDIR\",\"DirName\":\"" + jsonEscape(relativeDir) + "\",\"CSeq\":\""
        + num(cseq) + "\"}" + terminator;
}

QByteArray renameFile(int cseq, const QString &dir, const QString &oldName, const QString &newName)
{
    return "{\"Command\":\"RenameFile\",\"CSeq\":\"" + num(cseq) + "\",\"DirName\":\""
        + jsonEscape(dir) + "\",\"OldFileName\":\"" + jsonEscape(oldName) + "\",\"NewFileName\":\""
        + jsonEscape(newName) + "\"}" + terminator;
}

// DirName stays empty; the old and new directory fields carry the whole location.
QByteArray renameDir(int cseq, const QString &oldDir, const QString &newDir)
{
    return "{\"Command\":\"RenameDIR\",\"CSeq\":\"" + num(cseq)
        + "\",\"DirName\":\"\",\"OldDirName\":\"" + jsonEscape(oldDir) + "\",\"NewDirName\":\""
        + jsonEscape(newDir) + "\"}" + terminator;
}

// The command word "CreatDIR" is part of the text sent, so its spelling must stay as it is.
QByteArray createDir(const QString &relativeDir, int cseq)
{
    return "{\"Command\":\"CreatDIR\",\"DirName\":\"" + jsonEscape(relativeDir) + "\",\"CSeq\":\""
        + num(cseq) + "\"}" + terminator;
}

bool isUsableRoot(const QString &root)
{
    if (!root.startsWith(QLatin1Char('/')))
        return false;
    for (QChar c : root) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    // Compares whole components, so "a..b" is accepted; the empty parts that doubled or trailing
    // slashes produce are accepted too.
    for (const QString &part : root.split(QLatin1Char('/'))) {
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}

QString parentPath(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

QString leafName(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.mid(slash + 1);
}

bool rootRelative(const QString &path, const QString &root, QString *relative)
{
    // The closing slash makes the match end at a component: with root "/media/Mp3",
    // "/media/Mp3Old/a" is refused and "/media/Mp3/a" gives "a". The root itself without a slash
    // is refused as well.
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    if (root.isEmpty() || !path.startsWith(prefix))
        return false;
    *relative = path.mid(prefix.size());
    return true;
}

// With root "/media/Mp3Root/" (15 characters), "/media/Mp3Root/a/b.mp3" first gives
// "/media/Mp3Root/a/" (17), then "a/", then "a". A directory no longer than the root gives an
// empty result and true.
bool renameDirPart(const QString &newPath, const QString &mediaRoot, QString *dir)
{
    const int slash = newPath.lastIndexOf(QLatin1Char('/'));
    QString d = slash > 0 ? newPath.left(slash + 1) : QString();
    if (d.size() > mediaRoot.size()) {
        if (!d.startsWith(mediaRoot))
            return false;
        d = d.mid(mediaRoot.size());
        if (d.endsWith(QLatin1Char('/')))
            d.chop(1);
    } else {
        d.clear();
    }
    *dir = d;
    return true;
}

// A folder is recognised only by the text "-1" as its size; a numeric -1 reads as an empty text
// and counts as a file. The path keeps its trailing slash, unlike parentPath: "/media/a/b.mp3"
// splits into "/media/a/" and "b.mp3".
static NxMediaFile_t entryOf(const QJsonObject &o)
{
    NxMediaFile_t f;
    f.fileName = o.value(QLatin1String("FileName")).toString();
    f.size = o.value(QLatin1String("Size")).toString();
    f.createDate = o.value(QLatin1String("CreatDate")).toString();
    f.isDir = f.size == QLatin1String("-1") ? 1 : 0;
    const int slash = f.fileName.lastIndexOf(QLatin1Char('/'));
    f.path = slash < 0 ? QString() : f.fileName.left(slash + 1);
    f.name = slash < 0 ? f.fileName : f.fileName.mid(slash + 1);
    return f;
}

// Length of the well-formed UTF-8 sequence at p (n bytes left), 0 when it is not one: no
// overlong forms, no surrogates, nothing above U+10FFFF.
static int utf8Length(const uchar *p, int n)
{
    const uchar c = p[0];
    if (c < 0x80)
        return 1;
    int len = 0;
    uint lowest = 0;
    uint value = 0;
    if ((c & 0xe0) == 0xc0) {
        len = 2; lowest = 0x80; value = c & 0x1f;
    } else if ((c & 0xf0) == 0xe0) {
        len = 3; lowest = 0x800; value = c & 0x0f;
    } else if ((c & 0xf8) == 0xf0) {
        len = 4; lowest = 0x10000; value = c & 0x07;
    } else {
        return 0;
    }
    if (n < len)
        return 0;
    for (int i = 1; i < len; ++i) {
        if ((p[i] & 0xc0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (p[i] & 0x3f);
    }
    // The lowest value for the length catches overlong forms: C0 80 decodes to 0, below 0x80, and
    // is refused.
    if (value < lowest || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
        return 0;
    return len;
}

// The JSON parser refuses a whole document for one text that is not valid UTF-8. Such a text is
// replaced: a value by null (an entry whose name is null is dropped, the others stay), a key by
// the same bytes with each bad one turned into U+FFFD.
static QByteArray withValidTexts(const QByteArray &json)
{
    const uchar *p = reinterpret_cast<const uchar *>(json.constData());
    const int n = json.size();
    QByteArray out;
    int i = 0;
    while (i < n) {
        if (p[i] != '"') {
            out += char(p[i++]);
            continue;
        }
        QByteArray text("\"");
        bool bad = false;
        int j = i + 1;
        bool closed = false;
        while (j < n) {
            if (p[j] == '"') {
                closed = true;
                ++j;
                break;
            }
            // An escape is copied as a pair, so an escaped quote does not end the text and an
            // escaped backslash does not hide the real closing quote.
            if (p[j] == '\\' && j + 1 < n) {
                text += char(p[j]);
                text += char(p[j + 1]);
                j += 2;
                continue;
            }
            const int len = utf8Length(p + j, n - j);
            if (len == 0) {
                bad = true;
                text += "\xef\xbf\xbd";
                // Only one byte is skipped, so a valid character right after the bad byte is still
                // recognised.
                ++j;
                continue;
            }
            text.append(reinterpret_cast<const char *>(p + j), len);
            j += len;
        }
        if (!closed)
            return json;    // an open text: the parser reports the document as it is
        text += '"';
        int k = j;
        while (k < n && (p[k] == ' ' || p[k] == '\t' || p[k] == '\r' || p[k] == '\n'))
            ++k;
        // A colon after optional blanks marks a key. Keys cannot become null, since the document
        // would then no longer be valid JSON.
        const bool key = k < n && p[k] == ':';
        out += (bad && !key) ? QByteArray("null") : text;
        i = j;
    }
    return out;
}

static bool fileListOf(const QByteArray &json, QJsonArray *array)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(withValidTexts(json), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonValue v = doc.object().value(QLatin1String("FileList"));
    if (!v.isArray())
        return false;
    *array = v.toArray();
    return true;
}

bool parseListing(const QByteArray &json, QList<NxMediaFile_t> *list)
{
    QJsonArray array;
    if (!fileListOf(json, &array))
        return false;
    QList<NxMediaFile_t> dirs, files;
    int index = 0;
    for (const QJsonValue &v : array) {
        ++index;
        // A missing name is undefined rather than null, so it is skipped below without this
        // warning; null is also what withValidTexts leaves for an unreadable name.
        if (v.isObject() && v.toObject().value(QLatin1String("FileName")).isNull())
            qWarning() << "file listing: entry" << index << "of" << array.size()
                       << "dropped, its name is not a valid text";
        if (!v.isObject() || !v.toObject().value(QLatin1String("FileName")).isString())
            continue;
        const NxMediaFile_t f = entryOf(v.toObject());
        (f.isDir ? dirs : files).append(f);
    }
    *list = dirs + files;
    return true;
}

void sortListing(QList<NxMediaFile_t> *list)
{
    // One collator serves both sorts; the lambda holds it by reference, so it must outlive them.
    QCollator collator{QLocale(QLocale::Chinese, QLocale::AnyCountry)};
    auto byName = [&collator](const NxMediaFile_t &a, const NxMediaFile_t &b) {
        return collator.compare(a.name, b.name) < 0;
    };
    QList<NxMediaFile_t> dirs, files;
    for (const NxMediaFile_t &f : qAsConst(*list))
        (f.isDir ? dirs : files).append(f);
    std::stable_sort(dirs.begin(), dirs.end(), byName);
    std::stable_sort(files.begin(), files.end(), byName);
    *list = dirs + files;
}

int listingHasSubDir(const QByteArray &json)
{
    QJsonArray array;
    if (!fileListOf(json, &array))
        return -1;
    // Looks at the size alone, so an entry that parseListing drops for its name still counts as a
    // folder here.
    for (const QJsonValue &v : array) {
        if (v.isObject() && v.toObject().value(QLatin1String("Size")).toString() == QLatin1String("-1"))
            return 1;
    }
    return 0;
}

bool parseFileLen(const QByteArray &json, qint64 *length)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonValue v = doc.object().value(QLatin1String("FileLen"));
    if (!v.isString())
        return false;
    const QString text = v.toString();
    // At most 18 digits, so the largest value, 999999999999999999, fits in a qint64 and the
    // conversion cannot overflow. Signs and blanks fail the digit test below.
    if (text.isEmpty() || text.size() > 18)
        return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    *length = text.toLongLong();
    return true;
}

QString refusalReason(const QByteArray &json)
{
    // An answer that does not parse gives an empty object, whose missing Command leads to the
    // empty result.
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    if (o.value(QLatin1String("Command")).toString() != QLatin1String("Error"))
        return QString();
    QString out;
    for (QChar c : o.value(QLatin1String("Reason")).toString()) {
        // Line breaks and tabs become blanks; other controls go, and so do the marks,
        // embeddings, overrides and isolates that reorder a line.
        if (c.isSpace())
            out += QLatin1Char(' ');
        else if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format)
            out += c;
    }
    // Runs of blanks shrink to one and the ends are trimmed before the limit is applied, so blanks
    // do not use it up.
    out = out.simplified();
    if (out.size() > kReasonLimit) {
        int cut = kReasonLimit;
        // A character outside the 16-bit range takes two units; if the cut would split such a
        // pair, it moves back to 119 so no half is left.
        if (out.at(cut - 1).isHighSurrogate())
            --cut;
        out.truncate(cut);
    }
    return out;
}

QString safeLeafName(const QString &serverName)
{
    QString name = serverName;
    // Treating both separators alike reduces "..\..\a.mp3" to "a.mp3". A name ending in a
    // separator leaves nothing and is refused.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QChar(0)))
        return QString();
    return name;
}

QString safeLocalPath(const QString &folder, const QString &serverName)
{
    const QString leaf = safeLeafName(serverName);
    // An empty folder is refused because adding the slash would otherwise place the file at the
    // file system root.
    if (leaf.isEmpty() || folder.isEmpty())
        return QString();
    return folder.endsWith(QLatin1Char('/')) ? folder + leaf : folder + QLatin1Char('/') + leaf;
}

bool isSafeLocalPath(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = p.split(QLatin1Char('/'));
    if (parts.isEmpty() || safeLeafName(parts.last()).isEmpty())
        return false;
    // The last component was checked above; this loop catches a climb in the middle, such as
    // "music/../a.mp3", whose file name alone is acceptable.
    for (const QString &part : parts) {
        if (part == QLatin1String(".."))
            return false;
    }
    return !p.contains(QChar(0));
}

} // namespace NxFileProtocol
