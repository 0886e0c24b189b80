#pragma once

#include <QByteArray>
#include <QScopedPointer>
#include <QString>
#include <QWidget>

class QGroupBox;

namespace Ui { class settingSystemSetForm; }

// System-parameter page: record and talk-log servers (hidden), administrator password, silence
// time-out and system name, each in a group the operator ticks to unlock; and the backup and
// restore group (hidden), whose files move over the file service.
//
// systemName() is the name last received from the server (empty until then). A received name is
// reported through sendTitleString, which the main window shows and stores; the default
// "管理中心" of a list without one is only shown (showTitleString), never stored.
class NxSystemSettingForm : public QWidget
{
    Q_OBJECT
public:
    NxSystemSettingForm();
    ~NxSystemSettingForm() override;

    QString systemName() const { return m_systemName; }
    QString title() const { return m_title; }

    // Job ids of the backup and restore transfers in the file client's progress signal.
    static const int kBackupJobId = -181;
    static const int kRestoreJobId = -182;

signals:
    void sendTitleString(QString name);
    void showTitleString(QString name);

private slots:
    void settingButtonEnable(bool flag);
    void setting_btn_click();
    void slot_setRecordServerBtnClick();
    void slot_gotServerConfig();
    void slot_gotBackupMd5();
    void slot_downlaodFinish();
    void slot_uplaodFinish();
    void slot_setLogServerBtnClick();
    void slot_setPasswordBtnClick();
    void slot_setVadPttBtnClick();
    void slot_uploadRestoreDirClicked();
    void slot_backupDownloadDirClicked();
    void slot_uploadRestoreStartClicked();
    void slot_backupDownloadStartClicked();
    void slot_saveTitleClicked();
    void slot_transferProgress(int id, qint64 bytes, int status);

private:
    // Tells the result of a change: nothing for 0, "Setting Error!" for a refusal, and for a wait
    // that ran out the no-answer text, after which the parameters are read again so that the
    // fields show what the server holds. Returns the result.
    int tellResult(int result);
    // tellResult, and after a wait that ran out the change's group is unticked (null: none).
    // True for 0.
    bool checkResult(int result, QGroupBox* group);
    void backupFailed(const QString& text);
    // The silence time-out the server holds, and its mark: shown on loading and whenever its
    // group is unticked, so a refused value never stays beside a mark of the held one.
    void showHeldVad();

    QScopedPointer<Ui::settingSystemSetForm> ui;
    QByteArray m_backupLocalPath;   // the backup as fetched, before its check
    QByteArray m_restoreMd5;
    QByteArray m_restoreFileName;
    QString m_title;
    QString m_systemName;
    QString m_backupName;           // file name of the backup being fetched
    QString m_backupMd5;            // its MD5 as the server gave it
    QString m_backupFolder;         // the folder chosen when the backup was asked for
    QString m_heldVad;              // the silence time-out the server holds
    bool m_vadHeld = false;         // the server has sent or taken one
    bool m_backupAsked = false;
    bool m_backupRunning = false;
    bool m_restoreRunning = false;
    qint64 m_restoreSize = 0;
};
