#include "sim/SimKinds.h"

std::vector<std::unique_ptr<SimKind>> simCreateKinds()
{
    std::vector<std::unique_ptr<SimKind>> kinds;
    // A new kind: write sim/Sim<Kind>.cpp with its maker and add one line here.
    // The LED microphones share "IpAmpSet" with the play terminals, which refuse
    // ids they do not hold, so they are asked first.
    kinds.push_back(simLedMics());
    kinds.push_back(simCallMics());
    kinds.push_back(simMobiles());
    kinds.push_back(simPlayTerminals());
    kinds.push_back(simSsTasks());
    return kinds;
}
