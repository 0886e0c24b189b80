#include "ui/system/NxSystemSettingForm.h"

#include "ui_fSystemSettingForm.h"

#include "core/NxManageCenter.h"
#include "core/NxProcessSettings.h"
#include "core/NxStringUtil.h"
#include "model/devices/NxViewCtrCenter.h"
#include "model/services/NxBackupPaths.h"
#include "model/services/NxFileProtocol.h"
#include "model/services/NxServerConfigManage.h"
#include "model/services/NxServerConfigMgr.h"
#include "model/services/NxServerParam.h"
#include "model/services/TcpSocketClient.h"
#include "ui/base/NxListVisit.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxRecordEdit.h"
#include "ui/base/NxUnanswered.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>

#include <cstdio>

namespace {

const char kDefaultTitle[] = "管理中心";
const char kTipTitle[] = "提示";
const char kSetText[] = "[已设置]";
const char kUnsetText[] = "[未设置]";
const int kMinVadSeconds = 300;
const int kMaxPassword = 6;
const qint64 kMaxRestore = 1073741824;
const int kRestoreNameBytes = 128;
// A file-service name travels in 128-byte and a path in 256-byte fields (with the final NUL).
const int kNameField = 128;
const int kPathField = 256;

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// The MD5 of a file in lower-case hexadecimal, read in pieces; false when it cannot be read.
bool md5OfFile(const QString& path, QByteArray* hex)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!hash.addData(&file))
        return false;
    *hex = hash.result().toHex();
    return true;
}

// The leading decimal number of a text, read as atoi reads it (blanks, a sign, digits); 0 when
// there is none. Very long numbers stop growing instead of overflowing.
qint64 leadingNumber(const QString& text)
{
    int i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        negative = text[i++] == QLatin1Char('-');
    qint64 value = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        if (value < 1000000000000LL)
            value = value * 10 + (text[i].unicode() - '0');
    }
    return negative ? -value : value;
}

// A password the server takes: 1 to 6 ASCII letters or digits.
bool validPassword(const QString& text)
{
    if (text.isEmpty() || text.size() > kMaxPassword)
        return false;
    for (const QChar c : text) {
        const bool letterOrDigit = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        if (!letterOrDigit)
            return false;
    }
    return true;
}

// A field's name in a question: its label without the closing colon.
QString labelName(const QLabel* label)
{
    QString text = label->text();
    if (text.endsWith(QChar(0xFF1A)) || text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text;
}

// Address and port of an "ip:port" value; false when it holds no ":".
bool splitAddress(const std::string& value, QString* ip, QString* port)
{
    const QStringList parts = QString::fromLocal8Bit(value.c_str()).split(QLatin1Char(':'));
    if (parts.size() < 2)
        return false;
    *ip = parts[0];
    *port = parts[1];
    return true;
}

// The value of parameter `type` in the cached list; false when the list holds none.
bool heldParameter(int type, QString* value)
{
    bool held = false;
    for (const NxServerParam& p : NxServerConfigMgr::instance()->parameterListCopy()) {
        if (p.type == type) {
            held = true;
            *value = QString::fromLocal8Bit(p.value.c_str());
        }
    }
    return held;
}

// The CSeq of the newest parameter list asked so far, -1 for none.
int newestListCSeq()
{
    NxViewCtrCenter* view = NxViewCtrCenter::instance();
    NxManageCenter* centre = view ? view->manageCenter() : nullptr;
    return centre ? centre->newestCSeq(NxServerConfigCode::GetParameters) : -1;
}

} // namespace

NxSystemSettingForm::NxSystemSettingForm()
    : QWidget(nullptr)
    , ui(new Ui::settingSystemSetForm)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("NxSystemSettingForm"));

    NxServerConfigMgr* cache = NxServerConfigMgr::instance();
    connect(ui->fRecordButton, &QPushButton::clicked, this, &NxSystemSettingForm::slot_setRecordServerBtnClick);
    connect(cache, &NxServerConfigMgr::gotServerList, this, &NxSystemSettingForm::slot_gotServerConfig);
    connect(cache, &NxServerConfigMgr::gotBackupMd5, this, &NxSystemSettingForm::slot_gotBackupMd5);
    connect(cache, &NxServerConfigMgr::downloadFinish, this, &NxSystemSettingForm::slot_downlaodFinish);
    connect(cache, &NxServerConfigMgr::uploadFinish, this, &NxSystemSettingForm::slot_uplaodFinish);
    connect(cache, &NxServerConfigMgr::changeAnswered, this, &NxSystemSettingForm::slot_changeAnswered);
    connect(ui->fTalkLogButton, &QPushButton::clicked, this, &NxSystemSettingForm::slot_setLogServerBtnClick);
    connect(ui->fUserPassButton, &QPushButton::clicked, this, &NxSystemSettingForm::slot_setPasswordBtnClick);
    connect(ui->fVadpushButton, &QPushButton::clicked, this, &NxSystemSettingForm::slot_setVadPttBtnClick);
    connect(ui->fVadgroupBox, &QGroupBox::toggled, this, [this](bool on) {
        if (!on)
            showHeldVad();
    });
    connect(ui->fRestoreDirBtn, &QPushButton::clicked, this, &NxSystemSettingForm::slot_uploadRestoreDirClicked);
    connect(ui->fBackupDirBtn, &QPushButton::clicked, this, &NxSystemSettingForm::slot_backupDownloadDirClicked);
    connect(ui->fRestoreStartBtn, &QPushButton::clicked, this, &NxSystemSettingForm::slot_uploadRestoreStartClicked);
    connect(ui->fBackupStartBtn, &QPushButton::clicked, this, &NxSystemSettingForm::slot_backupDownloadStartClicked);
    connect(ui->fSaveTileBtn, &QPushButton::clicked, this, &NxSystemSettingForm::slot_saveTitleClicked);
    connect(TcpSocketClient::instance(), &TcpSocketClient::updateProgressIndicator, this,
            &NxSystemSettingForm::slot_transferProgress);

    // The masked password field takes every key typed, so nothing is dropped or cut unseen; the
    // set button refuses, with a message, a password that validPassword does not pass.
    ui->fBackupStartBtn->setEnabled(false);
    ui->fRestoreStartBtn->setEnabled(false);
    ui->fBackupLe->setEnabled(false);
    ui->fRestoreLe->setEnabled(false);
    ui->fServerBackupGb->hide();
    m_title = u(kDefaultTitle);
    ui->fTitleLe->setText(m_title);
    ui->fTalkLogGb->hide();
    ui->fRecordServerGb->hide();

    // Asked once the event loop runs, so whoever builds the page has connected its signals
    // before the list arrives. Without a server link (the main window built alone) nothing is asked.
    if (NxViewCtrCenter::instance())
        QTimer::singleShot(0, this, [] { NxServerConfigMgr::instance()->requestSystemParameter(); });
    // The server tells no console of another's parameter change: the page reads them again
    // each time the operator comes to it.
    // The read runs aside, so the window keeps its clicks while the link waits.
    nxOnVisit(this, [this] {
        if (NxViewCtrCenter::instance())
            m_visitRead.run(this, [] { return NxServerConfigMgr::instance()->requestSystemParameter(); }, {});
    });
}

NxSystemSettingForm::~NxSystemSettingForm() = default;

void NxSystemSettingForm::settingButtonEnable(bool)
{
}

void NxSystemSettingForm::setting_btn_click()
{
}

bool NxSystemSettingForm::checkResult(int result, QGroupBox* group)
{
    if (result == 0)
        return true;
    if (result != NxUnanswered::NoAnswer) {
        NxModal::message(tr("Setting Error!"), 1, u(kTipTitle));
        return false;
    }
    // The server may have taken the change: the group closes, so a click sends nothing again
    // until the operator opens it, and its fields get the server's values from the list read
    // again (a ticked group keeps what was typed).
    NxUnanswered::tellChange();
    if (group)
        group->setChecked(false);
    NxServerConfigMgr::instance()->requestSystemParameter();
    return false;
}

bool NxSystemSettingForm::listOlderThanChange(int type) const
{
    const int listCSeq = NxServerConfigMgr::instance()->parameterListCSeq();
    return listCSeq >= 0 && m_changeSentAfter.contains(type) && listCSeq <= m_changeSentAfter.value(type);
}

NxEdit::Read NxSystemSettingForm::heldParts(int type, bool parts, std::size_t count, std::vector<QString>& out) const
{
    // A list asked before this console's last change of the parameter shows the value that
    // change replaced: what the console holds is what it sent.
    if (listOlderThanChange(type))
        return NxEdit::Unread;
    QString value;
    if (!heldParameter(type, &value)) {
        // A list that holds other parameters but not this one says the server holds none: its
        // value is empty, as the page shows it. No list at all is no read.
        if (NxServerConfigMgr::instance()->parameterListCopy().empty())
            return NxEdit::Unread;
        out.assign(count, QString());
        return NxEdit::Holds;
    }
    const QStringList split = value.split(QLatin1Char(':'));
    if (parts && split.size() < 2)
        return NxEdit::Unread;
    out.assign(count, QString());
    for (std::size_t i = 0; i < count; ++i)
        out[i] = parts ? split.value(int(i)) : value;
    return NxEdit::Holds;
}

int NxSystemSettingForm::sendMerged(int type, bool parts, std::vector<ChangedField>& fields,
                                    const std::vector<QLineEdit*>& edits, QGroupBox* group,
                                    const std::function<int(const std::vector<QString>&)>& send)
{
    using Values = std::vector<QString>;
    Values base;
    Values mine;
    for (const ChangedField& f : fields) {
        base.push_back(f.base);
        mine.push_back(f.value);
    }
    const std::size_t count = fields.size();
    NxRecordEdit<Values> edit(base);
    for (std::size_t i = 0; i < count; ++i) {
        edit.fieldBy(
            fields[i].label, [i](const Values& v) { return v.at(i); }, [i](Values& v, const QString& x) { v[i] = x; },
            [](const QString& x) { return x; });
    }
    edit.setCurrent([this, type, parts, count](Values& out) { return heldParts(type, parts, count, out); });
    // The server tells no console of another's change: the parameters are read again, and
    // only a list that came in answer is the server's record.
    edit.setReadAgain([this, type, parts, count](Values& out) {
        NxServerConfigMgr* cache = NxServerConfigMgr::instance();
        const int before = cache->parameterListCSeq();
        if (cache->requestSystemParameter() != 0 || cache->parameterListCSeq() == before)
            return NxEdit::Unread;
        return heldParts(type, parts, count, out);
    });
    int result = kNothingSent;
    edit.setSend([this, &send, &result, type](Values& sent, int*) {
        result = send(sent);
        if (result == 0 || result == NxUnanswered::NoAnswer)
            m_changeSentAfter.insert(type, newestListCSeq());
        return result;
    });
    edit.setRefusedText(tr("Setting Error!"));
    // The server may have taken the change: the group closes, so a click sends nothing again
    // until the operator opens it, and its fields get the server's values from the list read
    // again (a ticked group keeps what was typed).
    edit.setReread([group] {
        if (group)
            group->setChecked(false);
        NxServerConfigMgr::instance()->requestSystemParameter();
    });
    edit.opened(base);
    if (!edit.act([&mine](Values& v) { v = mine; }))
        return result;
    const Values& sent = edit.sent();
    for (std::size_t i = 0; i < count && i < sent.size(); ++i) {
        fields[i].value = sent[i];
        if (i < edits.size() && edits[i] && edits[i]->text() != sent[i])
            edits[i]->setText(sent[i]);
    }
    return 0;
}

void NxSystemSettingForm::slot_gotServerConfig()
{
    bool named = false;
    NxServerConfigMgr* cache = NxServerConfigMgr::instance();
    // A list asked before a change of a parameter was sent is older than that change: it shows
    // the value the change replaced, which must not come back on the page.
    if (listOlderThanChange(NxServerParam::SystemName))
        named = true;
    for (const NxServerParam& p : cache->parameterListCopy()) {
        QString ip;
        QString port;
        if (listOlderThanChange(p.type))
            continue;
        switch (p.type) {
        case NxServerParam::RecordServer:
            if (splitAddress(p.value, &ip, &port)) {
                if (!ui->fRecordServerGb->isChecked()) {
                    ui->fTbRecordIp->setText(ip);
                    ui->fTbRecordPort->setText(port);
                    ui->kRecordNoteLabel->setText(u(kSetText));
                    m_recordIpBase = ip;
                    m_recordPortBase = port;
                }
                TcpSocketClient::instance()->setRecordServer(ip, g_recordDownPort);
            }
            break;
        case NxServerParam::TalkLogServer:
            if (splitAddress(p.value, &ip, &port) && !ui->fTalkLogGb->isChecked()) {
                ui->fTbLogIp->setText(ip);
                ui->fTbLogPort->setText(port);
                ui->kTalkLogNoteLabel->setText(u(kSetText));
                m_logIpBase = ip;
                m_logPortBase = port;
            }
            break;
        case NxServerParam::VadPttTimeOut:
            m_heldVad = QString::fromLocal8Bit(p.value.c_str());
            m_vadHeld = true;
            if (!ui->fVadgroupBox->isChecked())
                showHeldVad();
            break;
        case NxServerParam::SystemName:
            named = true;
            m_title = QString::fromLocal8Bit(p.value.c_str());
            m_systemName = m_title;
            if (!ui->fTitleNameGb->isChecked()) {
                ui->fTitleLe->setText(m_title);
                m_nameBase = m_title;
            }
            emit sendTitleString(m_title);
            break;
        default:
            break;
        }
    }
    if (!named) {
        m_title = u(kDefaultTitle);
        emit showTitleString(m_title);
        if (!ui->fTitleNameGb->isChecked()) {
            ui->fTitleLe->setText(m_title);
            m_nameBase = m_title;
        }
    }
}

void NxSystemSettingForm::slot_setRecordServerBtnClick()
{
    if (ui->fRecordServerGb->isChecked()) {
        std::vector<ChangedField> fields{{labelName(ui->label_14), m_recordIpBase, ui->fTbRecordIp->text()},
                                         {labelName(ui->label_12), m_recordPortBase, ui->fTbRecordPort->text()}};
        // Refused: the typed address stays in its open group, so the next click sends it again;
        // the mark says it is not set.
        const int result = sendMerged(NxServerParam::RecordServer, true, fields, {ui->fTbRecordIp, ui->fTbRecordPort},
                                      ui->fRecordServerGb, [](const std::vector<QString>& v) {
                                          const QString text = v[0] + QLatin1Char(':') + v[1];
                                          return NxServerConfigMgr::instance()->sendSetRequest(
                                              text.toLocal8Bit().toStdString(), 176);
                                      });
        if (result != 0) {
            if (result != NxUnanswered::NoAnswer && result != kNothingSent)
                ui->kRecordNoteLabel->setText(u(kUnsetText));
            return;
        }
        const QString ip = fields[0].value;
        m_recordIpBase = ip;
        m_recordPortBase = fields[1].value;
        TcpSocketClient::instance()->setRecordServer(ip, g_recordDownPort);
        ui->kRecordNoteLabel->setText(u(kSetText));
    }
    ui->fRecordServerGb->setChecked(false);
}

void NxSystemSettingForm::slot_setLogServerBtnClick()
{
    if (ui->fTalkLogGb->isChecked()) {
        std::vector<ChangedField> fields{{labelName(ui->label_15), m_logIpBase, ui->fTbLogIp->text()},
                                         {labelName(ui->label_16), m_logPortBase, ui->fTbLogPort->text()}};
        // Refused: as for the recording server, the open group keeps what was typed.
        const int result = sendMerged(NxServerParam::TalkLogServer, true, fields, {ui->fTbLogIp, ui->fTbLogPort},
                                      ui->fTalkLogGb, [](const std::vector<QString>& v) {
                                          const QString text = v[0] + QLatin1Char(':') + v[1];
                                          return NxServerConfigMgr::instance()->sendSetRequest(
                                              text.toLocal8Bit().toStdString(), 179);
                                      });
        if (result != 0) {
            if (result != NxUnanswered::NoAnswer && result != kNothingSent)
                ui->kTalkLogNoteLabel->setText(u(kUnsetText));
            return;
        }
        m_logIpBase = fields[0].value;
        m_logPortBase = fields[1].value;
        ui->kTalkLogNoteLabel->setText(u(kSetText));
    }
    ui->fTalkLogGb->setChecked(false);
}

void NxSystemSettingForm::slot_setPasswordBtnClick()
{
    if (ui->fUserPassGb->isChecked()) {
        // Refused here or by the server: the typed password stays in its open group, so the
        // operator sees it was not taken and the next click sends it again.
        const QString password = ui->fPassLe->text();
        if (password.isEmpty()) {
            NxModal::message(u("密码不能为空！"), 1, u(kTipTitle));
            return;
        }
        if (!validPassword(password)) {
            NxModal::message(tr("The new password must be 1 to 6 letters or digits!"), 1, u(kTipTitle));
            return;
        }
        m_unanswered.remove(NxServerConfigCode::SetAdminPassword);
        const int result = NxServerConfigMgr::instance()->sendSetRequest(password.toLocal8Bit().toStdString(), 180);
        if (result == NxUnanswered::NoAnswer) {
            // Nothing on the screen shows the password: the operator is told that it is not
            // known whether it changed and keeps what was typed for a second try. The late
            // answer is told when it comes (slot_changeAnswered); only a digest of the password
            // is kept to recognise the field still holding it then.
            m_unanswered.insert(NxServerConfigCode::SetAdminPassword);
            m_sentPasswordHash = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256);
            NxUnanswered::tellUnknown();
            return;
        }
        if (!checkResult(result, ui->fUserPassGb))
            return;
    }
    ui->fPassLe->clear();
    ui->fUserPassGb->setChecked(false);
}

void NxSystemSettingForm::slot_setVadPttBtnClick()
{
    if (!ui->fVadgroupBox->isChecked())
        return;
    // Refused here or by the server: the typed value stays in its open group, so the next click
    // sends it again, and the mark says it is not set. It says set once the server took a value.
    qint64 value = leadingNumber(ui->fVadlineEdit->text());
    if (value < kMinVadSeconds) {
        NxModal::message(u("超时时间必须大于或者等于300秒"), 1, u(kTipTitle));
        ui->fVadlabel->setText(u(kUnsetText));
        return;
    }
    // The number as typed, digits only: "300s" goes out as 300.
    std::vector<ChangedField> fields{{ui->fVadgroupBox->title(), m_vadBase, QString::number(value)}};
    // A wait that ran out closes the group, which shows the held value until the list read
    // again brings the server's.
    const int result = sendMerged(NxServerParam::VadPttTimeOut, false, fields, {}, ui->fVadgroupBox,
                                  [](const std::vector<QString>& v) {
                                      return NxServerConfigMgr::instance()->setVadPttTimeOut(
                                          QByteArray::number(leadingNumber(v[0])).toStdString());
                                  });
    if (result != 0) {
        if (result != NxUnanswered::NoAnswer && result != kNothingSent)
            ui->fVadlabel->setText(u(kUnsetText));
        return;
    }
    if (fields[0].value != QString::number(value)) {
        // The server's value, which the operator left alone; shown as the server holds it.
        ui->fVadlineEdit->setText(fields[0].value);
        value = leadingNumber(fields[0].value);
    }
    m_heldVad = QString::number(value);
    m_vadHeld = true;
    ui->fVadlabel->setText(u(kSetText));
    ui->fVadgroupBox->setChecked(false);
}

void NxSystemSettingForm::showHeldVad()
{
    m_vadBase = m_heldVad;
    ui->fVadlineEdit->setText(m_heldVad);
    ui->fVadlabel->setText(u(m_vadHeld ? kSetText : kUnsetText));
}

void NxSystemSettingForm::slot_saveTitleClicked()
{
    const QString name = ui->fTitleLe->text();
    if (name.isEmpty()) {
        NxModal::message(u("请输入名称！"), 1, u(kTipTitle));
        return;
    }
    // The name as the server holds it, as the other parameters are sent; the field shows it.
    std::vector<ChangedField> fields{{ui->fTitleNameGb->title(), m_nameBase, name}};
    // Refused or a question cancelled: the typed name stays in its open group, so the next click
    // sends it again.
    const int result = sendMerged(NxServerParam::SystemName, false, fields, {ui->fTitleLe}, ui->fTitleNameGb,
                                  [](const std::vector<QString>& v) {
                                      return NxServerConfigMgr::instance()->sendSetRequest(
                                          v[0].toLocal8Bit().toStdString(), 173);
                                  });
    if (result != 0)
        return;
    const QString sent = fields[0].value;
    // The name becomes the title (and config.ini's Setting/Title) only once the server has it.
    ui->fTitleLe->setText(sent);
    ui->fTitleNameGb->setChecked(false);
    m_title = sent;
    m_systemName = sent;
    m_nameBase = sent;
    emit sendTitleString(sent);
}

void NxSystemSettingForm::slot_backupDownloadDirClicked()
{
    const QString folder = NxModal::existingDirectory(nullptr, u("文件保存"), QString());
    if (folder.isEmpty())
        return;
    ui->fBackupLe->setText(folder);
    ui->fBackupStartBtn->setEnabled(true);
}

void NxSystemSettingForm::slot_backupDownloadStartClicked()
{
    ui->fBackupStartBtn->setEnabled(false);
    if (ui->fBackupLe->text().isEmpty() || m_backupRunning)
        return;
    const QString name = QStringLiteral("Kvo_") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))
        + QStringLiteral(".backup");
    m_backupFolder = ui->fBackupLe->text();
    // The answer may be handled while the request still waits, so the page expects it first.
    m_backupAsked = true;
    m_unanswered.remove(NxServerConfigCode::Backup);
    const int result = NxServerConfigMgr::instance()->sendSetRequest(name.toLocal8Bit().toStdString(), 181);
    // A wait that ran out: the server may be making the backup, and its late answer starts the
    // download as a prompt one would (a late refusal is told); the request is not sent again.
    if (result == NxUnanswered::NoAnswer) {
        if (m_backupAsked)
            m_unanswered.insert(NxServerConfigCode::Backup);
        NxUnanswered::tellUnknown();
        return;
    }
    if (result != 0) {
        m_backupAsked = false;
        NxModal::message(u("数据备份失败！"), 1, u(kTipTitle));
    }
}

void NxSystemSettingForm::backupFailed(const QString& text)
{
    m_backupRunning = false;
    if (!m_backupLocalPath.isEmpty())
        QFile::remove(QString::fromLocal8Bit(m_backupLocalPath));
    NxModal::message(text, 1, u(kTipTitle));
}

void NxSystemSettingForm::slot_gotBackupMd5()
{
    if (!m_backupAsked)
        return;
    m_backupAsked = false;
    m_unanswered.remove(NxServerConfigCode::Backup);
    const NxServerParam answer = NxServerConfigMgr::instance()->backupAnswerCopy();
    const QString name = QString::fromLocal8Bit(answer.name.c_str());
    // The name comes from the server: only a plain file name may name the local copy.
    if (NxFileProtocol::safeLeafName(name) != name || name.isEmpty()) {
        qWarning() << "backup refused, unusable file name from the server" << name;
        NxModal::message(u("文件名包含非法字符！"), 1, u(kTipTitle));
        return;
    }
    const QString remote = QString::fromLatin1(NxBackupPaths::kBackupDir) + QLatin1Char('/') + name;
    // Fetched under a hidden name in the chosen folder; it gets its own name after the check.
    const QString staged = NxFileProtocol::safeLocalPath(m_backupFolder, QLatin1Char('.') + name + QLatin1String(".part"));
    const QString target = NxFileProtocol::safeLocalPath(m_backupFolder, name);
    if (name.toLocal8Bit().size() >= kNameField || remote.toLocal8Bit().size() >= kPathField
        || staged.toLocal8Bit().size() >= kPathField || target.toLocal8Bit().size() >= kPathField) {
        NxModal::message(u("文件名称超长！"), 1, u(kTipTitle));
        return;
    }
    m_backupName = name;
    m_backupMd5 = QString::fromLatin1(answer.value.c_str());
    m_backupLocalPath = staged.toLocal8Bit();
    QFile::remove(staged);
    m_backupRunning = true;
    TcpSocketClient::instance()->addDownloadTask(remote, staged, kBackupJobId);
}

void NxSystemSettingForm::slot_transferProgress(int id, qint64 bytes, int status)
{
    if (id == kBackupJobId && m_backupRunning) {
        const QFileInfo staged(QString::fromLocal8Bit(m_backupLocalPath));
        if (status == -1) {
            backupFailed(u("备份文件下载失败！"));
        } else if (status == 0 && staged.exists() && staged.size() == bytes) {
            // The download is written under a temporary name and appears only when complete.
            m_backupRunning = false;
            emit NxServerConfigMgr::instance()->downloadFinish();
        }
    } else if (id == kRestoreJobId && m_restoreRunning) {
        if (status == -1) {
            m_restoreRunning = false;
            NxModal::message(u("数据恢复失败！"), 1, u(kTipTitle));
        } else if (status == 0 && bytes == m_restoreSize) {
            m_restoreRunning = false;
            emit NxServerConfigMgr::instance()->uploadFinish();
        }
    }
}

void NxSystemSettingForm::slot_downlaodFinish()
{
    const QString staged = QString::fromLocal8Bit(m_backupLocalPath);
    if (staged.isEmpty() || !QFileInfo::exists(staged))
        return;
    QByteArray md5;
    if (!md5OfFile(staged, &md5)) {
        backupFailed(u("备份文件下载失败！"));
        return;
    }
    std::printf("md5-des %s.\n", md5.constData());
    std::printf("md5-download %s.\n", m_backupMd5.toLatin1().constData());
    std::fflush(stdout);
    if (QString::fromLatin1(md5).compare(m_backupMd5, Qt::CaseInsensitive) != 0) {
        backupFailed(u("Md5校验失败！"));
        return;
    }
    const QString target = NxFileProtocol::safeLocalPath(m_backupFolder, m_backupName);
    // An existing file of that name is kept; the copy then fails and says so.
    if (QFileInfo::exists(target) || !QFile::rename(staged, target)) {
        backupFailed(m_backupName + u("保存失败！"));
        return;
    }
    m_backupLocalPath.clear();
    NxModal::message(m_backupName + u("下载完成！"), 1, u("备份提示"));
}

void NxSystemSettingForm::slot_uploadRestoreDirClicked()
{
    const QString path = NxModal::openFileName(this, u("文件选择"), QStringLiteral("./"), tr("Backup Files (*.backup)"));
    if (path.isEmpty())
        return;
    ui->fRestoreLe->setText(path);
    ui->fRestoreStartBtn->setEnabled(true);
}

void NxSystemSettingForm::slot_uploadRestoreStartClicked()
{
    const QString path = ui->fRestoreLe->text();
    if (path.isEmpty() || m_restoreRunning)
        return;
    m_restoreFileName = QFileInfo(path).fileName().toLocal8Bit();
    if (m_restoreFileName.size() > kRestoreNameBytes) {
        NxModal::message(u("文件名称超长！"), 1, u(kTipTitle));
        return;
    }
    if (!isValidFileName(m_restoreFileName.toStdString())) {
        NxModal::message(u("文件名包含非法字符！"), 1, u(kTipTitle));
        return;
    }
    const qint64 size = QFileInfo(path).size();
    if (size > kMaxRestore) {
        NxModal::message(QStringLiteral("%1\n%2").arg(path, u("文件大于1024MB，禁止上传！")), 1, u(kTipTitle));
        return;
    }
    QByteArray md5;
    if (!md5OfFile(path, &md5)) {
        NxModal::message(u("数据恢复失败！"), 1, u(kTipTitle));
        return;
    }
    m_restoreMd5 = md5;
    std::printf("upload %s.\n", m_restoreMd5.constData());
    std::fflush(stdout);
    m_restoreSize = size;
    m_restoreRunning = true;
    const QString remote = QString::fromLatin1(NxBackupPaths::kRecoveryDir) + QLatin1Char('/')
        + QString::fromLocal8Bit(m_restoreFileName);
    TcpSocketClient::instance()->addUploadTask(path, remote, kRestoreJobId);
}

void NxSystemSettingForm::slot_uplaodFinish()
{
    m_unanswered.remove(NxServerConfigCode::Recovery);
    const int result = NxServerConfigMgr::instance()->sendRecoveryRequest(m_restoreFileName.toStdString(),
                                                                          m_restoreMd5.toStdString(), 182);
    // A wait that ran out: the server may be restoring; the restore is not offered again for
    // this file unless its late answer refuses it.
    if (result == NxUnanswered::NoAnswer) {
        ui->fRestoreStartBtn->setEnabled(false);
        m_unanswered.insert(NxServerConfigCode::Recovery);
        NxUnanswered::tellUnknown();
        return;
    }
    if (result != 0) {
        NxModal::message(u("数据恢复失败！"), 1, u(kTipTitle));
        return;
    }
    ui->fRestoreStartBtn->setEnabled(false);
    NxModal::message(u("数据恢复完成！"), 4, u(kTipTitle));
}

void NxSystemSettingForm::slot_changeAnswered(int code, int result, bool superseded)
{
    // Only the answer to a request whose wait ran out, and no newer request of its code was sent
    // since, is told here; a prompt answer was told by the request's own result.
    if (superseded || !m_unanswered.remove(code))
        return;
    switch (code) {
    case NxServerConfigCode::SetAdminPassword: {
        const bool stillTyped =
            QCryptographicHash::hash(ui->fPassLe->text().toUtf8(), QCryptographicHash::Sha256) == m_sentPasswordHash;
        m_sentPasswordHash.clear();
        if (result == 0) {
            // No page shows the password, so its change is confirmed; the field is emptied as
            // after a prompt answer unless the operator typed another since.
            if (stillTyped) {
                ui->fPassLe->clear();
                ui->fUserPassGb->setChecked(false);
            }
            NxModal::message(tr("The administrator password was changed."), 1, u(kTipTitle));
        } else {
            NxModal::message(tr("The server refused the new administrator password: the password was not changed."), 1,
                             u(kTipTitle));
        }
        break;
    }
    case NxServerConfigCode::Backup:
        // Only a refusal comes here; the backup answer starts the download.
        m_backupAsked = false;
        NxModal::message(u("数据备份失败！"), 1, u(kTipTitle));
        break;
    case NxServerConfigCode::Recovery:
        if (result == 0) {
            NxModal::message(u("数据恢复完成！"), 4, u(kTipTitle));
        } else {
            ui->fRestoreStartBtn->setEnabled(!ui->fRestoreLe->text().isEmpty());
            NxModal::message(u("数据恢复失败！"), 1, u(kTipTitle));
        }
        break;
    default:
        break;
    }
}
