#pragma once

#include "core/NxBaseMgr.h"
#include "core/NxUserInfo.h"
#include "model/devices/NxResultSlot.h"
#include "model/devices/NxTermBaseManage.h"

#include <list>
#include <string>

using NxUserList = std::list<NxUserInfo>;

// Manager of the operator accounts (type name "User", codes 135 to 139). It reads a "UserList"
// body into user records and hands them to its callback as an NxUserList; it keeps none itself.
// It is not installed in the centre: no screen asks for the accounts.
class NxUserManage : public NxTermBaseManage, public NxBaseMgr
{
public:
    NxUserManage();

    // An answer to one of the own codes: a "UserList" body goes to the callback with that code.
    void onResponse(int code, const std::string &body) override;
    // A body whose root is "UserList" goes to the callback with code 135; true when taken.
    bool onXmlPush(const std::string &body) override;
    void onRemoved(int id) override;

    // A null callback keeps the one already stored.
    void setCallback(const NxResultCallback &callback);

    // Fills users from the body's top-level "UserList" in document order; false (users emptied)
    // when the body is not well-formed XML or has no such element.
    static bool parseUserList(const std::string &body, NxUserList &users);

private:
    void report(unsigned code, const std::string &body);

    NxResultSlot m_callback;
};
