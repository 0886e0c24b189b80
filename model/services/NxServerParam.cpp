/*
 * Finds a parameter's kind by comparing its name with four known ones; an unmatched or empty name
 * gives Other.
 */
#include "model/services/NxServerParam.h"

int NxServerParam::typeOfName(const std::string &name)
{
    if (name == "Record_Server")
        return RecordServer;
    if (name == "Talk_Log_Server")
        return TalkLogServer;
    if (name == "Vad_Ptt_Time_Out")
        return VadPttTimeOut;
    if (name == "System_Name")
        return SystemName;
    return Other;
}
