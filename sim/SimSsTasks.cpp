/*
 * Keeps sound-source tasks in one table and carries out the POSTs that add, change, delete, start
 * and stop them. A request enters through handle, which notes the installation and lets
 * SimListKind::handle answer the list query or call handleChange. There a request of a matching
 * type ends in a refusal or in a changed table and a pushed notice. Timer tasks are also checked
 * against the "timerplan" table, which is reached through the noted installation.
 */
#include "sim/SimKinds.h"
#include "sim/SimUnitTables.h"

#include <atomic>
#include <cstdlib>

namespace {

// On: a task's name is stored without its trailing blanks, as a server that keeps names in its
// own form does.
std::atomic<bool> namesTrimmed{false};

// Request keys of a task and the row members they fill.
const char *const taskKeys[][2] = {
    {"Name", "name"},
    {"SourceCategory", "sourceCategory"},
    {"SourceType", "sourceType"},
    {"TimerPlanId", "timerPlanId"},
    {"SourceContent", "sourceContent"},
    {"PlayVol", "playVol"},
    {"PlayTimes", "playTimes"},
    {"Duration", "duration"},
    {"OpenAmp", "openAmp"},
    {"Week", "week"},
    {"StartDate", "startDate"},
    {"EndDate", "endDate"},
    {"ExecuteTime", "executeTime"},
    {"TerminalId", "terminalId"},
};

// Sound-source tasks: table "soundsource", keyed by "sourceId".
class SimSsTasks : public SimListKind
{
public:
    // The third argument becomes the table's delete type name and the fourth the list name that
    // handle matches; all four are plain strings, so swapping two still compiles.
    SimSsTasks() : SimListKind("soundsource", "sourceId", "SoundSource", "SoundSourceList") {}

    void fillDemo(SimInstallation &installation) override
    {
        SimTable *t = installation.table(tableName());
        // Every kind, broadcast type and state, with counts, durations and volumes that differ,
        // and timer tasks under the three demo schemes (scheme 3 is disabled). File tasks play
        // files of the file service's demo library and the capture task a demo capture unit, so
        // the editors show what they name; the timer tasks differ in weekdays, pre-open time and
        // end date, so the editor shows each of them.
        struct Demo {
            const char *name;
            int category;
            int sourceType;
            int status;
            // -1 outside category 3; the category 3 rows name "timerplan" ids 1 to 3, which
            // inDisabledScheme looks up on Start.
            int scheme;
            int volume;
            int playTimes;
            int duration;
            const char *content;
            // Label and number are joined by "#$%", entries by "!!!". The number counts seconds
            // from midnight: "Noon#$%43200" is 12 * 3600.
            const char *execute;
            const char *terminals;
            int openAmp;
            // One bit per weekday: 31 sets the five lowest bits, 96 (32 + 64, the weekend task)
            // the two above them, and 127 all seven.
            int week;
            int endDate;
        };
        static const Demo demo[] = {
            {"Morning music", 1, 1, 2, -1, 70, 1, 0,
             "/media/Mp3Root/news/morning.mp3@#$%/media/Mp3Root/music/classic/adagio.mp3", "", "1001 1002 1003", 0, 0, 0},
            {"Lobby microphone", 1, 4, 1, -1, 60, 0, 1800, "", "", "1004 1005", 0, 0, 0},
            {"Announcement", 1, 3, 2, -1, 80, 3, 0, "Please gather in the hall.", "", "1001 1007 1013", 0, 0, 0},
            {"Gate capture", 1, 2, 3, -1, 65, 0, 90, "3002", "", "1002 1008", 0, 0, 0},
            {"Fire evacuation", 2, 1, 2, -1, 100, 5, 0, "/media/Mp3Root/bell.mp3", "",
             "1001 1002 1003 1004 1005 1006", 0, 0, 0},
            {"Manual bell", 2, 1, 0, -1, 75, 1, 0, "/media/Mp3Root/bell.mp3", "", "1010 1011", 0, 0, 0},
            {"Class bell", 3, 1, 2, 1, 70, 1, 0, "/media/Mp3Root/通知/上课铃.mp3", "Start#$%28800!!!Break#$%31500!!!Lunch#$%43200",
             "1001 1002 1003 1004", 0, 31, 0},
            {"Evening news", 3, 3, 1, 1, 50, 2, 0, "The library closes in ten minutes.", "Close#$%75600", "1003 1009", 3, 31, 0},
            {"Weekend music", 3, 1, 2, 2, 70, 0, 3600, "/media/Mp3Root/music/classic/adagio.mp3", "Noon#$%43200", "1005 1006 1007", 0, 96, 0},
            {"Holiday music", 3, 1, 2, 3, 40, 1, 0, "/media/Mp3Root/news/morning.mp3", "Morning#$%25200!!!Afternoon#$%54000",
             "1012 1013 1014", 5, 127, 1799539200},
            {"Outside player", 4, 1, 1, -1, 70, 1, 0, "/media/Mp3Root/bell.mp3", "", "1015", 2, 0, 0},
            {"Visitor desk", 4, 4, 2, -1, 70, 0, 600, "", "", "1016 1017", 0, 0, 0},
        };
        int id = 1;
        for (const Demo &d : demo) {
            // Numbers are stored as text, the form copyFields writes too, because the checks below
            // compare members with texts such as "3".
            Json::Value row(Json::objectValue);
            row["sourceId"] = std::to_string(id++);
            row["name"] = d.name;
            row["status"] = std::to_string(d.status);
            row["sourceCategory"] = std::to_string(d.category);
            row["sourceType"] = std::to_string(d.sourceType);
            row["timerPlanId"] = std::to_string(d.scheme);
            row["sourceContent"] = d.content;
            row["playVol"] = std::to_string(d.volume);
            row["playTimes"] = std::to_string(d.playTimes);
            row["duration"] = std::to_string(d.duration);
            row["openAmp"] = std::to_string(d.openAmp);
            row["week"] = std::to_string(d.week);
            row["startDate"] = "1767225600";
            row["endDate"] = std::to_string(d.endDate);
            row["executeTime"] = d.execute;
            row["terminalId"] = d.terminals;
            t->insert(row);
        }
    }

    // The pointer has to be set before the base call, since that call runs handleChange, which is
    // given only its own table. While it is null, both scheme checks let the task pass.
    bool handle(SimInstallation &installation, const SimRequest &request, SimReply &reply) override
    {
        m_installation = &installation; // the lock is held; handleChange reads the schemes
        return SimListKind::handle(installation, request, reply);
    }

protected:
    bool handleChange(SimTable &t, const SimRequest &request, SimReply &reply) override
    {
        if (request.method != "POST")
            return false;
        const std::string type = request.packetType();
        if (type != "SoundSource" && type != "SoundSourceSwitch")
            return false;

        Json::Value body;
        if (!SimInstallation::readBody(request, body, reply))
            return true;
        const std::string action = SimInstallation::text(body, "Action");
        // Text without leading digits gives 0, which matches no demo row (their ids run from 1),
        // so a Mod or Del then ends in the refusal below. Add ignores the id.
        const int id = atoi(SimInstallation::text(body, "Id").c_str());

        // Runs before the row lookup, so a timer-task Mod with both an unknown scheme and an
        // unknown id is refused for its scheme.
        if (type == "SoundSource" && (action == "Add" || action == "Mod") && !schemeExists(body)) {
            SimInstallation::refuse(reply, "Scheme " + SimInstallation::text(body, "TimerPlanId") + " does not exist");
            return true;
        }
        if (type == "SoundSource" && action == "Add") {
            Json::Value row(Json::objectValue);
            row["sourceId"] = std::to_string(t.nextId());
            // The value Stop writes, so a new task begins stopped. Neither this member nor
            // "sourceId" is in taskKeys, so copyFields leaves both as set here.
            row["status"] = "2";
            copyFields(body, row);
            Json::Value &stored = t.insert(row);
            reply.status = 200;
            SimInstallation::pushChange(t, stored, reply);
            return true;
        }

        Json::Value *row = t.find(id);
        if (!row) {
            SimInstallation::refuse(reply, "Task " + std::to_string(id) + " does not exist");
            return true;
        }
        if (type == "SoundSource" && action == "Mod") {
            // Overwrites every member listed in taskKeys, so the body must carry the whole task: a
            // key left out does not keep its old value. Id and status stay.
            copyFields(body, *row);
            reply.status = 200;
            SimInstallation::pushChange(t, *row, reply);
        } else if (type == "SoundSource" && action == "Del") {
            // The row pointer must not be used after this, so the notice is built from the id.
            t.remove(id);
            reply.status = 200;
            SimInstallation::pushDelete(t, id, reply);
        } else if (type == "SoundSourceSwitch" && action == "Start" && inDisabledScheme(*row)) {
            // Has to come before the general Start/Stop branch, which would start the task. Demo
            // task 10 (scheme 3) is refused here on Start, while Stop still goes through.
            SimInstallation::refuse(reply, "The scheme of task " + std::to_string(id) + " is disabled");
        } else if (type == "SoundSourceSwitch" && (action == "Start" || action == "Stop")) {
            (*row)["status"] = action == "Start" ? "1" : "2";
            reply.status = 200;
            SimInstallation::pushChange(t, *row, reply);
        } else {
            // Also reached by a known action under the wrong type, such as "Start" sent as
            // SoundSource, but only for an id that exists.
            SimInstallation::refuse(reply, "Unknown action " + action);
        }
        return true;
    }

private:
    // A timer task (category 3) belongs to a stored scheme; other kinds carry any scheme id.
    bool schemeExists(const Json::Value &body) const
    {
        if (SimInstallation::text(body, "SourceCategory") != "3" || !m_installation)
            return true;
        SimTable *schemes = m_installation->table("timerplan");
        // Without a "timerplan" table no scheme counts as stored, so the timer task is refused.
        return schemes && schemes->find(std::atoi(SimInstallation::text(body, "TimerPlanId").c_str())) != nullptr;
    }

    // A timer task whose scheme is stored with enable "0" does not start.
    bool inDisabledScheme(const Json::Value &row) const
    {
        if (SimInstallation::text(row, "sourceCategory") != "3" || !m_installation)
            return false;
        SimTable *schemes = m_installation->table("timerplan");
        const Json::Value *scheme =
            schemes ? schemes->find(std::atoi(SimInstallation::text(row, "timerPlanId").c_str())) : nullptr;
        // A scheme that is no longer stored does not count as disabled, so its tasks can still
        // start.
        return scheme && SimInstallation::text(*scheme, "enable") == "0";
    }

    // Not owned; null until the first request and set again by each one.
    SimInstallation *m_installation = nullptr;

    static void copyFields(const Json::Value &body, Json::Value &row)
    {
        for (const auto &key : taskKeys)
            row[key[1]] = SimInstallation::text(body, key[0]);
        if (namesTrimmed) {
            // "Hall  " becomes "Hall", and a name of blanks alone becomes empty; the empty() test
            // must come first because back() needs a character. Leading blanks stay.
            std::string name = row["name"].asString();
            while (!name.empty() && name.back() == ' ')
                name.pop_back();
            row["name"] = name;
        }
    }
};

} // namespace

// Affects later Add and Mod requests only; names already stored keep their blanks.
void simStoreTaskNamesTrimmed(bool on)
{
    namesTrimmed = on;
}

std::unique_ptr<SimKind> simSsTasks()
{
    return std::make_unique<SimSsTasks>();
}
