#ifndef NXREGION_H
#define NXREGION_H

#include "model/devices/NxBaseTerminal.h"

#include <string>
#include <vector>

// A broadcast region: a named set of terminals the server treats as one broadcast target.
// Regions read from the server carry only each member's terminal id; only the ids are sent.
class NxRegion
{
public:
    NxRegion() = default;
    NxRegion(const NxRegion &) = default;
    NxRegion &operator=(const NxRegion &) = default;
    virtual ~NxRegion() = default;

    int id = 0;
    std::string name;
    std::string terminalIds;              // the list row's "terminalId" text as received
    std::vector<NxBaseTerminal> members;  // in the server's order, each terminal once
};

struct NxRegionIdOf
{
    int operator()(const NxRegion &r) const { return r.id; }
};

#endif
