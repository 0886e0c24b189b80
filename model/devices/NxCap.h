#pragma once

#include "model/devices/NxBaseTerminal.h"

#include <string>
#include <vector>

// Capture unit: an audio input terminal (line or microphone input) the server can broadcast.
class NxCap : public NxBaseTerminal {
public:
    NxCap() = default;
    NxCap(const NxCap&) = default;
    NxCap& operator=(const NxCap&) = default;
    ~NxCap() override = default;

    std::string exten;
    std::string ver;
    int capVol = 0;
    int capSamplerate = 0; // Hz
};

// Reads a list answer or push body (a JSON array of rows) into capture units sorted by id
// descending (stable). False when the body is not a JSON array. An id text without leading
// decimal digits, or outside the 32-bit range, reads as 0.
bool parseCapList(const std::string& body, std::vector<NxCap>& out);
