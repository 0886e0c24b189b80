/*
 * Builds a frameless dialog from its form and lets the user drag it by the header. An event filter
 * on the header stores the cursor and window positions on a press, places the window from them on
 * each move, and ends the drag on a release. Each of these steps asks canMove first, and
 * onTitleEvent is called after it.
 */
#include "ui/base/NxBaseDialog.h"

#include "ui_fNxBaseDialog.h"

#include <QCursor>
#include <QEvent>

NxTitleMoveEvent::NxTitleMoveEvent(QWidget* window, QObject* header)
    : QObject(window)
    , window(window)
    , header(header)
{
}

bool NxTitleMoveEvent::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->isWidgetType() && watched == header && window) {
        bool acted = false;
        if (event->type() == QEvent::MouseButtonPress) {
            if (canMove()) {
                pressed = true;
                const QPoint cursor = QCursor::pos();
                cursorX = cursor.x();
                cursorY = cursor.y();
                windowX = window->x();
                windowY = window->y();
            }
            acted = true;
        } else if (event->type() == QEvent::MouseMove && pressed) {
            if (canMove()) {
                const QPoint cursor = QCursor::pos();
                // Measured from the press, not from the previous move, so skipped move events add
                // no drift: window x 100, press at cursor 500, cursor now 530 gives 130.
                window->move(windowX + cursor.x() - cursorX, windowY + cursor.y() - cursorY);
            }
            acted = true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            if (canMove())
                pressed = false;
            acted = true;
        }
        if (acted)
            onTitleEvent(watched, event);
    }
    // The hook's result is not used; the base filter answers false, which lets the header handle
    // the event too.
    return QObject::eventFilter(watched, event);
}

bool NxTitleMoveEvent::onTitleEvent(QObject*, QEvent*)
{
    return false;
}

bool NxTitleMoveEvent::canMove()
{
    return true;
}

NxBaseDialog::NxBaseDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::NxDialog)
{
    setWindowFlags(Qt::FramelessWindowHint);
    ui->setupUi(this);
    content = new QWidget;
    content->setGeometry(0, 0, 1024, 900);
    ui->fLayoutCenter->addWidget(content);
    connect(ui->fBtnClosed, &QPushButton::clicked, this, &QDialog::reject);
    // The filter is owned by the dialog, so it goes with it.
    ui->fGrpHeader->installEventFilter(new NxTitleMoveEvent(this, ui->fGrpHeader));
}

// Defined here because deleting the form needs its complete type, which the header only
// forward-declares.
NxBaseDialog::~NxBaseDialog() = default;
