#include "model/devices/NxLevelManage.h"

#include "core/NxMsgCheck.h"
#include "core/NxStringUtil.h"
#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxXmlRead.h"

#include <tinyxml.h>

#include <cstdint>
#include <string>

namespace {

// The attribute as readInt reads it, kept in the 16 bits of a level's fields (-1 is 65535); def
// when the attribute is absent.
uint16_t read16(const TiXmlElement* e, const char* name, uint16_t def)
{
    std::string text;
    return nxXmlText(e, name, text) ? static_cast<uint16_t>(readInt(text)) : def;
}

} // namespace

NxLevelManage::NxLevelManage()
{
    std::vector<int> codes;
    for (int code = NxCode::LevelFirst; code <= NxCode::LevelLast; ++code)
        codes.push_back(code);
    setHandledCodes(codes);
}

void NxLevelManage::onResponse(int code, const std::string &body)
{
    if (handlesCode(code) == 0 && code == LevelListCode)
        onLevelList(body);
}

bool NxLevelManage::onXmlPush(const std::string &body)
{
    const int index = NxMsgCheck::elementIndex(body);
    if (index != LevelListIndex && index != LevelIndex)
        return false;
    onLevelList(body);
    return true;
}

void NxLevelManage::onRemoved(int) {}

void NxLevelManage::setCallbacks(const NxLevelListCallback& onList,
                                 const NxDeleteCallback& onDeleted, const NxResultCallback& spare)
{
    m_listCallback = onList;
    m_deleteCallback = onDeleted;
    m_spareCallback = spare;
}

int NxLevelManage::onLevelList(const std::string& body)
{
    std::unique_ptr<NxLevelList> list = parseLevelList(body);
    if (!list)
        return -1;
    if (m_listCallback)
        m_listCallback(list.get());
    return 0;
}

std::unique_ptr<NxLevelList> NxLevelManage::parseLevelList(const std::string& body)
{
    TiXmlDocument doc;
    const TiXmlElement* root = nxXmlRoot(doc, body, "LevelList");
    if (!root)
        return nullptr;
    auto list = std::make_unique<NxLevelList>();
    // Every child is a level; an attribute it lacks keeps the level's default, so a row without
    // an id is level 0xFFFF. The rows that repeat an id become one level in the holder, with one
    // log line for the whole body.
    for (const TiXmlElement* e = nxXmlFirstChild(root); e; e = nxXmlNextSibling(e)) {
        NxLevel level;
        level.id = read16(e, "id", level.id);
        std::string name;
        if (nxXmlText(e, "name", name))
            level.name = nxUtf8Prefix(name, NxLevel::NameLimit);
        level.level = read16(e, "lv", level.level);
        level.type = read16(e, "type", level.type);
        list->push_back(level);
    }
    return list;
}

void centerSetLevelCallback(NxManageCenter* centre, const NxLevelListCallback& onList,
                            const NxDeleteCallback& onDeleted, const NxResultCallback& spare)
{
    nxCenterSetCallback<NxLevelManage>(centre,
                                       [&](NxLevelManage& m) { m.setCallbacks(onList, onDeleted, spare); });
}
