#pragma once

#include "ui/app/NxStartup.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextCodec>
#include <QWidget>

// Shared helpers of the task-screen tests.
namespace TaskScreen {

// Resources, style sheet and the UTF-8 locale codec, as start-up sets them.
inline void initUi()
{
    nxInitResources();
    applyStyleSheet();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
}

// Saves a rendering of the widget into the build folder as grab-<name>.png.
inline bool saveGrab(QWidget* widget, const QString& name)
{
    const QString dir = qEnvironmentVariable("NX_BINARY_DIR", QDir::currentPath());
    if (!widget->isVisible())
        widget->ensurePolished();
    return widget->grab().save(dir + "/grab-" + name + ".png");
}

template <typename T>
T* child(QObject* parent, const char* name)
{
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

inline void click(QObject* parent, const char* name)
{
    if (QPushButton* b = child<QPushButton>(parent, name))
        b->click();
}

inline void setText(QObject* parent, const char* name, const QString& text)
{
    if (QLineEdit* e = child<QLineEdit>(parent, name))
        e->setText(text);
}

inline QString cell(const QTableWidget* table, int row, int col)
{
    const QTableWidgetItem* it = table->item(row, col);
    return it ? it->text() : QStringLiteral("<none>");
}

} // namespace TaskScreen
