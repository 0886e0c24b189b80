/*
 * Answers the console's requests about timer schemes from the "timerplan" table: the list query,
 * and the Add, Mod and Del actions. A request it does not recognise is left to others by returning
 * false, while a refused one still returns true, because it has been taken. Fields are checked
 * before anything is written, so a refusal leaves the table as it was. The tables have to be
 * created before the demo rows are filled in or a request is handled, since both use the table
 * pointer unchecked.
 */
#include "sim/SimKinds.h"

#include <atomic>
#include <cstdlib>

namespace {

// On: a scheme's name is stored without its trailing blanks, as a server that keeps names in
// its own form does.
std::atomic<bool> namesTrimmed{false};

// Timer plans (schemes): table "timerplan", keyed by "timerplanId". A change is pushed to the
// requester before the answer, so the console has the stored row when the request returns.
class SimSchemes : public SimKind
{
public:
    void createTables(SimInstallation &installation) override
    {
        installation.addTable("timerplan", "timerplanId", "SchemeData");
    }

    void fillDemo(SimInstallation &installation) override
    {
        static const char *const demo[][3] = {
            {"Default scheme", "1", "Used when no other scheme is chosen"},
            {"Weekdays", "1", "School days"},
            {"Holidays", "0", "Switched on during holidays"},
        };
        SimTable *t = installation.table("timerplan");
        for (const auto &d : demo) {
            Json::Value row(Json::objectValue);
            // The id comes from the table, not from the demo array, so the order of the rows
            // decides the ids, and the delete branch protects id 1 by number, not by name.
            row["timerplanId"] = std::to_string(t->nextId());
            row["name"] = d[0];
            row["enable"] = d[1];
            row["comment"] = d[2];
            row["terminalId"] = "";
            t->insert(row);
        }
    }

    bool handle(SimInstallation &installation, const SimRequest &request, SimReply &reply) override
    {
        SimTable &t = *installation.table("timerplan");
        if (request.method == "GET" && request.packetType() == "SqlConfig" &&
            request.packetSubtype() == "schemelist") {
            SimInstallation::answerList(t, reply);
            return true;
        }
        if (request.method != "POST" || request.packetType() != "TimerPlan")
            return false;
        Json::Value body;
        if (!SimInstallation::readBody(request, body, reply))
            return true;
        const std::string action = SimInstallation::text(body, "Action");
        const std::string name = SimInstallation::text(body, "Name");
        const std::string enable = SimInstallation::text(body, "Enable");
        // Text that does not start with a number becomes 0 and is then looked up as scheme 0 by
        // Mod and Del. Add ignores the value.
        const int id = std::atoi(SimInstallation::text(body, "Id").c_str());

        if (action == "Add" || action == "Mod") {
            if (name.empty())
                return refused(reply, "A scheme needs a name");
            if (enable != "0" && enable != "1")
                return refused(reply, "Enable is 0 or 1");
            Json::Value *row = nullptr;
            if (action == "Add") {
                Json::Value fresh(Json::objectValue);
                fresh["timerplanId"] = std::to_string(t.nextId());
                fresh["terminalId"] = "";
                // From here Add and Mod share the code below, which fills in the stored row
                // through this pointer.
                row = &t.insert(fresh);
            } else if (!(row = t.find(id))) {
                return refused(reply, "Scheme " + std::to_string(id) + " does not exist");
            }
            std::string stored = name;
            // The empty() test ends the loop for a name made of blanks alone, where back() would
            // have no character to read.
            while (namesTrimmed && !stored.empty() && stored.back() == ' ')
                stored.pop_back();
            (*row)["name"] = stored;
            (*row)["enable"] = enable;
            (*row)["comment"] = SimInstallation::text(body, "Comment");
            Json::Value rows(Json::arrayValue);
            rows.append(*row);
            // Carries the whole row as stored, so a trimmed name reaches the console in its
            // trimmed form.
            reply.pushBefore.push_back(SimText::push("SqlConfig", "timerplan", SimInstallation::rowsText(rows)));
            Json::Value answer(Json::objectValue);
            answer["Id"] = SimInstallation::text(*row, "timerplanId");
            reply.status = 200;
            reply.body = SimInstallation::rowsText(answer);
            return true;
        }
        if (action == "Del") {
            if (!t.find(id))
                return refused(reply, "Scheme " + std::to_string(id) + " does not exist");
            if (id == 1)
                return refused(reply, "The default scheme cannot be deleted");
            // The task table may be absent, and then no task can block the deletion.
            if (SimTable *tasks = installation.table("soundsource")) {
                for (const Json::Value &task : tasks->rows()) {
                    if (std::atoi(SimInstallation::text(task, "timerPlanId").c_str()) == id)
                        return refused(reply, "Scheme " + std::to_string(id) + " still has tasks");
                }
            }
            t.remove(id);
            reply.status = 200;
            // Needs only the id, so it can follow the removal of the row.
            SimInstallation::pushDelete(t, id, reply);
            return true;
        }
        return refused(reply, "Unknown action " + action);
    }

private:
    static bool refused(SimReply &reply, const std::string &text)
    {
        SimInstallation::refuse(reply, text);
        return true;
    }
};

} // namespace

void simStoreSchemeNamesTrimmed(bool on)
{
    // Affects names written from now on; rows already stored keep theirs.
    namesTrimmed = on;
}

std::unique_ptr<SimKind> simSchemes()
{
    return std::make_unique<SimSchemes>();
}
