#pragma once

#include "model/services/NxMediaFile.h"
#include "ui/base/NxSlicedFill.h"
#include "ui/base/NxTerBaseCtr.h"

#include <QByteArray>
#include <QIcon>
#include <QObject>
#include <QString>

class QTableWidget;

// A folder browser of the server's media library over one table: learns the root from the file
// client, lists a folder through it, draws the listing (".." outside the root, folders first as
// the service sorts them), moves into a folder or back up on a double click, and shows the file
// client's error reports.
//
// A folder becomes the current one only when its listing arrives: until then the table keeps
// the rows of the folder the browser is in, so an action on a row never meets a same-named entry
// of another folder. Listings of any other folder (a late one, one for an upload elsewhere) are
// dropped. The screen registers the browser with the file client; the destructor takes it out.
// A long listing is drawn in slices (NxSlicedFill), so the window stays usable while it fills.
class NxMediaViewCtrl : public QObject, public NxTerBaseCtr, public NxMediaListView
{
    Q_OBJECT

public:
    explicit NxMediaViewCtrl(QTableWidget* table);
    ~NxMediaViewCtrl() override;

    virtual void listCurrentDir(QString path);
    virtual void changeDir(const char* name);
    virtual int addMediaFileRow(NxMediaFile_t* entry, int row);

    void openMediaRoot();
    // root + "/" + current directory + "/" + name, cleaned.
    QString getRemotePath(QString name) const;
    // The same from the byte-form root, as local 8-bit text.
    std::string getDownloadRemotePath(std::string name) const;
    bool isFileRow(int row);
    // True when the listing of the folder shown holds an entry (file or folder) of this name, as
    // the service sent it; also for rows a long listing has not drawn yet.
    bool holdsName(const QString& name) const;
    QString mediaRoot() const { return m_root; }
    // The folder shown, relative to the root: empty at the root, else "/a/b".
    QString currentDir() const { return m_currentDir; }
    // Always "."; the media page shows it after its up and radio slots.
    const QByteArray& dotText() const { return m_dotText; }

    // The box of a change about the file or folder `name` whose answer did not come in time.
    static QString unansweredText(const QString& name);

    // Called by the file client (on the thread that made the listing) with its own list: the
    // browser takes a copy at once and sends that to the GUI thread.
    void emitDirListFinished(QList<NxMediaFile_t>* list) override;

    void setGeometry(const QRect&) override {}
    QWidget* widget() override { return nullptr; }
    QTableWidget* tableWidget() override { return m_table; }
    void updateRow(int, int) override {}

signals:
    // A listing: a copy of the entries, the folder it lists, and false when the service gave no
    // usable list (the entries then belong to an earlier listing).
    void getDirListFinished(NxMediaFileList list, QString dir, bool fresh);
    // The current directory as shown ("/" at the root).
    void updateMediaPath(QString path);

public slots:
    virtual void mediaTableDClicked();
    virtual void mediaTableClicked();
    void showMediaTable(NxMediaFileList list, QString dir, bool fresh);
    void slot_updateCurrentPathList();
    void slot_setMediaRoot(QString root);
    // Shows the message of a failed request; with the service's reason, that text stands where
    // the network error would. A change whose answer did not come in time (unanswered) is no
    // failure: the service may have made it, so the folder is listed again and the operator hears
    // that no answer came in time about that file or folder.
    void slot_ftpError(int code, QString path, int status, QString reason = QString(), bool unanswered = false);

protected:
    // Full cleaned server path of a folder relative to the root.
    QString fullPath(const QString& relativeDir) const;
    // Moves to the folder relative to the root once its listing arrives.
    void enterDir(const QString& relativeDir, const QString& listPath);
    // Clears the table and draws the listing, a slice at a time.
    void drawListing(const NxMediaFileList& list);
    // Clears the table; a fill that runs ends.
    void clearRows();
    void setRowIcon(int row);

    QTableWidget* m_table;
    QByteArray m_rootBytes;
    QString m_root;
    QByteArray m_dotText;
    QString m_currentDir;
    QString m_pendingDir;       // folder asked for, not yet listed
    bool m_hasPending = false;
    QByteArray m_separatorBytes;
    QString m_separator;
    QByteArray m_fileIconName;
    QByteArray m_folderIconName;
    QIcon m_fileIcon;
    QIcon m_folderIcon;
    // The listing the rows are drawn from; kept until the next one is drawn (freeing 100,000
    // entries as the last slice ends would hold the window for more than a frame).
    NxMediaFileList m_drawing;
    NxSlicedFill m_slices;
};

// The browser of the task editors: lists on a thread of the file client beside its worker (an
// upload in the queue does not hold it up; nothing waits on the GUI thread) and shows two
// columns, name and size.
class NxTaskMediaListViewCtrl : public NxMediaViewCtrl
{
    Q_OBJECT

public:
    explicit NxTaskMediaListViewCtrl(QTableWidget* table);
    ~NxTaskMediaListViewCtrl() override;

    void listCurrentDir(QString path) override;
    int addMediaFileRow(NxMediaFile_t* entry, int row) override;
};
