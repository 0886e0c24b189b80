#pragma once

#include "core/NxBaseMgr.h"
#include "model/devices/NxCap.h"
#include "model/devices/NxTermBaseManage.h"

#include <functional>
#include <string>
#include <vector>

using NxCapList = std::vector<NxCap>;
using NxCapListCallback = std::function<int(NxCapList* list)>;
using NxCapChangedCallback = std::function<int(const NxCap& cap)>;
// The rows of one push, one per id, to be applied together.
using NxCapPushedCallback = std::function<int(NxCapList& rows)>;

// Protocol manager of the capture units (type name "CAP").
class NxCapManage : public NxTermBaseManage, public NxBaseMgr {
public:
    enum { CapListIndex = 2 };

    NxCapManage();

    std::string buildCapListRequest(int cseq);
    std::string buildCapSetCommit(const NxCap& cap, int cseq);
    // {"CapSamplerate","CapVol","Id","Name"}, numbers as decimal texts.
    static std::string buildCapSetJson(const NxCap& cap);

    void onResponse(int code, const std::string &body) override;
    int onFailure(int code, const std::string &body) override;
    bool onPush(const std::string &key, const std::string &body) override;
    bool onXmlPush(const std::string &body) override;
    void onRemoved(int id) override;

    // Stores each callback that is not null; a null one keeps the one already stored.
    void setCallbacks(const NxCapListCallback& onList, const NxDeleteCallback& onDeleted,
                      const NxCapChangedCallback& onChanged);

    // A list answer: the parsed list to the list callback; -1 when the body is not a JSON array.
    int onCapList(const std::string& body);
    // The records of a push body (one per id): all at once to the pushed callback when one is
    // set, else each in order to the changed callback.
    void onCapPush(const std::string& body);
    // A null callback keeps the one already stored.
    void setPushedCallback(const NxCapPushedCallback& onPushed);

private:
    NxCapListCallback m_listCallback;
    NxCapChangedCallback m_changedCallback;
    NxCapPushedCallback m_pushedCallback;
};

class NxManageCenter;
// The delete callback becomes the manager's NxBaseMgr delete callback; null ones are kept.
int centerSetCapCallbacks(NxManageCenter* centre, const NxCapListCallback& onList,
                          const NxDeleteCallback& onDeleted, const NxCapChangedCallback& onChanged);
int centerSetCapPushedCallback(NxManageCenter* centre, const NxCapPushedCallback& onPushed);
