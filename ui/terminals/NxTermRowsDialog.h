#pragma once

#include "model/devices/NxTerminal.h"
#include "ui/base/NxBaseDialog.h"
#include "ui/base/NxTermTbCtrl.h"

#include <QList>

#include <functional>

class QTableWidget;

// A dialog that lists play terminals, one row each with the terminal id in the name cell, and
// sends nothing: on OK resultList holds a cached copy of every listed terminal with the values
// its row was given, for the page to send.
class NxTermRowsDialog : public NxBaseDialog, public NxTermTbCtrl
{
    Q_OBJECT
public:
    ~NxTermRowsDialog() override;

    QWidget* widget() override { return this; }

    QList<NxTerminal> resultList;

protected:
    NxTermRowsDialog();

    // Once the form is built into contentWidget(): the form's title, its size plus the frame's
    // title bar, the table look, a 100-pixel name column and the controller's column indexes.
    void setupRows(QTableWidget* table, int nameColumn);
    // Fills resultList from the rows (a row whose terminal left the cache is skipped), `apply`
    // writing a row's values into its copy, and closes the dialog with OK.
    void acceptRows(int nameColumn, const std::function<void(int row, NxTerminal& terminal)>& apply);
};
