#pragma once

#include <QColor>
#include <QObject>

#include <string>

class QCheckBox;
class QTableWidget;
class QTableWidgetItem;

// Row colours of the choice lists.
inline const QColor nxSelectedRowColor(254, 230, 192);
inline const QColor nxNormalRowColor(255, 255, 255);

// Turns a table into a check-box choice list. Column 0 holds the name, the check box and the
// id (role 256); column 1 holds the row's check flag in role 256 (1 checked, 0 not).
// Modes: 1 "名称","类型"; 2 "名称","ID"; 3 (and any other) "名称","ID","类型"; 4 "名称","ID"
// with column 1 hidden.
class NxSelectTableCtrl : public QObject {
    Q_OBJECT
public:
    explicit NxSelectTableCtrl(QObject* parent = nullptr) : QObject(parent) {}

    // At most one row checked; the choice lives in the check marks, not in the selection.
    void initSingleSelect(QTableWidget* table, int mode);
    void initMultiSelect(QTableWidget* table, QCheckBox* selectAll, int mode);
    void initTable(int mode, bool multi);
    // name is local 8-bit text, text UTF-8; state is a Qt::CheckState.
    void addRow(int state, const std::string& name, int id, const std::string& text);
    // The row's check flag (column 1); false without one.
    bool rowFlag(int row) const;
    // Sets the check mark of column 0, the flag of column 1 and the row's colour together.
    void markRow(int row, bool checked);

    QTableWidget* table = nullptr;
    QCheckBox* selectAllBox = nullptr;
    bool allChecked = false;
    // Set by every click of a multiple choice and by the select-all box, never cleared.
    bool changed = false;
    int mode = 0;
    int lastCheckedRow = -1;

public slots:
    void slot_checkBoxStateChanged(int state);
    void slot_cellTableChanged(int row, int col);
    void slot_tableItemClicked(QTableWidgetItem* item);
    void slot_singleTableItemClicked(QTableWidgetItem* item);
};
