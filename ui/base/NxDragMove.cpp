/*
 * Keeps the grabbed point under the cursor: a left press stores its offset inside the widget, and
 * each move subtracts that offset from the global cursor position.
 */
#include "ui/base/NxDragMove.h"

#include <QMouseEvent>
#include <QWidget>

NxDragMove::NxDragMove(QWidget* window)
    : window(window)
{
}

void NxDragMove::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    pressed = true;
    x = event->pos().x();
    y = event->pos().y();
}

void NxDragMove::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressed || !window)
        return;
    window->move(event->globalPos() - QPoint(x, y));
}

void NxDragMove::mouseReleaseEvent(QMouseEvent*)
{
    pressed = false;
}
