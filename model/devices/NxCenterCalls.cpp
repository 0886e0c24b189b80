/*
 * Implements the flat calls for control of the centre, for play terminals and for sound-source
 * tasks. Control calls check the centre and forward to it. The other calls pass a small builder to
 * nxCenterRequest, which finds the manager by type and lets it write the text under the CSeq of
 * that request. Records are checked for null before that, because the builders dereference them. A
 * centre has to come from createManageCenter, or be given its managers in the same way, before the
 * request calls can find one.
 */
#include "model/devices/NxCenterCalls.h"

#include "model/devices/NxInstall.h"
#include "model/devices/NxTerminalManage.h"
#include "model/services/NxSsTaskManage.h"

NxManageCenter *createManageCenter()
{
    NxManageCenter *centre = new NxManageCenter;
    // The managers go in before the centre is handed out, since a request or callback setter
    // returns -1 when its manager type is not found.
    nxInstallManagers(centre);
    return centre;
}

int initNetwork()
{
    // POSIX sockets need no start-up.
    return 0;
}

int centerSetServer(NxManageCenter *centre, const std::string &address, int port)
{
    if (!centre)
        return -1;
    // Any non-zero result of the centre is folded into -1, so the caller learns only that the
    // setting failed. centerSetUser does the same.
    return centre->setServer(address, port) == 0 ? 0 : -1;
}

int centerSetUser(NxManageCenter *centre, const std::string &user, const std::string &password)
{
    if (!centre)
        return -1;
    return centre->setUser(user, password) == 0 ? 0 : -1;
}

int centerStart(NxManageCenter *centre)
{
    if (!centre)
        return -1;
    // The 0 returned below says only that there was a centre to start, not that a link or login
    // succeeded.
    centre->start();
    return 0;
}

int centerGetState(NxManageCenter *centre)
{
    return centre ? centre->state() : -1;
}

int centerGetLoginResult(NxManageCenter *centre)
{
    // Without a centre this gives 0, unlike centerGetState with its -1, so 0 alone does not prove
    // that a login result exists.
    return centre ? centre->loginResult() : 0;
}

int centerSetNetLostCallback(NxManageCenter *centre, const std::function<void()> &callback)
{
    if (!centre)
        return -1;
    centre->setNetLostCallback(callback);
    return 0;
}

int centerSetConflictCallback(NxManageCenter *centre, const NxConflictCallback &callback)
{
    if (!centre)
        return -1;
    // The callback is passed on without a null check here, unlike the manager setters that keep
    // the old one for a null.
    centre->setConflictCallback(callback);
    return 0;
}

int centerGetSystemTime(NxManageCenter *centre)
{
    if (!centre)
        return -1;
    centre->getSystemTime();
    return 0;
}

int centerGetPlayTermList(NxManageCenter *centre)
{
    return nxCenterRequest<NxTerminalManage>(centre, NxCode::PlayTermList,
                                             [](NxTerminalManage &m, int cseq) { return m.buildListRequest(cseq); });
}

int centerSetPlayTermPower(NxManageCenter *centre, int id, const char *text, int on)
{
    (void)text; // travels with the call; not sent
    // Any non-zero `on` counts as switching on, so 1 and 5 build the same request.
    return nxCenterRequest<NxTerminalManage>(centre, NxCode::PlayTermPower, [&](NxTerminalManage &m, int cseq) {
        return m.buildPowerRequest(cseq, id, on != 0);
    });
}

int centerModPlayTerm(NxManageCenter *centre, const NxTerminal *terminal, int *sentCSeq)
{
    if (!terminal)
        return -1;
    return nxCenterRequest<NxTerminalManage>(
        centre, NxCode::PlayTermMod, [&](NxTerminalManage &m, int cseq) { return m.buildModRequest(cseq, *terminal); },
        sentCSeq);
}

// Removal goes through the terminal manager whatever the kind of device, so other kinds, such as
// the capture units, pass their own id and type text.
int centerRemoveDevice(NxManageCenter *centre, int id, const std::string &type)
{
    return nxCenterRequest<NxTerminalManage>(centre, NxCode::RemoveDevice, [&](NxTerminalManage &m, int cseq) {
        return m.buildRemoval(cseq, id, type);
    });
}

int centerPostPlayTerm(NxManageCenter *centre, const NxTerminal *terminal)
{
    if (!terminal)
        return -1;
    return nxCenterRequest<NxTerminalManage>(centre, NxCode::PlayTermPost, [&](NxTerminalManage &m, int cseq) {
        return m.buildPostTerminal(cseq, *terminal);
    });
}

int centerCheckPlayTermSpeaker(NxManageCenter *centre, const NxTerminal *terminal)
{
    if (!terminal)
        return -1;
    return nxCenterRequest<NxTerminalManage>(centre, NxCode::PlayTermSpeaker, [&](NxTerminalManage &m, int cseq) {
        // Only the id of the record is used here, whereas the configuration and modification
        // requests receive the whole record.
        return m.buildSpeakerCheck(cseq, terminal->terminalId);
    });
}

int centerSetPlayTermConfig(NxManageCenter *centre, const NxTerminal *terminal)
{
    if (!terminal)
        return -1;
    return nxCenterRequest<NxTerminalManage>(centre, NxCode::PlayTermConfig, [&](NxTerminalManage &m, int cseq) {
        return m.buildConfigRequest(cseq, *terminal);
    });
}

int centerSetPlayTermCallback(NxManageCenter *centre, const NxResultCallback &callback)
{
    return nxCenterSetCallback<NxTerminalManage>(centre, [&](NxTerminalManage &m) { m.setCallback(callback); });
}

int centerGetSsTaskList(NxManageCenter *centre)
{
    return nxCenterRequest<NxSsTaskManage>(centre, NxCode::SsTaskList,
                                           [](NxSsTaskManage &m, int cseq) { return m.buildListRequest(cseq); });
}

int centerModSsTask(NxManageCenter *centre, const NxSsTask *task, int op, int *sentCSeq)
{
    // The operation is added to a base code further down, so a value outside OpAdd to OpStop would
    // send the request under a code that belongs to something else.
    if (!task || op < NxSsTask::OpAdd || op > NxSsTask::OpStop)
        return -1;
    // Both are filled in by the builder and outlive it, because the result is known only after the
    // request has returned. `manager` stays null when the builder never ran, for example without a
    // centre.
    NxSsTaskManage *manager = nullptr;
    int sent = -1;
    const int result = nxCenterRequest<NxSsTaskManage>(centre, NxCode::SsTaskOp + op, [&](NxSsTaskManage &m, int cseq) {
        manager = &m;
        sent = cseq;
        // Stored while the request is being built, so the caller's variable already holds the
        // number before the text is sent.
        if (sentCSeq)
            *sentCSeq = cseq;
        return m.buildTaskRequest(cseq, op, *task);
    });
    // Every request that was built is settled under its own CSeq, whatever the result, including
    // refusals and timeouts. Skipping this on failure would leave the manager without the outcome.
    if (manager)
        manager->settle(sent, result);
    return result;
}

int centerSetSsTaskCallback(NxManageCenter *centre, const NxResultCallback &callback)
{
    return nxCenterSetCallback<NxSsTaskManage>(centre, [&](NxSsTaskManage &m) { m.setCallback(callback); });
}
