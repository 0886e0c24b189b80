#pragma once

#include <QDialog>
#include <QScopedPointer>

namespace Ui { class NxDialog; }

// Moves a dialog while any mouse button is held on its header; the header still gets every event.
class NxTitleMoveEvent : public QObject
{
public:
    NxTitleMoveEvent(QWidget* window, QObject* header);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Hook for subclasses, called for every header event acted on.
    virtual bool onTitleEvent(QObject* watched, QEvent* event);
    virtual bool canMove();

private:
    QWidget* window;
    QObject* header;
    int cursorX = 0, cursorY = 0;
    int windowX = 0, windowY = 0;
    bool pressed = false;
};

// Frameless dialog (no shadow) with an image header: icon, caption and a close button that rejects.
// Subclasses put their widgets into contentWidget() or the form's centre and button layouts.
class NxBaseDialog : public QDialog
{
    Q_OBJECT
public:
    explicit NxBaseDialog(QWidget* parent = nullptr);
    ~NxBaseDialog() override;

    QWidget* contentWidget() const { return content; }
    Ui::NxDialog* baseUi() const { return ui.data(); }

private:
    QScopedPointer<Ui::NxDialog> ui;
    QWidget* content;
};
