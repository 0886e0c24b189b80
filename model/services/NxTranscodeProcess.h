#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

class QTimer;

// One encode of an upload into MP3 by the external encoder.
class NxTranscodeProcess : public QObject
{
    Q_OBJECT

public:
    explicit NxTranscodeProcess(QObject *parent = nullptr);
    ~NxTranscodeProcess() override;

    // Starts the encoder; false when this object has already started one.
    bool start(const char *sourcePath, const char *outputPath);
    QString outputName() const { return mOutput; }

    static QString encoderProgram();    // "lame", "lame.exe" on Windows
    static QString taggerProgram();     // "id3", "id3.exe" on Windows
    static QStringList encoderArguments(const QString &source, const QString &output);
    // An encode that runs longer than this is killed and counts as failed.
    static int encodeTimeLimitMs;

    // Runs the tagger with these arguments and waits: up to 10 s, then it is
    // killed (1 s more). Returns its exit code, -1 when it did not end normally.
    static int runTagger(const QStringList &arguments);

signals:
    void transcode_finished(bool ret, QString fname);

public slots:
    void process_finished(int exitCode, QProcess::ExitStatus exitStatus);

private:
    void report(bool ok);

    QProcess *mProcess = nullptr;
    QTimer *mLimit = nullptr;
    QString mOutput;
    bool mReported = false;
};
