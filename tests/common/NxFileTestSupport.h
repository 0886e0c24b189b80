#pragma once

// Shared by the file-transfer tests: a recorder of the worker's signals, a
// WAV writer and small file helpers.

#include "model/services/TcpSocketClient.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtEndian>

#include <cmath>

// Points the worker at a simulated file service on loopback, with answer limits short enough for
// tests that wait on a refusal or a silent service.
inline void nxAimFileWorker(TcpSocketClient *worker, quint16 port)
{
    NxFtpTimeLimits lim;
    lim.answer = lim.answerWait = 1500;
    worker->setTimeLimits(lim);
    worker->setServer("127.0.0.1", port);
}

// Collects the worker's signals on the test thread (queued from the worker).
struct NxFtpRecorder
{
    QObject context;
    QList<QVariantList> errors;         // code, name, status
    QStringList errorReasons;           // the service's reason of each error, in the same order
    QList<QVariantList> progress;       // job id, bytes, status
    QList<QVariantList> records;        // file name, percent, status
    QStringList roots;
    int mediaUpdates = 0;

    void attach(TcpSocketClient *c)
    {
        QObject::connect(c, &TcpSocketClient::ftpError, &context,
                         [this](int code, QString name, int status, QString reason) {
                             errors.append({code, name, status});
                             errorReasons.append(reason);
                         });
        QObject::connect(c, &TcpSocketClient::updateProgressIndicator, &context,
                         [this](int id, qint64 size, int status) { progress.append({id, size, status}); });
        QObject::connect(c, &TcpSocketClient::updateRecordDownloadMsgTip, &context,
                         [this](QString name, int percent, int status) { records.append({name, percent, status}); });
        QObject::connect(c, &TcpSocketClient::socketGetMediaPath, &context,
                         [this](QString root) { roots.append(root); });
        QObject::connect(c, &TcpSocketClient::socketUpdateMedia, &context, [this] { ++mediaUpdates; });
    }
};

inline bool nxWriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray nxReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Bytes that differ at every position, so a shifted or cut copy shows.
inline QByteArray nxPattern(int size)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 7 + i / 251) & 0xff);
    return b;
}

// A mono 16-bit PCM WAV file with a sine tone.
inline bool nxWriteToneWav(const QString &path, double seconds, int rate = 22050, int hertz = 440)
{
    const int samples = int(seconds * rate);
    QByteArray data(samples * 2, '\0');
    for (int i = 0; i < samples; ++i) {
        const qint16 v = qint16(8000 * std::sin(2 * M_PI * hertz * i / rate));
        qToLittleEndian(v, data.data() + 2 * i);
    }
    QByteArray wav;
    auto u32 = [&wav](quint32 v) { char b[4]; qToLittleEndian(v, b); wav.append(b, 4); };
    auto u16 = [&wav](quint16 v) { char b[2]; qToLittleEndian(v, b); wav.append(b, 2); };
    wav += "RIFF";
    u32(quint32(36 + data.size()));
    wav += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(quint32(rate));
    u32(quint32(rate * 2));
    u16(2);
    u16(16);
    wav += "data";
    u32(quint32(data.size()));
    wav += data;
    return nxWriteFile(path, wav);
}
