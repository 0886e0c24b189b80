#pragma once

#include "sim/SimServer.h"

#include <QString>
#include <QStringList>

// The Id headers of the single-record queries ("GET" with a Data header) for that kind of
// record received since the last clearReceived(), in order.
inline QStringList simDataQueryIds(const SimServer& sim, const char* data)
{
    QStringList ids;
    for (const SimRequest& r : sim.received("GET")) {
        if (r.header("Data") == data)
            ids << QString::fromStdString(r.header("Id"));
    }
    return ids;
}
