#pragma once

#include "ui/base/NxDragMove.h"
#include "ui/base/ShadowWidget.h"

#include <QScopedPointer>
#include <QStringList>

class QPushButton;
class QTableWidget;

namespace Ui { class fPickListDialog; }

// A framed list the operator picks rows from: caption, a table with the record id in role 256 of
// column 0, and add / cancel buttons. The subclass fills the table and connects the add button.
class NxPickListDialog : public ShadowWidget<QDialog>
{
    Q_OBJECT
public:
    ~NxPickListDialog() override;

    QTableWidget* tableWidget() const;

protected:
    NxPickListDialog(const QString& title, const QStringList& headers, QWidget* parent);

    QPushButton* addButton() const;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QScopedPointer<Ui::fPickListDialog> ui;
    NxDragMove drag;
};
