#ifndef NXMICGROUP_H
#define NXMICGROUP_H

#include <string>
#include <utility>
#include <vector>

// A call group: server microphones that answer calls together, with the server's call-wait
// rule (1 "All Ring" .. 5 "Fixed Order") and ring time in seconds.
class NxMicGroup
{
public:
    int id = -1;
    std::string name;
    int reserved1 = 0;  // nothing fills, sends or reads the reserved fields; they are copied
    int reserved2 = 1;
    int callWaitRule = 1;
    int ringTime = 60;
    std::vector<std::pair<int, int>> reservedPairs;
    std::vector<int> members;  // terminal ids of the member server microphones, in order
};

struct NxMicGroupIdOf
{
    int operator()(const NxMicGroup &g) const { return g.id; }
};

#endif
