#ifndef SIMREQUESTTEXT_H
#define SIMREQUESTTEXT_H

#include "sim/SimHandler.h"
#include "sim/SimMessage.h"

#include <string>

// A request as the simulator's handlers receive it, parsed from its wire text, for tests that
// drive the simulated installation without a connection.
inline SimRequest simRequest(const std::string &method, const std::string &type, const std::string &subtype,
                             const std::string &body)
{
    std::string raw = method + " OVP/1.0\r\nCSeq: 4\r\nPacket-Type:" + type + "\r\n";
    if (!subtype.empty())
        raw += "Packet-Subtype: " + subtype + "\r\n";
    raw += "Content-Length:" + std::to_string(body.size()) + "\r\n\r\n" + body;
    SimRequest r;
    SimMessage::parse(raw, &r);
    return r;
}

#endif // SIMREQUESTTEXT_H
