#pragma once

#include "ui/base/BaseMessageDialog.h"
#include "ui/base/NxModal.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTest>

#include <functional>

// Answers every modal run of the screens (NxModal) for the life of one object, so a test never
// waits in an exec(). Message boxes are recorded and answered from `boxAnswers` in order, then
// with `boxAnswer`. Other dialogs go to the handler registered for their class name, which acts
// on the dialog (fills it, clicks OK); the dialog's result() afterwards is what exec() returns.
// A dialog without a handler is recorded in `unhandled` and rejected. File choosers are answered
// from `fileAnswers` in order (an empty list once they run out, as a cancel would).
class ModalScript
{
public:
    struct Box
    {
        QString title;
        QString text;
        int type;
    };

    ModalScript()
    {
        NxModal::setDialogHook([this](QDialog* dialog) { return answer(dialog); });
        NxModal::setFileHook([this](NxModal::FileKind kind, const QString& caption, const QString& dir,
                                    const QString& filter) {
            fileAsks << FileAsk{kind, caption, dir, filter};
            return fileAnswers.isEmpty() ? QStringList() : fileAnswers.takeFirst();
        });
    }

    ~ModalScript()
    {
        NxModal::setDialogHook({});
        NxModal::setFileHook({});
    }

    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    template <typename Dialog>
    void onDialog(std::function<void(Dialog*)> handler)
    {
        handlers[Dialog::staticMetaObject.className()] = [handler](QDialog* d) {
            handler(static_cast<Dialog*>(d));
        };
    }

    QStringList texts() const
    {
        QStringList out;
        for (const Box& b : boxes)
            out << b.text.trimmed();
        return out;
    }

    int count() const { return boxes.size(); }

    struct FileAsk
    {
        NxModal::FileKind kind;
        QString caption;
        QString dir;
        QString filter;
    };

    QList<Box> boxes;
    QList<int> boxAnswers;
    int boxAnswer = 1;
    QStringList unhandled;
    QList<QStringList> fileAnswers;
    QList<FileAsk> fileAsks;
    // Called with each message box before it is answered (for instance to grab it).
    std::function<void(BaseMessageDialog*)> onBox;

private:
    int answer(QDialog* dialog)
    {
        if (auto* box = qobject_cast<BaseMessageDialog*>(dialog)) {
            boxes << Box{box->title(), box->text(), box->type()};
            if (onBox)
                onBox(box);
            const int a = boxAnswers.isEmpty() ? boxAnswer : boxAnswers.takeFirst();
            // Only a box with an OK button can answer 1.
            return (box->type() == 2 || box->type() == 4) ? 0 : a;
        }
        const QString name = QString::fromLatin1(dialog->metaObject()->className());
        auto it = handlers.find(name);
        if (it == handlers.end()) {
            unhandled << name;
            return 0;
        }
        dialog->setResult(0);
        it.value()(dialog);
        return dialog->result();
    }

    QHash<QString, std::function<void(QDialog*)>> handlers;
};
