#pragma once

#include "core/NxBaseMgr.h"
#include "model/devices/NxTermBaseManage.h"
#include "model/devices/NxTts.h"

#include <string>
#include <vector>

using NxTtsList = std::vector<NxTts>;

// Protocol manager of the text-to-speech units. It keeps no type name or code list: its own
// operations test the list code 254 and the DELETE type name "Tts". Reports through one result
// callback: 254 with an NxTtsList, 257 with one NxTts, 258 with the removed id.
class NxTtsManage : public NxTermBaseManage, public NxBaseMgr {
public:
    // Callback codes.
    enum { TtsListCode = 254, TtsNameCode = 257, TtsDeletedCode = 258, TtsPlayCode = 259 };

    NxTtsManage();

    std::string buildTtsListRequest(int cseq);
    // POST "TTs71Name" {"Id","Name"}.
    std::string buildTtsNameCommit(const NxTts& tts, int cseq);

    // 259: the result callback with a false flag; any other code: code - 254.
    virtual int reportPlayTaskCommit(int code);

    void onResponse(int code, std::string body) override;
    bool onPush(std::string key, std::string body) override;
    bool onXmlPush(std::string body) override;
    void onDelete(std::string typeName, int id) override;
    void onRemoved(int id) override;

    void setResultCallback(const NxResultCallback& callback);

    int onTtsList(const std::string& body);
    int onTtsPush(const std::string& body);

private:
    void report(unsigned code, void* record);

    NxResultCallback m_resultCallback;
};
