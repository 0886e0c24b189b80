/*
 * Turns log values into display text: decimal seconds into a local date and time, type numbers
 * into words. Malformed input raises no error but ends as a fallback: an empty time, the number 0
 * or -1, or an "Unknown" text. The two screen type texts share one bounds-checked lookup that
 * translates on each call, while the CSV texts are fixed literals.
 */
#include "ui/system/NxLogText.h"

#include <QCoreApplication>

#include <cctype>
#include <climits>
#include <ctime>

namespace {

template <std::size_t N>
QString lookup(const char* const (&table)[N], int index, const char* context)
{
    // N comes from the array itself, so a longer table widens the accepted range by itself.
    // Negative numbers, such as the -1 of nxLogTypeNumber, end here too.
    if (index < 0 || index >= static_cast<int>(N))
        return QCoreApplication::translate(context, "Unknown");
    return QCoreApplication::translate(context, table[index]);
}

// Fills from the right and pads with zeros: 7 in width 2 gives "07". Digits beyond the width are
// dropped, so callers keep the value within it.
void putDigits(char* out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
}

} // namespace

int nxFormatLogTime(const char* seconds, char* text)
{
    unsigned long long value = 0;
    for (const char* p = seconds ? seconds : ""; *p; ++p) {
        const char c = *p;
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        value = value * 10 + unsigned(c - '0');
        // Checked after each digit, so the next value * 10 + 9 cannot wrap and the result fits a
        // signed 64-bit time.
        if (value > static_cast<unsigned long long>(LLONG_MAX) / 10)
            return 0;
    }
    // localtime_r instead of QDateTime: the export formats a million of these, and the C
    // library keeps the zone rules loaded between calls.
    const std::time_t t = static_cast<std::time_t>(value);
    std::tm tm{};
    // The year has four places in the fixed layout. Both failures return before a byte of text is
    // written.
    if (!localtime_r(&t, &tm) || tm.tm_year + 1900 > 9999)
        return 0;
    putDigits(text, tm.tm_year + 1900, 4);
    text[4] = '/';
    putDigits(text + 5, tm.tm_mon + 1, 2);
    text[7] = '/';
    putDigits(text + 8, tm.tm_mday, 2);
    text[10] = ' ';
    putDigits(text + 11, tm.tm_hour, 2);
    text[13] = ':';
    putDigits(text + 14, tm.tm_min, 2);
    text[16] = ':';
    putDigits(text + 17, tm.tm_sec, 2);
    return 19;
}

QString nxLogTimeText(const std::string& seconds)
{
    char text[19];
    // The buffer has no terminating zero, so the returned length bounds the string; 0 makes it
    // empty.
    return QString::fromLatin1(text, nxFormatLogTime(seconds.c_str(), text));
}

int nxLogTypeNumber(const std::string& text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long long value = 0;
    bool digits = false;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        digits = true;
        value = value * 10 + (text[i] - '0');
        // Stops before long long can overflow. The sign is not looked at yet, so "-2147483648"
        // also gives -1.
        if (value > INT_MAX)
            return -1;
    }
    if (!digits)
        return 0;
    return negative ? -static_cast<int>(value) : static_cast<int>(value);
}

QString nxTalkTypeText(int type)
{
    // The position is the type number, so order matters: 1 and 3 both read "Talkback". The macro
    // only marks the texts for translation; lookup must name the same context.
    static const char* const texts[] = {
        QT_TRANSLATE_NOOP("NxTalkLogInfoForm", "EmergencyHelp"),
        QT_TRANSLATE_NOOP("NxTalkLogInfoForm", "Talkback"),
        QT_TRANSLATE_NOOP("NxTalkLogInfoForm", "Broadcast"),
        QT_TRANSLATE_NOOP("NxTalkLogInfoForm", "Talkback"),
        QT_TRANSLATE_NOOP("NxTalkLogInfoForm", "Broadcast"),
        QT_TRANSLATE_NOOP("NxTalkLogInfoForm", "Login Out"),
        QT_TRANSLATE_NOOP("NxTalkLogInfoForm", "Idle"),
        QT_TRANSLATE_NOOP("NxTalkLogInfoForm", "Sound Source Broadcast"),
        QT_TRANSLATE_NOOP("NxTalkLogInfoForm", "Mic Broadcast"),
        QT_TRANSLATE_NOOP("NxTalkLogInfoForm", "Ring By Call"),
        QT_TRANSLATE_NOOP("NxTalkLogInfoForm", "TalkingMonitor"),
    };
    return lookup(texts, type, "NxTalkLogInfoForm");
}

QString nxRecordTypeText(int type)
{
    static const char* const texts[] = {
        QT_TRANSLATE_NOOP("NxTalkRecordForm", "Tts"),
        QT_TRANSLATE_NOOP("NxTalkRecordForm", "Talkback"),
        QT_TRANSLATE_NOOP("NxTalkRecordForm", "Broadcast"),
    };
    return lookup(texts, type, "NxTalkRecordForm");
}

QString nxCsvTalkTypeText(int type)
{
    if (type == 1)
        return QStringLiteral("对讲");
    if (type == 2)
        return QStringLiteral("广播");
    return QStringLiteral("UNKNOW");
}

void nxInitLogResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(logpages);
        return true;
    }();
    (void)registered;
}
