/*
 * Sends each modal run either to the real Qt dialog or to an installed hook. Two static function
 * objects hold the hooks, and an empty one selects the real dialog. The four choosers share one
 * hook that tells them apart by FileKind, while message runs through exec and so comes under the
 * dialog hook.
 */
#include "ui/base/NxModal.h"

#include "ui/base/BaseMessageDialog.h"
#include "ui/base/NxTipsInfo.h"

#include <QDialog>
#include <QFileDialog>

namespace {

NxModal::DialogHook& dialogHook()
{
    static NxModal::DialogHook hook;
    return hook;
}

NxModal::FileHook& fileHook()
{
    static NxModal::FileHook hook;
    return hook;
}

// Call only after testing fileHook(): an empty std::function throws std::bad_function_call.
QStringList askHook(NxModal::FileKind kind, const QString& caption, const QString& dir, const QString& filter)
{
    return fileHook()(kind, caption, dir, filter);
}

} // namespace

namespace NxModal {

int exec(QDialog& dialog)
{
    if (dialogHook()) {
        // Copy first: the hook may replace itself while it answers.
        DialogHook hook = dialogHook();
        dialog.show();
        // The hook's return value alone is the result; a code the dialog set through accept() or
        // reject() is not read.
        const int result = hook(&dialog);
        dialog.hide();
        return result;
    }
    return dialog.exec();
}

int message(const QString& text, int type, const QString& title)
{
    BaseMessageDialog box(title.isEmpty() ? NxTipsInfo::tipsText() : title, text, type);
    return exec(box);
}

QString openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    // value(0) turns an empty list from the hook into a null string, which callers see as a
    // cancelled chooser.
    if (fileHook())
        return askHook(FileKind::OpenFile, caption, dir, filter).value(0);
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QStringList openFileNames(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    if (fileHook())
        return askHook(FileKind::OpenFiles, caption, dir, filter);
    return QFileDialog::getOpenFileNames(parent, caption, dir, filter);
}

QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    if (fileHook())
        return askHook(FileKind::SaveFile, caption, dir, filter).value(0);
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir)
{
    if (fileHook())
        return askHook(FileKind::Directory, caption, dir, QString()).value(0);
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

void setDialogHook(DialogHook hook)
{
    dialogHook() = std::move(hook);
}

void setFileHook(FileHook hook)
{
    fileHook() = std::move(hook);
}

} // namespace NxModal
