#ifndef SIMINSTALLATION_H
#define SIMINSTALLATION_H

#include "sim/SimHandler.h"

#include <json/json.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class SimInstallation;

// One table of the installation: rows (JSON objects whose values are texts)
// keyed by one id member, as the server stores one kind of data.
class SimTable
{
public:
    SimTable(const std::string &name, const std::string &idKey, const std::string &deleteTypeName);

    const std::string &name() const { return m_name; }
    const std::string &idKey() const { return m_idKey; }
    // Packet-Type of the DELETE notice sent after a removal.
    const std::string &deleteTypeName() const { return m_deleteTypeName; }

    Json::Value &rows() { return m_rows; }
    const Json::Value &rows() const { return m_rows; }
    // The row with that id, or null.
    Json::Value *find(int id);
    bool remove(int id);
    // Appends the row (an object) and returns it as stored.
    Json::Value &insert(const Json::Value &row);
    // One more than the largest id held (1 for an empty table).
    int nextId() const;
    int size() const { return static_cast<int>(m_rows.size()); }

private:
    std::string m_name;
    std::string m_idKey;
    std::string m_deleteTypeName;
    Json::Value m_rows{Json::arrayValue};
};

// One kind of server data: its table, its demo rows and the requests it answers.
class SimKind
{
public:
    virtual ~SimKind() = default;
    // Creates the kind's table(s) in the installation.
    virtual void createTables(SimInstallation &installation) = 0;
    // Fills the kind's tables with the built-in demo rows.
    virtual void fillDemo(SimInstallation &installation) = 0;
    // True when the kind took the request and filled the reply. Called with the
    // installation's lock held.
    virtual bool handle(SimInstallation &installation, const SimRequest &request, SimReply &reply) = 0;
    // Messages that greet a client after its login (the lock held). None by default.
    virtual void onLogin(SimInstallation &installation, std::vector<std::string> &pushes)
    {
        (void)installation;
        (void)pushes;
    }
};

// The in-memory installation behind the simulated server: one table per kind,
// each kind answering its own list queries and changes. Every change is
// followed by a "SqlConfig_<table>" push of the changed rows to every client,
// every removal by a DELETE notice. A kind is added in sim/SimKinds.cpp.
class SimInstallation : public SimHandler
{
public:
    // With the built-in demo data unless demo is false.
    explicit SimInstallation(bool demo = true);
    ~SimInstallation() override;

    // Replaces the data with a JSON file {"<table>": [rows], ...}; tables the
    // file does not name start empty. False (data unchanged) on a bad file.
    bool loadFile(const std::string &path, std::string *error = nullptr);
    bool loadJson(const std::string &text, std::string *error = nullptr);
    // The built-in demo data.
    void loadDemo();

    bool handle(const SimRequest &request, SimReply &reply) override;
    void onLogin(int clientId, const std::string &user, std::vector<std::string> &pushes) override;

    // Table access for kinds (with the lock held) and tests (take lock() first,
    // or use the copying accessors).
    SimTable *table(const std::string &name);
    void addTable(const std::string &name, const std::string &idKey, const std::string &deleteTypeName);
    std::vector<SimTable *> tables();
    std::recursive_mutex &lock() { return m_lock; }
    Json::Value rowsCopy(const std::string &tableName);
    // Replaces the rows of a table with `count` copies of its first row, ids from `firstId`, each
    // named nameOf(id): a long list for tests and benchmarks. Nothing is pushed.
    void fillCopies(const std::string &tableName, int count, int firstId,
                    const std::function<std::string(int id)> &nameOf);
    Json::Value rowCopy(const std::string &tableName, int id);
    // Changes a row from a test and pushes the change like a server-side edit.
    bool setValue(const std::string &tableName, int id, const std::string &key, const std::string &value);
    // Adds a row (its id key set) from a test and pushes it like a server-side addition; false
    // when the table is unknown.
    bool addRow(const std::string &tableName, const Json::Value &row);
    // Removes a row from a test and pushes its DELETE like a server-side removal.
    bool removeRow(const std::string &tableName, int id);

    // Reply helpers for the kinds.
    static std::string rowsText(const Json::Value &rows);
    // Answers a list query with every row of the table.
    static void answerList(SimTable &table, SimReply &reply);
    // Queues the "SqlConfig_<table>" push of one changed row to every client.
    static void pushChange(SimTable &table, const Json::Value &row, SimReply &reply);
    // Queues the DELETE notice of a removed row to every client.
    static void pushDelete(SimTable &table, int id, SimReply &reply);
    static void refuse(SimReply &reply, const std::string &text);
    // True for a SqlConfig list query of that list name, or whose SQL text selects from that one
    // table alone (no union, join or second "from"; the table name as a whole word).
    static bool isListQuery(const SimRequest &request, const std::string &listName, const std::string &tableName);
    static bool selectsOnly(const std::string &sql, const std::string &tableName);
    // The request's body as a JSON object; false (and a refusal) when it is none.
    static bool readBody(const SimRequest &request, Json::Value &body, SimReply &reply);
    // A member as text ("" when missing or not a scalar).
    static std::string text(const Json::Value &object, const char *key);

private:
    bool handleRemoveDevice(const SimRequest &request, SimReply &reply);
    // Sends the push of a row a test changed (the lock not held: the push waits for the server).
    void pushTestChange(const std::string &message);

    std::recursive_mutex m_lock;
    std::vector<std::unique_ptr<SimTable>> m_tables;
    std::vector<std::unique_ptr<SimKind>> m_kinds;
};

#endif
