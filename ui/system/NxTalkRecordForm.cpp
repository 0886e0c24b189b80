/*
 * Lists talk recordings and downloads the one whose last cell is double-clicked. Log manager
 * signals and paging buttons pass through thin slots into the base class, and addRecordRow keeps
 * each record's id in column 0. slot_cellDoubleClicked reads that id back, finds the record, asks
 * for a folder and hands the file to the transfer worker. Progress returns through a
 * TcpSocketClient signal and reaches its notice by file name, the key set on the notice before the
 * transfer is asked for.
 */
#include "ui/system/NxTalkRecordForm.h"

#include "core/NxConfigValue.h"
#include "core/NxStringUtil.h"
#include "model/services/NxFtpClient.h"
#include "model/services/NxLogDatabase.h"
#include "model/services/NxServiceLogMgr.h"
#include "model/services/TcpSocketClient.h"
#include <QDialog> // MsgTips.h holds a QPointer<QDialog>

#include "ui/base/MsgTips.h"
#include "ui/base/NxModal.h"
#include "ui/system/NxLocalTarget.h"
#include "ui/system/NxLogText.h"

#include "ui_fLogInfoForm.h"

#include <QSettings>
#include <QTableWidgetItem>

namespace {

const NxLogPageKind pageKind = {6, 7, 0, "录音主机", &getTalkLogCount, &getTalkLogPage,
                                &NxServiceLogMgr::getTalkRecordList};
// Serves both as the cell text of a record without a file and as the mark slot_cellDoubleClicked
// tests, so both places must use this constant.
const char* const noRecordText = "------";
const int doneNoticeMs = 4000;

} // namespace

NxTalkRecordForm::NxTalkRecordForm(QWidget* parent)
    : NxLogPageBase(parent, pageKind)
{
    setObjectName(QStringLiteral("NxTalkRecordForm"));
    setupTable(tr("Record List"), {tr("Begin Time"), tr("End Time"), tr("Caller Code"), tr("Caller Name"),
                                   tr("Called Code"), tr("Called Name"), tr("Type"), tr("Content"),
                                   tr("Download")});
    // The form is shared with the log pages; this page connects no slot to its log download
    // button, so the button is hidden.
    ui->fLogDownloadBt->hide();
    connect(m_logMgr, &NxServiceLogMgr::gotTalkRecordSize, this, &NxTalkRecordForm::slot_getRecordSize);
    connect(m_logMgr, &NxServiceLogMgr::gotTalkRecordList, this, &NxTalkRecordForm::slot_showRecordList);
    connect(ui->fPrevious, &QPushButton::clicked, this, &NxTalkRecordForm::slot_previousClicked);
    connect(ui->fNext, &QPushButton::clicked, this, &NxTalkRecordForm::slot_nextClicked);
    connect(ui->fRefreshButton, &QPushButton::clicked, this, &NxTalkRecordForm::slot_refreshClicked);
    connect(ui->fTableWidget, &QTableWidget::cellDoubleClicked, this, &NxTalkRecordForm::slot_cellDoubleClicked);
    connect(TcpSocketClient::instance(), &TcpSocketClient::updateRecordDownloadMsgTip, this,
            &NxTalkRecordForm::slot_updateRecordDownloadMsgTip);
    // Comes after the connections above, so that a size or list signal it gives rise to finds its
    // slot connected.
    setupSource();
    // The notices belong to the parent the main window gives (the page itself is re-parented
    // into the page stack); a page made without parent keeps them on itself.
    m_tips.reset(new MsgTipsGroup(parent ? parent : this, 250, 65, 25, 80, 65));
}

NxTalkRecordForm::~NxTalkRecordForm() = default;

void NxTalkRecordForm::slot_showRecordList()
{
    showLogList();
}

void NxTalkRecordForm::slot_getRecordSize(qint64 size)
{
    setLogSize(size);
}

void NxTalkRecordForm::slot_previousClicked()
{
    previousPage();
}

void NxTalkRecordForm::slot_nextClicked()
{
    nextPage();
}

void NxTalkRecordForm::slot_refreshClicked()
{
    refreshLogs();
}

void NxTalkRecordForm::set_refresh_btn_enable()
{
    enableRefresh();
}

void NxTalkRecordForm::addRecordRow(const NxLogRecord& record)
{
    const int row = appendRow();
    // The begin-time cell also carries the record id, which slot_cellDoubleClicked reads from
    // column 0 to find the recording. Without it a row could not be traced back to its file.
    setItem(nxLogTimeText(record.date).toLocal8Bit().constData(), row, 0, record.id);
    setCell(row, 1, nxLogTimeText(record.endTime));
    setCell(row, 2, QString::number(record.callerId));
    setItem(record.callerName.c_str(), row, 3, 0);
    setCell(row, 4, QString::number(record.calledId));
    setItem(record.calledName.c_str(), row, 5, 0);
    setCell(row, 6, nxRecordTypeText(nxLogTypeNumber(record.type)));
    setItem(record.content.c_str(), row, 7, 0);
    ui->fTableWidget->setItem(row, 8, new QTableWidgetItem(record.recordFile.empty()
                                                               ? QString::fromLatin1(noRecordText)
                                                               : QStringLiteral("双击下载")));
}

// The second position is counted in the text that already holds the first break. With 30
// characters a third is 10: the breaks go in at 12 and 29, giving lines of 12, 16 and 2
// characters. With 3 characters both positions are cut back to the end by qMin; QString::insert
// past the end would pad the text with spaces.
QString NxTalkRecordForm::noticeText(const QString& message)
{
    QString text = message;
    const int third = text.size() / 3;
    text.insert(qMin(third + 2, text.size()), QLatin1Char('\n'));
    text.insert(qMin(2 * third + 9, text.size()), QLatin1Char('\n'));
    return text;
}

void NxTalkRecordForm::slot_cellDoubleClicked(int row, int col)
{
    if (col != 8)
        return;
    const QTableWidgetItem* cell = ui->fTableWidget->item(row, 8);
    if (!cell || cell->text() == QLatin1String(noRecordText)) {
        NxModal::message(QStringLiteral("录音文件不存在！"));
        return;
    }
    const int id = itemId(row, 0);
    NxLogRecord record;
    bool found = false;
    // In database mode the record is looked up among the rows on show; otherwise the log manager
    // is asked for it by id.
    if (databaseMode()) {
        for (const NxLogRecord& r : shownRows()) {
            if (r.id == id) {
                record = r;
                found = true;
                break;
            }
        }
    } else {
        found = m_logMgr->findTalkRecord(id, record);
    }
    if (!found)
        return;
    const QString fileName = QString::fromUtf8(fileNameOf(record.recordFile).c_str());
    // The name becomes a local file in the chosen folder: a path without a last component, or
    // one naming the folder itself or its parent, is not a recording.
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String("..")) {
        NxModal::message(QStringLiteral("录音文件不存在！"));
        return;
    }

    QSettings settings(QStringLiteral("config.ini"), QSettings::IniFormat);
    const QString last = settings.value(QStringLiteral("MediaLastFilePath")).toString();
    // The remembered place may be the file of the media page's last upload: the chooser opens on
    // a folder.
    const QString dir = NxModal::existingDirectory(nullptr, tr("save file"), NxLocalTarget::folderToOpen(last));
    if (dir.isEmpty())
        return;
    // Through the line-preserving store, which writes only a changed value: QSettings would
    // rewrite the operator's whole file.
    NxConfigValue::write(QStringLiteral("MediaLastFilePath"), dir);

    // The progress signal names a download only by its file name, so two recordings of the same
    // name cannot run side by side, even into different folders.
    if (m_tips->findTips(fileName)) {
        NxModal::message(QStringLiteral("录音文件下载中，请等待任务完成！"));
        return;
    }
    // The local encoding may not hold every character of the name, so mayReplace is asked about
    // the path after conversion, the same bytes that downloadFile receives.
    const QByteArray local = dir.toLocal8Bit() + '/' + fileName.toLocal8Bit();
    if (!NxLocalTarget::mayReplace(QString::fromLocal8Bit(local)))
        return;
    // A notice is taken only once the folder and the replacement are settled, so backing out
    // earlier leaves no notice keyed to this file.
    MsgTips* tip = m_tips->freeTips();
    if (!tip) {
        NxModal::message(QStringLiteral("下载任务已满，请等待之前的任务结束。"));
        return;
    }
    // The key has to be set before the request: the failure branch below finds the notice by it,
    // as later progress does.
    tip->setKey(fileName);
    if (NxFtpManage::instance()->downloadFile(record.recordFile, local.toStdString(), record.id) != 0) {
        // Nothing was queued, so no progress will come: report the failure at once.
        slot_updateRecordDownloadMsgTip(fileName, 0, -1);
        return;
    }
    tip->setText(noticeText(QStringLiteral("录音文件 ") + fileName + QStringLiteral(" 下载中... [0%]")));
    tip->showTips(-1);
}

// Status 0 is progress, 1 is completion and any other value a failure. A running download is shown
// with -1, an ended one with doneNoticeMs, four seconds. A name without a notice is ignored.
void NxTalkRecordForm::slot_updateRecordDownloadMsgTip(QString filename, int percent, int status)
{
    // m_tips is created last in the constructor, after this slot is connected, hence the null
    // test.
    MsgTips* tip = m_tips ? m_tips->findTips(filename) : nullptr;
    if (!tip)
        return;
    if (status == 0) {
        tip->setText(noticeText(QStringLiteral("录音文件 ") + filename + QStringLiteral(" 下载中... [")
                                + QString::number(percent) + QStringLiteral("%]")));
        tip->showTips(-1);
    } else if (status == 1) {
        tip->setText(noticeText(QStringLiteral("录音文件 ") + filename + QStringLiteral(" 下载完成！ [100%]")));
        tip->showTips(doneNoticeMs);
    } else {
        tip->setState(2);
        tip->setText(noticeText(QStringLiteral("录音文件 ") + filename + QStringLiteral(" 下载失败！ [")
                                + QString::number(percent) + QStringLiteral("%]")));
        tip->showTips(doneNoticeMs);
    }
}
