#include "ui/base/NxMediaViewCtrl.h"

#include "core/NxStringUtil.h"
#include "model/services/NxFtpClient.h"
#include "model/services/TcpSocketClient.h"
#include "ui/base/NxModal.h"
#include "ui/base/NxPeerText.h"
#include "ui/base/NxTipsInfo.h"
#include "ui/base/NxUnanswered.h"

#include <QDir>
#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QStringList>
#include <QTableWidget>
#include <QTableWidgetItem>

namespace {

QString leafOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// Entries that name no file of the folder ("", ".", "..") are not drawn: a ".." from the
// service would pass for the browser's own way up.
bool isDrawable(const NxMediaFile_t& f)
{
    return !f.name.isEmpty() && f.name != QLatin1String(".") && f.name != QLatin1String("..");
}

struct ErrorText
{
    const char* title;
    const char* prefix;
    const char* suffix;
};

const char kFailed[] = "\n    失败。";
const char kRetry[] = "\n    失败。网络错误。请重试。";

// The message of a file-service failure; false for the codes that show nothing.
bool errorText(int code, int status, ErrorText* out)
{
    switch (code) {
    case 1: *out = {"错误", "获取目录媒体：\n    ", kRetry}; return true;
    case 2: *out = {"错误", "删除文件：\n    ", kRetry}; return true;
    case 3:
        *out = status == 1 ? ErrorText{"提示", "当前目录：\n    ", "\n    下面还有目录，请依次删除。"}
                           : ErrorText{"错误", "删除目录：\n    ", kRetry};
        return true;
    case 6: *out = {"错误", "创建文件夹：\n    ", kRetry}; return true;
    case 7:
        *out = status == 1 ? ErrorText{"错误", "重命名文件夹：\n    ", kRetry}
                           : ErrorText{"错误", "重命名文件：\n    ", kRetry};
        return true;
    default: return false;
    }
}

} // namespace

NxMediaViewCtrl::NxMediaViewCtrl(QTableWidget* table)
    : m_table(table)
    , m_rootBytes(mediaRootPath())
    , m_root(QStringLiteral("."))
    , m_dotText(".")
    , m_separatorBytes("/")
    , m_separator(QStringLiteral("/"))
    , m_fileIconName(":/images/file_mp3_24px.png")
    , m_folderIconName(":/images/folder_24px.png")
    , m_fileIcon(QString::fromLatin1(m_fileIconName))
    , m_folderIcon(QString::fromLatin1(m_folderIconName))
{
    qRegisterMetaType<NxMediaFileList>("NxMediaFileList");
    initTable();
    TcpSocketClient* client = TcpSocketClient::instance();
    connect(m_table, &QTableWidget::cellClicked, this, &NxMediaViewCtrl::mediaTableClicked);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &NxMediaViewCtrl::mediaTableDClicked);
    connect(client, &TcpSocketClient::socketUpdateMedia, this, &NxMediaViewCtrl::slot_updateCurrentPathList);
    connect(client, &TcpSocketClient::socketGetMediaPath, this, &NxMediaViewCtrl::slot_setMediaRoot);
    connect(client, &TcpSocketClient::ftpError, this, &NxMediaViewCtrl::slot_ftpError);
    // Queued also when a listing is made on this thread: the hand-over holds the file client's
    // locks, and drawing may show a box.
    connect(this, &NxMediaViewCtrl::getDirListFinished, this, &NxMediaViewCtrl::showMediaTable,
            Qt::QueuedConnection);
}

NxMediaViewCtrl::~NxMediaViewCtrl()
{
    // Out of the file client before any member goes: a delivery running on the worker ends
    // first, and none starts afterwards.
    NxCFtpClient::forgetView(this);
}

void NxMediaViewCtrl::emitDirListFinished(QList<NxMediaFile_t>* list)
{
    if (!list)
        return;
    const NxListingInfo info = TcpSocketClient::deliveredListing();
    NxMediaFileList copy;
    {
        QMutexLocker lock(&mediaListLock());
        copy = *list;
        copy.detach();
    }
    emit getDirListFinished(copy, info.dir, info.fresh);
}

QString NxMediaViewCtrl::fullPath(const QString& relativeDir) const
{
    return QDir::cleanPath(m_root + m_separator + relativeDir);
}

void NxMediaViewCtrl::listCurrentDir(QString path)
{
    NxFtpManage::instance()->listMediaDir(QDir::cleanPath(path));
}

void NxMediaViewCtrl::openMediaRoot()
{
    if (m_root == QLatin1String(".")) {
        const QString received = TcpSocketClient::instance()->getMediaRoot();
        if (!received.isEmpty()) {
            m_root = QDir::cleanPath(received);
            m_rootBytes = m_root.toLocal8Bit();
        }
    }
    // Without a root from the file service there is no library folder to list.
    if (m_root == QLatin1String(".")) {
        slot_ftpError(1, QString(), -1);
        return;
    }
    listCurrentDir(m_root);
}

QString NxMediaViewCtrl::getRemotePath(QString name) const
{
    return QDir::cleanPath(m_root + m_separator + m_currentDir + m_separator + name);
}

std::string NxMediaViewCtrl::getDownloadRemotePath(std::string name) const
{
    const QByteArray path = m_rootBytes + m_separatorBytes + m_currentDir.toLocal8Bit() + m_separatorBytes
        + QByteArray::fromStdString(name);
    return QDir::cleanPath(QString::fromLocal8Bit(path)).toLocal8Bit().toStdString();
}

bool NxMediaViewCtrl::holdsName(const QString& name) const
{
    for (const NxMediaFile_t& entry : m_drawing) {
        if (isDrawable(entry) && entry.name == name)
            return true;
    }
    return false;
}

bool NxMediaViewCtrl::isFileRow(int row)
{
    return m_table->item(row, 1) != nullptr;
}

void NxMediaViewCtrl::enterDir(const QString& relativeDir, const QString& listPath)
{
    m_pendingDir = relativeDir;
    m_hasPending = true;
    listCurrentDir(listPath);
}

void NxMediaViewCtrl::mediaTableDClicked()
{
    const int row = m_table->currentRow();
    if (row < 0 || !m_table->item(row, 0) || itemId(row, 0) == 0)
        return;
    const QString name = NxPeerText::sourceText(m_table->item(row, 0));
    if (name == QLatin1String("..")) {
        QStringList parts = m_currentDir.split(m_separator);
        parts.removeLast();
        const QString up = parts.join(m_separator);
        enterDir(up, m_root + up);
    } else {
        const QString down = m_currentDir + m_separator + name;
        enterDir(down, QDir::cleanPath(m_root + down));
    }
}

void NxMediaViewCtrl::mediaTableClicked()
{
}

void NxMediaViewCtrl::changeDir(const char* name)
{
    if (!name)
        return;
    if (name[0] == '.') {
        NxFtpManage::instance()->listMediaDir(QStringLiteral("."));
        return;
    }
    NxFtpManage::instance()->changeDir(
        QDir::cleanPath(QString::fromLocal8Bit(m_rootBytes + m_separatorBytes + name)).toLocal8Bit().toStdString());
}

void NxMediaViewCtrl::showMediaTable(NxMediaFileList list, QString dir, bool fresh)
{
    const QString listed = QDir::cleanPath(dir);
    const bool forPending = m_hasPending && listed == fullPath(m_pendingDir);
    const bool forCurrent = listed == fullPath(m_currentDir);
    if (!forPending && !forCurrent)
        return;
    if (!fresh) {
        // No usable list: the folder stays as it was, and the operator hears of it.
        if (forPending)
            m_hasPending = false;
        slot_ftpError(1, leafOf(listed), -1);
        return;
    }
    if (forPending) {
        m_currentDir = m_pendingDir;
        m_hasPending = false;
    }
    drawListing(list);
    if (forPending)
        emit updateMediaPath(m_currentDir.isEmpty() ? m_separator : m_currentDir);
}

void NxMediaViewCtrl::clearRows()
{
    m_slices.stop();
    m_drawing.clear();
    clearTable();
}

void NxMediaViewCtrl::drawListing(const NxMediaFileList& list)
{
    clearRows();
    // The way up comes first, so it is there while the rest of a long listing is drawn (the
    // first slice draws it before start() returns).
    const bool up = !m_currentDir.isEmpty();
    // The list is this thread's own copy (taken under the lock in emitDirListFinished): drawing
    // it holds no lock, so the worker can deliver the next listing meanwhile. The slices run on
    // this browser's timers, so none runs once it is gone; the next listing replaces the fill.
    m_drawing = list;
    m_slices.start(this, m_table, m_drawing.size() + (up ? 1 : 0), [this, up](int i) {
        if (up && i == 0) {
            NxMediaFile_t way;
            way.name = QStringLiteral("..");
            way.fileName = way.name;
            way.isDir = 1;
            way.size = QStringLiteral("-1");
            addMediaFileRow(&way, 0);
            return;
        }
        const NxMediaFile_t& entry = m_drawing.at(up ? i - 1 : i);
        if (!isDrawable(entry))
            return;
        NxMediaFile_t copy = entry;
        addMediaFileRow(&copy, m_table->rowCount());
    });
}

void NxMediaViewCtrl::setRowIcon(int row)
{
    if (QTableWidgetItem* item = m_table->item(row, 0))
        item->setIcon(itemId(row, 0) != 0 ? m_folderIcon : m_fileIcon);
}

int NxMediaViewCtrl::addMediaFileRow(NxMediaFile_t* entry, int row)
{
    if (!entry)
        return -1;
    m_table->insertRow(row);
    const bool isDir = entry->size.compare(QLatin1String("-1"), Qt::CaseInsensitive) == 0;
    setItemString(entry->name, row, 0, isDir ? 1 : 0);
    setItemString(entry->createDate, row, 1, 0);
    setItemString(isDir ? tr("Folder") : tr("Media File"), row, 2, 0);
    if (!isDir) {
        // The whole 64-bit size stays in the cell, so downloads of large files keep their size; a
        // size that is no number of bytes shows as unknown and is kept as -1.
        const qint64 bytes = nxListedBytes(entry->size);
        NxTableHelper::setItemString(m_table, nxSizeText(bytes), row, 3, bytes);
    }
    setRowIcon(row);
    return 0;
}

void NxMediaViewCtrl::slot_updateCurrentPathList()
{
    if (m_root != QLatin1String("."))
        listCurrentDir(fullPath(m_currentDir));
}

void NxMediaViewCtrl::slot_setMediaRoot(QString root)
{
    if (root.isEmpty())
        return;
    m_root = QDir::cleanPath(root);
    m_currentDir.clear();
    m_hasPending = false;
    setMediaRootPath(m_root.toLocal8Bit());
    m_rootBytes = mediaRootPath();
    // The rows of the former root name nothing below the new one.
    clearRows();
    listCurrentDir(m_root);
    emit updateMediaPath(m_separator);
}

QString NxMediaViewCtrl::unansweredText(const QString& name)
{
    // The name comes from the file service (a delete) or the operator: shown bounded and in its
    // own order.
    return tr("No answer came in time about %1. The change may have been made: the folder is listed again.")
        .arg(NxPeerText::noticeText(name));
}

void NxMediaViewCtrl::slot_ftpError(int code, QString path, int status, QString reason, bool unanswered)
{
    if (code == 1 && m_hasPending && leafOf(fullPath(m_pendingDir)) == path)
        m_hasPending = false;
    if (unanswered && code != 1) {
        // Asked for before the message shows, so the folder is drawn again behind it.
        slot_updateCurrentPathList();
        NxModal::message(path.isEmpty() ? NxUnanswered::changeText() : unansweredText(path), 1, NxTipsInfo::tipsText());
        return;
    }
    ErrorText text;
    if (!errorText(code, status, &text))
        return;
    // The service said why: its text (already bounded and cleaned by the file client) replaces
    // the advice to retry, which would blame the network.
    const QString suffix = reason.isEmpty() ? QString::fromUtf8(text.suffix) : QString::fromUtf8(kFailed) + reason;
    NxModal::message(QString::fromUtf8(text.prefix) + path + suffix, 1, QString::fromUtf8(text.title));
}

NxTaskMediaListViewCtrl::NxTaskMediaListViewCtrl(QTableWidget* table)
    : NxMediaViewCtrl(table)
{
}

NxTaskMediaListViewCtrl::~NxTaskMediaListViewCtrl() = default;

void NxTaskMediaListViewCtrl::listCurrentDir(QString path)
{
    NxFtpManage::instance()->listTaskMediaDir(path);
}

int NxTaskMediaListViewCtrl::addMediaFileRow(NxMediaFile_t* entry, int row)
{
    if (!entry)
        return -1;
    m_table->insertRow(row);
    const QByteArray name = entry->name.toLocal8Bit();
    setItem(name.constData(), row, 0, entry->isDir);
    if (!entry->isDir) {
        bool ok = false;
        const int bytes = entry->size.toInt(&ok);
        const int size = ok ? bytes : 0;
        setItem(formatMegabytes(uint64_t(qMax(size, 0))).c_str(), row, 1, size);
    }
    setRowIcon(row);
    return 0;
}
