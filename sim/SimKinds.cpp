#include "sim/SimKinds.h"

std::vector<std::unique_ptr<SimKind>> simCreateKinds()
{
    std::vector<std::unique_ptr<SimKind>> kinds;
    // A new kind: write sim/Sim<Kind>.cpp with its maker and add one line here.
    kinds.push_back(simPlayTerminals());
    kinds.push_back(simSsTasks());
    return kinds;
}
