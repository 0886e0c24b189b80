/*
 * Holds the helpers of a transfer record and the file that stores such records. Text goes into
 * fixed-size fields that stay zero-terminated, and jobData lays a job out as bytes that do not
 * depend on the compiler's struct layout. NxFileNote puts a tag before each block it writes and
 * checks that tag before it reads one back.
 */
#include "model/services/NxTransferJob.h"

#include <QCoreApplication>

#include <cstring>

int NxTransferJob::idOfName(const char *name)
{
    quint32 h = 5381;
    // Bytes count as signed, so 0xE4 adds -28. The name "a" gives 5381 * 33 + 97 = 177670; a null
    // or empty name gives 5381.
    for (const char *p = name; p && *p; ++p)
        h = h * 33u + quint32(qint32(static_cast<signed char>(*p)));
    return int(h & 0x7fffffffu);
}

QString NxTransferJob::stateText(int state)
{
    // The order must follow the State enum, because the state is the index.
    static const char *const texts[] = {"正在下载", "正在传输", "暂停", "空闲", "等待转码", "正在转码", "下载错误"};
    if (state < 0 || state > 6)
        return QString();
    return QString::fromUtf8(texts[state]);
}

QString NxTransferJob::uploadFailedText()
{
    return QCoreApplication::translate("NxTransferJob", "Upload Error");
}

QString NxTransferJob::noAnswerText()
{
    return QCoreApplication::translate("NxTransferJob", "No Answer");
}

QString NxTransferJob::rowStateText() const
{
    if (state != Failed || !upload)
        return stateText(state);
    return unanswered ? noAnswerText() : uploadFailedText();
}

bool NxTransferJob::setField(char *field, int size, const char *text)
{
    const size_t n = std::strlen(text);
    // One byte is kept for the terminator: a field of 256 takes at most 255 bytes. The text must
    // not lie inside the field, which is cleared before the copy.
    if (n >= size_t(size))
        return false;
    std::memset(field, 0, size_t(size));
    std::memcpy(field, text, n);
    return true;
}

void NxTransferJob::setName(const char *text)
{
    size_t n = std::strlen(text);
    if (n >= sizeof(name)) {
        // With 43 three-byte characters (129 bytes) n starts at 127, inside the last character,
        // and steps back to 126, leaving 42 whole ones.
        n = sizeof(name) - 1;
        // Do not cut a UTF-8 sequence: step back over continuation bytes.
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
    }
    std::memset(name, 0, sizeof(name));
    std::memcpy(name, text, n);
}

const char NxFileNote::tag[8] = "classb:";

NxFileNote::NxFileNote(const char *path)
{
    // mPath starts zeroed and its last byte is never written, so a path cut at 255 bytes is still
    // terminated.
    if (path)
        std::strncpy(mPath, path, sizeof(mPath) - 1);
}

NxFileNote::~NxFileNote()
{
    close();
}

int NxFileNote::open(const char *mode)
{
    close();
    mFile = std::fopen(mPath, mode);
    return mFile ? 0 : -1;
}

void NxFileNote::close()
{
    if (mFile) {
        std::fclose(mFile);
        mFile = nullptr;
    }
}

int NxFileNote::write(const char *data, unsigned length)
{
    if (!mFile || !data)
        return -1;
    std::fwrite(tag, 1, 7, mFile);
    return std::fwrite(data, 1, length, mFile) == length ? 0 : -1;
}

// Moves the file position past the tag, so call it once per record; read already does so itself.
bool NxFileNote::checkTag()
{
    char buf[7];
    return mFile && std::fread(buf, 1, 7, mFile) == 7 && std::memcmp(buf, tag, 7) == 0;
}

int NxFileNote::read(void *buffer, int length)
{
    if (!mFile || !buffer || length < 0 || !checkTag())
        return -1;
    const size_t got = std::fread(buffer, 1, size_t(length), mFile);
    // Reaching the end of the file early also returns 0; the rest of the buffer is then left as it
    // was.
    return (got == size_t(length) || std::feof(mFile)) ? 0 : -1;
}

QByteArray NxFileNote::jobData(const NxTransferJob &job)
{
    char buf[recordSize - 7] = {};
    size_t at = 0;
    auto put = [&buf, &at](quint64 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            buf[at++] = char((v >> (8 * i)) & 0xffu);
    };
    auto putText = [&buf, &at](const char *field, size_t size) {
        // Copies only up to the terminator, so leftover bytes behind it do not reach the file, and
        // the field's last byte stays zero.
        std::memcpy(buf + at, field, strnlen(field, size - 1));
        at += size;
    };
    // The id is stored negated: 5 becomes -5, bytes FB FF FF FF.
    put(quint32(-job.id), 4);
    put(quint32(job.handle), 4);
    put(quint32(job.state), 4);
    putText(job.name, sizeof(job.name));
    put(quint32(job.errorTicks), 4);
    put(quint64(job.totalBytes), 8);
    put(quint64(job.doneBytes), 8);
    put(quint64(job.shownBytes), 8);
    putText(job.srcPath, sizeof(job.srcPath));
    putText(job.dstPath, sizeof(job.dstPath));
    // the in-memory transcoder reference and the last four bytes stay zero
    return QByteArray(buf, int(sizeof(buf)));
}
