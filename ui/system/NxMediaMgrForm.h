#pragma once

#include "ui/base/NxTerBaseCtr.h"

#include <QScopedPointer>
#include <QString>
#include <QWidget>

class NxDownAndUploadViewCtr;
class NxMediaViewCtrl;
class NxTransferTableCtrl;
class QPoint;
class QTableWidget;
class QTableWidgetItem;

namespace Ui { class MediaMgrForm; }

// The media library page: browses the server's library, uploads MP3 files (converted and tagged
// first), downloads files into a chosen folder, creates, renames and deletes files and folders,
// and shows the transfer queue. Building it aims the file client at the server the operator
// logged in to (port 8906, the file service; the record-download port is for talk recordings
// only) and starts the client's worker.
class NxMediaMgrForm : public QWidget, public NxAdvancedCtr
{
    Q_OBJECT
public:
    NxMediaMgrForm();
    ~NxMediaMgrForm() override;

    QWidget* widget() override;
    QTableWidget* tableWidget() override;
    void updateRow(int row, int id) override;
    void setGeometry(const QRect& rect) override;

    NxMediaViewCtrl* mediaView() const { return m_mediaView; }
    NxDownAndUploadViewCtr* transferQueue() const { return m_queue; }

    // A name cut for the file service: everything from the last "." goes; a file's name then
    // ends in ".mp3" (song.wav and song give song.mp3, a.b.c gives a.b.mp3; a.b.c as a folder a.b).
    static QString cutName(const QString& name, bool isDir);

private slots:
    void slot_uploadClicked();
    void slot_downloadClicked();
    void upDirClicked();
    void newDirClicked();
    void delMediaClicked();
    void renameClicked();
    void mediaRadioClicked();
    void tabChange(int index);
    void copyClicked();
    void cutClicked();
    void pasteClicked();
    void showMediaMenu(QPoint pos);
    void slot_ItemEnter(QTableWidgetItem* item);
    void slot_showMediaPath(QString path);

private:
    // True, after saying so, when the folder shown holds an entry of this name.
    bool refuseTakenName(const QString& name);
    // True when an upload that takes this name on the server replaces nothing known, or when
    // the operator agreed to replace it.
    bool mayUploadAs(const QString& serverName);

    QScopedPointer<Ui::MediaMgrForm> ui;
    NxMediaViewCtrl* m_mediaView;
    NxTransferTableCtrl* m_transferTable;
    NxDownAndUploadViewCtr* m_queue;
    QString m_uploadFilter;
};
