/*
 * Turns an interface's channel text into names and task ids, and tests single bits of an alarm
 * mask. One helper cuts the text twice, first into channels and then each channel into fields; a
 * piece's position gives its channel number.
 */
#include "ui/terminals/NxFAlarmChannels.h"

#include "core/NxStringUtil.h"

#include <QString>

namespace {

const std::string ChannelSep = "!!!";
const std::string FieldSep = "#$%";

// Every piece between separators, empty ones included.
std::vector<std::string> pieces(const std::string& text, const std::string& sep)
{
    // Never returns an empty vector, so parts[0] below exists even for an empty piece: "a!!!!!!b"
    // gives "a", "" and "b".
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(sep, start);
        if (at == std::string::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, at - start));
        start = at + sep.size();
    }
}

// A whole positive id (readId); anything else names no task.
int taskIdOf(const std::string& text)
{
    int id = 0;
    return readId(text, id) && id > 0 ? id : 0;
}

} // namespace

std::string nxDefaultChannelName(int channel)
{
    return (QStringLiteral("通道") + QString::number(channel)).toLocal8Bit().toStdString();
}

std::vector<NxFAlarmChannelText> nxParseFAlarmChannels(const std::string& text)
{
    std::vector<NxFAlarmChannelText> channels;
    for (const std::string& piece : pieces(text, ChannelSep)) {
        const std::vector<std::string> parts = pieces(piece, FieldSep);
        NxFAlarmChannelText channel;
        if (parts.size() == 2) {
            channel.name = parts[0];
            channel.taskId = taskIdOf(parts[1]);
        } else {
            // With two channels stored, a third piece "7" becomes "通道3" with task 7.
            channel.name = nxDefaultChannelName(static_cast<int>(channels.size()) + 1);
            channel.taskId = taskIdOf(parts[0]);
        }
        channels.push_back(channel);
    }
    return channels;
}

bool nxChannelInAlarm(int mask, int channel)
{
    if (channel < 1 || channel > 32)
        return false;
    // The range check keeps the shift within 0 to 31. Mask 5 (binary 101) reports channels 1 and
    // 3.
    return (static_cast<unsigned>(mask) >> (channel - 1)) & 1u;
}
