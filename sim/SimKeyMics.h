#ifndef SIMKEYMICS_H
#define SIMKEYMICS_H

#include "sim/SimInstallation.h"

#include <string>
#include <vector>

// A microphone kind with call keys (call and LED microphones), named by its number N ("52"):
// the microphones in table "dskN" keyed by "terminalId" (DELETE type "DN"), their key
// assignments in "dNbuttoncall" (one row per key, own row ids) and fixed answers to the key
// query of some microphones in "dNbuttoncallanswer". The kind answers the list query "DNList"
// with every microphone and the key query "DNButtonCall" with the fixed answer of the asked
// microphone or else its key rows; a POST of one of its change types reaches handleChange with
// the body read.
class SimKeyMicKind : public SimKind
{
public:
    void createTables(SimInstallation &installation) override;
    bool handle(SimInstallation &installation, const SimRequest &request, SimReply &reply) override;

protected:
    SimKeyMicKind(const std::string &number, std::vector<std::string> changeTypes);

    // A change of one of the kind's types with its JSON body; true when the kind took it and
    // filled the reply, false to leave it to the other kinds.
    virtual bool handleChange(SimTable &mics, SimTable &keys, const std::string &type, const Json::Value &body,
                              SimReply &reply) = 0;

    SimTable &mics(SimInstallation &installation) const { return *installation.table(m_micTable); }
    SimTable &keys(SimInstallation &installation) const { return *installation.table(m_keyTable); }

    // The four volumes of a demo microphone, as the server stores them.
    struct Volumes {
        const char *broadcast;
        const char *capture;
        const char *ring;
        const char *talk;
    };
    // A demo microphone of the kind's type "DSKN" with the fields every such microphone has;
    // the kind adds its own before inserting it.
    Json::Value micRow(int id, const char *name, const char *status, const std::string &ip, const char *version,
                       const char *exten, const Volumes &volumes) const;
    // Appends a key row of the microphone `owner`.
    static void addKey(SimTable &keys, int owner, const char *start, const char *stop, const char *dsk61,
                       const char *group);
    // The key query of `emptyId` is answered with no body at all, that of `notJsonId` with a text
    // that is not JSON.
    void addBrokenKeyAnswers(SimInstallation &installation, int emptyId, int notJsonId) const;

private:
    std::string m_type;
    std::string m_micTable;
    std::string m_keyTable;
    std::string m_answerTable;
    std::string m_deleteType;
    std::string m_listName;
    std::string m_keyQuery;
    std::vector<std::string> m_changeTypes;
};

#endif
