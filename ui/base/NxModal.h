#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QWidget;

// Every modal run of the screens goes through here: message boxes, settings dialogs and file
// choosers. In the running console each call simply runs the dialog; a test installs a hook that
// answers instead, so a failed check inside the answer can never leave an exec() waiting.
namespace NxModal {

// Runs the dialog modally and returns what exec() returned. With a dialog hook installed, the
// hook gets the dialog instead (shown, not modal) and its return value is the result.
int exec(QDialog& dialog);

// A message box of the given type (BaseMessageDialog's types: 1 OK, 2 Cancel, 3 OK and Cancel,
// 4 no buttons, closing itself); returns 1 only for OK. The title defaults to "Tips".
int message(const QString& text, int type = 1, const QString& title = QString());

enum class FileKind { OpenFile, OpenFiles, SaveFile, Directory };

// File choosers. Each returns an empty text (or list) when the operator cancels.
QString openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
QStringList openFileNames(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir);

using DialogHook = std::function<int(QDialog* dialog)>;
using FileHook = std::function<QStringList(FileKind kind, const QString& caption, const QString& dir,
                                           const QString& filter)>;

// Test seams; an empty function removes the hook. Both are GUI-thread only.
void setDialogHook(DialogHook hook);
void setFileHook(FileHook hook);

} // namespace NxModal
