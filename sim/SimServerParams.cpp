#include "sim/SimKinds.h"

#include <QCryptographicHash>

#include <cstdlib>

namespace {

// Server parameters, the administrator account and the backups: tables "parameter" (keyed by
// "parameterId"), "talkmanager" and "backup".
class SimServerParams : public SimKind
{
public:
    void createTables(SimInstallation &installation) override
    {
        installation.addTable("parameter", "parameterId", "");
        installation.addTable("talkmanager", "managerId", "");
        installation.addTable("backup", "backupId", "");
    }

    void fillDemo(SimInstallation &installation) override
    {
        SimTable *t = installation.table("parameter");
        static const char *const demo[][2] = {
            {"Record_Server", "127.0.0.1:8906"},
            {"Talk_Log_Server", "127.0.0.1:0"},
            {"Vad_Ptt_Time_Out", "30"},
            {"System_Name", "Campus broadcast centre"},
            {"Max_Call_Time", "600"},
        };
        for (const auto &p : demo) {
            Json::Value row(Json::objectValue);
            row["parameterId"] = std::to_string(t->nextId());
            row["name"] = p[0];
            row["value"] = p[1];
            t->insert(row);
        }
        Json::Value admin(Json::objectValue);
        admin["managerId"] = "1";
        admin["name"] = "admin";
        admin["password"] = "admin";
        installation.table("talkmanager")->insert(admin);
    }

    bool handle(SimInstallation &installation, const SimRequest &request, SimReply &reply) override
    {
        const std::string type = request.packetType();
        if (request.method == "GET" && type == "SqlConfig") {
            const std::string subtype = request.packetSubtype();
            if (subtype == "SystemParameter") {
                if (request.body != "select * from parameter")
                    SimInstallation::refuse(reply, "Unknown parameter query");
                else
                    answerParameters(*installation.table("parameter"), reply);
                return true;
            }
            if (subtype == "TbLogServer") {
                if (request.body != "select value from parameter where name = 'Talk_Log_Server'")
                    SimInstallation::refuse(reply, "Unknown parameter query");
                else
                    answerLogServer(*installation.table("parameter"), reply);
                return true;
            }
            return false;
        }
        if (request.method != "POST")
            return false;
        if (type == "SystemParameter")
            setParameter(installation, request, reply);
        else if (type == "ModTalkManagerInfo")
            setPassword(installation, request, reply);
        else if (type == "DataBackup")
            backup(installation, request, reply);
        else if (type == "DataRecovery")
            recover(installation, request, reply);
        else
            return false;
        return true;
    }

private:
    static Json::Value *parameter(SimTable &t, const std::string &name)
    {
        Json::Value &rows = t.rows();
        for (Json::ArrayIndex i = 0; i < rows.size(); ++i) {
            if (SimInstallation::text(rows[i], "name") == name)
                return &rows[i];
        }
        return nullptr;
    }

    static void answerParameters(SimTable &t, SimReply &reply)
    {
        Json::Value rows(Json::arrayValue);
        for (const Json::Value &row : t.rows()) {
            Json::Value out(Json::objectValue);
            out["name"] = SimInstallation::text(row, "name");
            out["value"] = SimInstallation::text(row, "value");
            rows.append(out);
        }
        reply.status = 200;
        reply.body = SimInstallation::rowsText(rows);
    }

    static void answerLogServer(SimTable &t, SimReply &reply)
    {
        Json::Value rows(Json::arrayValue);
        if (const Json::Value *row = parameter(t, "Talk_Log_Server")) {
            Json::Value out(Json::objectValue);
            out["value"] = SimInstallation::text(*row, "value");
            rows.append(out);
        }
        reply.status = 200;
        reply.body = SimInstallation::rowsText(rows);
    }

    static bool isNumber(const std::string &text)
    {
        if (text.empty() || text.size() > 9)
            return false;
        for (char c : text) {
            if (c < '0' || c > '9')
                return false;
        }
        return true;
    }

    // "host:port" with a port of 0..65535.
    static bool isAddress(const std::string &value)
    {
        const std::size_t colon = value.find(':');
        if (colon == std::string::npos || colon == 0)
            return false;
        const std::string port = value.substr(colon + 1);
        return isNumber(port) && std::atoi(port.c_str()) <= 65535;
    }

    static void setParameter(SimInstallation &installation, const SimRequest &request, SimReply &reply)
    {
        Json::Value body;
        if (!SimInstallation::readBody(request, body, reply))
            return;
        const std::string name = SimInstallation::text(body, "Name");
        const std::string value = SimInstallation::text(body, "Value");
        if (SimInstallation::text(body, "Action") != "Mod")
            return SimInstallation::refuse(reply, "Unknown action");
        bool valid = false;
        if (name == "Record_Server" || name == "Talk_Log_Server")
            valid = isAddress(value);
        else if (name == "Vad_Ptt_Time_Out")
            valid = isNumber(value);
        else if (name == "System_Name")
            valid = !value.empty();
        else
            return SimInstallation::refuse(reply, "Unknown parameter " + name);
        if (!valid)
            return SimInstallation::refuse(reply, "Bad value for " + name);
        SimTable &t = *installation.table("parameter");
        Json::Value *row = parameter(t, name);
        if (!row) {
            Json::Value fresh(Json::objectValue);
            fresh["parameterId"] = std::to_string(t.nextId());
            fresh["name"] = name;
            row = &t.insert(fresh);
        }
        (*row)["value"] = value;
        reply.status = 200;
    }

    // The body holds the new password: it is never written anywhere but the table.
    static void setPassword(SimInstallation &installation, const SimRequest &request, SimReply &reply)
    {
        Json::Value body;
        if (!SimInstallation::readBody(request, body, reply))
            return;
        const std::string password = SimInstallation::text(body, "PassWord");
        if (SimInstallation::text(body, "Action") != "Mod" || SimInstallation::text(body, "Name") != "admin")
            return SimInstallation::refuse(reply, "Only the administrator password can be changed");
        if (password.empty())
            return SimInstallation::refuse(reply, "Empty password");
        Json::Value *row = installation.table("talkmanager")->find(1);
        if (row)
            (*row)["password"] = password;
        reply.status = 200;
    }

    static bool isSafeFileName(const std::string &name)
    {
        return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
               name.find("..") == std::string::npos;
    }

    static void backup(SimInstallation &installation, const SimRequest &request, SimReply &reply)
    {
        Json::Value body;
        if (!SimInstallation::readBody(request, body, reply))
            return;
        const std::string file = SimInstallation::text(body, "BackupFile");
        if (!isSafeFileName(file))
            return SimInstallation::refuse(reply, "Bad backup file name");
        // The backup's content: every table as the server holds it now.
        std::string content;
        for (SimTable *t : installation.tables())
            content += t->name() + SimInstallation::rowsText(t->rows());
        const std::string md5 =
            QCryptographicHash::hash(QByteArray::fromStdString(content), QCryptographicHash::Md5).toHex().toStdString();
        SimTable &t = *installation.table("backup");
        Json::Value row(Json::objectValue);
        row["backupId"] = std::to_string(t.nextId());
        row["file"] = file;
        row["md5"] = md5;
        t.insert(row);
        Json::Value answer(Json::objectValue);
        answer["BackupFile"] = file;
        answer["Md5"] = md5;
        reply.status = 200;
        reply.body = SimInstallation::rowsText(answer);
    }

    static void recover(SimInstallation &installation, const SimRequest &request, SimReply &reply)
    {
        Json::Value body;
        if (!SimInstallation::readBody(request, body, reply))
            return;
        const std::string file = SimInstallation::text(body, "RecoveryFile");
        const std::string md5 = SimInstallation::text(body, "Md5");
        for (const Json::Value &row : installation.table("backup")->rows()) {
            if (SimInstallation::text(row, "file") == file && SimInstallation::text(row, "md5") == md5) {
                reply.status = 200;
                return;
            }
        }
        SimInstallation::refuse(reply, "No such backup");
    }
};

} // namespace

std::unique_ptr<SimKind> simServerParams()
{
    return std::make_unique<SimServerParams>();
}

bool simSetTalkLogServer(SimInstallation &installation, const std::string &value)
{
    std::lock_guard<std::recursive_mutex> guard(installation.lock());
    SimTable *t = installation.table("parameter");
    if (!t)
        return false;
    for (Json::Value &row : t->rows()) {
        if (SimInstallation::text(row, "name") == "Talk_Log_Server") {
            row["value"] = value;
            return true;
        }
    }
    Json::Value row(Json::objectValue);
    row["parameterId"] = std::to_string(t->nextId());
    row["name"] = "Talk_Log_Server";
    row["value"] = value;
    t->insert(row);
    return true;
}
