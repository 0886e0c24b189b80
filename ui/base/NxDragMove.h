#pragma once

class QMouseEvent;
class QWidget;

// Moves a frameless window while the left mouse button is held on its free surface.
// The window forwards its press, move and release events here.
class NxDragMove
{
public:
    explicit NxDragMove(QWidget* window);

    void mousePressEvent(QMouseEvent* event);
    void mouseMoveEvent(QMouseEvent* event);
    void mouseReleaseEvent(QMouseEvent* event);

    bool isPressed() const { return pressed; }

private:
    int x = 0;
    int y = 0;
    bool pressed = false;
    QWidget* window;
};
