#pragma once

#include "model/devices/NxBaseTerminal.h"

#include <string>
#include <vector>

// Text-to-speech unit: turns task texts into speech for broadcast.
class NxTts : public NxBaseTerminal {
public:
    NxTts() = default;
    NxTts(const NxTts&) = default;
    NxTts& operator=(const NxTts&) = default;
    ~NxTts() override = default;

    std::string ver;
    std::string exten;
};

// Appends the units of a list answer or push body in the received order. False when the body
// is not a JSON array.
bool parseTtsList(const std::string& body, std::vector<NxTts>& out);
