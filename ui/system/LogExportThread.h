#pragma once

#include <QString>
#include <QStringList>
#include <QThread>

// Writes a whole log from the log database into a CSV file in GBK: the header line, then one
// line per row, newest first, every field in double quotes followed by a comma. Kinds: 1 user
// log, 2 talk log, 3 terminal log. Runs on its own thread and shares the process's log-database
// connection with the pages, whose lock serves one statement at a time.
class LogExportThread : public QThread
{
    Q_OBJECT
public:
    LogExportThread(QString path, QStringList header, int kind, QObject* parent = nullptr);
    ~LogExportThread() override;

    // Result values of finish_signal.
    enum { Done = 1, Empty = 0, FileError = -1, DatabaseError = -2 };

signals:
    void update_signal(long num);
    void finish_signal(int value);
    // Just before finish_signal(FileError) when the file could not be created: the system's reason.
    void open_failed(const QString& reason);

protected:
    void run() override;

private:
    QString m_path;
    QStringList m_header;
    int m_kind;
};
