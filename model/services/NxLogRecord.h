#pragma once

#include <cstdint>
#include <string>

// One row of the talk, terminal or user log, or of the talk-recording list. Filled both from
// the central server's JSON answers and from the log database. Texts hold the bytes as
// delivered (UTF-8); fields a log does not fill stay empty and 0.
struct NxLogRecord
{
    int32_t id = 0;
    int32_t terminalId = 0;
    std::string name;
    std::string ip;
    std::string date;
    std::string endTime;
    int32_t callerId = 0;
    int32_t calledId = 0;
    std::string callerName;
    std::string calledName;
    std::string type;
    std::string content;
    std::string recordFile;
};
