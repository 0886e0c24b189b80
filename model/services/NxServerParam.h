#pragma once

#include <string>

// One server parameter (name, value, kind). A backup answer travels in the same
// record: name holds the backup file name, value its MD5 text, type 3.
class NxServerParam
{
public:
    enum Type {
        RecordServer = 0,   // "Record_Server", address:port
        TalkLogServer = 1,  // "Talk_Log_Server", address:port
        VadPttTimeOut = 2,  // "Vad_Ptt_Time_Out", decimal text
        BackupAnswer = 3,   // never given by a name
        SystemName = 4,     // "System_Name"
        Other = 5
    };

    NxServerParam() = default;
    NxServerParam(const NxServerParam &) = default;
    NxServerParam &operator=(const NxServerParam &) = default;
    ~NxServerParam() = default;

    // Kind of a parameter from its whole name, compared case-sensitively.
    static int typeOfName(const std::string &name);

    std::string name;
    std::string value;
    int type = Other;
};
