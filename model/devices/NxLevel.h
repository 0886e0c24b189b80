#pragma once

#include <cstdint>
#include <string>

// One permission level the server describes: which part of the console it guards (type 4
// advanced settings, 5 terminal settings) and the level value an account must reach.
class NxLevel {
public:
    enum { NameLimit = 32 }; // bytes; longer names are cut at a UTF-8 character boundary
    virtual ~NxLevel() = default;

    uint16_t id = 0xFFFF;
    std::string name;
    uint16_t level = 10;
    uint16_t type = 1;
};
