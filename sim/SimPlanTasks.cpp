#include "sim/SimKinds.h"

#include <tinyxml.h>

// Plan tasks in the XML task form: table "plantask", keyed by "id"; a row holds the task's
// attributes under their attribute names ("id", "name", "lv", "user_code", "src_type"), and
// "tts_text", "files" [server paths] and "terminals" [ids]. A SqlConfig query of list name
// "PlanTaskList" (or SQL that selects from plantask alone) is answered with a "PlanTaskList"
// document; the console itself sends no such query.

namespace {

const char *const attributeKeys[] = {"id", "name", "lv", "user_code", "src_type", nullptr};

class SimPlanTasks : public SimKind
{
public:
    void createTables(SimInstallation &installation) override
    {
        installation.addTable("plantask", "id", "PlanTask");
    }

    void fillDemo(SimInstallation &installation) override
    {
        SimTable *t = installation.table("plantask");
        // One task of each source kind, with levels that differ.
        struct Demo { const char *id, *name, *lv, *userCode, *srcType, *tts, *file; };
        static const Demo demo[] = {
            {"301", "Fire drill", "1", "11", "1", "", "/media/Mp3Root/bell.mp3"},
            {"302", "Exit notice", "20", "12", "3", "Please leave by the east stairs.", ""},
            {"303", "Gate live", "50", "13", "2", "", ""},
        };
        for (const Demo &d : demo) {
            Json::Value row(Json::objectValue);
            row["id"] = d.id;
            row["name"] = d.name;
            row["lv"] = d.lv;
            row["user_code"] = d.userCode;
            row["src_type"] = d.srcType;
            if (*d.tts)
                row["tts_text"] = d.tts;
            row["files"] = Json::Value(Json::arrayValue);
            if (*d.file)
                row["files"].append(d.file);
            row["terminals"].append("1001");
            row["terminals"].append("1002");
            t->insert(row);
        }
    }

    bool handle(SimInstallation &installation, const SimRequest &request, SimReply &reply) override
    {
        if (!SimInstallation::isListQuery(request, "PlanTaskList", "plantask"))
            return false;
        reply.status = 200;
        reply.body = listDocument(installation.table("plantask")->rows());
        return true;
    }

private:
    static std::string listDocument(const Json::Value &rows)
    {
        auto *list = new TiXmlElement("PlanTaskList");
        for (const Json::Value &row : rows) {
            auto *task = new TiXmlElement("PlanTask");
            for (const char *const *key = attributeKeys; *key; ++key) {
                if (row.isMember(*key))
                    task->SetAttribute(*key, SimInstallation::text(row, *key));
            }
            task->LinkEndChild(new TiXmlElement("exec"));
            auto *files = new TiXmlElement("files");
            int fileId = 1;
            for (const Json::Value &path : row["files"]) {
                auto *f = new TiXmlElement("f");
                f->SetAttribute("i", fileId++);
                f->SetAttribute("n", path.asString());
                files->LinkEndChild(f);
            }
            task->LinkEndChild(files);
            if (row.isMember("tts_text")) {
                auto *tts = new TiXmlElement("TtsInfo");
                tts->SetAttribute("tts_text", SimInstallation::text(row, "tts_text"));
                task->LinkEndChild(tts);
            }
            auto *terminals = new TiXmlElement("terminals");
            for (const Json::Value &id : row["terminals"]) {
                auto *e = new TiXmlElement("t");
                e->SetAttribute("i", id.asString());
                terminals->LinkEndChild(e);
            }
            task->LinkEndChild(terminals);
            list->LinkEndChild(task);
        }
        return simXmlDocument(list);
    }
};

} // namespace

std::unique_ptr<SimKind> simPlanTasks()
{
    return std::make_unique<SimPlanTasks>();
}
