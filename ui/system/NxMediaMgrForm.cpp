#include "ui/system/NxMediaMgrForm.h"

#include "ui_fMediaMgrForm.h"

#include "core/NxConfigValue.h"
#include "core/NxLoginConfig.h"
#include "core/NxStringUtil.h"
#include "model/services/NxDownAndUploadViewCtr.h"
#include "model/services/NxFileProtocol.h"
#include "model/services/NxFtpClient.h"
#include "model/services/NxTransferJob.h"
#include "model/services/TcpSocketClient.h"
#include "ui/base/BaseSetNameDialog.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxPeerText.h"
#include "ui/base/NxTableHelper.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/base/NxUnanswered.h"
#include "ui/base/NxMediaViewCtrl.h"
#include "ui/system/NxLocalTarget.h"
#include "ui/system/NxTransferTableCtrl.h"

#include <QCursor>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QSettings>
#include <QTextDocument>
#include <QToolTip>

#include <vector>

namespace {

const int kIdRole = 256;
const qint64 kMaxUpload = 1073741824;   // 1 GiB; exactly that is accepted
// The transfer job keeps its name in 128 bytes and each path in 256 (with the final NUL).
const int kNameField = int(sizeof(NxTransferJob().name));
const int kPathField = int(sizeof(NxTransferJob().srcPath));
// The last place of an upload or download: an ungrouped key of config.ini.
const char kLastPathKey[] = "MediaLastFilePath";

QString lastPath()
{
    return QSettings(QStringLiteral("config.ini"), QSettings::IniFormat).value(QLatin1String(kLastPathKey)).toString();
}

void storeLastPath(const QString& path)
{
    NxConfigValue::write(QLatin1String(kLastPathKey), path);
}

QString longNameText()
{
    return QString::fromUtf8("文件名称超长！");
}

// The ten characters an upload name may not hold, in the order the message lists them.
const QString kUploadForbidden = QStringLiteral("/\\:*?\"<>|'");

bool fitsField(const QByteArray& text, int field)
{
    return text.size() < field;
}

QString uploadForbiddenText()
{
    QStringList chars;
    for (QChar c : kUploadForbidden)
        chars << QString(c);
    return QString::fromUtf8("媒体文件名不能包含下列任何字符：") + QStringLiteral("\r\n\r\n")
        + QString(11, QLatin1Char(' ')) + chars.join(QLatin1Char(' '));
}

bool holdsAny(const QString& text, const QString& chars)
{
    for (QChar c : chars) {
        if (text.contains(c))
            return true;
    }
    return false;
}

} // namespace

NxMediaMgrForm::NxMediaMgrForm()
    : QWidget(nullptr)
    , ui(new Ui::MediaMgrForm)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("NxMediaMgrForm"));

    m_mediaView = new NxMediaViewCtrl(ui->fMediaTableWidget);
    connect(m_mediaView, &NxMediaViewCtrl::updateMediaPath, this, &NxMediaMgrForm::slot_showMediaPath);
    NxFtpManage::instance()->getClient()->setMediaView(m_mediaView);

    m_transferTable = new NxTransferTableCtrl(ui->fUpOrDownTableWidget);
    m_queue = new NxDownAndUploadViewCtr(m_transferTable);
    m_transferTable->connectQueue(m_queue);

    connect(ui->fUploadBtn, &QPushButton::clicked, this, &NxMediaMgrForm::slot_uploadClicked);
    connect(ui->fDownloadBtn, &QPushButton::clicked, this, &NxMediaMgrForm::slot_downloadClicked);
    connect(ui->fUpDirMediaBtn, &QPushButton::clicked, this, &NxMediaMgrForm::upDirClicked);
    connect(ui->fNewDirBtn, &QPushButton::clicked, this, &NxMediaMgrForm::newDirClicked);
    connect(ui->fDelBtn, &QPushButton::clicked, this, &NxMediaMgrForm::delMediaClicked);
    connect(ui->fRenameBtn, &QPushButton::clicked, this, &NxMediaMgrForm::renameClicked);
    connect(ui->fCopyBtn, &QPushButton::clicked, this, &NxMediaMgrForm::copyClicked);
    connect(ui->fCutBtn, &QPushButton::clicked, this, &NxMediaMgrForm::cutClicked);
    connect(ui->fPasteBtn, &QPushButton::clicked, this, &NxMediaMgrForm::pasteClicked);

    ui->fMediaEdit->setEnabled(false);
    ui->fCopyBtn->hide();
    ui->fCutBtn->hide();
    ui->fPasteBtn->hide();
    ui->fUpDirMediaBtn->hide();

    TcpSocketClient* client = TcpSocketClient::instance();
    connect(client, &TcpSocketClient::updateProgressIndicator, m_queue, &NxDownAndUploadViewCtr::slot_progressIndicator);
    // Without a login (the main window built alone) there is no server to aim at: nothing is sent.
    if (NxLoginConfig* login = NxLoginConfig::instance()) {
        client->setServer(QString::fromStdString(login->serverIp()), TcpSocketClient::mediaPort());
        client->start();
        client->requestFileRoot();
    }

    m_uploadFilter = tr("Audio Files (*.mp3)");

    ui->fUpOrDownTableWidget->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui->fMediaTableWidget->setMouseTracking(true);
    connect(ui->fMediaTableWidget, &QTableWidget::itemEntered, this, &NxMediaMgrForm::slot_ItemEnter);
}

NxMediaMgrForm::~NxMediaMgrForm()
{
    delete m_mediaView;
    delete m_queue;
    delete m_transferTable;
}

QWidget* NxMediaMgrForm::widget()
{
    return this;
}

QTableWidget* NxMediaMgrForm::tableWidget()
{
    return ui->fMediaTableWidget;
}

void NxMediaMgrForm::updateRow(int, int)
{
}

void NxMediaMgrForm::setGeometry(const QRect&)
{
}

QString NxMediaMgrForm::cutName(const QString& name, bool isDir)
{
    QString cut = name;
    const int dot = cut.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        cut.truncate(dot);
    if (isDir)
        return cut;
    const int mp3 = cut.indexOf(QLatin1String(".mp3"));
    if (mp3 >= 0)
        cut.truncate(mp3);
    return cut + QLatin1String(".mp3");
}

// Until the file service has named the media root, a target path would name no folder of the
// library: uploads and new folders wait for it (the table is empty until then as well).
static bool rootKnown(const NxMediaViewCtrl* view)
{
    return view->mediaRoot() != QLatin1String(".");
}

bool NxMediaMgrForm::refuseTakenName(const QString& name)
{
    // The service refuses a name its folder holds; said here, the dialog keeps the typed text.
    if (!m_mediaView->holdsName(name))
        return false;
    NxModal::message(tr("%1 already exists.").arg(name), 1, NxTipsInfo::tipsText());
    return true;
}

void NxMediaMgrForm::slot_uploadClicked()
{
    if (!rootKnown(m_mediaView))
        return;
    const QString last = lastPath();
    QStringList paths = NxModal::openFileNames(this, QString::fromUtf8("文件上传"), last, m_uploadFilter);
    if (paths.isEmpty())
        return;
    if (paths.first() != last)
        storeLastPath(paths.first());

    while (!paths.isEmpty()) {
        const QString path = paths.takeFirst();
        const int slash = path.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            break;
        const QString name = path.mid(slash + 1);
        const QString remote = m_mediaView->getRemotePath(name);
        const QByteArray nameBytes = name.toLocal8Bit();
        const QByteArray localBytes = path.toLocal8Bit();
        const QByteArray remoteBytes = remote.toLocal8Bit();
        // Measured in bytes against the fields of the transfer job: refused whole, never cut.
        // (A name over 256 characters is always over its 128-byte field.)
        if (!fitsField(nameBytes, kNameField) || !fitsField(localBytes, kPathField) || !fitsField(remoteBytes, kPathField)) {
            NxModal::message(longNameText(), 1, QString::fromUtf8("提示"));
            continue;
        }
        if (holdsAny(name, kUploadForbidden)) {
            NxModal::message(uploadForbiddenText(), 1, QString::fromUtf8("提示"));
            continue;
        }
        const qint64 size = QFileInfo(path).size();
        if (size > kMaxUpload) {
            NxModal::message(QStringLiteral("%1\n%2").arg(path, QString::fromUtf8("文件大于1024MB，禁止上传！")), 1,
                             QString::fromUtf8("提示"));
            continue;
        }
        // The service would replace an entry of the name the encoded file takes there: asked about
        // first, and No leaves that file out.
        if (!mayUploadAs(NxDownAndUploadViewCtr::uploadedName(name)))
            continue;
        if (m_queue->addUploadJob(nameBytes.constData(), localBytes.constData(), remoteBytes.constData(), size) != 0)
            NxModal::message(QString::fromUtf8("上传文件出错！"), 1, QString::fromUtf8("提示"));
    }
}

bool NxMediaMgrForm::mayUploadAs(const QString& serverName)
{
    // What the name would replace: an entry the folder shown lists, or an upload of the queue not
    // ended yet that goes to the same server path (an earlier file of the same choice among them:
    // each is queued before the next is looked at). Yes to a queued one lets both go, in their
    // order, so the server keeps the later file: the replacement the operator agreed to.
    const bool taken = m_mediaView->holdsName(serverName)
        || m_queue->uploadQueuedTo(m_mediaView->getRemotePath(serverName));
    return !taken || NxLocalTarget::askReplace(serverName);
}

void NxMediaMgrForm::slot_downloadClicked()
{
    QTableWidget* table = ui->fMediaTableWidget;
    const QList<QTableWidgetItem*> selected = table->selectedItems();
    if (selected.isEmpty())
        return;
    // The names, sizes and server paths are taken before the chooser runs: no item lives across
    // it, and a listing that moves the browser meanwhile does not move the chosen files.
    struct Chosen
    {
        QString name;
        qint64 size;
        QByteArray remote;
    };
    std::vector<Chosen> files;
    for (int i = selected.size() - 1; i >= 0; --i) {
        QTableWidgetItem* item = selected.at(i);
        if (item->column() != 0 || item->data(kIdRole).toInt() != 0)
            continue;
        const QTableWidgetItem* sizeItem = table->item(item->row(), 3);
        // The server's own name, not the form the cell shows.
        const QString name = NxPeerText::sourceText(item);
        files.push_back({name, sizeItem ? sizeItem->data(kIdRole).toLongLong() : 0,
                         QByteArray::fromStdString(
                             m_mediaView->getDownloadRemotePath(name.toLocal8Bit().toStdString()))});
    }

    const QString last = lastPath();
    // The remembered place may be the file of the last upload: the chooser opens on a folder.
    const QString folder = NxModal::existingDirectory(nullptr, tr("save file"), NxLocalTarget::folderToOpen(last));
    if (folder.isEmpty())
        return;
    if (folder != last)
        storeLastPath(folder);

    for (const Chosen& f : files) {
        // The name comes from the file service: only a plain last component may name the local
        // file, so nothing is written outside the chosen folder.
        const QString leaf = NxFileProtocol::safeLeafName(f.name);
        if (leaf.isEmpty() || leaf != f.name) {
            qWarning() << "download refused, unusable name from the file service" << f.name;
            NxModal::message(QString::fromUtf8("文件名包含非法字符！"), 1, QString::fromUtf8("提示"));
            continue;
        }
        const QByteArray name = leaf.toLocal8Bit();
        const QByteArray local = NxFileProtocol::safeLocalPath(folder, leaf).toLocal8Bit();
        const QByteArray& remote = f.remote;
        if (!fitsField(name, kNameField) || !fitsField(local, kPathField) || !fitsField(remote, kPathField)) {
            NxModal::message(longNameText(), 1, QString::fromUtf8("提示"));
            continue;
        }
        if (!NxLocalTarget::mayReplace(QString::fromLocal8Bit(local)))
            continue;
        if (m_queue->addDownloadJob(name.constData(), remote.constData(), local.constData(), f.size) != 0)
            qWarning() << "download could not be queued" << leaf;
    }
}

void NxMediaMgrForm::upDirClicked()
{
    m_mediaView->listCurrentDir(m_mediaView->mediaRoot());
    ui->fMediaEdit->setText(QString::fromLatin1(m_mediaView->dotText()));
}

void NxMediaMgrForm::newDirClicked()
{
    if (!rootKnown(m_mediaView))
        return;
    BaseSetNameDialog dialog;
    dialog.setTitle(tr("New Dir"));
    // Checked and sent from inside the dialog, so a refused name stays there to be corrected.
    dialog.setCommit([&] {
        const QString name = cutName(QString::fromLocal8Bit(dialog.getName()), true);
        // A name the service cannot take as a folder ("" after the cut, ".", "..", a separator)
        // is refused here instead of making the path name another folder.
        if (!isValidFileName(name.toLocal8Bit().toStdString())) {
            NxModal::message(NxTipsInfo::illegalNameText(), 1, NxTipsInfo::tipsText());
            return false;
        }
        if (refuseTakenName(name))
            return false;
        NxFtpManage::instance()->makeDir(m_mediaView->getRemotePath(name));
        return true;
    });
    NxModal::exec(dialog);
}

void NxMediaMgrForm::renameClicked()
{
    QTableWidget* table = ui->fMediaTableWidget;
    // A redraw or the focus may leave a current row that nobody chose; only a selected row counts.
    const int row = NxTableHelper::selectedCurrentRow(table);
    if (row < 0)
        return;
    const QString oldName = NxPeerText::sourceText(table->item(row, 0));
    if (oldName == QLatin1String(".."))
        return;
    const bool isDir = table->item(row, 0)->data(kIdRole).toInt() != 0;
    // The chosen row's folder is taken before the dialog runs: a listing that moves the browser
    // meanwhile must not make the rename name a same-named entry of another folder.
    const QString folder = m_mediaView->getRemotePath(QString());

    BaseSetNameDialog dialog;
    const QByteArray oldBytes = oldName.toLocal8Bit();
    dialog.setName(oldBytes.constData());
    // The service answers on the file client's worker thread. The dialog waits for that answer
    // with the typed name in its event loop: it closes once the service took the name and stays
    // open after a refusal, whose reason the media view has shown (ftpError) just before. After
    // an answer that did not come in time the media view has listed the folder again, and every
    // later OK first looks at the listing: the unanswered name standing where the name it
    // replaced is gone makes it the entry's name. The dialog closes when the entry's name is the
    // name typed now; otherwise that name is sent, from the entry's name as it stands.
    bool sent = false;
    bool waiting = false;
    // The entry's name on the service as far as the answers and listings tell.
    QString current = oldName;
    QString sentFromLeaf;
    QString sentLeaf;
    QString sentOld;
    QString sentNew;
    // The last rename whose answer did not come, until a listing shows it made.
    QString lateFromLeaf;
    QString lateLeaf;
    connect(TcpSocketClient::instance(), &TcpSocketClient::renameFinished, &dialog,
            [&](const QString& from, const QString& to, int result) {
                if (!waiting || from != sentOld || to != sentNew)
                    return;
                waiting = false;
                dialog.setWaiting(false);
                if (result == NxUnanswered::NoAnswer) {
                    lateFromLeaf = sentFromLeaf;
                    lateLeaf = sentLeaf;
                } else if (result == 0) {
                    current = sentLeaf;
                    dialog.done(QDialog::Accepted);
                }
            });
    const auto listedHere = [&](const QString& name) {
        return m_mediaView->getRemotePath(QString()) == folder && m_mediaView->holdsName(name);
    };
    // Checked and sent from inside the dialog, so a refused name stays there to be corrected.
    dialog.setCommit([&] {
        const QString typed = QString::fromLocal8Bit(dialog.getName());
        const QString newName = cutName(typed, isDir);
        // The typed name may hold none of the eleven characters, and the cut one must still be a
        // name.
        if (holdsAny(typed, kUploadForbidden + QLatin1Char('&'))
            || !isValidFileName(newName.toLocal8Bit().toStdString())) {
            NxModal::message(NxTipsInfo::illegalNameText(), 1, NxTipsInfo::tipsText());
            return false;
        }
        if (!lateLeaf.isEmpty() && listedHere(lateLeaf) && !listedHere(lateFromLeaf)) {
            current = lateLeaf;
            lateLeaf.clear();
        }
        // What stands holds what is typed now (also the entry's own name): nothing to send.
        if (newName == current)
            return true;
        // The listing tells only about the folder it shows: a browser that moved meanwhile
        // leaves the question to the service.
        if (m_mediaView->getRemotePath(QString()) == folder && refuseTakenName(newName))
            return false;
        const std::string from = QDir::cleanPath(folder + QLatin1Char('/') + current).toLocal8Bit().toStdString();
        const std::string to = QDir::cleanPath(folder + QLatin1Char('/') + newName).toLocal8Bit().toStdString();
        if (NxFtpManage::instance()->rename(from, to, isDir ? 1 : 0) != 0) {
            m_mediaView->slot_ftpError(7, current, isDir ? 1 : 0);
            return false;
        }
        sent = true;
        // As the file client queues them, so its answer is found by the paths; it comes by
        // renameFinished while the dialog waits.
        sentOld = QString::fromStdString(from);
        sentNew = QString::fromStdString(to);
        sentFromLeaf = current;
        sentLeaf = newName;
        waiting = true;
        dialog.setWaiting(true);
        return false;
    });
    NxModal::exec(dialog);
    // Also after a cancel while the answer was awaited: the listing shows what the service did.
    if (sent)
        m_mediaView->slot_updateCurrentPathList();
}

void NxMediaMgrForm::delMediaClicked()
{
    QTableWidget* table = ui->fMediaTableWidget;
    // Nothing chosen, nothing to ask about.
    if (NxTableHelper::selectedCurrentRow(table) < 0)
        return;
    if (NxModal::message(NxTipsInfo::deleteMediaText(), 1, NxTipsInfo::tipsText()) != 1)
        return;
    struct Chosen
    {
        QString name;
        bool isDir;
    };
    // The names are taken after the question: a listing drawn while it was open changed the rows.
    std::vector<Chosen> chosen;
    const QList<QTableWidgetItem*> selected = table->selectedItems();
    for (int i = selected.size() - 1; i >= 0; --i) {
        QTableWidgetItem* item = selected.at(i);
        if (item->column() == 0)
            chosen.push_back({NxPeerText::sourceText(item), item->data(kIdRole).toInt() != 0});
    }
    for (const Chosen& c : chosen) {
        if (c.name == QLatin1String(".."))
            continue;
        const QString path = m_mediaView->getRemotePath(c.name);
        const int result = c.isDir ? NxFtpManage::instance()->deleteDir(path) : NxFtpManage::instance()->deleteFile(path);
        if (result != 0)
            NxModal::message(NxTipsInfo::deleteFailedText(), 1, NxTipsInfo::tipsText());
    }
    m_mediaView->slot_updateCurrentPathList();
}

void NxMediaMgrForm::mediaRadioClicked()
{
    m_mediaView->slot_setMediaRoot(QString::fromLocal8Bit(mediaRootPath()));
    m_mediaView->openMediaRoot();
    ui->fMediaEdit->setText(QString::fromLatin1(m_mediaView->dotText()));
}

void NxMediaMgrForm::tabChange(int index)
{
    if (index == 0)
        m_mediaView->changeDir(m_mediaView->dotText().constData());
}

void NxMediaMgrForm::copyClicked()
{
}

void NxMediaMgrForm::cutClicked()
{
}

void NxMediaMgrForm::pasteClicked()
{
}

void NxMediaMgrForm::showMediaMenu(QPoint)
{
}

void NxMediaMgrForm::slot_ItemEnter(QTableWidgetItem* item)
{
    if (item)
        QToolTip::showText(QCursor::pos(), Qt::convertFromPlainText(item->text(), Qt::WhiteSpaceNormal));
}

void NxMediaMgrForm::slot_showMediaPath(QString path)
{
    // Folder names come from the server: shown bounded and in their own order.
    ui->fMediaEdit->setText(NxPeerText::noticeText(path));
}
