#include "core/NxStringUtil.h"

#include "core/NxLog.h"

#include <QTextCodec>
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
    if (start < text.size())
        append(text.substr(start));
}

} // namespace

bool readId(const std::string &text, int &out)
{
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        ++i;
    if (i == text.size())
        return false;
    // Accumulated as a negative number, whose range holds INT_MIN too.
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 - (c - '0');
        if (value < INT_MIN)
            return false;
    }
    if (!negative && value < -INT_MAX)
        return false;
    out = static_cast<int>(negative ? value : -value);
    return true;
}

int readBounded(const std::string &text, int lo, int hi, int fallback)
{
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        ++i;
    if (i == text.size())
        return fallback;
    // Past the range's ends the digits still have to be checked, but the value no longer counts.
    long long value = 0;
    bool beyond = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return fallback;
        if (!beyond) {
            value = value * 10 + (c - '0');
            beyond = value > 1LL << 40;
        }
    }
    if (negative)
        value = -value;
    if (value < lo)
        return lo;
    if (value > hi)
        return hi;
    return static_cast<int>(value);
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
        if (piece.empty() || readListedId(piece, id))
            out.push_back(id);
    });
}

void splitString(const std::string &text, std::vector<std::string> &out, const std::string &separator)
{
    splitPieces(text, separator, [&out](const std::string &piece) { out.push_back(piece); });
}
