#ifndef NXTERMINALMANAGE_H
#define NXTERMINALMANAGE_H

#include "core/NxBaseMgr.h"
#include "core/NxRequestContexts.h"
#include "model/devices/NxResultSlot.h"
#include "model/devices/NxTermBaseManage.h"
#include "model/devices/NxTerminal.h"


// Protocol manager of the play terminals and IP amplifiers (type name "01");
// it also carries the removal request of every terminal kind.
//
// Callback codes: 3 with a std::vector<NxTerminal> (the list answer), 10 with
// one NxTerminal per pushed row, 7 with an NxRequestParam (id 1, the server's
// text, text2 the refused terminal's id in decimal, empty when not known) for a
// refused removal; 6 with an NxRequestParam (code the request's, id 1, text the
// server's, text2 the terminal's id) for a refused volume, name or power change. The records live only during the call.
class NxTerminalManage : public NxTermBaseManage, public NxBaseMgr
{
public:
    NxTerminalManage();

    std::string buildListRequest(int cseq);
    std::string buildPowerRequest(int cseq, int id, bool on);
    std::string buildModRequest(int cseq, const NxTerminal &terminal);
    std::string buildPostTerminal(int cseq, const NxTerminal &terminal);
    std::string buildSpeakerCheck(int cseq, int id);
    std::string buildConfigRequest(int cseq, const NxTerminal &terminal);
    // The removal of a terminal of any kind; its id is kept for the answer, which may come late.
    std::string buildRemoval(int cseq, int id, const std::string &type);

    // A null callback leaves the old one.
    void setCallback(const NxResultCallback &callback) { m_callback.set(callback); }

    void onResponse(int code, const std::string &body) override;
    bool onPush(const std::string &key, const std::string &body) override;
    bool onXmlPush(const std::string &body) override;
    int onFailure(int code, const std::string &body) override;
    void onRemoved(int id) override;

private:
    void report(unsigned int code, void *record) { m_callback.report(code, record); }

    NxResultSlot m_callback; // set on the GUI thread, used on the receive thread
    NxRequestContexts<int> m_removals; // terminal id by CSeq
    NxRequestContexts<int> m_changes;  // terminal id by CSeq of volume, name and power changes
};

#endif
