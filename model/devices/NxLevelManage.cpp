#include "model/devices/NxLevelManage.h"

#include "core/NxMsgCheck.h"
#include "model/devices/NxCenterCalls.h"
#include "model/devices/NxXmlRead.h"

#include <tinyxml.h>

#include <cstdint>

NxLevelManage::NxLevelManage()
{
    std::vector<int> codes;
    for (int code = NxCode::LevelFirst; code <= NxCode::LevelLast; ++code)
        codes.push_back(code);
    setHandledCodes(codes);
}

void NxLevelManage::onResponse(int code, std::string body)
{
    if (handlesCode(code) == 0 && code == LevelListCode)
        onLevelList(body);
}

bool NxLevelManage::onXmlPush(std::string body)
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
    for (const TiXmlElement* e = nxXmlFirstChild(root); e; e = nxXmlNextSibling(e)) {
        NxLevel level;
        level.id = static_cast<uint16_t>(nxXmlInt(e, "id", level.id));
        std::string name;
        if (nxXmlText(e, "name", name))
            level.name = nxUtf8Prefix(name, NxLevel::NameLimit);
        // Compared with other levels: a value beyond 16 bits is the largest one, not a wrapped one.
        level.level = static_cast<uint16_t>(nxXmlBounded(e, "lv", 0, UINT16_MAX, level.level));
        level.type = static_cast<uint16_t>(nxXmlBounded(e, "type", 0, UINT16_MAX, level.type));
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
