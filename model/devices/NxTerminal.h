#ifndef NXTERMINAL_H
#define NXTERMINAL_H

#include "model/devices/NxBaseTerminal.h"

#include <string>
#include <vector>

// Play terminal or IP amplifier (type text "IP").
class NxTerminal : public NxBaseTerminal
{
public:
    NxTerminal() = default;
    NxTerminal(const NxTerminal &) = default;
    NxTerminal(NxTerminal &&) = default;
    NxTerminal &operator=(const NxTerminal &) = default;
    NxTerminal &operator=(NxTerminal &&) = default;
    ~NxTerminal() override = default;

    bool isIpAmp() const { return type == "IP"; }

    // Filled from the server's rows.
    std::string work;
    std::string exten;  // "--" when the terminal has none
    std::string ver;
    int broVol = 0;
    // The volume's text as the server sent it: a rename sends it back where it still reads as
    // broVol, so a volume the console could not read ("abc" or "", read 0) keeps the server's
    // value. A change of the volume writes its number here too.
    std::string broVolText;
    bool power = false;
    int ampTemp = 0;
    int localTemp = 0;
    int speaker = 1;    // 0 open circuit, 1 pass, 2 short circuit, 3 checking
    bool input = false;
    int deviceKind = 0; // not filled from the server

    // Edited by the setting dialogs only.
    int defaultVolume = 0;
    bool defaultPower = false;
    bool defaultFlag = false;
    int warnTempThreshold = -1;
    int fanTempThreshold = -1;
    int maxVolume = -1;
    int tcpTransport = 0;
};

// Reads a list answer or push body (a JSON array of row objects) into
// terminals sorted by id (stable). False when the body is not a JSON array.
bool parseTerminalList(const std::string &body, std::vector<NxTerminal> &out);

#endif
