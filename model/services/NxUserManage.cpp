#include "model/services/NxUserManage.h"

#include "core/NxMsgCheck.h"
#include "core/NxRequestCodes.h"
#include "model/devices/NxXmlRead.h"

#include <tinyxml.h>

#include <algorithm>
#include <vector>

namespace {

// Copies an attribute into a fixed field; longer text is cut at a character boundary so that the
// field never ends in half a UTF-8 character. An absent attribute leaves the field empty.
void readField(const TiXmlElement *element, const char *name, char *field, int size)
{
    std::string text;
    if (nxXmlText(element, name, text))
        NxUserInfo::copyField(field, size, nxUtf8Prefix(text, static_cast<size_t>(size - 1)));
}

NxUserInfo readUser(const TiXmlElement *element)
{
    NxUserInfo user;
    user.id = nxXmlInt(element, "id", user.id);
    // "lv" is limited to the permission levels 1..100: a value outside is clamped to the nearest
    // level rather than dropping the account, so the list still shows every user the server has.
    user.level = std::max(1, std::min(100, nxXmlInt(element, "lv", user.level)));
    readField(element, "name", user.name, NxUserInfo::NameSize);
    readField(element, "fn", user.fn, NxUserInfo::FnSize);
    readField(element, "pw", user.pw, NxUserInfo::PwSize);
    readField(element, "m", user.m, NxUserInfo::MSize);
    if (const TiXmlElement *terminals = nxXmlChild(element, "TerminalList")) {
        user.assign = nxXmlInt(terminals, "assign", user.assign);
        for (const TiXmlElement *t = nxXmlFirstChild(terminals); t; t = nxXmlNextSibling(t)) {
            if (t->Attribute("id"))
                user.terminalIds.push_back(nxXmlInt(t, "id", 0));
        }
    }
    return user;
}

} // namespace

NxUserManage::NxUserManage()
{
    std::vector<int> codes;
    for (int code = NxCode::UserFirst; code <= NxCode::UserLast; ++code)
        codes.push_back(code);
    setHandledCodes(codes);
    setTypeName("User");
}

bool NxUserManage::parseUserList(const std::string &body, NxUserList &users)
{
    users.clear();
    TiXmlDocument doc;
    const TiXmlElement *list = nxXmlRoot(doc, body, "UserList");
    if (!list)
        return false;
    for (const TiXmlElement *e = nxXmlChild(list, "User"); e; e = e->NextSiblingElement("User"))
        users.push_back(readUser(e));
    return true;
}

void NxUserManage::report(unsigned code, const std::string &body)
{
    NxUserList users;
    if (!parseUserList(body, users))
        return;
    m_callback.report(code, &users);
}

void NxUserManage::onResponse(int code, const std::string &body)
{
    if (handlesCode(code) != 0)
        return;
    report(static_cast<unsigned>(code), body);
}

bool NxUserManage::onXmlPush(const std::string &body)
{
    if (NxMsgCheck::elementName(NxMsgCheck::elementIndex(body)) != "UserList")
        return false;
    report(NxCode::UserFirst, body);
    return true;
}

void NxUserManage::onRemoved(int) {}

void NxUserManage::setCallback(const NxResultCallback &callback)
{
    m_callback.set(callback);
}
