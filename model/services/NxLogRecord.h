#pragma once

#include <string>

// One row of the talk, terminal or user log, or of the talk-recording list.
// Filled both from the server's JSON answers and from the log database; a
// field that a log does not carry stays empty or 0.
class NxLogRecord
{
public:
    NxLogRecord() = default;
    NxLogRecord(const NxLogRecord &) = default;
    NxLogRecord &operator=(const NxLogRecord &) = default;
    ~NxLogRecord() = default;

    int id = 0;
    int terminalId = 0;       // terminal log
    std::string name;         // terminal name (terminal log) or user name (user log)
    std::string ip;
    std::string date;         // talk log: begin time; others: event time
    std::string endTime;      // talk log
    int callerId = 0;         // talk log
    int calledId = 0;         // talk log
    std::string callerName;   // talk log
    std::string calledName;   // talk log
    std::string type;         // call type code (talk log) or raw type text (terminal log)
    std::string content;      // source name, action or content depending on the log
    std::string recordFile;   // server path of the talk recording
};
