#pragma once

#include "model/devices/NxMic.h"
#include "ui/base/NxTerBaseCtr.h"
#include "ui/terminals/NxMicPageTable.h"

#include <QScopedPointer>
#include <QWidget>

class QTableWidget;
class QTableWidgetItem;
class Ui_fCommonTableForm;

// The call-microphone page: one row per microphone of the call-microphone cache, following its
// signals; edits one microphone through its settings dialog and removes off-line ones.
class NxD52InfoForm : public QWidget, public NxTerBaseCtr
{
    Q_OBJECT
public:
    explicit NxD52InfoForm(QWidget* parent = nullptr);
    ~NxD52InfoForm() override;

    QWidget* widget() override;
    QTableWidget* tableWidget() override;
    void updateRow(int row, int id) override;

    static QString stateText(int status);

private slots:
    void slot_showD52List();
    void slot_updateD52Row(int id);
    void slot_delD52Row(int id);
    void slot_edit_clicked();
    void slot_delete_clicked();
    void widget_item_double_clicked(QTableWidgetItem* widget_item);
    void widget_item_clicked(QTableWidgetItem* widget_item);

private:
    enum Column { NameColumn, CodeColumn, AecColumn, PptColumn, StateColumn, IpColumn };

    void initWindow();
    void initConnect();
    void addRow(const NxMic& mic);
    // Rewrites the cells that change (name, state, IP); code and flags keep what addRow wrote.
    void setRow(int row, const NxMic& mic);

    QScopedPointer<Ui_fCommonTableForm> ui;
    NxMicPageTable rows;
};
