#ifndef NXSERVERCONFIGMGR_H
#define NXSERVERCONFIGMGR_H

#include "model/services/NxServerParam.h"

#include <QList>
#include <QMutex>
#include <QObject>

#include <string>

class NxManageCenter;

// Process-wide cache of the server parameters, the talk-log server and the last backup answer.
// Requests run on the GUI thread; answers are stored on the receive thread before the request
// returns. `mutex` guards the four values below.
class NxServerConfigMgr : public QObject
{
    Q_OBJECT
public:
    static NxServerConfigMgr *instance();

    // 174; the answer replaces parameterList and emits gotServerList().
    int requestSystemParameter();
    // 178; copies the stored host into `host` and returns the stored port (0 and "" before any
    // readable answer).
    int requestLogServer(std::string &host);
    // One change (173, 176, 177, 179, 180 or 181) with `text`.
    int sendSetRequest(const std::string &text, int code);
    void setParameter(const std::string &text, int code);
    int setVadPttTimeOut(const std::string &text);
    // 182 with the backup file name and its MD5.
    int sendRecoveryRequest(const std::string &fileName, const std::string &md5, int code);

    // Receive-thread callback of the manager.
    static int onResult(unsigned int code, void *data);

    QList<NxServerParam> parameterListCopy() const;
    // The CSeq of the request whose answer parameterList holds, -1 before any (or when not known).
    int parameterListCSeq() const;
    NxServerParam backupAnswerCopy() const;

    // Splits a talk-log server value at ":" into host and port (0 when no port number follows).
    static void splitLogServer(const std::string &value, std::string &host, int &port);

    NxManageCenter *center;
    QList<NxServerParam> parameterList; // last readable answer to 174, in answer order
    std::string logServerHost;
    int logServerPort = 0;
    NxServerParam backupAnswer;         // last backup answer (type 3)
    mutable QMutex mutex{QMutex::Recursive};

signals:
    void gotServerList();
    void gotBackupMd5();
    // Declared for the file-transfer legs of backup and restore; nothing emits them.
    void downloadFinish();
    void uploadFinish();
    // The answer to a change request with `code` came, in time or late (NxChangeAnswer): result
    // 0 done, 1 refused; `superseded` when a newer request of that code was sent before it came.
    void changeAnswered(int code, int result, bool superseded);

private:
    NxServerConfigMgr();
    int m_listCSeq = -1; // guarded by `mutex`
    int send(int code, const std::string &text, const std::string &text2, bool query);
    void onParameterList(const void *data);
    void onLogServer(const void *data);
    void onBackupAnswer(const void *data);
};

#endif // NXSERVERCONFIGMGR_H
