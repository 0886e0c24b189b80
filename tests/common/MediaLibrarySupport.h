#pragma once

// A small media library served by the simulated file service, for the media browser and the
// media page: nested folders, an empty folder, files of several sizes, one reported as 3 GiB and
// one whose size text is not a number.

#include "common/NxFileTestSupport.h"
#include "sim/SimFileService.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace MediaLibrary {

const QString kRoot = QStringLiteral("/media/Mp3Root");
const QString kBigSize = QStringLiteral("3221225472");

// Folders first, each group by name, as the file client sorts the root listing.
inline QStringList rootNames()
{
    return {"empty", "music", "news", "bell.mp3", "big.mp3", "odd.mp3"};
}

// Fills the service's folder below the media root; false when a file cannot be written.
inline bool fill(SimFileService& sim)
{
    const QString media = sim.folder() + kRoot;
    bool ok = nxWriteFile(media + "/bell.mp3", nxPattern(1000))
        && nxWriteFile(media + "/big.mp3", nxPattern(10))
        && nxWriteFile(media + "/odd.mp3", nxPattern(20))
        && nxWriteFile(media + "/news/morning.mp3", nxPattern(2 * 1048576))
        && nxWriteFile(media + "/news/2019/old.mp3", nxPattern(300))
        && nxWriteFile(media + "/music/classic/adagio.mp3", nxPattern(400))
        && QDir().mkpath(media + "/empty");
    sim.setReportedSize(kRoot + "/big.mp3", kBigSize);
    sim.setReportedSize(kRoot + "/odd.mp3", QStringLiteral("12abc"));
    return ok;
}

// Bytes of the "DirName" of each listing request the service received, in order.
inline QStringList listedDirs(const SimFileService& sim)
{
    QStringList out;
    for (const QByteArray& r : sim.requests()) {
        const QJsonObject o = QJsonDocument::fromJson(r.trimmed()).object();
        if (o.value("Command").toString() == QLatin1String("GetFileList"))
            out << o.value("DirName").toString();
    }
    return out;
}

} // namespace MediaLibrary
