#pragma once

#include "core/NxBaseMgr.h"
#include "model/devices/NxKindManage.h"
#include "model/devices/NxTts.h"

#include <string>
#include <vector>

using NxTtsList = std::vector<NxTts>;

// Protocol manager of the text-to-speech units. It keeps no type name or code list: its own
// operations test the list code 254 and the DELETE type name "Tts". Reports through one result
// callback: 254 with an NxTtsList, 257 with one NxTts, 258 with the removed id.
class NxTtsManage : public NxKindManage<NxTts> {
public:
    // Callback codes.
    enum { TtsListCode = 254, TtsNameCode = 257, TtsDeletedCode = 258, TtsPlayCode = 259 };

    NxTtsManage();

    std::string buildTtsListRequest(int cseq);
    // POST "TTs71Name" {"Id","Name"}.
    std::string buildTtsNameCommit(const NxTts& tts, int cseq);

    // 259: the result callback with a false flag; any other code: code - 254.
    virtual int reportPlayTaskCommit(int code);

    void onResponse(int code, const std::string &body) override;

    // A null callback leaves the stored one.
    void setResultCallback(const NxResultCallback& callback) { setCallback(callback); }

    // 0 when rows were reported; -1 for an empty or unreadable body, which leaves the cache as
    // it was.
    int onTtsList(const std::string& body) { return reportList(body) ? 0 : -1; }
    int onTtsPush(const std::string& body) { return reportRows(body) > 0 ? 0 : -1; }
};
