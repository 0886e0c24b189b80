/*
 * Checks names, formats times and sizes, and turns text from the peer into numbers and lists.
 * readNumberText does the number reading: readInt and readId call it with the int range,
 * readBounded narrows readInt's result, and splitInts passes its pieces through readListedId to
 * readId. The readers differ on bad text: readInt and readBounded still yield a number, while
 * readId refuses and leaves its output alone.
 */
#include "core/NxStringUtil.h"

#include "core/NxLog.h"

#include <QTextCodec>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

bool isValidFileName(const std::string &name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    static const char *const forbidden[] = {"/", "\\", ":", "*", "?", "\"", "<", ">", "|", "'", "&"};
    for (const char *f : forbidden) {
        if (name.find(f) != std::string::npos)
            return false;
    }
    // Unsigned, because UTF-8 bytes from 0x80 up would be negative in a signed char and fail as
    // control characters.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

std::string fileNameOf(const std::string &path)
{
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return path;
    return path.substr(slash + 1);
}

std::string formatTime(int seconds)
{
    const time_t t = seconds;
    struct tm parts;
    if (!localtime_r(&t, &parts))
        return "1900-01-01 00:00:00";
    char buf[64];
    // tm_year counts from 1900 and tm_mon from 0. Only minutes and seconds are padded, as in
    // 2024/3/5 7:04:09.
    snprintf(buf, sizeof buf, "%d/%d/%d %d:%02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1,
             parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return buf;
}

std::string formatMegabytes(uint64_t bytes)
{
    // Single precision, as the tables have always shown it.
    const float mb = static_cast<float>(bytes) * (1.0f / 1048576.0f);
    char buf[64];
    snprintf(buf, sizeof buf, "%0.2fMB", static_cast<double>(mb));
    return buf;
}

std::string formatHms(unsigned int seconds)
{
    char buf[32];
    // 3725 s give 3725 / 3600 = 1, 62 % 60 = 2 and 5, so 01:02:05.
    snprintf(buf, sizeof buf, "%02u:%02u:%02u", seconds / 3600, (seconds / 60) % 60, seconds % 60);
    return buf;
}

int randomStep()
{
    srand(static_cast<unsigned>(time(nullptr)));
    return rand() % 11;
}

QString localToQString(const char *text)
{
    if (!text)
        return QString();
    return QTextCodec::codecForLocale()->toUnicode(text);
}

namespace {

template <typename Append>
void splitPieces(const std::string &text, const std::string &separator, Append append)
{
    if (text.empty())
        return;
    if (separator.empty()) {
        append(text);
        return;
    }
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type at = text.find(separator, start);
        if (at == std::string::npos)
            break;
        append(text.substr(start, at - start));
        start = at + separator.size();
    }
    // Text that ends in a separator adds no empty last piece: "1,,2," gives "1", "" and "2".
    if (start < text.size())
        append(text.substr(start));
}

} // namespace

NxNumberText readNumberText(const std::string &text, long long lo, long long hi)
{
    NxNumberText n;
    std::size_t i = 0;
    // The blanks of isspace in the C locale, as the conversion skips them.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    // Accumulated towards the sign's end of the range, so that end itself is reached exactly;
    // past it the digits are still read, but the value stays at that end.
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        n.digits = true;
        n.end = i + 1;
        if (n.beyond)
            continue;
        const int digit = text[i] - '0';
        if (negative) {
            // Tested before the multiplication, so value never leaves the range. With the int
            // range, -214748364 takes an 8, since (lo + 8) / 10 is -214748364 too, and reaches
            // INT_MIN; for a 9 the limit is -214748363 and beyond is set.
            if (value < (lo + digit) / 10) {
                n.beyond = true;
                value = lo;
            } else {
                value = value * 10 - digit;
            }
        } else if (value > (hi - digit) / 10) {
            n.beyond = true;
            value = hi;
        } else {
            value = value * 10 + digit;
        }
    }
    // A range that does not hold 0 still gives one of its values.
    if (value < lo) {
        // Text without digits is moved into the range too, but is not marked beyond, since it
        // named no value.
        n.beyond = n.beyond || n.digits;
        value = lo;
    } else if (value > hi) {
        n.beyond = n.beyond || n.digits;
        value = hi;
    }
    n.value = value;
    return n;
}

int readInt(const std::string &text)
{
    return static_cast<int>(readNumberText(text, INT_MIN, INT_MAX).value);
}

int readBounded(const std::string &text, int lo, int hi)
{
    return std::max(lo, std::min(hi, readInt(text)));
}

bool readId(const std::string &text, int &out)
{
    const NxNumberText n = readNumberText(text, INT_MIN, INT_MAX);
    if (!n.digits || n.beyond)
        return false;
    std::size_t i = n.end;
    // "50.0" and "50." pass as 50; in "1.5" the 5 stops the loop before the end and the id is
    // refused.
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] == '0')
            ++i;
    }
    if (i != text.size())
        return false;
    out = static_cast<int>(n.value);
    return true;
}

bool readListedId(const std::string &piece, int &out)
{
    if (readId(piece, out))
        return true;
    qCWarning(nxLink, "id list: \"%s\" left out, it is no id", piece.substr(0, 32).c_str());
    return false;
}

void splitInts(const std::string &text, std::vector<int> &out, const std::string &separator)
{
    splitPieces(text, separator, [&out](const std::string &piece) {
        int id = 0;
        // id is still 0 for an empty piece, so "4,,7" gives 4, 0, 7 and keeps its positions, while
        // a refused piece shifts the later ones forward.
        if (piece.empty() || readListedId(piece, id))
            out.push_back(id);
    });
}

void splitString(const std::string &text, std::vector<std::string> &out, const std::string &separator)
{
    splitPieces(text, separator, [&out](const std::string &piece) { out.push_back(piece); });
}
