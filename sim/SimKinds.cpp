#include "sim/SimKinds.h"

std::vector<std::unique_ptr<SimKind>> simCreateKinds()
{
    std::vector<std::unique_ptr<SimKind>> kinds;
    // A new kind: write sim/Sim<Kind>.cpp with its maker and add one line here.
    kinds.push_back(simPlayTerminals());
    kinds.push_back(simSsTasks());
    kinds.push_back(simCaptureUnits());
    kinds.push_back(simFireAlarms());
    kinds.push_back(simTtsUnits());
    kinds.push_back(simLevels());
    kinds.push_back(simBroadcastTerminals());
    return kinds;
}
