/*
 * Translates terminal types between text and number through two unrelated numberings: a position
 * in one fixed table, searched in order, and a small set of book-item codes handled by a switch.
 */
#include "model/devices/NxBaseTerminal.h"

#include <cstring>

namespace {

// Position is the index, so inserting or reordering entries renumbers the types; "--" must stay
// last because unknown text falls back to the final slot.
const char *const typeTable[NxTerminalTypeCount] = {
    "01",    "PR",      "IP",        "MIC",           "DSK51",   "DSK52",   "Dsk61",  "D62",
    "CAP",   "SW",      "FR",        "BROADCAST",     "TALKBACKMGR", "CASCADESERVER", "Q71", "J30",
    "J31",   "J32",     "KRT-S",     "KRT",           "DSK55",   "DSK54",   "TTS71",  "DSK52-1",
    "J33",   "J34",     "SpkChk",    "DSK52-4",       "SpkPad",  "AlarmPad", "CL",    "--",
};

} // namespace

int terminalTypeIndex(std::string text)
{
    // Compared as a zero-terminated text, so anything after an embedded NUL is ignored.
    const char *c = text.c_str();
    if (*c == '\0')
        return NxTerminalTypeCount;
    for (int i = 0; i < NxTerminalTypeCount; ++i) {
        if (strcmp(typeTable[i], c) == 0)
            return i;
    }
    return NxTerminalTypeCount - 1;
}

const char *terminalTypeText(int index)
{
    if (index < 0 || index >= NxTerminalTypeCount)
        return "";
    return typeTable[index];
}

std::string getTerminalTypeName(int code)
{
    // These codes are not table positions: 2 gives "Dsk52" here but "IP" in typeTable.
    switch (code) {
    case 2: return "Dsk52";
    case 3: return "Dsk61";
    case 4: return "Dsk54";
    case 6: return "IP";
    case 8: return "D62";
    default: return std::string();
    }
}
