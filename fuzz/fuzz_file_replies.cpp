// Feeds bytes to the parsers of file-service answers: the listing, the
// directory probe, the download header and a refusal's reason, and the local-name rules.

#include "model/services/NxFileProtocol.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The copy gives every parser the same owned bytes, with size 0 as an empty body.
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QList<NxMediaFile_t> list;
    // Names are sorted and mapped only after a successful parse.
    if (NxFileProtocol::parseListing(bytes, &list)) {
        NxFileProtocol::sortListing(&list);
        for (const NxMediaFile_t &f : list) {
            // An empty path is skipped; any other must pass isSafeLocalPath, so the two functions
            // have to agree on every listed name.
            const QString local = NxFileProtocol::safeLocalPath(QStringLiteral("/tmp/dl"), f.name);
            if (!local.isEmpty() && !NxFileProtocol::isSafeLocalPath(local))
                __builtin_trap();
        }
    }
    NxFileProtocol::listingHasSubDir(bytes);
    qint64 length = 0;
    // The length counts only when the parser reports success.
    if (NxFileProtocol::parseFileLen(bytes, &length) && length < 0)
        __builtin_trap();
    const QString reason = NxFileProtocol::refusalReason(bytes);
    if (reason.size() > NxFileProtocol::kReasonLimit)
        __builtin_trap();
    // One control or format character, such as a line feed, is enough to trap.
    for (QChar c : reason) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            __builtin_trap();
    }
    QString relative;
    // Both calls write to the same string, and their results are not checked.
    NxFileProtocol::rootRelative(QString::fromUtf8(bytes), QStringLiteral("/media/Mp3Root"), &relative);
    NxFileProtocol::renameDirPart(QString::fromUtf8(bytes), QStringLiteral("/media/Mp3Root"), &relative);
    return 0;
}
