#include "model/services/NxPlayTask.h"

#include "model/devices/NxXmlRead.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>

OVPTask::~OVPTask() = default;

namespace {

// Attributes are decimal text read with the C library; an absent one keeps the default.
template <typename T>
void readInt(const TiXmlElement *e, const char *name, T *field)
{
    if (const char *v = e->Attribute(name))
        *field = T(std::strtoll(v, nullptr, 10));
}

void readName(const char *text, char *field, size_t size)
{
    std::memset(field, 0, size);
    if (text)
        std::strncpy(field, text, size - 1);
}

} // namespace

bool nxParsePlayTask(const TiXmlElement *e, NxPlayTask *t)
{
    *t = NxPlayTask();
    if (!nxXmlId(e, "id", t->id))
        return false;
    readInt(e, "type", &t->type);
    readName(e->Attribute("name"), t->name, sizeof(t->name));
    readInt(e, "mode", &t->mode);
    readInt(e, "dur", &t->duration);
    readInt(e, "power", &t->power);
    readInt(e, "user", &t->user);
    readInt(e, "lv", &t->level);
    readInt(e, "rule", &t->rule);
    readInt(e, "bdate", &t->beginDate);
    readInt(e, "edate", &t->endDate);
    readInt(e, "week", &t->weekdays);
    readInt(e, "src_type", &t->sourceType);
    readInt(e, "em", &t->em);
    readInt(e, "ev", &t->ev);
    readInt(e, "emm", &t->emm);
    readInt(e, "emv", &t->emv);
    readInt(e, "elm", &t->elm);
    readInt(e, "elv", &t->elv);
    readInt(e, "fsrc", &t->fileSource);
    readInt(e, "echannel", &t->channel);
    readInt(e, "ei", &t->ei);
    readInt(e, "mgr", &t->manager);
    readInt(e, "user_code", &t->userCode);
    readInt(e, "en", &t->enable);
    readInt(e, "exe", &t->execute);
    readInt(e, "btime", &t->beginTime);
    readInt(e, "SchemeID", &t->schemeId);

    const TiXmlElement *exec = e->FirstChildElement("exec");
    if (exec) {
        for (const TiXmlElement *x = exec->FirstChildElement("e"); x; x = x->NextSiblingElement("e")) {
            NxTaskExecEntry entry;
            readInt(x, "i", &entry.time);
            readName(x->Attribute("n"), entry.name, sizeof(entry.name));
            readInt(x, "rule", &entry.rule);
            t->execEntries.push_back(entry);
        }
    }
    const TiXmlElement *files = e->FirstChildElement("files");
    if (files) {
        for (const TiXmlElement *f = files->FirstChildElement("f"); f; f = f->NextSiblingElement("f")) {
            NxFile file;
            readInt(f, "i", &file.id);
            if (const char *n = f->Attribute("n")) {
                file.path = n;
                const size_t slash = file.path.rfind('/');
                file.name = slash == std::string::npos ? file.path : file.path.substr(slash + 1);
            }
            readInt(f, "rule", &file.size);
            readInt(f, "t", &file.extra);
            if (!file.name.empty())
                t->files.push_back(file);
        }
    }
    if (const TiXmlElement *tts = e->FirstChildElement("TtsInfo")) {
        if (const char *text = tts->Attribute("tts_text"))
            t->ttsText = text;
        readInt(tts, "role", &t->voice);
        readInt(tts, "speed", &t->speed);
        readInt(tts, "tone", &t->tone);
        readInt(tts, "vol", &t->speechVolume);
    }
    const TiXmlElement *terminals = e->FirstChildElement("terminals");
    if (terminals) {
        readInt(terminals, "vol", &t->volume);
        for (const TiXmlElement *x = terminals->FirstChildElement("t"); x; x = x->NextSiblingElement("t")) {
            // A terminal whose id is no whole id is left out, as a missing one (0) always was.
            int id = 0;
            if (x->Attribute("i") && nxXmlId(x, "i", id) && id != 0)
                t->terminalIds.push_back(id);
            if (const char *vol = x->Attribute("vol"))
                t->terminalVolumes.push_back(int(std::strtol(vol, nullptr, 10)));
        }
    }
    return exec && files && terminals;
}
