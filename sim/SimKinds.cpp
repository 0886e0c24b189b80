#include "sim/SimKinds.h"

std::vector<std::unique_ptr<SimKind>> simCreateKinds()
{
    std::vector<std::unique_ptr<SimKind>> kinds;
    // A new kind: write sim/Sim<Kind>.cpp with its maker and add one line here.
    // The mobile terminals share the list names "FixSsTaskList" and "FixRegionList" with the
    // server microphones, which refuse queries of other tables; the mobile terminals take only
    // queries of their own tables, so they are asked first.
    kinds.push_back(simMobiles());
    // The server microphones answer their candidate-list queries (unions over other kinds'
    // tables) by list name; no other kind takes a union.
    kinds.push_back(simServerMics());
    // The LED microphones share "IpAmpSet" with the play terminals, which refuse
    // ids they do not hold, so they are asked first.
    kinds.push_back(simLedMics());
    kinds.push_back(simCallMics());
    kinds.push_back(simPlayTerminals());
    kinds.push_back(simSsTasks());
    kinds.push_back(simCaptureUnits());
    kinds.push_back(simFireAlarms());
    kinds.push_back(simTtsUnits());
    kinds.push_back(simLevels());
    kinds.push_back(simBroadcastTerminals());
    kinds.push_back(simRegions());
    kinds.push_back(simMicGroups());
    kinds.push_back(simServerParams());
    kinds.push_back(simServiceLogs());
    kinds.push_back(simSchemes());
    kinds.push_back(simPlanTasks());
    return kinds;
}
