#pragma once

#include "ui/base/NxEdit.h"
#include "ui/base/NxListVisit.h"

#include <QByteArray>
#include <QHash>
#include <QScopedPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QGroupBox;
class QLineEdit;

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
    void slot_changeAnswered(int code, int result, bool superseded);

private:
    // One field of a parameter change: its name in a conflict question, the value it showed
    // from the server (the base), and the operator's value, which becomes the value to send.
    struct ChangedField
    {
        QString label;
        QString base;
        QString value;
    };

    // Sends the operator's fields of parameter `type` (an "ip:port" value part by part when
    // `parts`) through the edit path (docs/edits.md): merged over the value the server holds as
    // a list read again shows it, a field both changed asked. The values sent (or, when the
    // server holds them already and nothing is sent, its values) go into `fields` and the
    // edits. send(values) is the request; its result comes back (0 also when nothing had to be
    // sent); kNothingSent when nothing was sent (a question declined). A refusal is told; a
    // wait that ran out is told, `group` is unticked and the list read again.
    int sendMerged(int type, bool parts, std::vector<ChangedField>& fields, const std::vector<QLineEdit*>& edits,
                   QGroupBox* group, const std::function<int(const std::vector<QString>&)>& send);
    // Tells the result of a change: nothing for 0, "Setting Error!" for a refusal; for a wait
    // that ran out the no-answer text, after which the change's group (null: none) is unticked and
    // the parameters are read again, so that the fields show what the server holds. True for 0.
    bool checkResult(int result, QGroupBox* group);
    static const int kNothingSent = -2;
    // Whether the cached parameter list was asked before this console's last change of `type`,
    // and so shows the value that change replaced.
    bool listOlderThanChange(int type) const;
    // The parts of parameter `type` in the cached list (the "ip:port" value split when
    // `parts`): Holds when the list holds it in that form and is not older than this console's
    // last change of it; else Unread, with `out` left as it was.
    NxEdit::Read heldParts(int type, bool parts, std::size_t count, std::vector<QString>& out) const;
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
    // The server's values the fields showed last, the bases of a change's merge.
    QString m_vadBase;
    QString m_nameBase;
    QString m_recordIpBase;
    QString m_recordPortBase;
    QString m_logIpBase;
    QString m_logPortBase;
    // The change codes whose last request's wait ran out and whose answer has not come.
    QSet<int> m_unanswered;
    // Per parameter type: the newest list asked when a change of it was last sent. A list
    // answered to that ask or an older one shows the value before the change.
    QHash<int, int> m_changeSentAfter;
    // The visit's read of the parameters, off the GUI thread.
    NxAsideAsk m_visitRead;
    QByteArray m_sentPasswordHash;  // SHA-256 of the password of an unanswered change
    bool m_vadHeld = false;         // the server has sent or taken one
    bool m_backupAsked = false;
    bool m_backupRunning = false;
    bool m_restoreRunning = false;
    qint64 m_restoreSize = 0;
};
