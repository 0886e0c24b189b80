/*
 * Runs the simulator as a console program: it reads the options, fills an installation, starts the
 * central server and then the file service, and stays in the Qt event loop. Data, accounts,
 * refusals and held answers are set before the server starts, so the first client already meets
 * them. Exit code 2 means a bad option value or data file, and 1 that the central server could not
 * listen; trouble with the media folder or file service is only reported.
 */
#include "sim/SimFileService.h"
#include "sim/SimInstallation.h"
#include "sim/SimKinds.h"
#include "sim/SimServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Simulated central server speaking OVP/1.0 on 127.0.0.1.");
    parser.addHelpOption();
    QCommandLineOption portOption("port", "TCP port to listen on (0: any free port).", "N", "0");
    QCommandLineOption accountOption("account", "Account accepted at login (repeatable).", "NAME:PASSWORD");
    parser.addOption(portOption);
    QCommandLineOption dataOption("data", "Installation data (JSON); the built-in demo data without it.", "FILE");
    parser.addOption(accountOption);
    parser.addOption(dataOption);
    QCommandLineOption logServerOption("talk-log-server",
        "Value of the Talk_Log_Server parameter: the log database host and a port above 0 "
        "(e.g. 127.0.0.1:8666), or a port of 0 to serve the logs through this server.", "HOST:PORT");
    parser.addOption(logServerOption);
    QCommandLineOption filePortOption("file-port", "TCP port of the file service (0: any free port).", "N", "8906");
    QCommandLineOption mediaRootOption("media-root",
        "Folder the file service serves as its \"/\" (filled with a demo library when missing or empty; "
        "default: a temporary demo library).", "DIR");
    QCommandLineOption stallOption("stall-download",
        "File name whose downloads stop halfway with the connection held open (repeatable; "
        "default rec_0003.mp3, one of the demo recordings; an empty name stalls none).", "NAME");
    QCommandLineOption refuseOption("refuse-first",
        "Packet-Subtype or Packet-Type whose first request gets \"400 FAILED\" and later ones their "
        "answer (repeatable; e.g. SoundSourceList).", "NAME");
    parser.addOption(refuseOption);
    QCommandLineOption holdOption("hold-answer",
        "NAME:MS: the answer to the first request whose Packet-Subtype or Packet-Type is NAME goes "
        "out MS milliseconds late; the request is carried out and its notices sent at once "
        "(repeatable; e.g. TimerPlan:6000).", "NAME:MS");
    parser.addOption(holdOption);
    parser.addOption(filePortOption);
    parser.addOption(mediaRootOption);
    parser.addOption(stallOption);
    // Ends the program itself on --help or an unknown option, so each option must be added before
    // this call.
    parser.process(app);

    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    // toUInt rejects text such as "abc" or "-1" but accepts 70000, hence the range check, which
    // also lets the quint16 cast below keep the value.
    if (!ok || port > 65535) {
        std::fprintf(stderr, "ovp-sim: bad port %s\n", qPrintable(parser.value(portOption)));
        return 2;
    }

    // Shared, because the server receives it as a handler while this function still sets the
    // backup folder through it later.
    auto installation = std::make_shared<SimInstallation>();
    if (parser.isSet(dataOption)) {
        std::string error;
        if (!installation->loadFile(parser.value(dataOption).toStdString(), &error)) {
            std::fprintf(stderr, "ovp-sim: %s\n", error.c_str());
            return 2;
        }
    }

    if (parser.isSet(logServerOption))
        simSetTalkLogServer(*installation, parser.value(logServerOption).toStdString());

    SimServer server;
    server.addHandler(installation);
    for (const QString &account : parser.values(accountOption)) {
        // Splits at the first colon, so a password may contain more: "ann:a:b" is account "ann"
        // with password "a:b". A missing colon (-1) and an empty name (0) are both refused.
        const int colon = account.indexOf(':');
        if (colon <= 0) {
            std::fprintf(stderr, "ovp-sim: --account wants NAME:PASSWORD\n");
            return 2;
        }
        server.addAccount(account.left(colon).toStdString(), account.mid(colon + 1).toStdString());
    }
    for (const QString &name : parser.values(refuseOption))
        server.refuseNext(name.toStdString());
    for (const QString &hold : parser.values(holdOption)) {
        // Splits at the last colon, so the name may contain some. "TimerPlan:6000" splits at index
        // 9 into the name and 6000; without a colon msOk stays false and the value is refused.
        const int colon = hold.lastIndexOf(':');
        bool msOk = false;
        const int ms = colon > 0 ? hold.mid(colon + 1).toInt(&msOk) : 0;
        if (!msOk || ms <= 0) {
            std::fprintf(stderr, "ovp-sim: --hold-answer wants NAME:MS\n");
            return 2;
        }
        server.holdAnswer(hold.left(colon).toStdString(), ms);
    }
    if (!server.start(static_cast<quint16>(port))) {
        std::fprintf(stderr, "ovp-sim: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    // Prints the server's own port, since --port 0 lets the system choose one. The flush matters
    // when stdout is a pipe, where the line would otherwise wait in the buffer.
    std::printf("listening on 127.0.0.1:%u\n", static_cast<unsigned>(server.port()));
    std::fflush(stdout);

    const uint filePort = parser.value(filePortOption).toUInt(&ok);
    if (!ok || filePort > 65535) {
        std::fprintf(stderr, "ovp-sim: bad file port %s\n", qPrintable(parser.value(filePortOption)));
        return 2;
    }
    // Deletes its folder when main returns. It is declared before the file service, so it is
    // destroyed after it and the folder outlasts the serving.
    QTemporaryDir demoDir;
    QString mediaFolder = parser.value(mediaRootOption);
    if (mediaFolder.isEmpty())
        mediaFolder = demoDir.path();
    QDir().mkpath(mediaFolder);
    // Only an empty folder is filled, so a media root that already has content is left as it is.
    if (QDir(mediaFolder).isEmpty()) {
        QString error;
        if (!SimFileService::createDemoLibrary(mediaFolder, &error))
            std::fprintf(stderr, "ovp-sim: no demo media library: %s\n", qPrintable(error));
    }
    // Backups are written where the file service serves them, restores read from there.
    if (!simSetBackupFolder(*installation, QDir(mediaFolder).absolutePath().toStdString()))
        std::fprintf(stderr, "ovp-sim: no backup folders below %s\n", qPrintable(mediaFolder));
    // A busy file port leaves the central server running without the file service.
    SimFileService files;
    QStringList stalled = parser.isSet(stallOption) ? parser.values(stallOption) : QStringList{"rec_0003.mp3"};
    // The default name applies only when the option is absent. An empty name on the command line
    // replaces it and is then dropped here, which leaves no download stalled.
    stalled.removeAll(QString());
    files.setStalledDownloads(stalled);
    if (files.start(mediaFolder, static_cast<quint16>(filePort)))
        std::printf("file service on 127.0.0.1:%u serving %s\n", static_cast<unsigned>(files.port()),
                    qPrintable(QDir(mediaFolder).absolutePath()));
    else
        std::fprintf(stderr, "ovp-sim: cannot serve files on 127.0.0.1:%u: %s\n", filePort,
                     qPrintable(files.errorString()));
    std::fflush(stdout);
    // Both services are locals of main, so they live until this loop ends.
    return app.exec();
}
