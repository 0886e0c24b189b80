/*
 * Plays the server side of the parameter, administrator password, backup and restore requests,
 * keeping its state in tables of the installation. A request enters through handle, which picks a
 * helper by method and packet type; the helper checks the body, reads or changes a table and fills
 * the reply. Restore depends on backup, since it accepts only a file name and MD5 that an earlier
 * backup recorded. The free functions at the end change the same tables directly, under the
 * installation's lock, and so steer what later requests are answered.
 */
#include "sim/SimKinds.h"

#include "model/services/NxBackupPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cstdlib>

namespace {

// Server parameters, the administrator account and the backups: tables "parameter" (keyed by
// "parameterId"), "talkmanager" and "backup".
class SimServerParams : public SimKind
{
public:
    // Has to run before fillDemo and handle, which dereference most of these tables without a null
    // check.
    void createTables(SimInstallation &installation) override
    {
        installation.addTable("parameter", "parameterId", "");
        installation.addTable("talkmanager", "managerId", "");
        installation.addTable("backup", "backupId", "");
        // One row: the file folder and the answer form (simSetBackupFolder, simSetBackupAnswer).
        installation.addTable("backupsettings", "id", "");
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
            // The id is taken anew for each row just before its insert, so the next call can count
            // the row added here.
            row["parameterId"] = std::to_string(t->nextId());
            row["name"] = p[0];
            row["value"] = p[1];
            t->insert(row);
        }
        Json::Value admin(Json::objectValue);
        // The id is fixed rather than taken from nextId because setPassword looks the
        // administrator up with find(1).
        admin["managerId"] = "1";
        admin["name"] = "admin";
        admin["password"] = "admin";
        installation.table("talkmanager")->insert(admin);
    }

    // False means the request is not of this kind and the reply is untouched. True means the reply
    // is settled, and that includes refusals: a known subtype with an unexpected query text is
    // refused here, not passed on.
    bool handle(SimInstallation &installation, const SimRequest &request, SimReply &reply) override
    {
        const std::string type = request.packetType();
        if (request.method == "GET" && type == "SqlConfig") {
            const std::string subtype = request.packetSubtype();
            if (subtype == "SystemParameter") {
                // The SQL is compared as a whole string and never parsed, so a change of case or
                // spacing in the client's query is refused.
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
    // Returns a pointer into the table, so a write through it changes the stored row. The first
    // row with the name wins; null means there is none.
    static Json::Value *parameter(SimTable &t, const std::string &name)
    {
        Json::Value &rows = t.rows();
        for (Json::ArrayIndex i = 0; i < rows.size(); ++i) {
            if (SimInstallation::text(rows[i], "name") == name)
                return &rows[i];
        }
        return nullptr;
    }

    // Copies only the name and value, so parameterId does not reach the client even though the
    // query says "select *".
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

    // Answers with one row holding just the value, or with an empty array and still status 200
    // when the parameter has no row.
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

    // Accepts 1 to 9 decimal digits, with no sign or blank. The length limit keeps a later atoi in
    // range: the largest value, 999999999, fits a 32-bit int.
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

    // Changes a parameter only once action, name and value have all passed, so a refused request
    // leaves the table as it was. A success has a status and no body set here.
    static void setParameter(SimInstallation &installation, const SimRequest &request, SimReply &reply)
    {
        Json::Value body;
        if (!SimInstallation::readBody(request, body, reply))
            return;
        const std::string name = SimInstallation::text(body, "Name");
        const std::string value = SimInstallation::text(body, "Value");
        if (SimInstallation::text(body, "Action") != "Mod")
            return SimInstallation::refuse(reply, "Unknown action");
        // Each changeable name has its own value check, and a new one needs a branch here. Being
        // in the table is not enough: Max_Call_Time is among the demo rows, yet a request to
        // change it is refused as unknown.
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
        // A valid name without a row gets one. The row pointer then refers to the inserted row, so
        // the single assignment below serves both cases.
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

    // The name is appended to a folder path, so separators of both styles and ".." are turned down
    // to keep the file in that folder. The test for ".." looks anywhere in the name, so "a..b" is
    // turned down too.
    static bool isSafeFileName(const std::string &name)
    {
        return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
               name.find("..") == std::string::npos;
    }

    // Works in a fixed order: build the content, hash it, write the file if a folder is set,
    // record the backup, then answer. The row is added after the content is built, so a backup
    // does not list itself, and after the write, so a failed write leaves no record for recover to
    // match.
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
        const QByteArray bytes = QByteArray::fromStdString(content);
        const std::string md5 = QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toStdString();
        const Json::Value settings = backupSettings(installation);
        const std::string folder = SimInstallation::text(settings, "folder");
        // With no folder set the backup exists only as a table row. Otherwise QSaveFile puts the
        // bytes under the final name only at commit, so a failed write leaves an earlier file of
        // that name intact.
        if (!folder.empty()) {
            QSaveFile out(QString::fromStdString(folder) + QLatin1String(NxBackupPaths::kBackupDir) + QLatin1Char('/')
                          + QString::fromStdString(file));
            if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
                return SimInstallation::refuse(reply, "Backup file not written");
        }
        SimTable &t = *installation.table("backup");
        Json::Value row(Json::objectValue);
        row["backupId"] = std::to_string(t.nextId());
        row["file"] = file;
        row["md5"] = md5;
        t.insert(row);
        // The settings alter only the answer; the row above keeps the real name and the lowercase
        // MD5. Since recover compares text exactly, sending back an "upper" or "wrong" MD5 finds
        // no backup.
        Json::Value answer(Json::objectValue);
        const std::string answeredName = SimInstallation::text(settings, "name");
        const std::string form = SimInstallation::text(settings, "md5");
        answer["BackupFile"] = answeredName.empty() ? file : answeredName;
        if (form == "upper")
            answer["Md5"] = QByteArray::fromStdString(md5).toUpper().toStdString();
        else if (form == "wrong")
            answer["Md5"] = QCryptographicHash::hash(bytes + "x", QCryptographicHash::Md5).toHex().toStdString();
        else
            answer["Md5"] = md5;
        reply.status = 200;
        reply.body = SimInstallation::rowsText(answer);
    }

    // Looks for a recorded backup with both this name and this MD5; the MD5 tells apart several
    // backups made under one name. If a folder is set, the uploaded file must match as well.
    // Success is only reported: no table is changed.
    static void recover(SimInstallation &installation, const SimRequest &request, SimReply &reply)
    {
        Json::Value body;
        if (!SimInstallation::readBody(request, body, reply))
            return;
        const std::string file = SimInstallation::text(body, "RecoveryFile");
        const std::string md5 = SimInstallation::text(body, "Md5");
        const std::string folder = SimInstallation::text(backupSettings(installation), "folder");
        for (const Json::Value &row : installation.table("backup")->rows()) {
            if (SimInstallation::text(row, "file") != file || SimInstallation::text(row, "md5") != md5)
                continue;
            if (!folder.empty() && !uploadedWithMd5(folder, file, md5))
                return SimInstallation::refuse(reply, "Restore file not uploaded");
            reply.status = 200;
            return;
        }
        SimInstallation::refuse(reply, "No such backup");
    }

    static bool uploadedWithMd5(const std::string &folder, const std::string &file, const std::string &md5)
    {
        if (!isSafeFileName(file))
            return false;
        QFile in(QString::fromStdString(folder) + QLatin1String(NxBackupPaths::kRecoveryDir) + QLatin1Char('/')
                 + QString::fromStdString(file));
        QCryptographicHash hash(QCryptographicHash::Md5);
        // The order matters: the file must be open before addData reads it to the end, and the
        // hash is complete only after that. A missing or unreadable file therefore gives false,
        // the same as a different MD5.
        return in.open(QIODevice::ReadOnly) && hash.addData(&in) && hash.result().toHex().toStdString() == md5;
    }

public:
    // Returns a copy, so changing the result does not change the settings. A missing table or row
    // gives an empty object, which lets callers skip a null check.
    static Json::Value backupSettings(SimInstallation &installation)
    {
        SimTable *t = installation.table("backupsettings");
        const Json::Value *row = t ? t->find(1) : nullptr;
        return row ? *row : Json::Value(Json::objectValue);
    }
};

} // namespace

std::unique_ptr<SimKind> simServerParams()
{
    return std::make_unique<SimServerParams>();
}

namespace {

// Creates the settings row on first use with id "1", the one backupSettings asks for, so later
// calls update that row and keep its other members. The mutex is recursive, so a thread that
// already holds it can call this.
bool setBackupSetting(SimInstallation &installation, const char *key, const std::string &value)
{
    std::lock_guard<std::recursive_mutex> guard(installation.lock());
    SimTable *t = installation.table("backupsettings");
    if (!t)
        return false;
    Json::Value *row = t->find(1);
    if (!row) {
        Json::Value fresh(Json::objectValue);
        fresh["id"] = "1";
        row = &t->insert(fresh);
    }
    (*row)[key] = value;
    return true;
}

} // namespace

bool simSetBackupFolder(SimInstallation &installation, const std::string &folder)
{
    // Both subfolders are made before the setting is stored, because QSaveFile does not create
    // missing directories; if either fails, the previous folder stays in force. The paths are
    // joined with no separator added, just as in backup and uploadedWithMd5, so the three must
    // stay alike. An empty folder skips this and turns file writing off.
    if (!folder.empty()) {
        const QString base = QString::fromStdString(folder);
        if (!QDir().mkpath(base + QLatin1String(NxBackupPaths::kBackupDir))
            || !QDir().mkpath(base + QLatin1String(NxBackupPaths::kRecoveryDir)))
            return false;
    }
    return setBackupSetting(installation, "folder", folder);
}

// The form "upper" or "wrong" changes the MD5 that backup answers, and any other text gives the
// true one. An empty name makes it answer the requested file name. Both stay in effect until set
// again.
bool simSetBackupAnswer(SimInstallation &installation, const std::string &md5Form, const std::string &name)
{
    return setBackupSetting(installation, "md5", md5Form) && setBackupSetting(installation, "name", name);
}

// Stores the value as given, without the address check setParameter applies, so the log server
// query can also be made to answer text that a request could not set.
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
