#pragma once

#include "model/services/NxFile.h"

#include <QtGlobal>

#include <list>
#include <string>
#include <vector>

// A broadcast task of the XML task format.
class OVPTask
{
public:
    OVPTask() = default;
    OVPTask(const OVPTask &) = default;
    OVPTask &operator=(const OVPTask &) = default;
    virtual ~OVPTask();

    int id = 0;
    int type = 1;
    char name[32] = {};
    int mode = 0;
    qint64 duration = -1;
    qint64 power = 0;
    int user = 0;
    int level = 0;
    std::string ttsText;
    int voice = 3;
    int speed = 5;
    int speechVolume = 5;
    int tone = 5;
    int sampleRate = 16000;
    quint8 rule = 2;
    qint64 beginDate = -1;
    qint64 endDate = -1;
    quint8 weekdays = 0;
    quint8 sourceType = 0;
    quint8 em = 0, ev = 100, emm = 0, emv = 100, elm = 0, elv = 100;
    int fileSource = 0;
    int channel = 1;
    int ei = 0;
    qint16 manager = 0;
    int userCode = 0;
};

// One execution time of a task.
struct NxTaskExecEntry
{
    qint64 time = -1;
    char name[32] = {};
    quint8 rule = 0;
};

class NxPlayTask : public OVPTask
{
public:
    quint8 enable = 1;
    quint8 execute = 0;
    qint64 beginTime = 0;
    std::list<NxFile> files;
    std::vector<int> terminalIds;
    std::vector<int> terminalVolumes;
    int volume = -1;
    std::vector<NxTaskExecEntry> execEntries;
    int schemeId = 0;
};

class TiXmlElement;
class NxLeftOutRows;

// Reads one task element; false when it lacks one of exec, files and terminals
// (the task is filled as far as it goes either way), or has no readable id. A task or member
// terminal left out for its id is counted in tasksLeftOut or membersLeftOut, which a list reader
// holds for its whole body (one log line each); without them the task logs its own.
bool nxParsePlayTask(const TiXmlElement *element, NxPlayTask *task, NxLeftOutRows *tasksLeftOut = nullptr,
                     NxLeftOutRows *membersLeftOut = nullptr);
