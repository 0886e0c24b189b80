/*
 * Turns BroadcastList XML into records and hands them to callbacks. Answers enter through
 * onResponse, which picks the list or the single-record path by code; pushes enter through
 * onXmlPush, which picks by the root element. All paths end in parseBroadcast, which fills one
 * record from one element. Parsed objects belong to the handler and die when it returns, so a
 * callback has to copy what it wants to keep.
 */
#include "model/devices/NxBroadcastManage.h"

#include "core/NxMsgCheck.h"
#include "model/devices/NxRowTally.h"
#include "model/devices/NxXmlRead.h"

#include <tinyxml.h>

#include <algorithm>

namespace {
void readText(const TiXmlElement* e, const char* name, std::string& field)
{
    nxXmlText(e, name, field);
}
void readInt(const TiXmlElement* e, const char* name, int32_t& field)
{
    // The current value goes in as the third argument, so the record's own default serves as the
    // fallback.
    field = nxXmlInt(e, name, field);
}
void readBool(const TiXmlElement* e, const char* name, bool& field)
{
    field = nxXmlInt(e, name, field ? 1 : 0) != 0;
}
} // namespace

NxBroadcastManage::NxBroadcastManage()
{
    setHandledCodes({95, 96, 97, 98});
    setTypeName("BROADCAST");
}

void NxBroadcastManage::onResponse(int code, const std::string &body)
{
    // Zero is the result that lets a code through; 98 passes too but has no branch below.
    if (handlesCode(code) != 0)
        return;
    if (code == 95)
        onBroadcastList(body);
    else if (code == 96 || code == 97)
        onBroadcastDetail(body);
}

bool NxBroadcastManage::onXmlPush(const std::string &body)
{
    if (NxMsgCheck::elementIndex(body) != BroadcastListIndex)
        return false;
    // The push counts as consumed even when no record can be read from it.
    onBroadcastPush(body);
    return true;
}

void NxBroadcastManage::onRemoved(int) {}

int NxBroadcastManage::onBroadcastList(const std::string& body)
{
    std::unique_ptr<NxBroadcastList> list = parseBroadcastList(body);
    if (!list)
        return -1;
    // A list without rows is still reported, as an empty list; only a missing root stops before
    // the callback.
    if (listCallback)
        listCallback(95, list.get());
    return 0;
}

int NxBroadcastManage::onBroadcastDetail(const std::string& body)
{
    std::unique_ptr<NxBroadcast> record = parseFirstBroadcast(body);
    if (!record)
        return -1;
    if (detailCallback)
        detailCallback(96, record.get());
    return 0;
}

int NxBroadcastManage::onBroadcastPush(const std::string& body)
{
    std::unique_ptr<NxBroadcast> record = parseFirstBroadcast(body);
    if (!record)
        return -1;
    if (pushCallback)
        pushCallback(98, record.get());
    return 0;
}

std::unique_ptr<NxBroadcastList> NxBroadcastManage::parseBroadcastList(const std::string& body)
{
    // The elements point into doc, so it has to outlive every read below.
    TiXmlDocument doc;
    const TiXmlElement* root = nxXmlRoot(doc, body, "BroadcastList");
    if (!root)
        return nullptr;
    auto list = std::make_unique<NxBroadcastList>();
    NxLeftOutRows leftOut("BroadcastList", "id");
    for (const TiXmlElement* e = nxXmlFirstChild(root); e; e = nxXmlNextSibling(e)) {
        int id = 0;
        // A row without a readable id is left out while the rest of the list is kept.
        if (nxXmlId(e, "id", id, &leftOut))
            list->push_back(parseBroadcast(e));
    }
    // Highest id first; rows with equal ids keep their order in the document.
    std::stable_sort(list->begin(), list->end(),
                     [](const NxBroadcast& a, const NxBroadcast& b) { return a.id > b.id; });
    return list;
}

std::unique_ptr<NxBroadcast> NxBroadcastManage::parseFirstBroadcast(const std::string& body)
{
    TiXmlDocument doc;
    const TiXmlElement* first = nxXmlFirstChild(nxXmlRoot(doc, body, "BroadcastList"));
    int id = 0;
    // Only the first element is tried: if its id is unreadable, the result is null even when later
    // ones are good.
    if (!first || !nxXmlId(first, "id", id))
        return nullptr;
    return std::make_unique<NxBroadcast>(parseBroadcast(first));
}

NxBroadcast NxBroadcastManage::parseBroadcast(const TiXmlElement* e)
{
    NxBroadcast b;
    readInt(e, "id", b.id);
    readText(e, "code", b.code);
    readText(e, "name", b.name);
    readInt(e, "level", b.level);
    readText(e, "ip", b.ip);
    readInt(e, "status", b.state);
    readText(e, "mdir", b.mediaDir);
    readInt(e, "esrc", b.externalSource);
    readBool(e, "em", b.em);
    readInt(e, "ev", b.ev);
    readBool(e, "emm", b.emm);
    readInt(e, "emv", b.emv);
    readBool(e, "elm", b.elm);
    readInt(e, "elv", b.elv);

    for (const TiXmlElement* r = nxXmlFirstChild(nxXmlChild(e, "Region")); r;
         r = nxXmlNextSibling(r)) {
        const int32_t regionId = nxXmlInt(r, "id", 0);
        // Id 0 means no region here, so the entry is dropped.
        if (regionId == 0)
            continue;
        NxRegion region;
        region.id = regionId;
        // The pair holds the key first, then a region with only its id set; repeated keys are all
        // kept.
        b.regions.emplace_back(nxXmlInt(r, "key", 0), region);
    }
    for (const TiXmlElement* x = nxXmlFirstChild(nxXmlChild(e, "External")); x;
         x = nxXmlNextSibling(x)) {
        std::string id;
        // The text check comes first, so an id that reads as 0 is kept here, unlike in the region
        // loop.
        if (nxXmlText(x, "id", id))
            b.externalIds.push_back(nxXmlInt(x, "id", 0));
    }
    for (const TiXmlElement* f = nxXmlFirstChild(nxXmlChild(e, "File")); f;
         f = nxXmlNextSibling(f)) {
        OVPFile file;
        readInt(f, "i", file.id);
        readText(f, "n", file.name);
        // Files are added without an id check, so an entry lacking one keeps the default 0.
        b.files.push_back(file);
    }
    return b;
}
