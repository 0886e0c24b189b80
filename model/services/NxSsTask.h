#ifndef NXSSTASK_H
#define NXSSTASK_H

#include <cstdint>
#include <string>
#include <vector>

// One named execution time of a task.
struct NxSsExecTime
{
    int64_t seconds = 0; // time of day, seconds after midnight
    char name[40] = {};  // NUL-terminated, at most 39 bytes

    // Copies the name, cut to 39 bytes at a UTF-8 character boundary.
    void setName(const std::string &text);
};

// A sound-source task as the server stores it.
class NxSsTask
{
public:
    enum Operation { OpAdd = 0, OpMod = 1, OpDel = 2, OpStart = 3, OpStop = 4 };

    int id = 0;
    std::string name;
    int state = 2;         // 0 unknown, 1 running, 2 idle, 3 not valid
    int kind = 1;          // 1 plan, 2 manual or fire alarm, 3 timer, 4 outside client
    int broadcastType = 1; // 1 files, 2 capture unit, 3 text to speech, 4 microphone
    int schemeId = -1;
    // The reference a change sends as TimerPlanId in place of schemeId, for a task read from a
    // row whose reference schemeId does not spell (a nameless row, a text that is no whole id,
    // one beyond the int range): the reference as the server wrote it, a missing or empty one as
    // "0". Empty for every other task, which sends schemeId.
    std::string schemeText;
    // True when schemeText is a JSON object or array the server wrote as the reference, in JSON:
    // a change sends that value back as it is.
    bool schemeJson = false;
    std::string content;   // media paths joined by "@#$%", capture unit id, or the text
    int volume = 70;
    int duration = 0;
    int playTimes = 1;
    // The play count's text as the server sent it: a change sends it back while it still reads
    // as playTimes, so a count the console could not read ("" or "abc", read 0) keeps the
    // server's text whatever else the operator changes.
    std::string playTimesText;
    bool playTimesRead = false;
    int openAmp = 0;
    int week = 0;          // bit 0 Monday .. bit 6 Sunday
    int startDate = 0;     // seconds since 1970 UTC
    int endDate = 0;       // 0: no end
    std::string executeTime;    // wire form: name "#$%" seconds, joined by "!!!"
    std::string terminalIdText; // decimal ids separated by single blanks
    std::vector<int> terminalIds;
    std::vector<NxSsExecTime> execTimes;
};

// Reads a list answer or push body into tasks, in row order. False (nothing
// appended) when the body is not a JSON array; the reader's message then goes
// to standard output.
bool parseSsTaskList(const std::string &body, std::vector<NxSsTask> &out);

// The terminal ids of a task's terminal text; empty pieces (doubled blanks) name no terminal.
void splitTerminalIds(const std::string &text, std::vector<int> &out);

// The JSON body (with its line feed) of one task operation 0..4.
std::string buildSsTaskBody(const NxSsTask &task, int op);

// Packet type of an operation: "SoundSource" for 0-2, "SoundSourceSwitch" for 3-4.
const char *ssTaskPacketType(int op);

#endif
