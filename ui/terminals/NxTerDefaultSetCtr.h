#pragma once

#include "ui/terminals/NxTermRowsDialog.h"

#include <QList>
#include <QScopedPointer>

class QTableWidget;
class Ui_TerDefaultSetForm;

// Default volume, default amplifier power and whether the defaults apply, per local play
// terminal. Sends nothing: on OK every listed terminal, with the defaults of its row, is in
// resultList for the page to send.
class NxTerDefaultSetCtr : public NxTermRowsDialog
{
    Q_OBJECT
public:
    NxTerDefaultSetCtr();
    ~NxTerDefaultSetCtr() override;

    QTableWidget* tableWidget() override;
    void initColumnIndex() override;
    // Appends a row for a local terminal; others get none (-1).
    int addTerminalRow(NxTerminal* terminal) override;

    // Fills the table from the play-terminal cache, in id order.
    void setTerminals();

public slots:
    void tableSelected();
    void openAmpClicked();
    void closeAmpClicked();
    void volumnSpinChanged(int valumn);
    void accept() override;

private:
    // The rows of the selected items of column 0, in selection order.
    QList<int> selectedRows() const;

    QScopedPointer<Ui_TerDefaultSetForm> ui;
    // Set while the spin box shows the selected row's value, so that is no edit.
    bool m_fillingSpin = false;
};
