/*
 * Runs one encode in an external program and announces its end through transcode_finished. After
 * start returns true, three things can end the job: the process finishes, it fails to start, or
 * the time limit kills it. They all lead to report, which emits the signal once. The tagger is
 * separate: runTagger is static, blocks its caller and shares no state with an encode.
 */
#include "model/services/NxTranscodeProcess.h"

#include <QDebug>
#include <QTimer>

#include <cstdio>

int NxTranscodeProcess::encodeTimeLimitMs = 10 * 60 * 1000;

NxTranscodeProcess::NxTranscodeProcess(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("NxTranscodeProcess"));
}

NxTranscodeProcess::~NxTranscodeProcess()
{
    if (mProcess && mProcess->state() != QProcess::NotRunning) {
        // Disconnected before the kill, so that finished is not delivered to an object already
        // being destroyed.
        mProcess->disconnect(this);
        mProcess->kill();
        mProcess->waitForFinished(1000);
    }
}

QString NxTranscodeProcess::encoderProgram()
{
#ifdef Q_OS_WIN
    return QStringLiteral("lame.exe");
#else
    return QStringLiteral("lame");
#endif
}

QString NxTranscodeProcess::taggerProgram()
{
#ifdef Q_OS_WIN
    return QStringLiteral("id3.exe");
#else
    return QStringLiteral("id3");
#endif
}

QStringList NxTranscodeProcess::encoderArguments(const QString &source, const QString &output)
{
    // Mono at a constant 96 kbit/s, resampled to 44.1 kHz. Each path is an argument of its own, so
    // spaces in it need no quoting.
    return {QStringLiteral("-m"), QStringLiteral("m"), QStringLiteral("--cbr"), QStringLiteral("-b"),
            QStringLiteral("96"), QStringLiteral("--resample"), QStringLiteral("44.1"), source, output};
}

bool NxTranscodeProcess::start(const char *sourcePath, const char *outputPath)
{
    // mProcess is not reset after an encode, so a further encode needs a new object.
    if (mProcess || !sourcePath || !outputPath)
        return false;
    mProcess = new QProcess(this);
    mOutput = QString::fromLocal8Bit(outputPath);
    const QStringList args = encoderArguments(QString::fromLocal8Bit(sourcePath), mOutput);
    std::printf("%s %s\n", qPrintable(encoderProgram()), qPrintable(args.join(QLatin1Char(' '))));
    std::fflush(stdout);
    connect(mProcess, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &NxTranscodeProcess::process_finished);
    connect(mProcess, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A process that never started sends no finished signal.
        if (error == QProcess::FailedToStart) {
            qWarning() << encoderProgram() << "could not be started";
            // The error can be raised while start is still running; the zero timer delays the
            // report to the event loop, so the caller has its true result before the signal comes.
            QTimer::singleShot(0, this, [this] { report(false); });
        }
    });
    mLimit = new QTimer(this);
    mLimit->setSingleShot(true);
    connect(mLimit, &QTimer::timeout, this, [this] {
        qWarning() << encoderProgram() << "took too long, stopped";
        // The kill makes the process finish with a crash status, so the failure is reported
        // through process_finished.
        mProcess->kill();
    });
    mLimit->start(encodeTimeLimitMs);
    mProcess->start(encoderProgram(), args);
    return true;
}

void NxTranscodeProcess::process_finished(int exitCode, QProcess::ExitStatus exitStatus)
{
    if (exitStatus != QProcess::NormalExit || exitCode != 0)
        qWarning() << encoderProgram() << "failed, exit code" << exitCode << "status" << exitStatus;
    report(exitStatus == QProcess::NormalExit && exitCode == 0);
}

void NxTranscodeProcess::report(bool ok)
{
    // The first outcome wins; a later one for the same encode is dropped.
    if (mReported)
        return;
    mReported = true;
    if (mLimit)
        mLimit->stop();
    emit transcode_finished(ok, mOutput);
}

// Blocks the calling thread, in the worst case about 21 s: 10 to start, 10 to run and 1 after the
// kill.
int NxTranscodeProcess::runTagger(const QStringList &arguments)
{
    QProcess p;
    p.start(taggerProgram(), arguments);
    if (!p.waitForStarted(10000)) {
        qWarning() << taggerProgram() << "could not be started";
        return -1;
    }
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(1000);
        qWarning() << taggerProgram() << "took too long, stopped";
        return -1;
    }
    if (p.exitStatus() != QProcess::NormalExit)
        return -1;
    return p.exitCode();
}
