#pragma once

#include "ui/base/NxDragMove.h"
#include "ui/base/ShadowWidget.h"
#include "ui/system/LogExportThread.h"

#include <QPointer>
#include <QScopedPointer>
#include <QStringList>

namespace Ui { class LogExportDialog; }


// Asks for a file name and a folder and writes the log of its kind (1 user, 2 talk, 3 terminal)
// into a CSV file there on a worker thread, with a progress bar. Closing the dialog stops a
// worker still running and removes its unfinished file.
class LogExportDialog : public ShadowWidget<QDialog>
{
    Q_OBJECT
public:
    LogExportDialog(QWidget* parent, QStringList header, int kind);
    ~LogExportDialog() override;

    // The worker started last, while it runs.
    LogExportThread* worker() const { return m_worker.data(); }
    void done(int result) override;

public slots:
    void user_define_btn_clicked();
    void export_btn_clicked();
    void update_export_rate(long num);
    void update_finish_flag(int value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void stopWorker();
    void showMessage(const QString& text);

    NxDragMove m_drag;
    int m_kind;
    QStringList m_header;
    QPointer<LogExportThread> m_worker;
    // The folder of the running export and, when its file could not be created, the reason.
    QString m_exportDir;
    QString m_openError;
    QScopedPointer<Ui::LogExportDialog> ui;
};
