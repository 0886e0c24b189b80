#pragma once

#include "ui/base/BaseMessageDialog.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs a test in its own temporary working directory, since the console reads and writes
// config.ini and ./translate/ relative to it.
class TempWorkDir
{
public:
    TempWorkDir() : previous(QDir::currentPath()) { QDir::setCurrent(dir.path()); }
    ~TempWorkDir() { QDir::setCurrent(previous); }
    QString filePath(const QString& name) const { return dir.filePath(name); }
    QString path() const { return dir.path(); }

private:
    QTemporaryDir dir;
    QString previous;
};

// Where a widget test saves its rendering of `name`: grab-<name>.png in the build folder
// (NX_BINARY_DIR, set by CTest), else in the working directory.
inline QString nxGrabPath(const QString& name)
{
    return qEnvironmentVariable("NX_BINARY_DIR", QDir::currentPath()) + "/grab-" + name + ".png";
}

// Saves a QWidget::grab() rendering of the widget as grab-<name>.png (see nxGrabPath). A valid
// `atLeast` first grows the widget to that size, for pages that were never shown and so still
// have their small default size.
inline bool nxSaveGrab(QWidget* widget, const QString& name, const QSize& atLeast = QSize())
{
    if (atLeast.isValid())
        widget->resize(widget->size().expandedTo(atLeast));
    return widget->grab().save(nxGrabPath(name));
}

// Watches for message boxes run modally (also from nested event loops), records their title and
// text, and ends each one by clicking the button named in `button` ("ConfirmButton",
// "cancelButton" or "dialogCloseBtn").
class MessageWatcher : public QObject
{
public:
    explicit MessageWatcher(const QString& button = QStringLiteral("ConfirmButton"))
        : button(button)
    {
        connect(&timer, &QTimer::timeout, this, &MessageWatcher::poll);
        timer.start(10);
    }

    QStringList titles;
    QStringList texts;
    QString button;
    // While false, boxes are recorded but left open.
    bool answer = true;
    QPointer<BaseMessageDialog> open;

    int count() const { return texts.size(); }

private:
    void poll()
    {
        auto* box = qobject_cast<BaseMessageDialog*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        if (box != open) {
            open = box;
            titles << box->title();
            texts << box->text();
        }
        if (answer) {
            if (auto* b = box->findChild<QPushButton*>(button))
                b->click();
            open = nullptr;
        }
    }

    QTimer timer;
};
