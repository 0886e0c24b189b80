#pragma once

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>

// A local file written whole or not at all: written aside in the same folder and put in place
// by commit(), so a write that fails or is given up leaves an earlier file of the name as it was
// and no file where there was none.
//
// In a folder where no file can be made beside the target but the target itself may be
// replaced (a read-only folder holding a writable file), the file is written in place instead.
// It is then opened, and its earlier bytes dropped, only at the first write (or at commit for a
// file of no bytes), so a failure before the first byte is in hand leaves the earlier file whole.
class NxReplacingFile
{
public:
    explicit NxReplacingFile(const QString& path);
    ~NxReplacingFile();
    NxReplacingFile(const NxReplacingFile&) = delete;
    NxReplacingFile& operator=(const NxReplacingFile&) = delete;

    // Opens for writing (`mode` is QIODevice::WriteOnly, with Text when wanted); false when the
    // file can be neither written aside nor in place (errorString() says why).
    bool open(QIODevice::OpenMode mode);
    // True when every byte was written. In place, the first bytes open the file; no bytes
    // leave it untouched.
    bool write(const QByteArray& bytes);
    // Puts the file in place (aside) or closes it (in place); true when it stands complete.
    bool commit();
    // Gives up: nothing written aside is kept. In place, bytes written stay.
    void cancel();

    bool inPlace() const { return m_inPlace; }
    QString errorString() const;

private:
    // Opens the target in place, dropping its bytes, at the first write or commit.
    bool openInPlace();

    QString m_path;
    QSaveFile m_aside;
    QFile m_direct;
    QIODevice::OpenMode m_mode = QIODevice::NotOpen;
    bool m_inPlace = false;
    QString m_error;
};
