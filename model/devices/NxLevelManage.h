#pragma once

#include "core/NxBaseMgr.h"
#include "model/devices/NxLevel.h"
#include "model/devices/NxTermBaseManage.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using NxLevelList = std::vector<NxLevel>;
// Receives a parsed level list on the receive thread; the list lives only during the call.
using NxLevelListCallback = std::function<int(NxLevelList* list)>;

// Protocol manager of the permission levels. Levels arrive as a code 144 answer or as an XML
// push or SET whose root is "LevelList" (or "Level"); the console sends no level request.
class NxLevelManage : public NxTermBaseManage, public NxBaseMgr {
public:
    enum { LevelListCode = 144, LevelListIndex = 37, LevelIndex = 38 };

    NxLevelManage();

    void onResponse(int code, const std::string &body) override;
    bool onXmlPush(const std::string &body) override;
    void onRemoved(int id) override;

    // Replaces all three callbacks, null ones included.
    void setCallbacks(const NxLevelListCallback& onList, const NxDeleteCallback& onDeleted,
                      const NxResultCallback& spare);

    int onLevelList(const std::string& body);
    // The levels of a "LevelList" document, in document order; null without that element.
    static std::unique_ptr<NxLevelList> parseLevelList(const std::string& body);

private:
    NxLevelListCallback m_listCallback;
    NxResultCallback m_spareCallback;
};

class NxManageCenter;
// Replaces the manager's three callbacks; the second becomes its NxBaseMgr delete callback.
void centerSetLevelCallback(NxManageCenter* centre, const NxLevelListCallback& onList,
                            const NxDeleteCallback& onDeleted, const NxResultCallback& spare);
