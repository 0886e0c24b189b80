/*
 * Turns one task element of the XML into an NxPlayTask. nxParsePlayTask resets the task, requires
 * a readable id, copies the plain attributes through readNumber and readName, then walks the child
 * elements for execution times, files, speech settings and terminals. An absent attribute leaves
 * the member's default in force, so the reset has to come before the reads.
 */
#include "model/services/NxPlayTask.h"

#include "core/NxStringUtil.h"
#include "model/devices/NxRowTally.h"
#include "model/devices/NxXmlRead.h"

#include <tinyxml.h>

#include <climits>
#include <cstring>

OVPTask::~OVPTask() = default;

namespace {

// Attributes are decimal text, read as the C library's conversion reads them; an absent one
// keeps the default. A 64-bit field takes the 64-bit reading, any other field the int reading
// (readInt), of which a narrower field keeps the low bits its type holds. A value beyond the
// reading's range is its nearer end, never a wrapped one.
template <typename T>
void readNumber(const TiXmlElement *e, const char *name, T *field)
{
    const char *v = e->Attribute(name);
    if (!v)
        return;
    // With a one-byte field such as weekdays, the text 300 is read as the int 300 and stored as 44
    // (300 - 256).
    if (sizeof(T) > sizeof(int))
        *field = T(readNumberText(v, LLONG_MIN, LLONG_MAX).value);
    else
        *field = T(readInt(v));
}

void readName(const char *text, char *field, size_t size)
{
    // Zeroing first and copying at most size - 1 bytes keeps the last byte zero: a name of 40
    // bytes in a 32-byte field ends after 31. A null text gives an empty name.
    std::memset(field, 0, size);
    if (text)
        std::strncpy(field, text, size - 1);
}

} // namespace

bool nxParsePlayTask(const TiXmlElement *e, NxPlayTask *t, NxLeftOutRows *tasksLeftOut, NxLeftOutRows *membersLeftOut)
{
    *t = NxPlayTask();
    if (!nxXmlId(e, "id", t->id, tasksLeftOut))
        return false;
    readNumber(e, "type", &t->type);
    readName(e->Attribute("name"), t->name, sizeof(t->name));
    readNumber(e, "mode", &t->mode);
    readNumber(e, "dur", &t->duration);
    readNumber(e, "power", &t->power);
    readNumber(e, "user", &t->user);
    readNumber(e, "lv", &t->level);
    readNumber(e, "rule", &t->rule);
    readNumber(e, "bdate", &t->beginDate);
    readNumber(e, "edate", &t->endDate);
    readNumber(e, "week", &t->weekdays);
    readNumber(e, "src_type", &t->sourceType);
    readNumber(e, "em", &t->em);
    readNumber(e, "ev", &t->ev);
    readNumber(e, "emm", &t->emm);
    readNumber(e, "emv", &t->emv);
    readNumber(e, "elm", &t->elm);
    readNumber(e, "elv", &t->elv);
    readNumber(e, "fsrc", &t->fileSource);
    readNumber(e, "echannel", &t->channel);
    readNumber(e, "ei", &t->ei);
    readNumber(e, "mgr", &t->manager);
    readNumber(e, "user_code", &t->userCode);
    readNumber(e, "en", &t->enable);
    readNumber(e, "exe", &t->execute);
    readNumber(e, "btime", &t->beginTime);
    readNumber(e, "SchemeID", &t->schemeId);

    const TiXmlElement *exec = e->FirstChildElement("exec");
    if (exec) {
        for (const TiXmlElement *x = exec->FirstChildElement("e"); x; x = x->NextSiblingElement("e")) {
            // Made anew for each element, so an entry without i or n keeps time -1 and an empty
            // name instead of the previous entry's values.
            NxTaskExecEntry entry;
            readNumber(x, "i", &entry.time);
            readName(x->Attribute("n"), entry.name, sizeof(entry.name));
            readNumber(x, "rule", &entry.rule);
            t->execEntries.push_back(entry);
        }
    }
    const TiXmlElement *files = e->FirstChildElement("files");
    if (files) {
        for (const TiXmlElement *f = files->FirstChildElement("f"); f; f = f->NextSiblingElement("f")) {
            NxFile file;
            readNumber(f, "i", &file.id);
            if (const char *n = f->Attribute("n")) {
                file.path = n;
                // For the path x/a.mp3 the slash is at 1 and the name is a.mp3; without a slash
                // the whole path is the name. A path ending in a slash gives an empty name, and
                // such a row is dropped below, as is one without n.
                const size_t slash = file.path.rfind('/');
                file.name = slash == std::string::npos ? file.path : file.path.substr(slash + 1);
            }
            readNumber(f, "rule", &file.size);
            readNumber(f, "t", &file.extra);
            if (!file.name.empty())
                t->files.push_back(file);
        }
    }
    // Optional: its absence does not affect the return value.
    if (const TiXmlElement *tts = e->FirstChildElement("TtsInfo")) {
        if (const char *text = tts->Attribute("tts_text"))
            t->ttsText = text;
        readNumber(tts, "role", &t->voice);
        readNumber(tts, "speed", &t->speed);
        readNumber(tts, "tone", &t->tone);
        readNumber(tts, "vol", &t->speechVolume);
    }
    const TiXmlElement *terminals = e->FirstChildElement("terminals");
    if (terminals) {
        readNumber(terminals, "vol", &t->volume);
        NxLeftOutRows ownLeftOut("terminals", "i");
        NxLeftOutRows *leftOut = membersLeftOut ? membersLeftOut : &ownLeftOut;
        for (const TiXmlElement *x = terminals->FirstChildElement("t"); x; x = x->NextSiblingElement("t")) {
            // A terminal whose id is no whole id is left out, as a missing one (0) always was.
            int id = 0;
            // The attribute is tested first, so a member without i is skipped before it can reach
            // the tally in leftOut.
            if (x->Attribute("i") && nxXmlId(x, "i", id, leftOut) && id != 0)
                t->terminalIds.push_back(id);
            if (const char *vol = x->Attribute("vol"))
                t->terminalVolumes.push_back(readInt(vol));
        }
    }
    // An empty exec, files or terminals element still counts as present: the element is tested,
    // not its rows.
    return exec && files && terminals;
}
