#pragma once

#include "model/devices/NxTts.h"
#include "ui/base/NxCommonTableCtrl.h"
#include "ui/base/NxTerBaseCtr.h"

#include <QScopedPointer>
#include <QWidget>

class QTableWidget;
class Ui_fCommonTableForm;

// The text-to-speech page on the shared list form, driven by the text-to-speech cache's signals.
class NxTtsInfoForm : public QWidget, public NxTerBaseCtr
{
    Q_OBJECT
public:
    NxTtsInfoForm();
    ~NxTtsInfoForm() override;

    QWidget* widget() override;
    QTableWidget* tableWidget() override;
    void updateRow(int row, int id) override;

    // 0 "Off Line", 1 "Idle", 2 "Begin Work", 3 "Working", 4 "End Work"; others "Off Line".
    static QString stateText(int state);

public slots:
    // Renames the current row's unit.
    virtual void slot_editTtsClicked();
    void showTtsList();
    void slot_delTts(int id);
    void updateTTs(int id);
    void ttsTableSelected();
    void delTtsClicked();

private:
    QScopedPointer<Ui_fCommonTableForm> ui;
    NxCommonTable<NxTts> m_table;
};
