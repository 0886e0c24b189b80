#ifndef NXLOG_H
#define NXLOG_H

#include <QLoggingCategory>

// Debug log of the server link. Message bodies are never written to it (they may hold passwords).
Q_DECLARE_LOGGING_CATEGORY(nxLink)

#endif // NXLOG_H
