#pragma once

#include <QString>

// The local side of the screens that write files the operator chose a place for: media and
// recording downloads and the log export; and the question before a file is replaced.
namespace NxLocalTarget {

// True when nothing is at path, or when the operator, asked with the file's name, agrees to
// replace what is there. No keeps the file: the caller then starts nothing for it.
bool mayReplace(const QString& path);

// Asks whether the existing file shown as `shownName` may be replaced (the same question, also
// for a file of the server's library); true for Yes.
bool askReplace(const QString& shownName);

// Where a folder chooser opens for a remembered place: the place when it is a folder, the folder
// that holds it when it is a file (uploads remember a file), the home folder when it is gone.
QString folderToOpen(const QString& remembered);

} // namespace NxLocalTarget
