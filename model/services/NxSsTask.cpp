#include "model/services/NxSsTask.h"

#include "core/NxStringUtil.h"
#include "model/devices/NxJsonRows.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

void NxSsExecTime::setName(const std::string &text)
{
    size_t n = text.size() < sizeof name - 1 ? text.size() : sizeof name - 1;
    // Do not leave half a UTF-8 character at the end of a cut name.
    if (n < text.size()) {
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
    }
    memcpy(name, text.data(), n);
    name[n] = '\0';
}

namespace {

void splitExecTimes(const std::string &text, std::vector<NxSsExecTime> &out)
{
    std::vector<std::string> entries;
    splitString(text, entries, "!!!");
    for (const std::string &entry : entries) {
        std::vector<std::string> parts;
        splitString(entry, parts, "#$%");
        if (parts.size() != 2)
            continue;
        NxSsExecTime e;
        e.setName(parts[0]);
        // A time of day; a text that is no number is midnight.
        e.seconds = readBounded(parts[1], 0, 24 * 3600 - 1);
        out.push_back(e);
    }
}

// The scheme of a task row. schemeId is the console's reading: -1 for a row without a name (its
// reference is not read), else the number of the reference (0 when it is empty or missing). An
// edit sends back the reference as the server sent it: a whole id as that id, an empty or
// missing one as 0, any other text as received (schemeText), a JSON object or array as that
// value, so no edit moves the task into a scheme the server did not name.
void readScheme(const Json::Value &row, NxSsTask &t)
{
    const Json::Value *member = NxJson::member(row, "timerPlanId");
    if (member && (member->isObject() || member->isArray())) {
        t.schemeId = NxJson::text(row, "name").empty() ? -1 : 0;
        t.schemeText = NxJson::write(*member);
        t.schemeJson = true;
        return;
    }
    const std::string text = NxJson::text(row, "timerPlanId");
    int whole = 0;
    const std::string sent = text.empty() ? "0" : readId(text, whole) ? std::to_string(whole) : text;
    t.schemeId = NxJson::text(row, "name").empty() ? -1 : readInt(text);
    if (sent != std::to_string(t.schemeId))
        t.schemeText = sent;
}

std::string dateText(int value)
{
    char buf[32];
    snprintf(buf, sizeof buf, "%ld", static_cast<long>(value));
    return buf;
}

} // namespace

void splitTerminalIds(const std::string &text, std::vector<int> &out)
{
    std::vector<std::string> pieces;
    splitString(text, pieces, " ");
    // Empty pieces (doubled blanks) name no terminal.
    for (const std::string &p : pieces) {
        int id = 0;
        if (!p.empty() && readListedId(p, id))
            out.push_back(id);
    }
}

bool parseSsTaskList(const std::string &body, std::vector<NxSsTask> &out)
{
    Json::Value rows;
    std::string errors;
    if (!NxJson::parse(body, rows, &errors)) {
        printf("\nreader.getFormatedErrorMessages: %s", errors.c_str());
        return false;
    }
    if (!rows.isArray())
        return false;
    NxJson::forEachIdRow(rows, "soundsource", "sourceId", [&out](const Json::Value &row, int id) {
        NxSsTask t;
        t.id = id;
        t.name = NxJson::text(row, "name");
        t.terminalIdText = NxJson::text(row, "terminalId");
        if (t.name.empty())
            t.name = "Task_" + t.terminalIdText;
        readScheme(row, t);
        t.state = NxJson::toInt(row, "status");
        t.kind = NxJson::toInt(row, "sourceCategory");
        t.broadcastType = NxJson::toInt(row, "sourceType");
        t.content = NxJson::text(row, "sourceContent");
        // Numbers as the server wrote them: only a value beyond the int range is its nearer end.
        t.volume = NxJson::volume(row, "playVol");
        t.playTimes = NxJson::toInt(row, "playTimes");
        t.playTimesText = NxJson::text(row, "playTimes");
        t.playTimesRead = true;
        t.duration = NxJson::toInt(row, "duration");
        t.openAmp = NxJson::toInt(row, "openAmp");
        // A mask of the seven days: the bits of the number, the others dropped.
        t.week = NxJson::toInt(row, "week") & 0x7F;
        t.startDate = NxJson::toInt(row, "startDate");
        t.endDate = NxJson::toInt(row, "endDate");
        t.executeTime = NxJson::text(row, "executeTime");
        splitTerminalIds(t.terminalIdText, t.terminalIds);
        splitExecTimes(t.executeTime, t.execTimes);
        out.push_back(t);
    });
    return true;
}

const char *ssTaskPacketType(int op)
{
    return op >= NxSsTask::OpStart ? "SoundSourceSwitch" : "SoundSource";
}

std::string buildSsTaskBody(const NxSsTask &task, int op)
{
    static const char *const actions[] = {"Add", "Mod", "Del", "Start", "Stop"};
    Json::Value body(Json::objectValue);
    body["Action"] = (op >= 0 && op <= 4) ? actions[op] : "";
    body["Id"] = std::to_string(task.id);
    if (op < NxSsTask::OpStart) {
        body["Duration"] = std::to_string(task.duration);
        body["EndDate"] = dateText(task.endDate);
        body["ExecuteTime"] = task.executeTime;
        body["Name"] = task.name;
        body["OpenAmp"] = std::to_string(task.openAmp);
        const bool ownText = task.playTimesRead && readInt(task.playTimesText) == task.playTimes;
        body["PlayTimes"] = ownText ? task.playTimesText : std::to_string(task.playTimes);
        body["PlayVol"] = std::to_string(task.volume);
        body["SourceCategory"] = std::to_string(task.kind);
        body["SourceContent"] = task.content;
        body["SourceType"] = std::to_string(task.broadcastType);
        body["StartDate"] = dateText(task.startDate);
        body["TerminalId"] = task.terminalIdText;
        Json::Value written;
        if (task.schemeJson && NxJson::parse(task.schemeText, written))
            body["TimerPlanId"] = written;
        else
            body["TimerPlanId"] = task.schemeText.empty() ? std::to_string(task.schemeId) : task.schemeText;
        body["Week"] = std::to_string(task.week);
    }
    return NxJson::write(body);
}
