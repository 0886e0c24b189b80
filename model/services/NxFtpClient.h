#pragma once

#include "model/services/NxFile.h"
#include "model/services/NxMediaFile.h"

#include <QList>
#include <QPointer>
#include <QRecursiveMutex>
#include <QString>

#include <list>
#include <string>

// Abstract file client of the screens.
class NxFtpClient
{
public:
    virtual ~NxFtpClient();
    virtual bool reserved1() = 0;
    virtual void setConnectInfo(std::string host, int port, std::string user, std::string password) = 0;
    virtual bool isConnected() = 0;
    virtual bool reserved4(std::string, std::string, int, int) = 0;
    virtual bool reserved5() = 0;
    virtual bool reserved6() = 0;
    virtual bool reserved7() = 0;
    virtual bool reserved8(std::string) = 0;
    virtual bool reserved9(std::string, std::string, int) = 0;
    virtual int uploadedCount() = 0;
    virtual bool reserved11() = 0;
    virtual bool download(std::string remotePath, std::string localPath, int jobId) = 0;
    virtual bool rename(std::string oldPath, std::string newPath, int isDir) = 0;
    virtual bool reserved14() = 0;
    virtual bool reserved15(std::string) = 0;
    virtual bool reserved16(std::string) = 0;
    virtual bool reserved17(std::string) = 0;
    virtual std::list<NxFile> *uploadedList(std::string) = 0;
    virtual void changeDir(std::string path) = 0;
    virtual bool reserved20(std::string) = 0;
    virtual int reserved21(int, int) = 0;
    virtual int stopTransfer(int jobId) = 0;

protected:
    NxFtpClient();

    std::string mHost;
    int mPort = 0;
    std::string mUser;
    std::string mPassword;
    std::list<NxFile> *mUploadedList;
    QList<NxMediaFile_t> mMediaList;        // last media-page listing
    QList<NxMediaFile_t> mTaskMediaList;    // last task-editor listing
};

// The file client over the file-transfer worker; hands finished listings to
// the registered browsers.
class NxCFtpClient : public NxFtpClient
{
public:
    NxCFtpClient();
    ~NxCFtpClient() override;

    bool reserved1() override { return false; }
    void setConnectInfo(std::string host, int port, std::string user, std::string password) override;
    bool isConnected() override { return true; }
    bool reserved4(std::string, std::string, int, int) override { return true; }
    bool reserved5() override { return true; }
    bool reserved6() override { return true; }
    bool reserved7() override { return true; }
    bool reserved8(std::string) override { return true; }
    bool reserved9(std::string, std::string, int) override { return true; }
    int uploadedCount() override;
    bool reserved11() override { return true; }
    bool download(std::string remotePath, std::string localPath, int jobId) override;
    bool rename(std::string oldPath, std::string newPath, int isDir) override;
    bool reserved14() override { return true; }
    bool reserved15(std::string) override;
    bool reserved16(std::string) override { return true; }
    bool reserved17(std::string) override { return true; }
    std::list<NxFile> *uploadedList(std::string) override;
    void changeDir(std::string) override {}
    bool reserved20(std::string) override { return true; }
    int reserved21(int, int) override { return 111; }
    int stopTransfer(int) override { return 222; }

    virtual bool deleteFile(QString path);
    virtual void listDir(QString path);
    virtual bool deleteDir(QString path);

    bool makeDir(QString path);
    bool upload(std::string localPath, std::string remotePath, int jobId);
    // Starts a task-editor listing off the calling thread; the task view gets it when it ends.
    void listTaskDir(QString path);
    void addUploadedName(std::string remotePath, int isDir);

    // Browsers register here; a view that goes away is taken out by forgetView
    // (the destructor of NxMediaListView calls it).
    void setMediaView(NxMediaListView *view);
    void setTaskMediaView(NxMediaListView *view);
    NxMediaListView *mediaView() const;
    NxMediaListView *taskMediaView() const;
    static void forgetView(NxMediaListView *view);

    void setTransferView(QObject *view);
    QObject *transferView() const;

    // Last listings handed to the views.
    QList<NxMediaFile_t> mediaList() const;
    QList<NxMediaFile_t> taskMediaList() const;

private:
    static void onMediaListDone(QList<NxMediaFile_t> *list);
    static void onTaskListDone(QList<NxMediaFile_t> *list);

    // Guards the view pointers; held while a listing thread hands a listing to
    // a view, so the view cannot go away during the hand-over (a copy and a
    // queued signal, nothing that waits).
    mutable QRecursiveMutex mViewMutex;
    NxMediaListView *mMediaView = nullptr;
    NxMediaListView *mTaskMediaView = nullptr;
    QPointer<QObject> mTransferView;
    bool mFlag = true;
};

// The process-wide front of the file client; results 0 success, -1 failure.
class NxFtpManage
{
public:
    static NxFtpManage *instance();
    NxCFtpClient *getClient();

    int downloadFile(std::string remotePath, std::string localPath, int jobId);
    int uploadFile(std::string localPath, std::string remotePath, int jobId);
    int deleteFile(QString path);
    int deleteDir(QString path);
    int makeDir(QString path);
    int rename(std::string oldPath, std::string newPath, int isDir);
    void listMediaDir(QString path);
    void listTaskMediaDir(QString path);
    void changeDir(std::string path);
    int stopTransfer(int jobId);

private:
    NxFtpManage();

    std::string mHost;
    std::string mUser;
    std::string mPassword;
    [[maybe_unused]] int mPort = 0;     // kept with the connection data; nothing reads it
    int mState = 1;         // 3 after an operation ended in an exception
    NxCFtpClient *mClient;
};
