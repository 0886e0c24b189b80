#pragma once

#include "model/devices/NxBaseTerminal.h"

#include <string>

// Mobile terminal (a phone taking part in the installation).
class NxD62 : public NxBaseTerminal
{
public:
    NxD62() = default;
    NxD62(const NxD62 &) = default;
    NxD62 &operator=(const NxD62 &) = default;
    ~NxD62() override = default;

    std::string work;
    std::string ver;
};
