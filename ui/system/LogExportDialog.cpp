/*
 * Takes a file name and a folder from the operator, runs a LogExportThread on them and turns its
 * signals into a progress bar, a message or a closed dialog. The export click checks the folder,
 * asks before replacing a file, disables the export and cancel buttons and starts the worker.
 * update_finish_flag then closes the dialog on success or shows what went wrong and enables cancel
 * again. Closing without success passes through done(), which interrupts the worker and waits for
 * it.
 */
#include "ui/system/LogExportDialog.h"

#include "core/NxConfigValue.h"
#include "ui/base/NxModal.h"
#include "ui/system/LogExportThread.h"
#include "ui/system/NxLocalTarget.h"
#include "ui/system/NxLogText.h"

#include "ui_LogExportDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPixmap>
#include <QSettings>
#include <QStandardPaths>

namespace {

const char* const placeStyle = "QPushButton{border-image:none;color:black;}";

QString defaultFileName(int kind)
{
    switch (kind) {
    case 1: return QStringLiteral("nx_user_log");
    case 2: return QStringLiteral("nx_talkback_log");
    case 3: return QStringLiteral("nx_terminal_log");
    default: return QString();
    }
}

// A folder the dialog offers by itself (the remembered one, the desktop) only when it is there;
// else the home folder, so an export never starts towards a folder that does not exist.
QString existingOrHome(const QString& dir)
{
    return !dir.isEmpty() && QFileInfo(dir).isDir() ? dir : QDir::homePath();
}

// With no desktop folder on this system the result is the home folder.
QString desktopPath()
{
    return existingOrHome(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

} // namespace

LogExportDialog::LogExportDialog(QWidget* parent, QStringList header, int kind)
    : ShadowWidget<QDialog>(parent)
    , m_drag(this)
    , m_kind(kind)
    , m_header(std::move(header))
    , ui(new Ui::LogExportDialog)
{
    nxInitLogResources();
    ui->setupUi(this);
    connect(ui->fCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->close_btn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->fExportBtn, &QPushButton::clicked, this, &LogExportDialog::export_btn_clicked);
    connect(ui->desktop_btn, &QPushButton::clicked, this, &LogExportDialog::user_define_btn_clicked);
    connect(ui->user_defined_btn, &QPushButton::clicked, this, &LogExportDialog::user_define_btn_clicked);

    ui->export_bar->setValue(0);
    ui->message_widget->hide();
    ui->progress_widget->hide();
    ui->icon_le->setPixmap(QPixmap(QStringLiteral(":/images/folder-open.png")));
    setWindowTitle(QStringLiteral("日志导出"));
    ui->title_name_le->setText(QStringLiteral("日志导出"));
    ui->file_name_le->setText(defaultFileName(kind));

    QSettings settings(QStringLiteral("config.ini"), QSettings::IniFormat);
    const QString stored = settings.value(QStringLiteral("LogLastFilePath")).toString();
    // The desktop is only the first-time default: a stored folder that has since been deleted
    // leads to the home folder instead.
    const QString last = stored.isEmpty() ? desktopPath() : existingOrHome(stored);
    ui->directoryComboBox->addItem(last);
    ui->directoryComboBox->setCurrentIndex(ui->directoryComboBox->count() - 1);

    ui->fExportBtn->setText(QStringLiteral("下载"));
    ui->fExportBtn->setIcon(QIcon(QStringLiteral(":/images/dwonload_btn_16px.png")));
    ui->fExportBtn->setDefault(true);
    const struct { QPushButton* button; const char* icon; } places[] = {
        {ui->desktop_btn, ":/images/desktop.png"}, {ui->user_defined_btn, ":/images/folder_24px.png"}};
    for (const auto& place : places) {
        place.button->setFixedSize(69, 23);
        place.button->setFlat(true);
        place.button->setIcon(QIcon(QString::fromLatin1(place.icon)));
        place.button->setStyleSheet(QString::fromLatin1(placeStyle));
    }
    ui->contentGroupBox->setStyleSheet(QStringLiteral("background-color:white;"));
    ui->title_name_le->setStyleSheet(QStringLiteral("color:white;"));
    setMouseTracking(true);
}

LogExportDialog::~LogExportDialog()
{
    stopWorker();
}

void LogExportDialog::stopWorker()
{
    // Null before the first export and again once a finished worker has deleted itself, since
    // m_worker is a QPointer.
    if (!m_worker)
        return;
    // Cuts only the connections to this dialog. The worker's own link from finished to deleteLater
    // stays, so it still frees itself.
    m_worker->disconnect(this);
    // The worker looks at the request between two reads, each a few milliseconds long.
    m_worker->requestInterruption();
    // Blocks the GUI thread until run() has returned, so the worker never outlives the dialog.
    m_worker->wait();
}

void LogExportDialog::done(int result)
{
    // update_finish_flag accepts only after Done, when the file is already in place, so there is
    // no export left to stop. The destructor still waits for the thread to end.
    if (result != QDialog::Accepted)
        stopWorker();
    ShadowWidget<QDialog>::done(result);
}

void LogExportDialog::user_define_btn_clicked()
{
    QString dir;
    // Both place buttons share this slot, and the sender tells them apart. Called directly,
    // without a signal, it has no sender and opens the folder chooser.
    if (sender() == ui->desktop_btn)
        dir = desktopPath();
    else
        dir = NxModal::existingDirectory(this, QStringLiteral("选择目录"), QDir::currentPath());
    if (dir.isEmpty())
        return;
    // A folder already listed is selected again rather than added twice. Case counts, because
    // names differing only in case can be different folders.
    int index = ui->directoryComboBox->findText(dir, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        ui->directoryComboBox->addItem(dir);
        index = ui->directoryComboBox->count() - 1;
    }
    ui->directoryComboBox->setCurrentIndex(index);
}

void LogExportDialog::export_btn_clicked()
{
    const QString dir = ui->directoryComboBox->currentText();
    if (dir.trimmed().isEmpty()) {
        // An empty folder would put the file at the root of the file system.
        showMessage(QStringLiteral("请选择保存目录！"));
        return;
    }
    // Folder "/tmp" and name "nx_user_log" give "/tmp/nx_user_log.csv". The suffix test is
    // case-sensitive, so "a.CSV" becomes "a.CSV.csv". The path must be complete before mayReplace,
    // so that the question is about the file really written.
    QString path = dir + QLatin1Char('/') + ui->file_name_le->text();
    if (!path.endsWith(QLatin1String(".csv")))
        path += QLatin1String(".csv");
    // An earlier export of the same name is replaced only when the operator says so; otherwise
    // the dialog stays as it is, to choose another name or folder.
    if (!NxLocalTarget::mayReplace(path))
        return;
    // Disabled only after the last early return, so a refused replacement leaves both buttons
    // usable. While export is disabled, a click cannot start a second worker.
    ui->fExportBtn->setEnabled(false);
    ui->fCancelBtn->setEnabled(false);
    ui->message_widget->hide();
    ui->progress_widget->show();
    ui->export_bar->setValue(0);
    // Through the line-preserving store: QSettings would rewrite the operator's whole file.
    NxConfigValue::write(QStringLiteral("LogLastFilePath"), dir);

    // Kept apart from the combo box, whose choice can change during the export. The old reason is
    // cleared so that a later write failure does not show it.
    m_exportDir = dir;
    m_openError.clear();
    // The worker has no parent; its finished signal schedules its deletion.
    auto* worker = new LogExportThread(path, m_header, m_kind);
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // open_failed is emitted before finish_signal and both are queued to the GUI thread in that
    // order, so the reason is stored before update_finish_flag reads it.
    connect(worker, &LogExportThread::open_failed, this, [this](const QString& reason) { m_openError = reason; });
    connect(worker, &LogExportThread::update_signal, this, &LogExportDialog::update_export_rate);
    connect(worker, &LogExportThread::finish_signal, this, &LogExportDialog::update_finish_flag);
    m_worker = worker;
    worker->start(QThread::InheritPriority);
}

void LogExportDialog::update_export_rate(long num)
{
    ui->export_bar->setValue(int(num));
}

void LogExportDialog::showMessage(const QString& text)
{
    ui->msg_lable->setText(text);
    ui->message_widget->show();
}

void LogExportDialog::update_finish_flag(int value)
{
    if (value == LogExportThread::Done) {
        accept();
        NxModal::message(QStringLiteral("日志下载完成！"));
        return;
    }
    // After a database error or an empty log the export button is hidden and only the relabelled
    // cancel button is left. A file error enables export again, so the operator can change the
    // name or folder and retry.
    if (value == LogExportThread::DatabaseError) {
        ui->msg_lable->setText(QStringLiteral("数据库连接失败！"));
        ui->fCancelBtn->setText(QStringLiteral("退出"));
        ui->fExportBtn->hide();
    } else if (value == LogExportThread::FileError) {
        // A file that could not be created names its folder and why; a later write failure
        // keeps the general text.
        ui->msg_lable->setText(m_openError.isEmpty()
                                   ? QStringLiteral("文件打开失败，请关闭文件尝试！")
                                   : tr("Cannot create the file in %1: %2")
                                         .arg(QDir::toNativeSeparators(m_exportDir), m_openError));
        ui->fExportBtn->setEnabled(true);
    } else if (value == LogExportThread::Empty) {
        ui->msg_lable->setText(QStringLiteral("日志空！"));
        ui->fCancelBtn->setText(QStringLiteral("确定"));
        ui->fExportBtn->hide();
    }
    ui->message_widget->show();
    ui->progress_widget->hide();
    ui->fCancelBtn->setEnabled(true);
}

// The window is frameless and has no system title bar to drag, so the three mouse handlers pass
// their events to m_drag.
void LogExportDialog::mousePressEvent(QMouseEvent* event)
{
    m_drag.mousePressEvent(event);
}

void LogExportDialog::mouseMoveEvent(QMouseEvent* event)
{
    m_drag.mouseMoveEvent(event);
}

void LogExportDialog::mouseReleaseEvent(QMouseEvent* event)
{
    m_drag.mouseReleaseEvent(event);
}
