#ifndef NXREQUESTCODES_H
#define NXREQUESTCODES_H

// Request codes: one per operation. The code travels with the pending request
// and comes back with its answer to every manager, which acts only on its own.
namespace NxCode {
enum : int {
    Login = 1,
    Heartbeat = 2,

    // Play terminals and IP amplifiers (the manager handles 3-9).
    PlayTermList = 3,
    PlayTermPower = 5,
    PlayTermMod = 6,
    RemoveDevice = 7, // a device of any kind
    PlayTermPost = 10,
    PlayTermSpeaker = 11,
    PlayTermConfig = 11,

    // XML play tasks: no request is built with these.
    PlayTaskFirst = 13,
    PlayTaskLast = 19,

    CapList = 75,
    CapMod = 78,

    // Schemes of kind 0..3: base + 4 * kind.
    SchemeList = 79,
    SchemeAdd = 80,
    SchemeMod = 81,
    SchemeDel = 82,

    BroadcastFirst = 95,
    BroadcastLast = 98,

    // Service logs of kind 0..7: base + kind.
    ServiceLog = 127,

    // Operator accounts: no request is built with these.
    UserFirst = 135,
    UserLast = 139,

    RegionList = 140,
    RegionMod = 142,

    LevelFirst = 144,
    LevelLast = 148,

    ServerConfigFirst = 162,
    ServerConfigSetName = 173,
    ServerConfigList = 174,
    ServerConfigRecordServer = 176,
    ServerConfigVadPtt = 177,
    ServerConfigLogServer = 178,
    ServerConfigTalkLogServer = 179,
    ServerConfigPassword = 180,
    ServerConfigBackup = 181,
    ServerConfigRecovery = 182,
    ServerConfigLast = 186,

    // XML plan tasks: no request is built with these.
    PlanTaskFirst = 215,
    PlanTaskLast = 221,

    MicGroupList = 222,
    MicGroupMod = 225,

    D52List = 228,
    D52Mod = 231,
    D52BtnCallList = 233,
    D52BtnCallMod = 235,

    D54List = 238,
    D54Mod = 241,
    D54BtnCallList = 243,
    D54Led = 244,
    D54BtnCallMod = 244,

    SsTaskList = 247,
    SsTaskOp = 249, // + operation 0..4: add, change, delete, start, stop
    SsTaskAdd = 249,
    SsTaskMod = 250,
    SsTaskDel = 251,
    SsTaskStart = 252,
    SsTaskStop = 253,

    TtsList = 254,
    TtsMod = 257,

    MicList = 262,
    MicOne = 263,
    MicMod = 264,
    MicCallBook = 266,
    MicAllCallable = 267,
    MicCallBookMod = 268,
    MicAllPlayTerms = 269,
    MicTransferBook = 270,
    MicTransferMod = 271,
    MicMonitorBook = 272,
    MicMonitorMod = 273,
    MicSoundSourceBook = 274,
    MicSoundSourceMod = 275,
    MicRegionBook = 276,
    MicRegionMod = 277,

    D62List = 278,
    D62One = 279,
    D62Mod = 280,
    D62CallBook = 282,
    D62SubList283 = 283,
    D62CallBookMod = 284,
    D62SoundSourceBook = 285,
    D62SoundSourceMod = 286,
    D62RegionBook = 287,
    D62RegionMod = 288,

    // Fire-alarm interfaces (the manager handles 289-303).
    FAlarmList = 289,
    FAlarmMod = 291,
    // The channel trigger goes under one fixed code that no manager acts on, so
    // its answer cannot be taken for another request's.
    FAlarmTrigger = 293,
    FAlarmLast = 303,

    // The rows of one push, reported together to the kind's result callback as a
    // std::vector of its records (one per id); no request is built with it.
    PushedRows = 400,
};

// Codes whose answer replaces what an earlier answer of the same code brought: the full lists,
// the books and button rows of the terminal last asked for, the lists the editors read, the log
// pages and counts, the parameter list and the backup answer. An answer to such a request that
// comes after a newer request of the same code was sent is superseded: it fills nothing, or it
// would put back what the newer answer replaced.
inline bool replacesEarlierAnswers(int code)
{
    switch (code) {
    case PlayTermList:
    case CapList:
    case SchemeList:
    case SchemeList + 4:
    case SchemeList + 8:
    case SchemeList + 12:
    case RegionList:
    case ServerConfigList:
    case ServerConfigLogServer:
    case ServerConfigBackup:
    case MicGroupList:
    case D52List:
    case D52BtnCallList:
    case D54List:
    case D54BtnCallList:
    case SsTaskList:
    case TtsList:
    case MicList:
    case MicCallBook:
    case MicAllCallable:
    case MicAllPlayTerms:
    case MicTransferBook:
    case MicMonitorBook:
    case MicSoundSourceBook:
    case MicRegionBook:
    case D62List:
    case D62CallBook:
    case D62SubList283:
    case D62SoundSourceBook:
    case D62RegionBook:
    case FAlarmList:
        return true;
    default:
        // The service logs, 127 + kind: each kind's count or page.
        return code >= ServiceLog && code < ServiceLog + 8;
    }
}

} // namespace NxCode

#endif
