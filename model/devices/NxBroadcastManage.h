#pragma once

#include "core/NxBaseMgr.h"
#include "model/devices/NxBroadcast.h"
#include "model/devices/NxTermBaseManage.h"

#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

using NxBroadcastList = std::vector<NxBroadcast>;

// Reads the server's XML description of broadcast terminals ("BroadcastList"). Nothing
// registers a callback or sends one of its requests, so parsed records are dropped.
class NxBroadcastManage : public NxTermBaseManage, public NxBaseMgr {
public:
    enum { BroadcastListIndex = 0 };

    NxBroadcastManage();

    void onResponse(int code, const std::string &body) override;
    bool onXmlPush(const std::string &body) override;
    void onRemoved(int id) override;

    int onBroadcastList(const std::string& body);
    int onBroadcastDetail(const std::string& body);
    int onBroadcastPush(const std::string& body);

    // Every terminal of a "BroadcastList", sorted by id descending; null without that element.
    static std::unique_ptr<NxBroadcastList> parseBroadcastList(const std::string& body);
    // The first terminal only; null without one.
    static std::unique_ptr<NxBroadcast> parseFirstBroadcast(const std::string& body);
    static NxBroadcast parseBroadcast(const TiXmlElement* element);

    NxResultCallback listCallback;
    NxResultCallback detailCallback;
    NxResultCallback pushCallback;
};
