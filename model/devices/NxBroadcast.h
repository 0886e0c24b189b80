#pragma once

#include "model/devices/NxRegion.h"

#include <cstdint>
#include <list>
#include <string>
#include <utility>

// One media file a broadcast terminal lists.
class OVPFile {
public:
    virtual ~OVPFile() = default;
    int32_t id = 0;
    std::string name;
};

// A broadcast terminal as the server describes it in XML, with its regions, external source
// ids and media files. Copying copies every field and all three lists.
class NxBroadcast {
public:
    virtual ~NxBroadcast() = default;

    int32_t id = 0;
    std::string code;
    std::string name;
    int32_t level = 0;
    std::string ip;
    int32_t state = 0;
    std::string mediaDir;
    int32_t externalSource = 0;
    bool em = false;
    int32_t ev = 0;
    bool emm = false;
    int32_t emv = 0;
    bool elm = false;
    int32_t elv = 0;
    std::list<std::pair<int32_t, NxRegion>> regions;
    std::list<int32_t> externalIds;
    std::list<OVPFile> files;
};
