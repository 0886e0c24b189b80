#pragma once

#include <QString>

// One queued request of the file-transfer worker; a plain value record.
struct NxFtpTask
{
    enum Kind {
        MediaRoot = 1,
        ListDir = 2,
        Download = 3,
        Upload = 4,
        Delete = 5,
        Rename = 6,
        MakeDir = 8,
    };

    int jobId = 0;          // transfer job named by progress signals
    int reserved = 0;
    int kind = 0;
    int flag = 3;           // listing: 1 task editors; delete, rename: 1 directory
    char name[128] = {};    // carried with the record, not read by the client
    qint64 counters[3] = {};
    char buffer1[256] = {};
    char buffer2[256] = {};
    QString firstPath;      // download: remote; upload: local; rename: old
    QString secondPath;     // download: local; upload: remote; others: the remote path
};
