#pragma once

#include "model/devices/NxBaseTerminal.h"

#include <string>

// Microphone record shared by the call microphones, the LED microphones and
// the server microphones. Each kind's list reader fills the fields it knows;
// the others keep their defaults.
class NxMic : public NxBaseTerminal
{
public:
    NxMic() = default;
    NxMic(const NxMic &) = default;
    NxMic &operator=(const NxMic &) = default;
    ~NxMic() override = default;

    // Set, the server-microphone cache skips its single-record query.
    char detailed = 0;
    // LED text colour as an RGB332 byte: 224 red, 28 green, 252 yellow.
    int ledColor = 224;
    int switchMode = 1;
    int displayTime = 5;
    std::string ledTxt;
    int ppt = 0;
    int aec = 0;
    int capVol = 0;
    int bellVol = 80;
    int callVol = 80;
    int broVol = 80;
    std::string work;
    std::string ver;
    // "--" means no extension.
    std::string exten;
    // Push-to-talk mode of a server microphone; -1 when not reported.
    int pttMode = -1;
};

// One key assignment ("button call") of a call or LED microphone.
class NxMicBtnCall
{
public:
    NxMicBtnCall() = default;
    NxMicBtnCall(const NxMicBtnCall &) = default;
    NxMicBtnCall &operator=(const NxMicBtnCall &) = default;
    virtual ~NxMicBtnCall() = default;

    // The microphone the row belongs to.
    int terminalId = 0;
    // Server microphone the key calls; 0 for none.
    int dsk61Id = 0;
    // Call group the key calls; 0 for none.
    int groupId = 0;
    std::string startCall;
    std::string stopCall;
};
