/*
 * Writes a file through a QSaveFile beside the target, or straight into the target when nothing
 * can be created beside it. open() makes that choice and keeps it in m_inPlace, which write() and
 * commit() then follow. The caller opens, writes and commits in that order; without commit() the
 * destructor gives the file up.
 */
#include "model/services/NxReplacingFile.h"

NxReplacingFile::NxReplacingFile(const QString& path)
    : m_path(path)
    , m_aside(path)
    , m_direct(path)
{
}

NxReplacingFile::~NxReplacingFile()
{
    cancel();
}

bool NxReplacingFile::open(QIODevice::OpenMode mode)
{
    m_mode = mode;
    if (m_aside.open(mode))
        return true;
    m_error = m_aside.errorString();
    // Nothing can be made beside it: whether the target itself may be written is tried without
    // dropping its bytes (an existing file opened to append, never created).
    QFile probe(m_path);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly))
        return false;
    probe.close();
    m_inPlace = true;
    return true;
}

bool NxReplacingFile::openInPlace()
{
    // A second truncating open would drop the bytes already written.
    if (m_direct.isOpen())
        return true;
    if (m_direct.open(m_mode | QIODevice::Truncate))
        return true;
    m_error = m_direct.errorString();
    return false;
}

bool NxReplacingFile::write(const QByteArray& bytes)
{
    if (!m_inPlace)
        return m_aside.write(bytes) == bytes.size();
    if (bytes.isEmpty())
        return true;
    if (!openInPlace())
        return false;
    if (m_direct.write(bytes) == bytes.size())
        return true;
    m_error = m_direct.errorString();
    return false;
}

bool NxReplacingFile::commit()
{
    if (!m_inPlace) {
        if (m_aside.commit())
            return true;
        m_error = m_aside.errorString();
        return false;
    }
    if (!openInPlace())
        return false;
    const bool flushed = m_direct.flush();
    m_direct.close();
    // The flush result is taken before closing and the error state after it, so a failure in
    // either step is reported.
    if (!flushed || m_direct.error() != QFileDevice::NoError) {
        m_error = m_direct.errorString();
        return false;
    }
    return true;
}

void NxReplacingFile::cancel()
{
    // After a successful commit neither file is open, so the destructor's call changes nothing.
    if (m_aside.isOpen())
        m_aside.cancelWriting();
    if (m_direct.isOpen())
        m_direct.close();
}

QString NxReplacingFile::errorString() const
{
    return m_error;
}
