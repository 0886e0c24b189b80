/*
 * Turns a string setting into escaped INI text and stores it as one line of the file. write splits
 * the key into section and name, passes the value through iniEscaped and returns the result code
 * of NxIniStore.
 */
#include "core/NxConfigValue.h"

#include "core/NxIniFile.h"

#include <QFile>

namespace NxConfigValue {

QByteArray iniEscaped(const QString& value)
{
    // A text that starts with "@" is doubled, as QSettings does so its reader does not take it
    // for a typed value.
    const QString text = value.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + value : value;
    QByteArray out;
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    for (const QChar c : text) {
        const uint ch = c.unicode();
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        const bool hexDigit = (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
        // The reader takes hex digits after \x for as long as they come, so a digit right behind
        // an escape is escaped too: U+00E9 followed by "a" becomes \xe9\x61. The flag stays set
        // across the continue, which covers a run of digits.
        if (escapeNextIfDigit && hexDigit) {
            out += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (ch) {
        case '\0': out += "\\0"; escapeNextIfDigit = true; break;
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\v': out += "\\v"; break;
        case '"':
        case '\\':
            out += '\\';
            out += char(ch);
            break;
        default:
            if (ch <= 0x1F || ch >= 0x7F) {
                out += "\\x" + QByteArray::number(ch, 16);
                escapeNextIfDigit = true;
            } else {
                out += char(ch);
            }
        }
    }
    // Quotes keep a comma from splitting the value into a list, a semicolon from starting a
    // comment, and outer blanks from being trimmed.
    if (needsQuotes || out.startsWith(' ') || out.endsWith(' '))
        out = '"' + out + '"';
    return out;
}

int write(const QString& key, const QString& value, const QString& path)
{
    // The first slash splits: "Window/Title" gives section Window and name Title, while "Window/"
    // leaves an empty name and is refused.
    const int slash = key.indexOf(QLatin1Char('/'));
    const QByteArray section = slash < 0 ? QByteArray("General") : key.left(slash).toUtf8();
    const QByteArray name = (slash < 0 ? key : key.mid(slash + 1)).toUtf8();
    if (name.isEmpty())
        return -1;
    return NxIniStore::instance().storeLine(QFile::encodeName(path).constData(), section.constData(),
                                            name.constData(), iniEscaped(value).toStdString());
}

} // namespace NxConfigValue
