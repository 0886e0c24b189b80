#pragma once

#include <string>

// A timer plan (scheme). level, type and remark are filled only from SET messages.
class NxScheme
{
public:
    NxScheme() = default;
    NxScheme(const NxScheme &) = default;
    NxScheme &operator=(const NxScheme &) = default;
    virtual ~NxScheme() = default;

    int id = 0;        // 1 is the default scheme
    int spare = 0;
    int level = 0;
    int enable = 1;    // 1 enabled, 0 disabled
    int type = 0;
    std::string name;
    std::string remark;
    std::string comment;
};
