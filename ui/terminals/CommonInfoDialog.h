#pragma once

#include "model/services/NxGroupDatabase.h"
#include "ui/base/NxDragMove.h"
#include "ui/base/ShadowWidget.h"

#include <QScopedPointer>

namespace Ui { class kCommonInfoDialog; }

// Adds or edits one event type (id, name, code) of the log database's type_event table. Form
// kCommonInfoDialog: header iconLabel, titleNameLabel, dialogCloseBtn; line edits
// infoIdLineEdit (digits only), infoNameLineEdit and infoCodeLineEdit; edit_submit_bt and
// edit_cancel_bt. An existing type keeps its id, so its id field is read-only.
class CommonInfoDialog : public ShadowWidget<QDialog>
{
    Q_OBJECT
public:
    // event.id 0: a new type, whose id the operator types.
    explicit CommonInfoDialog(const NxDbTypeEvent& event, QWidget* parent = nullptr);
    ~CommonInfoDialog() override;

public slots:
    void submit_btn_click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QScopedPointer<Ui::kCommonInfoDialog> ui;
    NxDragMove drag;
    int eventId;
};
