#pragma once

#include "ui/base/NxDragMove.h"
#include "ui/base/ShadowWidget.h"

#include <QScopedPointer>
#include <QString>
#include <QTimer>

namespace Ui { class messageDialog; }

// The console's message box. Types: 1 OK, 2 Cancel, 3 (and any other) OK and Cancel,
// 4 no buttons, closing itself 1500 ms after construction. exec() returns 1 only for OK.
class BaseMessageDialog : public ShadowWidget<QDialog>
{
    Q_OBJECT
public:
    BaseMessageDialog(const QString& title, const QString& text, int type);
    ~BaseMessageDialog() override;

    // The text as laid out in the box.
    QString text() const { return shownText; }
    QString title() const { return titleText; }
    int type() const { return boxType; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    NxDragMove drag;
    QScopedPointer<Ui::messageDialog> ui;
    QString titleText;
    QString shownText;
    int boxType;
    QTimer closeTimer;
};
