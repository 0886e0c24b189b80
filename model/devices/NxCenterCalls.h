#ifndef NXCENTERCALLS_H
#define NXCENTERCALLS_H

#include "core/NxBaseMgr.h"
#include "core/NxManageCenter.h"
#include "core/NxRequestCodes.h"
#include "core/NxRequestParam.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The flat call interface: one function per operation, the centre first. A
// request function returns -1 without centre, manager or needed record, else
// the request result (0 done, 1 refused, 2 busy, 3 no answer in time, 4 closed).
// Callback setters return -1 without centre or manager, else 0; a null
// callback leaves the old one unless said otherwise.
//
// Each kind defines its own functions in its own file with nxCenterRequest and
// nxCenterSetCallback below.

// The first manager of type M in the centre; null without centre or manager.
template <class M>
M *nxCenterManager(NxManageCenter *centre)
{
    return centre ? centre->template findManager<M>() : nullptr;
}

// Sends the request that build(manager, cseq) writes, under `code`, through the
// first manager of type M in the centre. `sentCSeq`, when given, takes the CSeq
// the request was built under (-1 when none was built).
template <class M, class Build>
int nxCenterRequest(NxManageCenter *centre, int code, Build build, int *sentCSeq = nullptr)
{
    if (sentCSeq)
        *sentCSeq = -1;
    M *manager = nxCenterManager<M>(centre);
    if (!manager)
        return -1;
    return centre->requestBuilt(code, [&](int cseq) {
        if (sentCSeq)
            *sentCSeq = cseq;
        return build(*manager, cseq);
    });
}

// As nxCenterRequest, for managers whose builders write no text for a code they
// have no request for: that gives -1 and nothing is sent. The text is built
// under the next CSeq before the link state is looked at.
template <class M, class Build>
int nxCenterSendBuilt(NxManageCenter *centre, int code, Build build, int *sentCSeq = nullptr)
{
    if (sentCSeq)
        *sentCSeq = -1;
    M *manager = nxCenterManager<M>(centre);
    if (!manager)
        return -1;
    const int cseq = centre->nextCSeq();
    const std::string text = build(*manager, cseq);
    if (text.empty())
        return -1;
    if (sentCSeq)
        *sentCSeq = cseq;
    return centre->requestCode(code, text);
}

// Runs set(manager) on the first manager of type M.
template <class M, class Set>
int nxCenterSetCallback(NxManageCenter *centre, Set set)
{
    M *manager = nxCenterManager<M>(centre);
    if (!manager)
        return -1;
    set(*manager);
    return 0;
}

class NxTerminal;
class NxSsTask;
class NxCap;
class NxFAlarm;
struct NxFAlarmTrigger;
class NxMic;
class NxMicBtnCall;
class NxD62;
class NxTts;
class NxMicGroup;
class NxRegion;
class NxScheme;
class NxServerParam;
class NxLogRecord;

// Control.
NxManageCenter *createManageCenter();
int initNetwork();
int centerSetServer(NxManageCenter *centre, const std::string &address, int port);
int centerSetUser(NxManageCenter *centre, const std::string &user, const std::string &password);
int centerStart(NxManageCenter *centre);
int centerGetState(NxManageCenter *centre);
int centerGetLoginResult(NxManageCenter *centre);
int centerSetNetLostCallback(NxManageCenter *centre, const std::function<void()> &callback);
int centerSetConflictCallback(NxManageCenter *centre, const NxConflictCallback &callback);
int centerGetSystemTime(NxManageCenter *centre);

// Play terminals and IP amplifiers; removal of any device.
int centerGetPlayTermList(NxManageCenter *centre);
int centerSetPlayTermPower(NxManageCenter *centre, int id, const char *text, int on);
// `sentCSeq`, when given, takes the CSeq the request was built under.
int centerModPlayTerm(NxManageCenter *centre, const NxTerminal *terminal, int *sentCSeq = nullptr);
int centerRemoveDevice(NxManageCenter *centre, int id, const std::string &type);
int centerPostPlayTerm(NxManageCenter *centre, const NxTerminal *terminal);
int centerCheckPlayTermSpeaker(NxManageCenter *centre, const NxTerminal *terminal);
int centerSetPlayTermConfig(NxManageCenter *centre, const NxTerminal *terminal);
int centerSetPlayTermCallback(NxManageCenter *centre, const NxResultCallback &callback);

// Sound-source tasks.
int centerGetSsTaskList(NxManageCenter *centre);
// `sentCSeq`, when given, takes the CSeq the request was built under.
int centerModSsTask(NxManageCenter *centre, const NxSsTask *task, int op, int *sentCSeq = nullptr);
int centerSetSsTaskCallback(NxManageCenter *centre, const NxResultCallback &callback);

// Declared here for the kinds that define them in their own files. `sentCSeq`, where
// a change request takes it, receives the CSeq the request was built under.
int centerGetCapList(NxManageCenter *centre);
int centerModCap(NxManageCenter *centre, const NxCap *cap, int *sentCSeq = nullptr);
int centerGetFAlarmList(NxManageCenter *centre);
int centerModFAlarm(NxManageCenter *centre, const NxFAlarm *alarm, int *sentCSeq = nullptr);
// Sent under NxCode::FAlarmTrigger.
int centerSetFAlarmTrigger(NxManageCenter *centre, const NxFAlarmTrigger *trigger, int *sentCSeq = nullptr);
int centerGetD52List(NxManageCenter *centre);
int centerGetD52BtnCallList(NxManageCenter *centre, const NxMic *mic);
int centerModD52(NxManageCenter *centre, const NxMic *mic, int *sentCSeq = nullptr);
// Only the four rows of the settings dialog are sent; any other count gives -1.
int centerModD52BtnCall(NxManageCenter *centre, const std::vector<NxMicBtnCall> *rows);
int centerGetD54List(NxManageCenter *centre);
int centerGetD54BtnCallList(NxManageCenter *centre, const NxMic *mic);
int centerModD54(NxManageCenter *centre, const NxMic *mic, int mode, int *sentCSeq = nullptr);
int centerModD54BtnCall(NxManageCenter *centre, const NxMicBtnCall *row);
int centerGetD62List(NxManageCenter *centre);
int centerGetD62(NxManageCenter *centre, int id);
int centerModD62(NxManageCenter *centre, const NxD62 *terminal, int *sentCSeq = nullptr);
int centerGetD62SubList(NxManageCenter *centre, const NxRequestParam *param);
int centerModD62Book(NxManageCenter *centre, const NxRequestParam *param);
int centerGetMicList(NxManageCenter *centre);
int centerGetMic(NxManageCenter *centre, int id);
int centerModMic(NxManageCenter *centre, const NxMic *mic, int *sentCSeq = nullptr);
int centerGetMicSubList(NxManageCenter *centre, const NxRequestParam *param);
int centerModMicBook(NxManageCenter *centre, const NxRequestParam *param);
int centerGetMicGroupList(NxManageCenter *centre);
// sentCSeq, when given, receives the CSeq the commit went under (-1 when nothing was built).
int centerModMicGroup(NxManageCenter *centre, const NxMicGroup *group, int action, int *sentCSeq = nullptr);
int centerGetRegionList(NxManageCenter *centre);
// sentCSeq as for centerModMicGroup.
int centerModRegion(NxManageCenter *centre, const NxRegion *region, int action, int *sentCSeq = nullptr);
int centerGetTtsList(NxManageCenter *centre);
int centerModTts(NxManageCenter *centre, const NxTts *tts, int *sentCSeq = nullptr);
int centerGetSchemeList(NxManageCenter *centre, int kind);
// `sentCSeq`, when given, takes the CSeq the request was built under.
int centerAddScheme(NxManageCenter *centre, const NxScheme *scheme, int kind, int *sentCSeq = nullptr);
int centerModScheme(NxManageCenter *centre, const NxScheme *scheme, int kind, int *sentCSeq = nullptr);
int centerToggleScheme(NxManageCenter *centre, const NxScheme *scheme, int kind);
int centerDelScheme(NxManageCenter *centre, const NxScheme *scheme, int kind);
int centerGetServiceLog(NxManageCenter *centre, int kind, int64_t offset);
int centerQueryServerConfig(NxManageCenter *centre, const NxRequestParam *param);
int centerSetServerConfig(NxManageCenter *centre, const NxRequestParam *param);

// Callback setters of the other kinds (each kind fixes its callback forms).
int centerSetFAlarmCallback(NxManageCenter *centre, const NxResultCallback &callback);
int centerSetD52Callback(NxManageCenter *centre, const NxResultCallback &callback);
int centerSetD54Callback(NxManageCenter *centre, const NxResultCallback &callback);
int centerSetD62Callback(NxManageCenter *centre, const NxResultCallback &callback);
int centerSetMicCallback(NxManageCenter *centre, const NxResultCallback &callback);
int centerSetMicGroupCallback(NxManageCenter *centre, const NxResultCallback &callback);
int centerSetRegionCallback(NxManageCenter *centre, const NxResultCallback &callback);
int centerSetTtsCallback(NxManageCenter *centre, const NxResultCallback &callback);

#endif
